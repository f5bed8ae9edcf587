// Opening, bringing forward, modal waits, deferred close and the end of the program.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>

#include "platform/widgets/window_manager.h"
#include "support/modal_helper.h"
#include "window_test_windows.h"

namespace korvelin::testing {
namespace {

// on_created and allow_close are static and shared by every ProbeWindow, so they are reset both
// before and after each test. TearDown also closes every window, drops the process-exit
// replacement and restores the exit routine.
class WindowManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal().clear();
        ProbeWindow::on_created = nullptr;
        ProbeWindow::allow_close = true;
    }
    void TearDown() override {
        ProbeWindow::on_created = nullptr;
        ProbeWindow::allow_close = true;
        WindowManager::instance().close_all_windows_now();
        WindowManager::instance().set_process_exit(nullptr);
        WindowManager::instance().set_exit_routine(saved_exit_routine_);
    }
    // The routine the test main registered, put back after each test.
    std::function<void()> saved_exit_routine_ = WindowManager::instance().exit_routine();
    static void settle() {
        // Posted events run first. Windows closed with close_window are destroyed only when the
        // DeferredDelete events are sent explicitly, and several tests below rely on that.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(WindowManagerTest, NotModalOpenRunsCreatedMovedResizedOnceBeforeReturning) {
    // Four geometry setters inside created() still produce a single moved entry and a single
    // resized entry, and both come after created.
    ProbeWindow::on_created = [](ProbeWindow& w) {
        // The stored geometry is applied inside created(); it must not raise the handlers early.
        w.set_window_width(500);
        w.set_window_height(350);
        w.set_window_top(48);
        w.set_window_left(256);
    };
    ProbeWindow* w = open<ProbeWindow>();
    ASSERT_NE(w, nullptr);
    // Checked as soon as open returns: all three handlers have already run.
    EXPECT_EQ(journal(), QStringList({"probe created", "probe moved", "probe resized"}));
    settle();
    // Settling adds no late runs of any handler.
    EXPECT_EQ(journal().size(), 3) << journal().join(", ").toStdString();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->size(), QSize(500, 350));
    EXPECT_EQ(w->pos(), QPoint(256, 48));
}

TEST_F(WindowManagerTest, LaterMovesAndResizesRunTheirHandlers) {
    ProbeWindow* w = open<ProbeWindow>();
    journal().clear();
    // Changes made after opening do reach moved() and resized() once events are processed.
    w->move(w->pos() + QPoint(10, 0));
    w->resize(w->size() + QSize(0, 20));
    settle();
    EXPECT_EQ(journal(), QStringList({"probe moved", "probe resized"}));
}

TEST_F(WindowManagerTest, OpeningAnOpenTypeBringsTheSameWindowForward) {
    ProbeWindow* first = open<ProbeWindow>();
    first->showMinimized();
    journal().clear();
    // Opening a type that is already open hands back the same window, restores it from minimised
    // and does not run created() again.
    ProbeWindow* second = open<ProbeWindow>();
    EXPECT_EQ(first, second);
    EXPECT_FALSE(second->isMinimized());
    EXPECT_FALSE(journal().contains("probe created"));
    EXPECT_EQ(WindowManager::instance().live_windows().size(), 1u);
}

TEST_F(WindowManagerTest, BringingForwardRestoresAMinimisedWindowToTheStateItHadBefore) {
    // A maximised window that was minimised comes back maximised, not at its normal size.
    ProbeWindow* first = open<ProbeWindow>();
    first->set_resizable(true);
    first->showMaximized();
    first->showMinimized();
    ASSERT_TRUE(first->isMinimized());
    ProbeWindow* second = open<ProbeWindow>();
    EXPECT_EQ(first, second);
    EXPECT_FALSE(second->isMinimized());
    EXPECT_TRUE(second->isMaximized());
}

TEST_F(WindowManagerTest, FindAndIsOpenFollowTheLiveWindow) {
    EXPECT_EQ(find_window<ProbeWindow>(), nullptr);
    ProbeWindow* w = open<ProbeWindow>();
    EXPECT_EQ(find_window<ProbeWindow>(), w);
    EXPECT_FALSE(is_window_open<OtherProbeWindow>());
    // The window counts as closed at once, although it is destroyed only when the deferred deletes
    // are sent.
    w->close_window();
    EXPECT_FALSE(is_window_open<ProbeWindow>());
}

TEST_F(WindowManagerTest, CreatedRunsAgainWhenATypeIsOpenedAnew) {
    // settle() lets the first window be destroyed before the second open, so the second open
    // builds a new window.
    open<ProbeWindow>()->close_window();
    settle();
    open<ProbeWindow>();
    EXPECT_EQ(journal().count("probe created"), 2);
}

TEST_F(WindowManagerTest, DeferredCloseWaitsForTheHandlerAndAsksNothing) {
    ProbeWindow* w = open<ProbeWindow>();
    journal().clear();
    // close_window does not call close_requested, and nothing is destroyed until events are
    // processed.
    w->close_window();
    EXPECT_TRUE(journal().isEmpty()) << "the window went away inside the running handler";
    settle();
    EXPECT_EQ(journal(), QStringList({"probe destroying"}));
    EXPECT_TRUE(WindowManager::instance().live_windows().empty());
}

TEST_F(WindowManagerTest, CloseBoxAsksTheCloseRequestHandler) {
    ProbeWindow* w = open<ProbeWindow>();
    journal().clear();
    ProbeWindow::allow_close = false;
    // close(), as from the close box, goes through close_requested. When refused, the window stays
    // findable. When allowed, close_requested is called again and the window is destroyed at once,
    // without settle().
    w->close();
    EXPECT_EQ(journal(), QStringList({"probe close_requested"}));
    EXPECT_EQ(find_window<ProbeWindow>(), w);

    ProbeWindow::allow_close = true;
    w->close();
    EXPECT_EQ(journal(), QStringList({"probe close_requested", "probe close_requested", "probe destroying"}));
    EXPECT_EQ(find_window<ProbeWindow>(), nullptr);
}

TEST_F(WindowManagerTest, WindowClosedInsideCreatedIsNeverShown) {
    // Closing from inside created() makes open return null, and moved, resized and showing are all
    // skipped.
    ProbeWindow::on_created = [](ProbeWindow& w) { w.close_window(); };
    ProbeWindow* w = open<ProbeWindow>();
    EXPECT_EQ(w, nullptr);
    settle();
    EXPECT_EQ(journal(), QStringList({"probe created", "probe destroying"}));
}

TEST_F(WindowManagerTest, ModalOpenReturnsAfterTheWindowClosedAndBlocksOthers) {
    ProbeWindow* main = open<ProbeWindow>();
    bool was_modal = false;
    // The expectation's callback runs while open_modal waits, with the new window as the active
    // modal widget.
    auto modal = when_window_opens<OtherProbeWindow>([&](OtherProbeWindow& w) {
        was_modal = QApplication::activeModalWidget() == &w;
        w.close_window();
    });
    // open_modal returns only after the modal window has closed. The journal still holds the main
    // window's opening entries, because it was not cleared.
    open_modal<OtherProbeWindow>(main);
    EXPECT_TRUE(modal->happened());
    EXPECT_TRUE(was_modal);
    EXPECT_EQ(find_window<OtherProbeWindow>(), nullptr);
    EXPECT_EQ(journal(), QStringList({"probe created", "probe moved", "probe resized", "other created",
                                      "other moved", "other resized", "other destroying"}));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(WindowManagerTest, ModalWindowBlocksTheOthersUntilItHasGone) {
    ProbeWindow* main = open<ProbeWindow>();
    bool main_blocked = false, modal_blocked = true;
    auto modal = when_window_opens<OtherProbeWindow>([&](OtherProbeWindow& w) {
        // During the modal wait the main window is blocked and the modal window itself is not;
        // afterwards the main window takes input again.
        main_blocked = WindowManager::instance().is_input_blocked(main);
        modal_blocked = WindowManager::instance().is_input_blocked(&w);
        w.close_window();
    });
    open_modal<OtherProbeWindow>();
    EXPECT_TRUE(main_blocked);
    EXPECT_FALSE(modal_blocked);
    EXPECT_FALSE(WindowManager::instance().is_input_blocked(main));
}

// An expectation that goes out of scope before its window type opens records a nonfatal failure
// mentioning "never opened".
TEST_F(WindowManagerTest, ExpectedWindowThatNeverOpensFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        { auto never = when_window_opens<OtherProbeWindow>([](OtherProbeWindow&) {}); },
        "never opened");
}

TEST_F(WindowManagerTest, ExpectationOnANotModalWindowActsBeforeOpenReturns) {
    QString caption_seen;
    // For a non-modal open, the callback has already run by the time open returns.
    auto expectation = when_window_opens<ProbeWindow>([&](ProbeWindow& w) { caption_seen = w.caption(); });
    open<ProbeWindow>();
    EXPECT_EQ(caption_seen, "测试窗口");
}

TEST_F(WindowManagerTest, ModalWindowClosedByCloseBoxEndsTheWait) {
    // Closing the modal window through the close box calls close_requested (allow_close is true)
    // and also ends the wait.
    auto modal = when_window_opens<OtherProbeWindow>([](OtherProbeWindow& w) { w.close(); });
    open_modal<OtherProbeWindow>();
    EXPECT_TRUE(journal().contains("other close_requested"));
    EXPECT_TRUE(journal().contains("other destroying"));
}

TEST_F(WindowManagerTest, OwnedWindowGoesWithItsOwnerAfterIt) {
    ProbeWindow* owner = open<ProbeWindow>();
    // A window opened with an owner is still top-level. Closing the owner destroys the owned
    // window first, then the owner.
    OtherProbeWindow* owned = open<OtherProbeWindow>(owner);
    ASSERT_NE(owned, nullptr);
    EXPECT_TRUE(owned->isWindow());
    journal().clear();
    owner->close_window();
    settle();
    EXPECT_EQ(journal(), QStringList({"other destroying", "probe destroying"}));
    EXPECT_TRUE(WindowManager::instance().live_windows().empty());
}

TEST_F(WindowManagerTest, EndOfProgramRunsTheExitRoutineThenEndsWithCodeZero) {
    QStringList order;
    int exit_code = -1;
    // Replacing the process exit keeps the test process running. end_program calls the exit
    // routine first, then the process exit with code 0.
    WindowManager::instance().set_exit_routine([&] { order << "exit routine"; });
    WindowManager::instance().set_process_exit([&](int code) {
        exit_code = code;
        order << "process ends";
    });
    end_program();
    EXPECT_EQ(exit_code, 0);
    EXPECT_EQ(order, QStringList({"exit routine", "process ends"}));
}

TEST_F(WindowManagerTest, MessageLoopEndsWithTheLastWindowAndRunsTheExitRoutine) {
    ProbeWindow* w = open<ProbeWindow>();
    int exit_routine_runs = 0;
    WindowManager::instance().set_exit_routine([&] { ++exit_routine_runs; });
    // The timer fires inside run_message_loop. Closing the last window there ends the loop with 0
    // and runs the exit routine once.
    QTimer::singleShot(0, w, [w] { w->close_window(); });
    EXPECT_EQ(WindowManager::instance().run_message_loop(), 0);
    EXPECT_EQ(exit_routine_runs, 1);
    EXPECT_TRUE(journal().contains("probe destroying"));

    // The ended loop leaves nothing behind: a modal wait afterwards still works.
    auto modal = when_window_opens<OtherProbeWindow>([](OtherProbeWindow& w) { w.close_window(); });
    open_modal<OtherProbeWindow>();
    EXPECT_TRUE(modal->happened());
}

}  // namespace
}  // namespace korvelin::testing
