// The back office's administration items reach their windows: the settings window on the page
// the item names (owned by the back office), the start-up option, the backup and the restore.

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QTabWidget>

#include "app/database_backup.h"
#include "app/restore_window.h"
#include "app/settings_window.h"
#include "app/start_program.h"
#include "app/startup_option_window.h"
#include "common/date_texts.h"
#include "common/program_state.h"
#include "data/database_files.h"
#include "platform/window_manager.h"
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
        set_date_time_clock([] { return QDateTime(QDate(2021, 12, 5), QTime(10, 0, 0)); });
        state().shell.database_file = kSalesDatabaseFile;
        state().session.current_operator = QStringLiteral("张三");
        state().session.current_permission = QStringLiteral("管理员");
        register_administration_actions();
        window = open<BackOfficeWindow>();
        ASSERT_NE(window, nullptr);
        dialogs.clear_records();
    }
    void TearDown() override {
        for (BackOfficeAction action : {BackOfficeAction::backup, BackOfficeAction::restore,
                                        BackOfficeAction::adjust_coefficients, BackOfficeAction::shop_info,
                                        BackOfficeAction::printer, BackOfficeAction::import_soil_records,
                                        BackOfficeAction::data_management, BackOfficeAction::startup_option})
            set_back_office_action(action, nullptr);
        WindowManager::instance().close_all_windows_now();
        set_date_time_clock({});
        free_program_variables();
    }
    void choose(BackOfficeMenuItem item) { window->menu_action(item)->trigger(); }

    TempProgramFolder folder;
    ScriptedResponder dialogs;
    BackOfficeWindow* window = nullptr;
};

TEST_F(BackOfficeAdministrationTest, SettingsItemsOpenTheirPageOwnedByTheBackOffice) {
    const std::pair<BackOfficeMenuItem, int> cases[] = {{BackOfficeMenuItem::adjust_coefficients, 2},
                                                        {BackOfficeMenuItem::shop_info, 0},
                                                        {BackOfficeMenuItem::printer, 1},
                                                        {BackOfficeMenuItem::import_soil_records, 3}};
    for (const auto& [item, page] : cases) {
        SCOPED_TRACE(page);
        choose(item);
        auto* settings = WindowManager::instance().find<SettingsWindow>();
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->control<QTabWidget>(QStringLiteral("选择夹1"))->currentIndex(), page);
        EXPECT_EQ(settings->parentWidget(), window);
    }
}

TEST_F(BackOfficeAdministrationTest, NavigatorItemOpensTheSettingsWindow) {
    window->choose_navigator_item(4);
    EXPECT_NE(WindowManager::instance().find<SettingsWindow>(), nullptr);
}

TEST_F(BackOfficeAdministrationTest, StartupOptionBackupAndRestoreItems) {
    auto startup = when_window_opens<StartupOptionWindow>([](StartupOptionWindow& w) { w.close_window(); });
    choose(BackOfficeMenuItem::startup_option);
    EXPECT_TRUE(startup->happened());

    choose(BackOfficeMenuItem::backup);
    EXPECT_EQ(dialogs.last_text(), "数据库备份成功");
    EXPECT_TRUE(QFile::exists(backup_folder() + "2021-12-5.mdb"));

    auto restore = when_window_opens<RestoreWindow>([](RestoreWindow& w) { w.close_window(); });
    choose(BackOfficeMenuItem::restore);
    EXPECT_TRUE(restore->happened());
}

}  // namespace
}  // namespace korvelin::testing
