// A window built from its form: controls by name, custom widget classes, key and mouse hooks,
// Esc, drag-anywhere and size options.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include "platform/widgets/form_loader.h"
#include "support/critical_messages.h"
#include "platform/widgets/window_manager.h"
#include "window_test_windows.h"

namespace korvelin::testing {
namespace {

// The probe widget class is registered once for the suite, before any form that names it loads.
// The journal is cleared before each test and every window is closed after it, so none carries
// into the next test.
class WindowFormTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { register_test_probe_widget(); }
    void SetUp() override { journal().clear(); }
    void TearDown() override { WindowManager::instance().close_all_windows_now(); }
};

TEST_F(WindowFormTest, FormGivesCaptionDesignSizeAndNamedControls) {
    // open<ProbeWindow>() builds the window from the test_window form; the caption, design size
    // and controls checked below all come from that form.
    ProbeWindow* w = open<ProbeWindow>();
    EXPECT_EQ(w->caption(), "测试窗口");
    EXPECT_EQ(w->design_size(), QSize(400, 300));
    EXPECT_EQ(w->control<QPushButton>("按钮_登录")->text(), "登录");
    // Controls placed on the form belong to the window itself; those in a group box to it.
    EXPECT_EQ(w->control<QLineEdit>("编辑框_密码")->parentWidget(), w);
    EXPECT_EQ(w->control<QCheckBox>("选择框1")->parentWidget(), w->control<QGroupBox>("分组框1"));
    // The geometry is the form's as designed: in pixels, relative to the window.
    EXPECT_EQ(w->control<QLabel>("透明标签1")->geometry(), QRect(10, 10, 100, 20));
    EXPECT_TRUE(w->control<QLabel>("透明标签1")->isVisible());
    EXPECT_FALSE(w->control<QLabel>("透明标签2")->isVisible()) << "designed hidden, stays hidden";
}

TEST_F(WindowFormTest, RegisteredClassIsCreatedByTheForm) {
    ProbeWindow* w = open<ProbeWindow>();
    // The form's element 自定义1 must come out as the class registered under TestProbeWidget, not as
    // a plain widget.
    EXPECT_NE(qobject_cast<TestProbeWidget*>(w->find_control("自定义1")), nullptr);
}

TEST_F(WindowFormTest, MissingFormGivesAnEmptyWindowNotACrash) {
    // Collects the critical messages raised while it lives, so an expected one does not fail the
    // test.
    ExpectedCriticals expected;
    // Built directly, not through open(), from a form name that has no form.
    Window w(QStringLiteral("no_such_form"));
    EXPECT_FALSE(w.has_control("按钮_登录"));
    EXPECT_FALSE(last_form_error().isEmpty());
    EXPECT_EQ(expected.messages().size(), 1u) << "a missing form is reported as a fault";
}

#ifdef QT_NO_DEBUG
// Built only when QT_NO_DEBUG is defined. A name the form lacks still gives a non-null button, and
// that button is hidden.
TEST_F(WindowFormTest, MissingControlGivesAHiddenStandIn) {
    ProbeWindow* w = open<ProbeWindow>();
    ExpectedCriticals expected;
    QPushButton* missing = w->control<QPushButton>("按钮_不存在");
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->isVisible());
    // A control of another type than asked for is not handed out as that type.
    EXPECT_NE(static_cast<QWidget*>(w->control<QPushButton>("编辑框_密码")), w->find_control("编辑框_密码"));
    // Both are reported as faults (which fail any test that does not expect them).
    ASSERT_EQ(expected.messages().size(), 2u);
    // The first of the two messages is the one for the missing name.
    EXPECT_TRUE(expected.messages()[0].contains(QStringLiteral("按钮_不存在")));
}
#endif

#ifdef QT_NO_DEBUG
ProbeWindow* looked_up_in = nullptr;  // the failure check below takes no local variables

// Built only when QT_NO_DEBUG is defined. EXPECT_NONFATAL_FAILURE passes only if the statement
// records exactly one nonfatal failure whose message contains the given text, here the control's
// name. Hooking keys on a missing control fails in the same way.
TEST_F(WindowFormTest, LookingUpAControlTheFormLacksFailsTheTest) {
    looked_up_in = open<ProbeWindow>();
    EXPECT_NONFATAL_FAILURE(looked_up_in->control<QLabel>(QStringLiteral("标签_不存在")),
                            "标签_不存在");
    EXPECT_NONFATAL_FAILURE(looked_up_in->on_key_down(QStringLiteral("按钮_不存在"), [](int) {}),
                            "按钮_不存在");
}
#endif

// key_code_of turns a Qt key into the code the key hooks receive. Return and Enter both give 13, A
// gives 65, 5 gives 53, and F1 to F12 run from 112 to 123.
TEST_F(WindowFormTest, KeyCodesOfTheKeysHandlersTest) {
    const struct {
        Qt::Key key;
        int code;
    } cases[] = {{Qt::Key_Return, 13}, {Qt::Key_Enter, 13}, {Qt::Key_Escape, 27}, {Qt::Key_Tab, 9},
                 {Qt::Key_Backspace, 8}, {Qt::Key_A, 65}, {Qt::Key_5, 53}, {Qt::Key_F1, 112},
                 {Qt::Key_F12, 123}, {Qt::Key_Down, 40}, {Qt::Key_Delete, 46}};
    for (const auto& c : cases) {
        QKeyEvent e(QEvent::KeyPress, c.key, Qt::NoModifier);
        EXPECT_EQ(key_code_of(e), c.code) << "Qt key " << c.key;
    }
}

// The hook sees only keys pressed in 编辑框_密码: Return there gives 13 and A gives 65, while Return on
// the login button is not reported.
TEST_F(WindowFormTest, KeyDownHookRunsForItsControlOnly) {
    ProbeWindow* w = open<ProbeWindow>();
    std::vector<int> keys;
    w->on_key_down("编辑框_密码", [&](int key) { keys.push_back(key); });
    QTest::keyClick(w->control<QLineEdit>("编辑框_密码"), Qt::Key_Return);
    // Without Shift the box receives lowercase "a", yet the hook got 65: the code follows the key,
    // not the character typed.
    QTest::keyClick(w->control<QLineEdit>("编辑框_密码"), Qt::Key_A);
    QTest::keyClick(w->control<QPushButton>("按钮_登录"), Qt::Key_Return);
    EXPECT_EQ(keys, (std::vector<int>{13, 65}));
    EXPECT_EQ(w->control<QLineEdit>("编辑框_密码")->text(), "a") << "the key still reaches the box";
}

// ProbeWindow turns on Esc-closes in its constructor. Esc in a child control calls close_requested
// and then destroys the window before keyClick returns, with no event processing in between.
TEST_F(WindowFormTest, EscRequestsClosing) {
    ProbeWindow* w = open<ProbeWindow>();
    // Drops the created, moved and resized entries left by opening the window.
    journal().clear();
    QTest::keyClick(w->control<QLineEdit>("编辑框_密码"), Qt::Key_Escape);
    EXPECT_EQ(journal(), QStringList({"probe close_requested", "probe destroying"}));
}

TEST_F(WindowFormTest, EscDoesNothingWhenTheOptionIsOff) {
    ProbeWindow* w = open<ProbeWindow>();
    w->set_escape_closes(false);
    journal().clear();
    // The key goes to the window itself, so only the option decides the outcome.
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_TRUE(journal().isEmpty());
}

// Hooks are keyed by control name; those registered under "" receive the presses on the window
// surface.
TEST_F(WindowFormTest, PressOnAHookedLabelIsTheLabelsAlone) {
    ProbeWindow* w = open<ProbeWindow>();
    QStringList presses;
    w->on_left_button_down("透明标签1", [&] { presses << "label left"; });
    w->on_right_button_down("透明标签1", [&] { presses << "label right"; });
    w->on_left_button_down("", [&] { presses << "surface left"; });
    w->on_right_button_down("", [&] { presses << "surface right"; });

    // A press on the hooked label fires only the label's hook; the surface hook does not also run.
    QTest::mousePress(w->control<QLabel>("透明标签1"), Qt::LeftButton);
    QTest::mouseRelease(w->control<QLabel>("透明标签1"), Qt::LeftButton);
    QTest::mousePress(w->control<QLabel>("透明标签1"), Qt::RightButton);
    QTest::mouseRelease(w->control<QLabel>("透明标签1"), Qt::RightButton);
    // The point 300,250 lies inside the 400 by 300 design size and away from the label at 10,10,
    // so it hits the bare surface.
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(300, 250));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(300, 250));
    QTest::mousePress(w, Qt::RightButton, {}, QPoint(300, 250));
    QTest::mouseRelease(w, Qt::RightButton, {}, QPoint(300, 250));
    EXPECT_EQ(presses, QStringList({"label left", "label right", "surface left", "surface right"}));

    // Qt delivers a double click as a press and then a double-click event: two presses.
    presses.clear();
    QTest::mouseClick(w->control<QLabel>("透明标签1"), Qt::LeftButton);
    QTest::mouseDClick(w->control<QLabel>("透明标签1"), Qt::LeftButton);
    // A right click and then a right double click on the surface give two right presses.
    QTest::mouseClick(w, Qt::RightButton, {}, QPoint(300, 250));
    QTest::mouseDClick(w, Qt::RightButton, {}, QPoint(300, 250));
    EXPECT_EQ(presses, QStringList({"label left", "label left", "surface right", "surface right"}));

    presses.clear();
    QTest::mouseClick(w->control<QLabel>("透明标签2"), Qt::LeftButton);  // in the group box, no hook
    // A press on a control with no hook falls through to the surface's hook.
    EXPECT_EQ(presses, QStringList({"surface left"}));
}

// Each pass opens a fresh window and closes all windows at its end, so the second pass does not
// reuse the already moved window.
TEST_F(WindowFormTest, DragAnywhereMovesTheWindowOnlyWhenOn) {
    for (const bool drag : {true, false}) {
        ProbeWindow* w = open<ProbeWindow>();
        w->set_drag_anywhere(drag);
        const QPoint start = w->pos();
        const QPoint grab = w->mapToGlobal(QPoint(300, 250));
        // The events go straight to the window with global positions set by hand, so the real
        // cursor plays no part; the move carries a global offset of 20,30.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(300, 250), QPointF(grab), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QMouseEvent drag_to(QEvent::MouseMove, QPointF(320, 280), QPointF(grab + QPoint(20, 30)),
                            Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &drag_to);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(320, 280), QPointF(grab + QPoint(20, 30)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &release);
        // With the option on, the window follows the 20,30 global offset; with it off, the window
        // stays where it was.
        EXPECT_EQ(w->pos(), drag ? start + QPoint(20, 30) : start) << "drag-anywhere " << drag;
        WindowManager::instance().close_all_windows_now();
    }
}

TEST_F(WindowFormTest, FixedSizeWindowKeepsItsDesignSize) {
    // A plain Window starts fixed, unlike ProbeWindow, whose constructor makes it resizable. A
    // resize to 900 by 900 leaves it at its 400 by 300 design size.
    Window w(QStringLiteral("test_window"));
    EXPECT_FALSE(w.resizable());
    w.resize(900, 900);
    EXPECT_EQ(w.size(), QSize(400, 300));
    w.set_resizable(true);
    w.resize(900, 700);
    EXPECT_EQ(w.size(), QSize(900, 700));
}

}  // namespace
}  // namespace korvelin::testing
