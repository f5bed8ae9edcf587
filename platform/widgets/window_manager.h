#pragma once
// Opening, finding and closing windows, and ending the program. One live instance per window
// type (the class):
//
//   auto* soil = open<SoilTestWindow>();        // returns after its created() has run
//   close_window(this);                         // deferred; no close request
//   open_modal<LoginWindow>(this);              // returns once LoginWindow has closed
//   if (auto* about = find_window<AboutWindow>()) about->close_window();
//   end_program();                              // exit routine, then the process ends (code 0)
//
// Opening a type that is already open brings that window forward (restoring it when minimised)
// and does not run its created() again. A modal window blocks input to every other window of
// the program until it has gone. After created(), the window shows and its moved() and resized()
// run once each, in that order, before open returns (or the modal wait begins). A window that
// closes itself inside created() is never shown.
//
// start-up: setup_ui(); set_exit_routine(free_program_variables); open<MainWindow>();
//           return run_message_loop();

#include <QPointer>

#include <functional>
#include <typeindex>
#include <vector>

#include "platform/widgets/window.h"

class QEventLoop;

namespace korvelin {

class WindowManager {
public:
    static WindowManager& instance();

    template <class T>
    T* open(Window* owner = nullptr) {
        return static_cast<T*>(open_window(typeid(T), [] { return new T(); }, owner, false));
    }
    template <class T>
    void open_modal(Window* owner = nullptr) {
        open_window(typeid(T), [] { return new T(); }, owner, true);
    }
    // The open (not closing) window of that type, or nullptr.
    template <class T>
    T* find() const {
        return static_cast<T*>(find_window(typeid(T)));
    }

    Window* open_window(std::type_index type, const std::function<Window*()>& make, Window* owner,
                        bool modal);
    Window* find_window(std::type_index type) const;
    void bring_forward(Window* window);

    // True while a modal window other than this one (and not owned by it) is open: the window
    // takes no input then. Qt blocks the input; the windows keep their enabled look.
    bool is_input_blocked(const Window* window) const;

    // Windows not yet gone, in opening order.
    std::vector<Window*> live_windows() const;

    // The routine run when the program ends, either way (start-up registers the release of the
    // program-wide variables). Empty: nothing runs.
    void set_exit_routine(std::function<void()> routine) { exit_routine_ = std::move(routine); }
    const std::function<void()>& exit_routine() const { return exit_routine_; }

    // Runs the event loop until the last window has gone, then the exit routine; returns 0.
    int run_message_loop();

    // The explicit end: the exit routine, then the process ends with code 0.
    // Callers return at once after calling it (under tests the process goes on).
    void end_program();

    // Tests: replaces the process ending of end_program (nullptr restores it).
    void set_process_exit(std::function<void(int code)> exit_process);

    // Called with every window whose opening has finished (after moved/resized), before a modal
    // wait begins. Returns an id for remove_open_listener.
    int add_open_listener(std::function<void(Window&)> listener);
    void remove_open_listener(int id);

    // Tests: every live window goes away now (its destroying() runs), without close requests.
    void close_all_windows_now();

private:
    friend class Window;
    WindowManager() = default;

    struct Entry {
        std::type_index type;
        QPointer<Window> window;
    };
    struct Listener {
        int id;
        std::function<void(Window&)> call;
    };

    void window_gone(Window* window);

    std::vector<Entry> windows_;
    std::vector<std::pair<Window*, QEventLoop*>> modal_waits_;
    std::vector<Listener> listeners_;
    int next_listener_id_ = 1;
    bool main_loop_running_ = false;
    std::function<void(int)> exit_process_;
    std::function<void()> exit_routine_;
};

// Short forms for the windows' handlers.
template <class T>
T* open(Window* owner = nullptr) { return WindowManager::instance().open<T>(owner); }
template <class T>
void open_modal(Window* owner = nullptr) { WindowManager::instance().open_modal<T>(owner); }
template <class T>
T* find_window() { return WindowManager::instance().find<T>(); }
template <class T>
bool is_window_open() { return find_window<T>() != nullptr; }
inline void close_window(Window* window) { window->close_window(); }
inline void end_program() { WindowManager::instance().end_program(); }

}  // namespace korvelin
