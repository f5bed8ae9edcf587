// Closing the main window: the exit question, the geometry repair, the end of the program.

#include <QFile>
#include <QTest>
#include <QTimer>

#include "app/about_window.h"
#include "common/window_geometry.h"
#include "main_window_fixture.h"
#include "platform/system/ini_file.h"
#include "platform/system/program_folder.h"

namespace korvelin::testing {
namespace {

// The raw config file contents, or empty if the file cannot be opened, for byte-for-byte
// comparison.
QByteArray config_bytes() {
    QFile f(config_file());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads one key from kConfigSection of the config file.
QString config(const QString& key) { return ini::read(config_file(), kConfigSection, key); }

// Gives the main window a stored geometry and an auto-start value of 0 that differ from the
// defaults, so tests can tell a kept config from a reset one.
class MainWindowClosingTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        main = open<MainWindow>();
        ASSERT_NE(main, nullptr);
        // A stored geometry and start-up option that differ from the defaults.
        main->setGeometry(100, 90, 700, 500);
        settle();
        ASSERT_TRUE(write_config_key(kConfigAutoStartKey, QStringLiteral("0")));
        // Width 700 is already in the config before any close, which shows that the geometry is
        // written when the window is resized or moved.
        ASSERT_EQ(config(kConfigWidthKey), QStringLiteral("700"));
    }
    // Exactly one message must have been requested: the OK/Cancel exit question with its title.
    void expect_exit_question() {
        ASSERT_EQ(dialogs.messages().size(), 1u);
        const MessageRequest& m = dialogs.messages()[0];
        EXPECT_EQ(m.text, QStringLiteral("您确定退出本程序？"));
        EXPECT_EQ(m.title, QStringLiteral("提示："));
        EXPECT_EQ(m.buttons, MessageButtons::ok_cancel);
    }
    // The values expected after a reset: 1024 by 768, top 48, left 256, auto-start 1.
    void expect_defaults() {
        EXPECT_EQ(config(kConfigWidthKey), QStringLiteral("1024"));
        EXPECT_EQ(config(kConfigHeightKey), QStringLiteral("768"));
        EXPECT_EQ(config(kConfigTopKey), QStringLiteral("48"));
        EXPECT_EQ(config(kConfigLeftKey), QStringLiteral("256"));
        EXPECT_EQ(config(kConfigAutoStartKey), QStringLiteral("1"));
    }
    MainWindow* main = nullptr;
};

// Cancelling must leave the window visible and the config file unchanged byte for byte.
TEST_F(MainWindowClosingTest, CancelKeepsTheWindowAndWritesNothing) {
    const QByteArray before = config_bytes();
    dialogs.answer(answer_cancel);
    main->close();
    settle();
    expect_exit_question();
    EXPECT_EQ(find_window<MainWindow>(), main);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(config_bytes(), before);
}

// Esc on the main window must raise the same single question that close() does.
TEST_F(MainWindowClosingTest, EscapeAsksTheSameQuestion) {
    dialogs.answer(answer_cancel);
    QTest::keyClick(main, Qt::Key_Escape);
    settle();
    expect_exit_question();
    EXPECT_EQ(find_window<MainWindow>(), main);
}

// Answering OK closes the window and keeps the stored width 700 and auto-start 0.
TEST_F(MainWindowClosingTest, OkClosesAndKeepsTheStoredGeometry) {
    dialogs.answer(answer_ok);
    main->close();
    settle();
    expect_exit_question();
    EXPECT_EQ(find_window<MainWindow>(), nullptr);
    EXPECT_EQ(config(kConfigWidthKey), QStringLiteral("700"));
    EXPECT_EQ(config(kConfigAutoStartKey), QStringLiteral("0"));
}

// A window closed while minimised gets every default written back, auto-start included.
TEST_F(MainWindowClosingTest, ClosedWhileMinimisedRewritesTheDefaults) {
    main->setWindowState(Qt::WindowMinimized);
    settle();
    ASSERT_TRUE(main->is_minimised());
    dialogs.answer(answer_ok);
    main->close();
    settle();
    EXPECT_EQ(find_window<MainWindow>(), nullptr);
    expect_defaults();
}

TEST_F(MainWindowClosingTest, ClosedWhileShorterThanFiftyRewritesTheDefaults) {
    main->resize(700, 49);
    settle();
    // Confirms the height 49 reached the config before the close, so the reset seen afterwards
    // comes from the close.
    ASSERT_EQ(config(kConfigHeightKey), QStringLiteral("49"));
    dialogs.answer(answer_ok);
    main->close();
    settle();
    expect_defaults();
}

// At the boundary, 50 is kept and auto-start stays 0, showing that no defaults were written.
TEST_F(MainWindowClosingTest, FiftyHighIsKept) {
    main->resize(700, 50);
    settle();
    dialogs.answer(answer_ok);
    main->close();
    settle();
    EXPECT_EQ(config(kConfigHeightKey), QStringLiteral("50"));
    EXPECT_EQ(config(kConfigAutoStartKey), QStringLiteral("0"));
}

// Even when minimised, a cancelled exit must not reset the geometry or write anything else.
TEST_F(MainWindowClosingTest, MinimisedCancelWritesNothing) {
    main->setWindowState(Qt::WindowMinimized);
    settle();
    const QByteArray before = config_bytes();
    dialogs.answer(answer_cancel);
    main->close();
    settle();
    EXPECT_EQ(config_bytes(), before);
}

// A confirmed exit also closes an About window opened by right-clicking, leaving no live windows
// at all.
TEST_F(MainWindowClosingTest, ConfirmedExitAlsoClosesAnOpenAboutWindow) {
    QTest::mouseClick(main, Qt::RightButton, {}, QPoint(20, 20));
    ASSERT_NE(find_window<AboutWindow>(), nullptr);
    dialogs.answer(answer_ok);
    main->close();
    settle();
    EXPECT_EQ(find_window<AboutWindow>(), nullptr);
    EXPECT_TRUE(WindowManager::instance().live_windows().empty());
}

TEST_F(MainWindowClosingTest, CancelledExitLeavesTheAboutWindowOpen) {
    QTest::mouseClick(main, Qt::RightButton, {}, QPoint(20, 20));
    dialogs.answer(answer_cancel);
    main->close();
    settle();
    EXPECT_NE(find_window<AboutWindow>(), nullptr);
}

// Runs the real message loop with OK pre-answered. The loop is expected to return 0 with no
// windows left and the program-wide state cleared.
TEST_F(MainWindowTest, MessageLoopEndsWithTheMainWindowAndFreesTheProgramState) {
    MainWindow* main = open<MainWindow>();
    ASSERT_NE(main, nullptr);
    ASSERT_FALSE(state().settings.shop_name.isEmpty());
    dialogs.answer(answer_ok);
    // Queued with a zero delay so that the close happens inside the running loop rather than
    // before it starts.
    QTimer::singleShot(0, main, [main] { main->close(); });
    EXPECT_EQ(WindowManager::instance().run_message_loop(), 0);
    EXPECT_TRUE(WindowManager::instance().live_windows().empty());
    // The exit routine ran: every program-wide value is back at its start.
    EXPECT_TRUE(state().settings.shop_name.isEmpty());
    EXPECT_TRUE(state().shell.sale_remark.isEmpty());
    EXPECT_EQ(program_ends, 0);
}

}  // namespace
}  // namespace korvelin::testing
