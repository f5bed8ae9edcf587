/*
 * Keeps one record per opened window, keyed by its class's type_index, and drives each window
 * through opening, an optional modal wait and going. Windows are tracked through QPointer entries,
 * so a deleted window's entry turns null instead of dangling. open_window builds a window, or
 * reuses the open one of that type, then runs created(), finish_opening() and the open listeners.
 * Each step is skipped once the window has closed. For a modal open, it then spins a nested
 * QEventLoop that window_gone() quits when that window goes. window_gone() also ends the main loop
 * once no live window is left, and both ways of ending the program run the exit routine.
 */
#include "platform/widgets/window_manager.h"

#include <QApplication>
#include <QEventLoop>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace korvelin {

// A function-local static: built on the first call and shared by every caller for the life of the
// process.
WindowManager& WindowManager::instance() {
    static WindowManager manager;
    return manager;
}

// A window that is closing but not yet gone is skipped, so opening its type again builds a new
// window instead of bringing the closing one forward.
Window* WindowManager::find_window(std::type_index type) const {
    for (const Entry& e : windows_)
        if (e.type == type && e.window && !e.window->is_closing()) return e.window;
    return nullptr;
}

// Uses torn_down_, not is_closing(): a window that is closing still counts as live until it has
// really gone, so the main loop keeps running until then.
std::vector<Window*> WindowManager::live_windows() const {
    std::vector<Window*> live;
    for (const Entry& e : windows_)
        if (e.window && !e.window->torn_down_) live.push_back(e.window);
    return live;
}

bool WindowManager::is_input_blocked(const Window* window) const {
    // The innermost modal window blocks every other window but those it owns.
    for (auto it = modal_waits_.rbegin(); it != modal_waits_.rend(); ++it) {
        const Window* modal = it->first;
        if (modal->torn_down_) continue;
        for (const QWidget* w = window; w; w = w->parentWidget())
            if (w == modal) return false;
        return true;
    }
    return false;
}

void WindowManager::bring_forward(Window* window) {
    // Restoring gives back the state from before the minimising: a maximised window comes back
    // maximised, not at its normal size.
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

Window* WindowManager::open_window(std::type_index type, const std::function<Window*()>& make,
                                   Window* owner, bool modal) {
    if (Window* open = find_window(type)) {
        bring_forward(open);
        return open;
    }
    Window* window = make();
    windows_.push_back(Entry{type, window});
    // The window's own flags are passed back so that setting a parent keeps it a separate
    // top-level window.
    if (owner) window->setParent(owner, window->windowFlags());
    if (modal) window->setWindowModality(Qt::ApplicationModal);
    window->prepare_opening();

    // created() may close or delete the window; the QPointer turns null on deletion, so every
    // later step checks it again.
    QPointer<Window> guard(window);
    window->run_created();
    if (guard && !guard->is_closing()) {
        guard->finish_opening();
        if (guard && !guard->is_closing()) {
            const std::vector<Listener> listeners = listeners_;  // a listener may remove itself
            for (const Listener& l : listeners)
                if (guard && !guard->is_closing()) l.call(*guard);
        }
    }
    // A window that closed during its opening is reported as nullptr.
    if (!modal) return guard && !guard->is_closing() ? guard.data() : nullptr;

    // The nested loop runs until window_gone() quits it. A modal open always returns nullptr,
    // whether or not the wait ran.
    if (guard && !guard->torn_down_) {
        QEventLoop loop;
        modal_waits_.emplace_back(window, &loop);
        loop.exec();
        // The wait is found by its loop's address, so only this wait is removed even when waits
        // for other modals were added or removed meanwhile.
        std::erase_if(modal_waits_, [&](const auto& w) { return w.second == &loop; });
    }
    return nullptr;
}

void WindowManager::window_gone(Window* window) {
    // Entries whose QPointer already turned null are dropped in the same pass.
    std::erase_if(windows_, [&](const Entry& e) { return !e.window || e.window == window; });
    for (const auto& [w, loop] : modal_waits_)
        if (w == window) loop->quit();
    // Only the loop started by run_message_loop is ended. Before it runs, or after it returns,
    // losing the last window exits nothing.
    if (main_loop_running_ && live_windows().empty()) QCoreApplication::exit(0);
}

int WindowManager::run_message_loop() {
    // The program's end follows live_windows(), not Qt's count of visible windows.
    QApplication::setQuitOnLastWindowClosed(false);
    // With no window open, exec() would have nothing to end it, so it is not entered at all.
    if (!live_windows().empty()) {
        main_loop_running_ = true;
        QApplication::exec();
        main_loop_running_ = false;
    }
    if (exit_routine_) exit_routine_();
    return 0;
}

void WindowManager::end_program() {
    if (exit_routine_) exit_routine_();
    if (exit_process_) {
        exit_process_(0);
        return;
    }
    // At once, whatever windows are open: nothing is left to save (every statement and every
    // geometry write took effect when it ran).
    std::fflush(nullptr);
    std::_Exit(0);
}

void WindowManager::set_process_exit(std::function<void(int)> exit_process) {
    exit_process_ = std::move(exit_process);
}

int WindowManager::add_open_listener(std::function<void(Window&)> listener) {
    // Ids start at 1 and only grow, so a removed id is never handed out again.
    const int id = next_listener_id_++;
    listeners_.push_back(Listener{id, std::move(listener)});
    return id;
}

void WindowManager::remove_open_listener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void WindowManager::close_all_windows_now() {
    // A destroying() handler may open another window (a work window's way home); those go too.
    for (int round = 0; round < 8 && !live_windows().empty(); ++round)
        for (Window* w : live_windows())
            if (w && !w->torn_down_) w->tear_down();
    // Deletions queued with deleteLater are carried out now, so the windows are destroyed before
    // this returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace korvelin
