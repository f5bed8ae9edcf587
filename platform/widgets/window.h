#pragma once
// Base of every designed window. A window loads its form (":/forms/<form>.ui") in its
// constructor, finds controls by their designed names and implements the handlers it needs:
//
//   class LoginWindow : public Window {
//   public:
//       LoginWindow() : Window(QStringLiteral("login_window")) {
//           set_escape_closes(true);
//           connect(control<QPushButton>(u"按钮_登录"_qs), &QPushButton::clicked,
//                   this, [this] { login_button_clicked(); });
//           on_key_down(u"编辑框_密码"_qs, [this](int key) { if (key == key_code_enter) ...; });
//       }
//   protected:
//       void created() override;               // runs at every opening, before the window shows
//       bool close_requested() override;       // close box / Esc; true lets it close
//       void destroying() override;            // the window is going away (any way of closing)
//   };
//
// Windows are opened and closed through the window manager (platform/window_manager.h), never
// with show()/close() directly: open<LoginWindow>(), open_modal<LoginWindow>(), close_window().
//
// After created() the window shows, then moved() and resized() each run once, in that order;
// later they run whenever its position or size really changes.
//
// Enter on a focused push or tool button presses it, as Space does (Qt does so only in dialogs),
// unless the window turns that off.
//
// The form's root widget lends the window its caption, design size, style and object name; its
// controls become direct children of the window, so a control placed on the form has the window
// as its parent (the control scaler relies on this). Options are set in the constructor.

#include <QHash>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <type_traits>

class QKeyEvent;

namespace korvelin {

// Key codes handed to key-down handlers: the character keys give their upper-case ASCII code,
// these keys the codes below (the codes the windows' handlers are written against).
inline constexpr int key_code_backspace = 8;
inline constexpr int key_code_tab = 9;
inline constexpr int key_code_enter = 13;
inline constexpr int key_code_escape = 27;
inline constexpr int key_code_space = 32;
inline constexpr int key_code_left = 37;
inline constexpr int key_code_up = 38;
inline constexpr int key_code_right = 39;
inline constexpr int key_code_down = 40;
inline constexpr int key_code_delete = 46;
inline constexpr int key_code_f1 = 112;  // F1 .. F12 are 112 .. 123

int key_code_of(const QKeyEvent& event);

class WindowManager;

// The native title of a window whose caption is empty.
inline const QString kEmptyCaptionTitle = QString(QChar(0x200B));

class Window : public QWidget {
    Q_OBJECT

public:
    // form_name: the form's file name without ".ui"; empty for a window without a form.
    explicit Window(const QString& form_name = {});
    ~Window() override;

    // The designed control of that name and type. A missing control (or one of another type) is
    // a programming fault: it asserts in debug builds; release builds report it with qCritical
    // (which fails any test) and hand back a hidden stand-in so the shop's program keeps running.
    template <class T>
    T* control(const QString& name) {
        QWidget* w = find_control(name);
        if (T* typed = qobject_cast<T*>(w)) return typed;
        report_missing_control(name, w != nullptr, T::staticMetaObject.className());
        if constexpr (std::is_constructible_v<T, QWidget*>) {
            T* stand_in = new T(this);
            stand_in->hide();
            return stand_in;
        } else {
            return nullptr;
        }
    }
    // nullptr when the window has no control of that name. Owned windows are not searched.
    QWidget* find_control(const QString& name) const;
    bool has_control(const QString& name) const { return find_control(name) != nullptr; }

    // The form's size.
    QSize design_size() const { return design_size_; }
    QString form_name() const { return form_name_; }

    // --- options (set in the constructor) ---
    // Not resizable (the default): fixed at the design size.
    void set_resizable(bool on);
    bool resizable() const { return resizable_; }
    void set_minimise_box(bool on);
    void set_maximise_box(bool on);
    // Esc requests closing (close_requested decides).
    void set_escape_closes(bool on) { escape_closes_ = on; }
    bool escape_closes() const { return escape_closes_; }
    // Centred on the screen when opened (before created() runs, so created may move it).
    void set_centred(bool on) { centred_ = on; }
    bool centred() const { return centred_; }
    // Dragging any point of the window's surface (or of a label on it) moves the window.
    void set_drag_anywhere(bool on) { drag_anywhere_ = on; }
    bool drag_anywhere() const { return drag_anywhere_; }
    // Enter (either key) on a focused push or tool button presses it (on by default).
    void set_enter_presses_buttons(bool on) { enter_presses_buttons_ = on; }
    bool enter_presses_buttons() const { return enter_presses_buttons_; }

    // An empty caption shows an empty title bar: Qt would put the program's name into a title
    // left empty, so the native title is then a zero-width space (kEmptyCaptionTitle).
    void set_caption(const QString& caption);
    QString caption() const { return caption_; }

    // --- geometry as the stored settings know it: outer position, inner size ---
    int window_left() const { return x(); }
    int window_top() const { return y(); }
    int window_width() const { return width(); }
    int window_height() const { return height(); }
    void set_window_left(int left) { move(left, y()); }
    void set_window_top(int top) { move(x(), top); }
    void set_window_width(int w) { resize(w, height()); }
    void set_window_height(int h) { resize(width(), h); }
    bool is_minimised() const { return isMinimized(); }

    // Deferred close: the window goes away after the running handler has returned; its
    // close_requested() is not asked, its destroying() runs.
    void close_window();
    // True once the window is closing or gone: it no longer counts as open.
    bool is_closing() const { return closing_; }

    // --- hooks per designed control; an empty name means the window itself ---
    using KeyHandler = std::function<void(int key_code)>;
    using MouseHandler = std::function<void()>;
    // Key down in the control (or, for "", a key no control took). The key still goes on to the
    // control afterwards.
    void on_key_down(const QString& control_name, KeyHandler handler);
    // Button pressed on the control, or on the window's own surface for "". A press on a hooked
    // label is the label's alone: it does not also count as a press on the surface.
    void on_left_button_down(const QString& control_name, MouseHandler handler);
    void on_right_button_down(const QString& control_name, MouseHandler handler);

protected:
    // When it opens, a window's frame is moved inside the screen's free area once the window
    // manager's frame is known (a resizable window's also made no larger than the area), unless
    // the window stands where the operator placed it (a stored geometry that fits).
    void leave_frame_where_placed() { frame_settled_ = true; }

    virtual void created() {}
    virtual bool close_requested() { return true; }
    virtual void destroying() {}
    virtual void moved() {}
    virtual void resized() {}

    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class WindowManager;

    struct ControlHooks {
        KeyHandler key_down;
        MouseHandler left_down, right_down;
    };

    void adopt_form(QWidget* root);
    void update_flags();
    void report_missing_control(const QString& name, bool wrong_type, const char* type) const;
    ControlHooks& hooks_for(const QString& control_name);
    void start_drag(const QPoint& global_pos);

    // Called by the window manager.
    void prepare_opening();
    void run_created() { created(); }
    void finish_opening();
    void keep_frame_on_screen();
    void tear_down();

    QString form_name_;
    QString caption_;
    QSize design_size_;
    bool resizable_ = false;
    bool minimise_box_ = false;
    bool maximise_box_ = false;
    bool escape_closes_ = false;
    bool centred_ = false;
    bool drag_anywhere_ = false;
    bool enter_presses_buttons_ = true;

    bool opening_ = true;  // geometry events are not handed on until the opening has finished
    bool frame_settled_ = false;  // nothing (more) to fit once the frame is known
    int frame_checks_left_ = 8;
    bool closing_ = false;
    bool torn_down_ = false;
    QPoint last_reported_pos_;
    QSize last_reported_size_;
    bool dragging_ = false;
    QPoint drag_offset_;

    ControlHooks window_hooks_;
    QHash<QWidget*, ControlHooks> control_hooks_;
};

}  // namespace korvelin
