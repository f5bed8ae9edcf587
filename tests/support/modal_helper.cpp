#include "support/modal_helper.h"

#include <gtest/gtest.h>

#include <QTimer>

#include "platform/widgets/window_manager.h"

namespace korvelin::testing {

namespace {
// Far beyond any action of a test on an offscreen window: reaching it means the action did not
// close the modal window and the test would otherwise wait for ever.
constexpr int kHangGuardMs = 20000;
}  // namespace

WindowExpectation::WindowExpectation(const char* type_name, std::function<bool(Window&)> matches,
                                     std::function<void(Window&)> act)
    : type_name_(type_name), matches_(std::move(matches)), act_(std::move(act)) {
    listener_ = WindowManager::instance().add_open_listener([this](Window& w) { opened(w); });
}

WindowExpectation::~WindowExpectation() {
    *alive_ = false;
    if (listener_) WindowManager::instance().remove_open_listener(listener_);
    EXPECT_TRUE(happened_) << "window " << type_name_ << " never opened";
}

void WindowExpectation::opened(Window& w) {
    if (happened_ || !matches_(w)) return;
    happened_ = true;
    window_ = &w;
    WindowManager::instance().remove_open_listener(listener_);
    listener_ = 0;
    if (!w.isModal()) {
        act_(w);
        return;
    }
    // The modal wait has not begun yet: act from inside it.
    std::weak_ptr<bool> alive = alive_;
    QTimer::singleShot(0, &w, [this, alive] {
        if (auto a = alive.lock(); a && *a) act_now();
    });
}

void WindowExpectation::act_now() {
    if (!window_ || window_->is_closing()) return;
    act_(*window_);
    if (!window_ || window_->is_closing()) return;
    QPointer<Window> still_open = window_;
    const char* type_name = type_name_;
    QTimer::singleShot(kHangGuardMs, still_open, [still_open, type_name] {
        if (!still_open || still_open->is_closing()) return;
        ADD_FAILURE() << "modal window " << type_name << " was still open after the test's action";
        still_open->close_window();
    });
}

}  // namespace korvelin::testing
