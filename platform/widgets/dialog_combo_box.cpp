#include "platform/widgets/dialog_combo_box.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "platform/widgets/form_loader.h"

namespace korvelin {

DialogComboBox::DialogComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    // Wheel focus would let a turn of the wheel over the window take the focus for nothing.
    setFocusPolicy(Qt::StrongFocus);
}

void DialogComboBox::choose(int index) {
    if (index < 0 || index >= count()) {
        setCurrentIndex(-1);
        return;
    }
    setCurrentIndex(index);
    emit activated(index);
    emit textActivated(itemText(index));
}

void DialogComboBox::showPopup() { emit dialog_requested(); }

void DialogComboBox::mousePressEvent(QMouseEvent* event) {
    event->accept();
    // Qt's own press would also draw the arrow pressed until a list it never shows closes again.
    if (event->button() == Qt::LeftButton) emit dialog_requested();
}

void DialogComboBox::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void DialogComboBox::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool alt_arrow = (event->modifiers() & Qt::AltModifier) &&
                           (key == Qt::Key_Down || key == Qt::Key_Up);
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter ||
        key == Qt::Key_F4 || alt_arrow) {
        event->accept();
        if (!event->isAutoRepeat()) emit dialog_requested();
        return;
    }
    // Every other key (arrows, pages, letters searching the list, Esc) belongs to the window.
    event->ignore();
}

void DialogComboBox::keyReleaseEvent(QKeyEvent* event) { event->ignore(); }

void DialogComboBox::wheelEvent(QWheelEvent* event) { event->ignore(); }

void register_dialog_combo_box() {
    register_widget_class(QStringLiteral("DialogComboBox"),
                          [](QWidget* parent) { return new DialogComboBox(parent); });
}

}  // namespace korvelin
