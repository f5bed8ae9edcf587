// The start-up option: config.ini and the desktop's autostart entry written, quoted and removed,
// with failures reported.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/startup_option_window.h"
#include "common/program_state.h"
#include "common/window_geometry.h"
#include "platform/system/autostart_entry.h"
#include "platform/system/program_folder.h"
#include "platform/widgets/window_manager.h"
#include "support/modal_helper.h"
#include "support/scripted_responder.h"

namespace korvelin::testing {
namespace {

// Exercises the start-up option window and the autostart helpers without touching the real
// desktop. SetUp points XDG_CONFIG_HOME and HOME into a temporary directory, sets the program
// folder to a subfolder whose name holds CJK characters and a space, creates an empty file at the
// autostart program path, and initialises the program variables; TearDown undoes each of these.
// choose() registers a callback for when the modal window appears, then opens it; the callback
// sets the box and presses a button. The tests then check the state flag, the config key, the
// .desktop entry and the dialogs the responder recorded.
class StartupOptionWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The previous values are kept so TearDown can put them back; without this, later tests
        // would still resolve paths inside a deleted temporary directory.
        old_config_home = qgetenv("XDG_CONFIG_HOME");
        old_home = qgetenv("HOME");
        qputenv("XDG_CONFIG_HOME", dir.filePath("xdg").toUtf8());
        qputenv("HOME", dir.filePath("home").toUtf8());
        // The space in this folder name is what forces the Exec line to be quoted in the first
        // test.
        program_dir = dir.filePath("化肥 店");
        ASSERT_TRUE(QDir().mkpath(program_dir));
        set_program_folder(program_dir);
        // Opening for writing creates the empty file the entry will point at; FailuresAreReported
        // deletes it to make saving fail.
        QFile program(autostart_program_path());
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        init_program_variables();
    }
    void TearDown() override {
        // Closes any window a failed test left open, so the next test starts with none.
        WindowManager::instance().close_all_windows_now();
        set_program_folder({});
        qputenv("XDG_CONFIG_HOME", old_config_home);
        qputenv("HOME", old_home);
        free_program_variables();
    }
    // Opens the window, sets the box, presses 确定 (or 取消).
    bool choose(bool checked, bool confirm = true) {
        bool opened_checked = false;
        // The callback is registered before open_modal because the modal call does not return
        // until the window closes; it records the box's state as opened before changing it.
        auto opened = when_window_opens<StartupOptionWindow>([&](StartupOptionWindow& w) {
            auto* box = w.control<QCheckBox>(QStringLiteral("选择框1"));
            opened_checked = box->isChecked();
            box->setChecked(checked);
            QTest::mouseClick(w.control<QPushButton>(confirm ? QStringLiteral("按钮_登录") : QStringLiteral("按钮_注销")),
                              Qt::LeftButton);
        });
        open_modal<StartupOptionWindow>();
        // If the window never appeared, opened_checked stays false and the test reports it here.
        EXPECT_TRUE(opened->happened());
        return opened_checked;
    }
    QString entry_text() {
        // An absent or unreadable entry yields an empty string, so tests can compare the text
        // directly.
        QFile f(autostart_entry_path(autostart_entry_name()));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir dir;
    QByteArray old_config_home, old_home;
    QString program_dir;
    ScriptedResponder dialogs;
};

TEST_F(StartupOptionWindowTest, CheckedWritesTheKeyAndAQuotedEntryUncheckedRemovesIt) {
    // A fresh state opens the box unchecked.
    EXPECT_FALSE(choose(true));
    EXPECT_TRUE(state().shell.auto_start);
    EXPECT_EQ(read_config_key(kConfigAutoStartKey), "1");
    EXPECT_EQ(autostart_entry_path(autostart_entry_name()),
              dir.filePath("xdg") + "/autostart/" + autostart_entry_name() + ".desktop");
    const QString program = program_dir + "/" + autostart_entry_name();
    // Exec is quoted because the path has a space; TryExec holds the same path unquoted.
    EXPECT_EQ(entry_text(), "[Desktop Entry]\nType=Application\nName=" + autostart_entry_name() + "\nExec=\"" +
                                program + "\"\nTryExec=" + program + "\n");
    EXPECT_TRUE(dialogs.messages().empty());

    // The box reopens checked because the earlier choice was saved; the later unchecked choice,
    // with no entry left to remove, still raises no message.
    EXPECT_TRUE(choose(false));  // reopens checked
    EXPECT_FALSE(state().shell.auto_start);
    EXPECT_EQ(read_config_key(kConfigAutoStartKey), "0");
    EXPECT_FALSE(QFile::exists(autostart_entry_path(autostart_entry_name())));
    EXPECT_FALSE(choose(false));
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(StartupOptionWindowTest, CancelChangesNothing) {
    state().shell.auto_start = true;
    EXPECT_TRUE(choose(false, false));
    EXPECT_TRUE(state().shell.auto_start);
    // An empty read means the key was never written, so cancelling saved nothing.
    EXPECT_EQ(read_config_key(kConfigAutoStartKey), "");
    EXPECT_FALSE(QFile::exists(autostart_entry_path(autostart_entry_name())));
}

TEST_F(StartupOptionWindowTest, WindowStaysWhereItOpened) {
    QPoint opened_at, after_move;
    auto opened = when_window_opens<StartupOptionWindow>([&](StartupOptionWindow& w) {
        opened_at = w.pos();
        w.move(opened_at + QPoint(40, 30));
        after_move = w.pos();
        w.close_window();
    });
    open_modal<StartupOptionWindow>();
    ASSERT_TRUE(opened->happened());
    // The move inside the callback leaves pos() where the window opened.
    EXPECT_EQ(after_move, opened_at);
}

TEST_F(StartupOptionWindowTest, FailuresAreReported) {
    QFile::remove(autostart_program_path());
    choose(true);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.last_text().startsWith("启动设置保存失败：")) << dialogs.last_text().toStdString();
    EXPECT_FALSE(QFile::exists(autostart_entry_path(autostart_entry_name())));
}

TEST_F(StartupOptionWindowTest, AutostartFolderFallsBackToTheHomeConfig) {
    // An empty and a relative XDG_CONFIG_HOME are both passed over, leaving
    // $HOME/.config/autostart.
    for (const char* value : {"", "relative/path"}) {
        SCOPED_TRACE(value);
        qputenv("XDG_CONFIG_HOME", value);
        EXPECT_EQ(autostart_folder(), dir.filePath("home") + "/.config/autostart");
    }
}

TEST(DesktopExecArgument, QuotedAndEscapedAsTheRulesRequire) {
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/化肥 店/korvelin", "\"/opt/化肥 店/korvelin\""},
        {"/a\"b", "\"/a\\\\\"b\""},
        {"/a$b`c", "\"/a\\\\$b\\\\`c\""},
        {"/a\\b", "\"/a\\\\\\\\b\""},
        {"/100%", "\"/100%%\""},
    };
    for (const auto& [path, exec] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(desktop_exec_argument(QString::fromUtf8(path)), QString::fromUtf8(exec));
    }
}

}  // namespace
}  // namespace korvelin::testing
