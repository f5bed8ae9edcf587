#include "platform/widgets/window.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/widgets/form_loader.h"
#include "platform/widgets/screen_area.h"
#include "platform/widgets/window_manager.h"

namespace korvelin {

int key_code_of(const QKeyEvent& event) {
    const int key = event.key();
    switch (key) {
        case Qt::Key_Backspace: return key_code_backspace;
        case Qt::Key_Tab: return key_code_tab;
        case Qt::Key_Return:
        case Qt::Key_Enter: return key_code_enter;
        case Qt::Key_Escape: return key_code_escape;
        case Qt::Key_Space: return key_code_space;
        case Qt::Key_Left: return key_code_left;
        case Qt::Key_Up: return key_code_up;
        case Qt::Key_Right: return key_code_right;
        case Qt::Key_Down: return key_code_down;
        case Qt::Key_Delete: return key_code_delete;
        default: break;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return key_code_f1 + (key - Qt::Key_F1);
    // Qt's codes of letters and digits are already their upper-case ASCII codes.
    return key;
}

namespace {

// Controls that do nothing with a mouse press themselves (labels, pictures, frames, group boxes).
bool is_passive_surface(const QWidget* w) {
    if (qobject_cast<const QLabel*>(w)) return true;
    const QMetaObject* m = w->metaObject();
    return m == &QWidget::staticMetaObject || m == &QFrame::staticMetaObject ||
           (m == &QGroupBox::staticMetaObject && !static_cast<const QGroupBox*>(w)->isCheckable());
}

// Enter (either key) on a focused push or tool button presses it, as Space does. Qt presses a
// push button on Enter only inside a dialog.
class EnterPressesButton : public QObject {
public:
    explicit EnterPressesButton(Window* window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !window_->enter_presses_buttons()) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->isAutoRepeat() ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || !button->isEnabled()) return false;
        button->click();
        return true;
    }

private:
    Window* window_;
};

void press_buttons_on_enter(Window* window) {
    auto* filter = new EnterPressesButton(window);
    const QList<QAbstractButton*> buttons = window->findChildren<QAbstractButton*>();
    for (QAbstractButton* b : buttons)
        if ((qobject_cast<QPushButton*>(b) || qobject_cast<QToolButton*>(b)) && !b->isCheckable())
            b->installEventFilter(filter);
}

}  // namespace

Window::Window(const QString& form_name) : QWidget(nullptr, Qt::Window), form_name_(form_name) {
    // Lets a form's style sheet give the window its background picture or colour.
    setAttribute(Qt::WA_StyledBackground);
    if (!form_name.isEmpty()) {
        if (QWidget* root = load_form(form_name)) {
            adopt_form(root);
        } else {
            qCritical("window %s: %s", qUtf8Printable(form_name), qUtf8Printable(last_form_error()));
        }
    }
    if (!design_size_.isValid()) design_size_ = size();
    if (caption_.isEmpty()) set_caption({});
    press_buttons_on_enter(this);
    update_flags();
}

void Window::set_caption(const QString& caption) {
    caption_ = caption;
    setWindowTitle(caption.isEmpty() ? kEmptyCaptionTitle : caption);
}

Window::~Window() {
    // Deleted without the manager's tear-down (an owner deleted outright): keep the registry right.
    if (!torn_down_) {
        torn_down_ = closing_ = true;
        WindowManager::instance().window_gone(this);
    }
}

void Window::adopt_form(QWidget* root) {
    design_size_ = root->size();
    setObjectName(root->objectName());
    set_caption(root->windowTitle());
    if (!root->styleSheet().isEmpty()) setStyleSheet(root->styleSheet());
    if (root->testAttribute(Qt::WA_SetPalette)) setPalette(root->palette());
    if (root->testAttribute(Qt::WA_SetFont)) setFont(root->font());
    setAutoFillBackground(root->autoFillBackground());
    if (!root->windowIcon().isNull()) setWindowIcon(root->windowIcon());
    resize(design_size_);

    if (root->layout()) {
        // A form laid out with layouts keeps them: it fills the window as one piece.
        auto* fill = new QVBoxLayout(this);
        fill->setContentsMargins(0, 0, 0, 0);
        root->setParent(this);
        fill->addWidget(root);
        return;
    }
    // Absolutely placed controls become the window's own children, in designed order.
    const QObjectList children = root->children();
    for (QObject* child : children) {
        if (auto* w = qobject_cast<QWidget*>(child)) {
            const bool hidden = w->isHidden();
            w->setParent(this);
            w->setVisible(!hidden);
        } else {
            child->setParent(this);
        }
    }
    delete root;
}

void Window::update_flags() {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (minimise_box_) flags |= Qt::WindowMinimizeButtonHint;
    if (maximise_box_ && resizable_) flags |= Qt::WindowMaximizeButtonHint;
    const bool visible = isVisible();
    setWindowFlags(flags);
    if (resizable_) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else if (design_size_.isValid()) {
        setFixedSize(design_size_);
    }
    if (visible) show();
}

void Window::set_resizable(bool on) {
    resizable_ = on;
    update_flags();
}

void Window::set_minimise_box(bool on) {
    minimise_box_ = on;
    update_flags();
}

void Window::set_maximise_box(bool on) {
    maximise_box_ = on;
    update_flags();
}

QWidget* Window::find_control(const QString& name) const {
    if (name.isEmpty()) return nullptr;
    // Breadth over the window's own widgets; owned windows are separate windows with their own
    // controls (they may use the same names).
    QList<const QWidget*> pending{this};
    while (!pending.isEmpty()) {
        const QWidget* parent = pending.takeFirst();
        for (QObject* child : parent->children()) {
            auto* w = qobject_cast<QWidget*>(child);
            if (!w || w->isWindow()) continue;
            if (w->objectName() == name) return w;
            pending.append(w);
        }
    }
    return nullptr;
}

void Window::report_missing_control(const QString& name, bool wrong_type, const char* type) const {
    const QString what = QStringLiteral("window %1 (form %2): %3 %4")
                             .arg(QString::fromLatin1(metaObject()->className()), form_name_,
                                  wrong_type ? QStringLiteral("control of another type than")
                                             : QStringLiteral("no control"),
                                  QString::fromLatin1(type) + QLatin1Char(' ') + name);
    qCritical("%s", qUtf8Printable(what));
    Q_ASSERT_X(false, "Window::control", qUtf8Printable(what));
}

Window::ControlHooks& Window::hooks_for(const QString& control_name) {
    if (control_name.isEmpty()) return window_hooks_;
    QWidget* w = find_control(control_name);
    if (!w) {
        report_missing_control(control_name, false, "QWidget");
        return window_hooks_;  // never reached in debug; a harmless place in release
    }
    w->installEventFilter(this);
    return control_hooks_[w];
}

void Window::on_key_down(const QString& control_name, KeyHandler handler) {
    if (control_name.isEmpty()) {
        window_hooks_.key_down = std::move(handler);
        return;
    }
    if (!find_control(control_name)) {
        report_missing_control(control_name, false, "QWidget");
        return;
    }
    hooks_for(control_name).key_down = std::move(handler);
}

void Window::on_left_button_down(const QString& control_name, MouseHandler handler) {
    if (!control_name.isEmpty() && !find_control(control_name)) {
        report_missing_control(control_name, false, "QWidget");
        return;
    }
    hooks_for(control_name).left_down = std::move(handler);
}

void Window::on_right_button_down(const QString& control_name, MouseHandler handler) {
    if (!control_name.isEmpty() && !find_control(control_name)) {
        report_missing_control(control_name, false, "QWidget");
        return;
    }
    hooks_for(control_name).right_down = std::move(handler);
}

void Window::close_window() {
    if (closing_) return;
    closing_ = true;
    QMetaObject::invokeMethod(this, [this] { tear_down(); }, Qt::QueuedConnection);
}

void Window::prepare_opening() {
    if (centred_) {
        const QRect area = screen_area_for(QRect());
        if (!area.isEmpty()) move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

void Window::finish_opening() {
    show();
    keep_frame_on_screen();
    opening_ = false;
    last_reported_pos_ = pos();
    last_reported_size_ = size();
    moved();
    if (!torn_down_) resized();
}

void Window::keep_frame_on_screen() {
    // Placed by its client area, a window's frame (caption and borders, which the window manager
    // adds a moment after the window is on the screen, and then without a move of the window's
    // own) can run past the screen's edge and hide the caption buttons. Once, at the opening:
    // later the operator places the window where they like.
    if (frame_settled_ || torn_down_ || !isVisible()) return;
    const QRect frame = frameGeometry();
    if (frame == geometry() && !windowFlags().testFlag(Qt::FramelessWindowHint)) {
        // No frame yet: looked at again for a few seconds (never, without a window manager).
        if (frame_checks_left_-- > 0) QTimer::singleShot(250, this, [this] { keep_frame_on_screen(); });
        return;
    }
    frame_settled_ = true;
    const QRect fitted = fit_into_area(frame, screen_area_for(frame));
    if (fitted == frame) return;
    if (resizable_)
        resize(width() - (frame.width() - fitted.width()), height() - (frame.height() - fitted.height()));
    move(fitted.topLeft());
}

void Window::tear_down() {
    if (torn_down_) return;
    closing_ = true;
    // Owned windows go first, each with its own handlers, as they would with their owner.
    const QObjectList children = this->children();
    for (QObject* child : children)
        if (auto* owned = qobject_cast<Window*>(child)) owned->tear_down();
    destroying();
    torn_down_ = true;
    hide();
    WindowManager::instance().window_gone(this);
    deleteLater();
}

void Window::closeEvent(QCloseEvent* event) {
    if (torn_down_) {
        event->accept();
        return;
    }
    if (closing_ || !close_requested()) {
        event->ignore();
        return;
    }
    event->accept();
    tear_down();
}

void Window::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (opening_ || torn_down_ || pos() == last_reported_pos_) return;
    last_reported_pos_ = pos();
    moved();
}

void Window::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (opening_ || torn_down_ || size() == last_reported_size_) return;
    last_reported_size_ = size();
    resized();
}

void Window::keyPressEvent(QKeyEvent* event) {
    if (window_hooks_.key_down) window_hooks_.key_down(key_code_of(*event));
    if (event->key() == Qt::Key_Escape && escape_closes_) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Window::start_drag(const QPoint& global_pos) {
    if (!drag_anywhere_) return;
    dragging_ = true;
    drag_offset_ = global_pos - pos();
}

void Window::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        if (window_hooks_.left_down) window_hooks_.left_down();
        start_drag(event->globalPosition().toPoint());
    } else if (event->button() == Qt::RightButton) {
        if (window_hooks_.right_down) window_hooks_.right_down();
    }
    QWidget::mousePressEvent(event);
}

void Window::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_ && drag_anywhere_ && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - drag_offset_);
    QWidget::mouseMoveEvent(event);
}

void Window::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) dragging_ = false;
    QWidget::mouseReleaseEvent(event);
}

bool Window::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    const auto it = w ? control_hooks_.find(w) : control_hooks_.end();
    if (it == control_hooks_.end()) return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const KeyHandler handler = it->key_down;  // a copy: the handler may replace the hooks
        if (handler) handler(key_code_of(*static_cast<QKeyEvent*>(event)));
    } else if (event->type() == QEvent::MouseButtonPress ||
               event->type() == QEvent::MouseButtonDblClick) {
        // Qt delivers the second press of a double click as a double-click event only.
        auto* mouse = static_cast<QMouseEvent*>(event);
        const MouseHandler handler =
            mouse->button() == Qt::LeftButton    ? it->left_down
            : mouse->button() == Qt::RightButton ? it->right_down
                                                 : MouseHandler();
        if (handler) {
            const bool passive = is_passive_surface(w);
            QPointer<Window> alive(this);
            handler();
            // A passive control would hand the press on to the surface beneath; it is its own.
            if (passive) {
                if (alive && mouse->button() == Qt::LeftButton)
                    start_drag(mouse->globalPosition().toPoint());
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace korvelin
