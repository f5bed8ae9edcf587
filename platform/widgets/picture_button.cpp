#include "platform/widgets/picture_button.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/widgets/form_loader.h"

namespace korvelin {

PictureButton::PictureButton(QWidget* parent) : QToolButton(parent) {
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setAutoRaise(true);
    setFocusPolicy(Qt::StrongFocus);
}

void PictureButton::mousePressEvent(QMouseEvent* event) {
    if (!acts_on_press_ || event->button() != Qt::LeftButton) {
        QToolButton::mousePressEvent(event);
        return;
    }
    // click() emits pressed, released and clicked with the button up again before clicked runs
    // the handler; the release that follows finds the button not down and does nothing.
    event->accept();
    click();
}

void PictureButton::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter || (acts_on_press_ && key == Qt::Key_Space)) {
        event->accept();
        if (!event->isAutoRepeat()) click();
        return;
    }
    QToolButton::keyPressEvent(event);
}

void PictureButton::keyReleaseEvent(QKeyEvent* event) {
    // Space already acted when it went down.
    if (acts_on_press_ && event->key() == Qt::Key_Space) {
        event->accept();
        return;
    }
    QToolButton::keyReleaseEvent(event);
}

void PictureButton::resizeEvent(QResizeEvent* event) {
    QToolButton::resizeEvent(event);
    // The picture is the whole button, also after the window was scaled.
    setIconSize(size());
}

void register_picture_button() {
    register_widget_class(QStringLiteral("PictureButton"),
                          [](QWidget* parent) { return new PictureButton(parent); });
}

}  // namespace korvelin
