// The back office's administration items reach their windows: the settings window on the page
// the item names (owned by the back office), the start-up option, the backup and the restore.

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "app/database_backup.h"
#include "app/restore_window.h"
#include "app/settings_window.h"
#include "app/start_program.h"
#include "app/startup_option_window.h"
#include "conventions/date_texts.h"
#include "common/program_state.h"
#include "data/database_files.h"
#include "platform/widgets/window_manager.h"
#include "sales/back_office_window.h"
#include "support/scripted_responder.h"
#include "support/temp_program_folder.h"
#include "support/modal_helper.h"

namespace korvelin::testing {
namespace {

class BackOfficeAdministrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok());
        init_program_variables();
        // The fixed clock gives both the backup file name and the restore prompt the same day, so
        // the file checked after the backup and the day in the prompt agree.
        set_date_time_clock([] { return QDateTime(QDate(2021, 12, 5), QTime(10, 0, 0)); });
        state().shell.database_file = kSalesDatabaseFile;
        state().session.current_operator = QStringLiteral("张三");
        state().session.current_permission = QStringLiteral("管理员");
        // The administration actions are registered before the window opens. TearDown resets each
        // of them to nullptr so that no handler outlives the test.
        register_administration_actions();
        window = open<BackOfficeWindow>();
        ASSERT_NE(window, nullptr);
        // This drops any message shown while the back office opened, so later checks see only what
        // the chosen items showed.
        dialogs.clear_records();
    }
    void TearDown() override {
        // Every action registered in SetUp is reset here, one by one.
        for (BackOfficeAction action : {BackOfficeAction::backup, BackOfficeAction::restore,
                                        BackOfficeAction::adjust_coefficients, BackOfficeAction::shop_info,
                                        BackOfficeAction::printer, BackOfficeAction::import_soil_records,
                                        BackOfficeAction::data_management, BackOfficeAction::startup_option})
            set_back_office_action(action, nullptr);
        // Windows are closed while the clock and the program variables are still in place.
        WindowManager::instance().close_all_windows_now();
        set_date_time_clock({});
        free_program_variables();
    }
    // This fires the item's menu action directly, the same path a click on the menu takes.
    void choose(BackOfficeMenuItem item) { window->menu_action(item)->trigger(); }

    TempProgramFolder folder;
    ScriptedResponder dialogs;
    BackOfficeWindow* window = nullptr;
};

TEST_F(BackOfficeAdministrationTest, SettingsItemsOpenTheirPageOwnedByTheBackOffice) {
    // Each pair is a menu item and the index of the tab page that item is expected to show in the
    // settings window.
    const std::pair<BackOfficeMenuItem, int> cases[] = {{BackOfficeMenuItem::adjust_coefficients, 2},
                                                        {BackOfficeMenuItem::shop_info, 0},
                                                        {BackOfficeMenuItem::printer, 1},
                                                        {BackOfficeMenuItem::import_soil_records, 3}};
    for (const auto& [item, page] : cases) {
        SCOPED_TRACE(page);
        // The lambda confines ASSERT_NE to one case. A missing settings window stops only that
        // case, and the remaining items are still checked.
        [&] {
            choose(item);
            auto* settings = WindowManager::instance().find<SettingsWindow>();
            ASSERT_NE(settings, nullptr);
            EXPECT_EQ(settings->control<QTabWidget>(QStringLiteral("选择夹1"))->currentIndex(), page);
            // The settings window must be a child of the back office. This is the ownership that
            // the test name refers to.
            EXPECT_EQ(settings->parentWidget(), window);
        }();
    }
}

TEST_F(BackOfficeAdministrationTest, NavigatorItemOpensTheSettingsWindow) {
    // Index 4 of the navigator is expected to open the same settings window as the menu items.
    window->choose_navigator_item(4);
    EXPECT_NE(WindowManager::instance().find<SettingsWindow>(), nullptr);
}

TEST_F(BackOfficeAdministrationTest, StartupOptionBackupAndRestoreItems) {
    // The handler closes the start-up window as soon as it opens, so the choice returns.
    // happened() then confirms that the window was actually shown.
    auto startup = when_window_opens<StartupOptionWindow>([](StartupOptionWindow& w) { w.close_window(); });
    choose(BackOfficeMenuItem::startup_option);
    EXPECT_TRUE(startup->happened());

    choose(BackOfficeMenuItem::backup);
    EXPECT_EQ(dialogs.last_text(), "数据库备份成功");
    EXPECT_TRUE(QFile::exists(backup_folder() + "2021-12-5.mdb"));

    std::vector<int> exit_codes;
    // The process exit is captured instead of ending the process, so a successful restore can be
    // checked for exit code 0.
    WindowManager::instance().set_process_exit([&](int code) { exit_codes.push_back(code); });
    bool back_office_stayed = false, connection_closed = false;
    auto restore = when_window_opens<RestoreWindow>([&](RestoreWindow& w) {
        // This scripts an OK answer to the confirmation that the click raises.
        dialogs.answer(answer_ok);
        QTest::mouseClick(w.control<QPushButton>(QStringLiteral("按钮_确认恢复")), Qt::LeftButton);
        // The outcome is shown while the back office (owner of this window) is still there.
        back_office_stayed = !window->is_closing();
        connection_closed = !window->connection().is_connected();
        w.close_window();
    });
    choose(BackOfficeMenuItem::restore);
    // The hook captures exit_codes by reference, so it is cleared here before that vector goes out
    // of scope.
    WindowManager::instance().set_process_exit(nullptr);
    EXPECT_TRUE(restore->happened());
    EXPECT_TRUE(back_office_stayed);
    EXPECT_TRUE(connection_closed);
    // mid(1) skips the first record, the backup's success message, because the dialogs were not
    // cleared after the backup.
    EXPECT_EQ(dialogs.message_texts().mid(1),
              (QStringList{"是否恢复到2021-12-5数据库？此操作无法回退！", "数据库恢复成功",
                           "数据库已准备完毕，请重新打开软件操作！"}));
    EXPECT_EQ(exit_codes, std::vector<int>{0});
}

}  // namespace
}  // namespace korvelin::testing
