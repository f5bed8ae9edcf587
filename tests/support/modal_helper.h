#pragma once
// Acting on a window opened by the window manager while the test's own call is still waiting
// for it (a modal window), so a test never blocks:
//
//   auto login = when_window_opens<LoginWindow>([](LoginWindow& w) {
//       QTest::keyClicks(w.control<QLineEdit>(u"编辑框_密码"_qs), "secret");
//       QTest::mouseClick(w.control<QPushButton>(u"按钮_登录"_qs), Qt::LeftButton);
//   });
//   QTest::mouseClick(main->control<QToolButton>(u"超级按钮2"_qs), Qt::LeftButton);
//   EXPECT_TRUE(login->happened());
//
// Armed before the click; acts once, on the first window of type T whose opening finishes
// (after created, moved, resized). For a modal window the action runs inside its modal wait; for
// a not-modal one, before open returns. The test fails when the expectation goes out of scope
// without the window having opened, and when a modal window is still open long after the action
// (the window is then closed so the test ends instead of hanging).

#include <QPointer>

#include <functional>
#include <memory>

#include "platform/widgets/window.h"

namespace korvelin::testing {

class WindowExpectation {
public:
    WindowExpectation(const char* type_name, std::function<bool(Window&)> matches,
                      std::function<void(Window&)> act);
    ~WindowExpectation();
    WindowExpectation(const WindowExpectation&) = delete;
    WindowExpectation& operator=(const WindowExpectation&) = delete;

    bool happened() const { return happened_; }
    // The window acted on (null once it has gone).
    Window* window() const { return window_; }

private:
    void opened(Window& w);
    void act_now();

    const char* type_name_;
    std::function<bool(Window&)> matches_;
    std::function<void(Window&)> act_;
    int listener_ = 0;
    bool happened_ = false;
    QPointer<Window> window_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

template <class T>
[[nodiscard]] std::unique_ptr<WindowExpectation> when_window_opens(std::function<void(T&)> act) {
    return std::make_unique<WindowExpectation>(
        T::staticMetaObject.className(),
        [](Window& w) { return qobject_cast<T*>(&w) != nullptr; },
        [act = std::move(act)](Window& w) { act(static_cast<T&>(w)); });
}

}  // namespace korvelin::testing
