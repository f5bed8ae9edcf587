#pragma once
// The shop's back office: one work window with the records page and the catalogue page in one
// area, a navigator strip of six items that switches between them and opens the administration
// windows, and the menu "菜单" (menu bar and the same menu as a pop-up) with "帮助". Administrator
// rights are fixed when the window is created: an operator gets the pages, not the administration
// items, and cannot edit the catalogue in place. Closing it or logging out returns to the main
// window.
//
// Windows outside this library are reached through actions set at start-up (the program's
// register_work_windows), so each menu item is one call to connect:
//
//   set_back_office_action(BackOfficeAction::backup,
//                          [](BackOfficeWindow& w) { backup_database(); });
//   set_back_office_action(BackOfficeAction::shop_info, [](BackOfficeWindow& w) {
//       if (auto* s = open<SettingsWindow>(&w)) s->show_page(0);   // owned by the back office
//   });
//
// | action                  | menu item / navigator item            | enabled for    |
// |-------------------------|---------------------------------------|----------------|
// | backup                  | "备份数据库"                          | everyone       |
// | restore                 | "恢复数据库"                          | administrators |
// | adjust_coefficients     | "调整配肥系数" (SettingsWindow page 2) | administrators |
// | shop_info               | "设置销售店信息" (page 0)               | administrators |
// | printer                 | "设置打印机" (page 1)                  | administrators |
// | import_soil_records     | "导入用户土壤养分资料" (page 3)         | administrators |
// | startup_option          | "软件启动设置"                         | everyone       |
// | data_management         | navigator item 4 "资料管理" (SettingsWindow, no page), administrators;
// |                         | operators get the notice instead      |                |
// | user_admin              | "操作员管理" and navigator item 5 (UserAdminWindow), administrators    |
// | about                   | "帮助" > "关于" (AboutWindow, modal)    | everyone       |
// | go_home                 | after closing or logging out; unset: the home window (home_window.h)  |
// | rebuild_title           | rebuilds window_title after logging out                               |
//
// An action that was never set tells the operator that the function is not available.
// "删除选择的记录", "肥料品种管理", "注销" and the page items are handled here.

#include <QString>

#include <functional>
#include <memory>

#include "platform/database/database_connection.h"
#include "platform/database/record_set.h"
#include "common/work_window.h"

class QAction;
class QListWidget;
class QMenu;
class QMenuBar;

namespace korvelin {

class BackOfficeRecordsPage;
class BackOfficeCataloguePage;
class GridWidget;

enum class BackOfficeAction {
    backup,
    restore,
    adjust_coefficients,
    shop_info,
    printer,
    import_soil_records,
    startup_option,
    data_management,
    user_admin,
    about,
    go_home,
    rebuild_title,
};

using BackOfficeActionHandler = std::function<void(class BackOfficeWindow&)>;
void set_back_office_action(BackOfficeAction action, BackOfficeActionHandler handler);

// The items of the menu "菜单" and "帮助", in menu order (separators not counted).
enum class BackOfficeMenuItem {
    delete_selected,      // 删除选择的记录
    backup,               // 备份数据库
    restore,              // 恢复数据库
    catalogue,            // 肥料品种管理
    adjust_coefficients,  // 调整配肥系数
    shop_info,            // 设置销售店信息
    printer,              // 设置打印机
    import_soil_records,  // 导入用户土壤养分资料
    user_admin,           // 操作员管理
    startup_option,       // 软件启动设置
    logout,               // 注销
    about,                // 关于
};
inline constexpr int kBackOfficeMenuItemCount = 12;

// Navigator items.
enum BackOfficeNavigatorItem {
    navigator_all_records = 0,
    navigator_stock_in = 1,
    navigator_stock_out = 2,
    navigator_catalogue = 3,
    navigator_data_management = 4,
    navigator_user_admin = 5,
};

class BackOfficeWindow : public WorkWindow {
    Q_OBJECT

public:
    BackOfficeWindow();
    ~BackOfficeWindow() override;

    // The window's connection and record set, shared by both pages.
    DatabaseConnection& connection() { return 数据库连接1; }
    RecordSet& record_set() { return 记录集1; }
    // Closes the connection (the restore replaces the database file under it).
    void close_database();

    // Selects a navigator item and acts on it, as a click on it does.
    void choose_navigator_item(int index);
    void navigator_item_clicked();
    void fill_catalogue_grid();
    void show_records_view();
    bool records_page_shown() const;

    QAction* menu_action(BackOfficeMenuItem item) const;
    QMenu* menu() const { return menu_; }
    // Pops up the menu "菜单" at a screen position (the right-button handlers).
    void pop_up_menu(const QPoint& global_position);
    // True when the window was created for an administrator.
    bool administrator() const { return administrator_; }

    BackOfficeRecordsPage& records_page() { return *records_page_; }
    BackOfficeCataloguePage& catalogue_page() { return *catalogue_page_; }

    // The width extras for a window width: (width - 1024) / 16 and / 9, towards zero.
    static int records_width_extra_for(int width) { return (width - 1024) / 16; }
    static int catalogue_width_extra_for(int width) { return (width - 1024) / 9; }

protected:
    void created() override;          // back_office_created
    bool close_requested() override;  // back_office_close_requested
    void moved() override;            // save_back_office_geometry
    void resized() override;          // back_office_resized

private:
    void build_menu();
    void run_action(BackOfficeAction action);
    void delete_records_menu_chosen();
    void logout_menu_chosen();
    void update_width_extras();

    DatabaseConnection 数据库连接1;
    RecordSet 记录集1;
    QMenuBar* menu_bar_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction* actions_[kBackOfficeMenuItemCount] = {};
    QListWidget* navigator_ = nullptr;
    std::unique_ptr<BackOfficeRecordsPage> records_page_;
    std::unique_ptr<BackOfficeCataloguePage> catalogue_page_;
    bool administrator_ = false;
};

}  // namespace korvelin
