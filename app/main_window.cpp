/*
 * Runs the program's hub window. Each of its three tool buttons passes the login gate, adjusts the
 * shared customer state and hands over to the opener registered for its work area, closing the hub
 * only when that opener returned a window. Openers live in one static array shared by
 * set_work_window_opener and the buttons. On creation it fills the shell state, connects the sales
 * database and shows the shop name. Clicks on the form and its labels close or toggle the About
 * window, and dragging is switched off while About is shown.
 */
#include "app/main_window.h"

#include <QLabel>
#include <QToolButton>

#include <array>

#include "app/about_window.h"
#include "app/login_window.h"
#include "app/sale_number.h"
#include "app/settings_loader.h"
#include "common/program_state.h"
#include "common/window_geometry.h"
#include "data/database_files.h"
#include "platform/widgets/dialogs.h"
#include "platform/system/program_folder.h"
#include "platform/widgets/window_manager.h"

namespace korvelin {

namespace {

// One slot per WorkArea, indexed by its value (formula_sale 0, back_office 2); a slot stays an
// empty std::function until set_work_window_opener fills it.
std::array<WorkWindowOpener, 3>& work_window_openers() {
    static std::array<WorkWindowOpener, 3> openers;
    return openers;
}

Window* open_work_window(WorkArea area) {
    const WorkWindowOpener& opener = work_window_openers()[static_cast<std::size_t>(area)];
    return opener ? opener() : nullptr;
}

int is_window_minimised(const Window& window) { return window.is_minimised() ? 1 : 0; }

}  // namespace

void set_work_window_opener(WorkArea area, WorkWindowOpener opener) {
    work_window_openers()[static_cast<std::size_t>(area)] = std::move(opener);
}

Window* open_main_window() { return open<MainWindow>(); }

MainWindow::MainWindow() : WorkWindow(QStringLiteral("main_window")) {
    // The background picture is drawn through the form's style sheet, which a plain widget only
    // paints when asked to.
    setAttribute(Qt::WA_StyledBackground, true);
    set_minimise_box(true);
    set_centred(true);
    set_creates_config(true);
    set_escape_closes(true);
    set_drag_anywhere(true);

    connect(control<QToolButton>(QStringLiteral("超级按钮2")), &QToolButton::clicked, this,
            [this] { main_button_clicked(WorkArea::formula_sale); });
    connect(control<QToolButton>(QStringLiteral("超级按钮1")), &QToolButton::clicked, this,
            [this] { main_button_clicked(WorkArea::direct_sale); });
    connect(control<QToolButton>(QStringLiteral("超级按钮3")), &QToolButton::clicked, this,
            [this] { main_button_clicked(WorkArea::back_office); });

    for (const QString& target : {QString(), QStringLiteral("透明标签1"), QStringLiteral("透明标签_销售店")}) {
        on_left_button_down(target, [this] { close_about_if_open(); });
        on_right_button_down(target, [this] { toggle_about_window(); });
    }
}

void MainWindow::created() {
    begin_opening();
    ShellState& shell = state().shell;
    // Start-up is on only when the stored value is exactly "1".
    shell.auto_start = read_config_key(kConfigAutoStartKey) == QStringLiteral("1");
    shell.sale_remark = kRemarkOfSales;
    set_caption(shell.window_title);
    // Set before connect_main_database, which builds its path from this field; in the other order
    // it would connect with whatever name the field held before.
    shell.database_file = kSalesDatabaseFile;
    if (!connect_main_database()) return;
    load_app_settings(记录集1, state().settings);
    control<QLabel>(QStringLiteral("透明标签_销售店"))
        ->setText(QStringLiteral("【") + state().settings.shop_name + QStringLiteral("】"));
    end_opening();
}

bool MainWindow::connect_main_database() {
    return connect_or_end(数据库连接1, program_folder() + state().shell.database_file,
                          kDatabasePassword, {&记录集1}, kAttachFailedMessage);
}

bool MainWindow::close_requested() {
    if (message_box(kExitQuestion, kExitQuestionTitle, MessageButtons::ok_cancel) != answer_ok)
        return false;
    // A minimised or collapsed window would leave a geometry no window can be used at.
    if (is_window_minimised(*this) == 1) write_default_config();
    // A window under 50 high counts as collapsed; either case replaces the saved geometry with the
    // defaults.
    if (window_height() < 50) write_default_config();
    // The About window has no owner; left open it would keep the program running after the
    // operator confirmed the exit.
    if (auto* about = find_window<AboutWindow>()) about->close_window();
    return true;
}

void MainWindow::main_button_clicked(WorkArea area) {
    if (!run_login_gate(this)) return;
    CurrentCustomer& customer = state().customer;
    switch (area) {
        case WorkArea::formula_sale:
            customer.customer_id_card.clear();
            customer.customer_name.clear();
            break;
        case WorkArea::direct_sale:
            customer.customer_id_card.clear();
            // The direct sale starts with no ID card and a fresh sale number held in the
            // customer-name field.
            customer.customer_name = make_sale_number();
            break;
        case WorkArea::back_office:
            break;
    }
    // The hub closes only when a window actually opened; a null result, as from an unset opener,
    // keeps it on screen.
    if (open_work_window(area)) close_window();
}

void MainWindow::close_about_if_open() {
    if (!is_about_window_open()) return;
    if (auto* about = find_window<AboutWindow>()) about->close_window();
    // Dragging, switched off when About was opened, is switched back on.
    set_drag_anywhere(true);
}

void MainWindow::toggle_about_window() {
    if (is_about_window_open()) {
        if (auto* about = find_window<AboutWindow>()) about->close_window();
        set_drag_anywhere(true);
        return;
    }
    set_drag_anywhere(false);
    open<AboutWindow>();
}

}  // namespace korvelin
