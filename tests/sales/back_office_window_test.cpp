// The back-office window: rights, menu, navigator, log-out, width extras, pop-up menu.

#include <gtest/gtest.h>

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include "back_office_fixture.h"
#include "common/window_geometry.h"

namespace korvelin::testing {
namespace {

class BackOfficeWindowTest : public BackOfficeTest {
protected:
    void TearDown() override {
        // The loop walks the enum by integer from 0 up to rebuild_title, so it clears only the
        // hooks numbered up to that value. Clearing them before the base teardown means no lambda
        // holding this can fire after the fixture is gone or leak into the next test.
        for (int a = 0; a <= static_cast<int>(BackOfficeAction::rebuild_title); ++a)
            set_back_office_action(static_cast<BackOfficeAction>(a), {});
        BackOfficeTest::TearDown();
    }
    // Records which actions ran.
    void record_actions() {
        // Each hook appends its own enum number, so tests compare actions_run against
        // int(BackOfficeAction::...) values in the order the window ran them.
        for (int a = 0; a <= static_cast<int>(BackOfficeAction::rebuild_title); ++a)
            set_back_office_action(static_cast<BackOfficeAction>(a),
                                   [this, a](BackOfficeWindow&) { actions_run.push_back(a); });
    }
    // Filled only after record_actions; LogoutAndClosingGoHome clears it between its two halves.
    std::vector<int> actions_run;
};

// Items that only an administrator gets enabled; the rights test expects each of them disabled for
// an operator.
constexpr BackOfficeMenuItem kAdministratorItems[] = {
    BackOfficeMenuItem::restore,       BackOfficeMenuItem::adjust_coefficients,
    BackOfficeMenuItem::shop_info,     BackOfficeMenuItem::printer,
    BackOfficeMenuItem::import_soil_records, BackOfficeMenuItem::user_admin,
    BackOfficeMenuItem::delete_selected};
// Items enabled whatever the permission, so an operator can still back up, browse the catalogue,
// set the start-up option, log out and read the about box.
constexpr BackOfficeMenuItem kEveryonesItems[] = {BackOfficeMenuItem::backup, BackOfficeMenuItem::catalogue,
                                                  BackOfficeMenuItem::startup_option, BackOfficeMenuItem::logout,
                                                  BackOfficeMenuItem::about};

// Both passes use the same fixture, so each pass ends by closing every window; the next
// open_back_office then builds a new window that reads the permission afresh.
TEST_F(BackOfficeWindowTest, RightsAreFixedWhenTheWindowIsCreated) {
    for (const bool administrator : {true, false}) {
        SCOPED_TRACE(administrator ? "administrator" : "operator");
        // The permission string in the session is what open_back_office reads: 管理员 gives the
        // administrator pass, anything else here the operator pass.
        state().session.current_permission = administrator ? QStringLiteral("管理员") : QStringLiteral("操作员");
        open_back_office();
        for (BackOfficeMenuItem item : kAdministratorItems)
            EXPECT_EQ(window->menu_action(item)->isEnabled(), administrator) << window->menu_action(item)->text().toStdString();
        for (BackOfficeMenuItem item : kEveryonesItems) EXPECT_TRUE(window->menu_action(item)->isEnabled());
        // The catalogue grid follows the same right: editable only for the administrator.
        EXPECT_EQ(catalogue_grid().is_editable(), administrator);
        // A later change of the session changes nothing.
        state().session.current_permission = QStringLiteral("管理员");
        // The restore item still shows the right read at creation, proving the window copied the
        // permission rather than asking the session on each use.
        EXPECT_EQ(window->menu_action(BackOfficeMenuItem::restore)->isEnabled(), administrator);
        WindowManager::instance().close_all_windows_now();
    }
}

TEST_F(BackOfficeWindowTest, MenuHoldsTheItemsInOrder) {
    open_back_office();
    QStringList texts;
    // Separators are recorded as "-", so the expected list also fixes where the groups break. The
    // about item is not among the menu's actions, yet menu_action still returns it.
    for (QAction* action : window->menu()->actions()) texts << (action->isSeparator() ? "-" : action->text());
    EXPECT_EQ(texts, QStringList({"删除选择的记录", "备份数据库", "恢复数据库", "-", "肥料品种管理", "调整配肥系数",
                                  "设置销售店信息", "设置打印机", "导入用户土壤养分资料", "-", "操作员管理",
                                  "软件启动设置", "注销"}));
    EXPECT_EQ(window->menu_action(BackOfficeMenuItem::about)->text(), "关于");
}

// The notice replaces the action: the hooks are recorded, yet none may run for an operator.
TEST_F(BackOfficeWindowTest, OperatorsGetTheNoticeForDataAndOperatorManagement) {
    record_actions();
    state().session.current_permission = QStringLiteral("操作员");
    open_back_office();
    window->choose_navigator_item(navigator_data_management);
    window->choose_navigator_item(navigator_user_admin);
    EXPECT_EQ(notices, QStringList({"无权打开，只有管理员权限才能使用！", "无权打开，只有管理员权限才能使用！"}));
    EXPECT_TRUE(actions_run.empty());
    // The page and its title stay.
    EXPECT_EQ(window->control<QLabel>(QStringLiteral("透明标签_表名"))->text(), "【销售记录】");
    EXPECT_TRUE(window->records_page_shown());
    // Double-clicking the catalogue tells the operator why nothing can be edited.
    window->choose_navigator_item(navigator_catalogue);
    // The signal is emitted directly, standing in for a double-click on row 1, column 1 of the
    // catalogue grid.
    emit catalogue_grid().cell_double_clicked(1, 1);
    EXPECT_EQ(notices.last(), "只有管理员权限才可以进行修改！");
}

// Runs under the fixture's default session; the empty notice list at the end shows it has the
// rights for every item triggered here.
TEST_F(BackOfficeWindowTest, ItemsReachTheirActions) {
    record_actions();
    open_back_office();
    window->choose_navigator_item(navigator_data_management);
    window->choose_navigator_item(navigator_user_admin);
    window->menu_action(BackOfficeMenuItem::user_admin)->trigger();
    window->menu_action(BackOfficeMenuItem::backup)->trigger();
    window->menu_action(BackOfficeMenuItem::restore)->trigger();
    window->menu_action(BackOfficeMenuItem::adjust_coefficients)->trigger();
    window->menu_action(BackOfficeMenuItem::shop_info)->trigger();
    window->menu_action(BackOfficeMenuItem::printer)->trigger();
    window->menu_action(BackOfficeMenuItem::import_soil_records)->trigger();
    window->menu_action(BackOfficeMenuItem::startup_option)->trigger();
    window->menu_action(BackOfficeMenuItem::about)->trigger();
    using A = BackOfficeAction;
    // user_admin appears twice, once from the navigator and once from the menu. catalogue, logout
    // and delete_selected are not triggered before this check.
    const std::vector<int> expected{int(A::data_management), int(A::user_admin),      int(A::user_admin),
                                    int(A::backup),          int(A::restore),         int(A::adjust_coefficients),
                                    int(A::shop_info),       int(A::printer),         int(A::import_soil_records),
                                    int(A::startup_option),  int(A::about)};
    EXPECT_EQ(actions_run, expected);
    EXPECT_TRUE(notices.isEmpty());

    // The catalogue item runs no hook; it swaps the records page for the catalogue page and
    // retitles the label.
    window->menu_action(BackOfficeMenuItem::catalogue)->trigger();
    EXPECT_FALSE(window->records_page_shown());
    EXPECT_EQ(window->control<QLabel>(QStringLiteral("透明标签_表名"))->text(), "【肥料管理】");
}

// No hooks are set in this test, and TearDown cleared any left by earlier tests. The item then
// shows a message instead of doing nothing.
TEST_F(BackOfficeWindowTest, AnActionNobodySetSaysSo) {
    open_back_office();
    window->menu_action(BackOfficeMenuItem::backup)->trigger();
    EXPECT_EQ(dialogs.message_texts(), QStringList{"此功能尚未开放。"});
}

TEST_F(BackOfficeWindowTest, DeleteMenuItemDeletesOnThePageShown) {
    open_back_office();
    window->choose_navigator_item(navigator_catalogue);
    const int products = count("肥料");
    // One cell on row 1 selects that one product, hence 【1】 in the confirmation text.
    catalogue_grid().select_range(CellRange{1, 1, 1, 1});
    // The answer is queued before the trigger because the confirmation is asked during it.
    confirm_answers.push_back(confirm_yes);
    window->menu_action(BackOfficeMenuItem::delete_selected)->trigger();
    EXPECT_EQ(confirms, QStringList{"确定要删除选择的【1】个肥料的资料？"});
    EXPECT_EQ(count("肥料"), products - 1);
}

TEST_F(BackOfficeWindowTest, LogoutAndClosingGoHome) {
    record_actions();
    open_back_office();
    window->menu_action(BackOfficeMenuItem::logout)->trigger();
    EXPECT_EQ(state().session.current_operator, "");
    EXPECT_EQ(state().session.current_permission, "");
    // Log-out rebuilds the title before going home, in that order.
    EXPECT_EQ(actions_run, (std::vector<int>{int(BackOfficeAction::rebuild_title), int(BackOfficeAction::go_home)}));
    // The window closes through a posted event, so the event loop must run before the window can
    // be seen as closed.
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(is_window_open<BackOfficeWindow>());

    actions_run.clear();
    open_back_office();
    QTest::keyClick(window, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents();
    // Escape goes home without rebuilding the title, unlike log-out.
    EXPECT_EQ(actions_run, std::vector<int>{int(BackOfficeAction::go_home)});
}

TEST_F(BackOfficeWindowTest, WidthExtrasFollowTheWindowWidth) {
    // 1024 pixels gives no extra width, 1280 gives 16 and 28, and 1000 gives -1 and -2, so the
    // extras also go below zero for a narrower window.
    for (const auto& [width, records, catalogue] : {std::tuple{1024, 0, 0}, {1280, 16, 28}, {1000, -1, -2}}) {
        SCOPED_TRACE(width);
        // Both size keys are written before the window opens. A failed write is reported and that
        // width is skipped rather than tested against a stale config.
        const bool configured = write_config_key(kConfigWidthKey, QString::number(width)) &&
                                write_config_key(kConfigHeightKey, QStringLiteral("768"));
        EXPECT_TRUE(configured);
        if (!configured) continue;
        open_back_office();
        EXPECT_EQ(window->window_width(), width);
        EXPECT_EQ(state().back_office.records_width_extra, records);
        EXPECT_EQ(state().back_office.catalogue_width_extra, catalogue);
        WindowManager::instance().close_all_windows_now();
    }
}

TEST_F(BackOfficeWindowTest, RightClickOnTheRecordsGridPopsUpTheMenuButNotOnTheCatalogue) {
    open_back_office();
    QTest::mouseClick(records_grid().viewport(), Qt::RightButton, {}, QPoint(50, 10));
    EXPECT_TRUE(window->menu()->isVisible());
    // Hiding the menu between clicks makes each later isVisible reflect only the click just made.
    window->menu()->hide();
    window->choose_navigator_item(navigator_catalogue);
    QTest::mouseClick(catalogue_grid().viewport(), Qt::RightButton, {}, QPoint(50, 10));
    EXPECT_FALSE(window->menu()->isVisible());
    // Nor on the catalogue page's own area; the window's uncovered area still has it.
    QTest::mouseClick(window->control<QGroupBox>(QStringLiteral("分组框2")), Qt::RightButton, {}, QPoint(400, 20));
    EXPECT_FALSE(window->menu()->isVisible());
    // A point on the window itself, outside the grids and the group box.
    QTest::mouseClick(window, Qt::RightButton, {}, QPoint(900, 100));
    EXPECT_TRUE(window->menu()->isVisible());
    window->menu()->hide();
}

}  // namespace
}  // namespace korvelin::testing
