#include "app/start_program.h"

#include <QApplication>

#include "app/about_window.h"
#include "app/database_backup.h"
#include "app/main_window.h"
#include "app/restore_window.h"
#include "app/settings_window.h"
#include "app/startup_option_window.h"
#include "app/user_admin_window.h"
#include "app/window_title.h"
#include "common/home_window.h"
#include "common/program_state.h"
#include "formula/formula_sale_links.h"
#include "formula/receipt_printing.h"
#include "formula/soil_test_window.h"
#include "platform/widgets/ui_setup.h"
#include "platform/widgets/window_manager.h"
#include "sales/back_office_window.h"
#include "sales/sales_window.h"

namespace korvelin {

void register_work_windows() {
    // Each work area slots in here as its windows become part of the program; an area without
    // an opener keeps its button on the main window.
    set_work_window_opener(WorkArea::formula_sale, [] { return open<SoilTestWindow>(); });
    set_soil_test_return([](const QString& id_card) { reopen_soil_test_window(id_card); });
    set_work_window_opener(WorkArea::direct_sale, [] { return open<SalesWindow>(); });
    set_home_window_opener([] { open_main_window(); });
    register_receipt_printing();
    set_work_window_opener(WorkArea::back_office, [] { return open<BackOfficeWindow>(); });
    set_back_office_action(BackOfficeAction::rebuild_title, [](BackOfficeWindow&) { build_window_title(); });
    set_back_office_action(BackOfficeAction::about, [](BackOfficeWindow&) { open_modal<AboutWindow>(); });
    set_back_office_action(BackOfficeAction::user_admin,
                           [](BackOfficeWindow& back_office) { open<UserAdminWindow>(&back_office); });
    register_administration_actions();
}

void register_administration_actions() {
    set_back_office_action(BackOfficeAction::backup, [](BackOfficeWindow&) { backup_database(); });
    set_back_office_action(BackOfficeAction::restore, [](BackOfficeWindow& back_office) {
        // Only the connection is closed here: closing the back office itself would take the
        // restore window (which it owns) with it before the outcome is shown; the program ends
        // right after, closing every window.
        restore_database_menu_chosen(&back_office, [&back_office] { back_office.close_database(); });
    });
    auto settings_page = [](int page) {
        return [page](BackOfficeWindow& back_office) { open_settings_window(&back_office, page); };
    };
    set_back_office_action(BackOfficeAction::adjust_coefficients, settings_page(SettingsWindow::coefficient_page));
    set_back_office_action(BackOfficeAction::shop_info, settings_page(SettingsWindow::shop_page));
    set_back_office_action(BackOfficeAction::printer, settings_page(SettingsWindow::printer_page));
    set_back_office_action(BackOfficeAction::import_soil_records, settings_page(SettingsWindow::import_page));
    // The navigator opens the window without choosing a page.
    set_back_office_action(BackOfficeAction::data_management,
                           [](BackOfficeWindow& back_office) { open<SettingsWindow>(&back_office); });
    set_back_office_action(BackOfficeAction::startup_option,
                           [](BackOfficeWindow& back_office) { open_modal<StartupOptionWindow>(&back_office); });
}

void prepare_program() {
    setup_ui();
    init_program_variables();
    WindowManager::instance().set_exit_routine(free_program_variables);
    register_work_windows();
}

int start_program(int argc, char** argv) {
    QApplication app(argc, argv);
    prepare_program();
    // The exit routine (registered by prepare_program) runs when the message loop ends, and on an explicit
    // end of the program, through the window manager.
    open_main_window();
    return WindowManager::instance().run_message_loop();
}

}  // namespace korvelin
