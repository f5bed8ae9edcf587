/*
 * Runs the back office window. A six-entry navigator switches between the records page (分组框1) and
 * the catalogue page (分组框2) or hands off to registered actions. A menu bar, with its 菜单 menu also
 * popped up on a right click, gives the same commands. Handlers from outside live in one static
 * table filled through set_back_office_action; run_action calls the entry, or without one opens
 * the home window, does nothing, or says the feature is not open. created() disables
 * administrator-only items, sets the default dates, connects the database and shows all records;
 * moves and resizes update width extras, and resizes also rescale both grids.
 */
#include "sales/back_office_window.h"

#include <QAction>
#include <QCursor>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <array>

#include "conventions/date_texts.h"
#include "common/home_window.h"
#include "common/notice_dialogs.h"
#include "common/program_state.h"
#include "common/window_database.h"
#include "data/database_files.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/grid_widget.h"
#include "platform/system/program_folder.h"
#include "platform/widgets/window_manager.h"
#include "sales/back_office_catalogue_page.h"
#include "sales/back_office_records_page.h"
#include "sales/product_entry_window.h"

namespace korvelin {

namespace {

// Sized by rebuild_title's value plus one, so every action whose value is at most that has a slot.
constexpr int kActionCount = static_cast<int>(BackOfficeAction::rebuild_title) + 1;
const QString kAdministrator = QStringLiteral("管理员");
const QString kNoRight = QStringLiteral("无权打开，只有管理员权限才能使用！");
constexpr int kRed = 255;

// A function-local static: one table for all windows, made on first use, with every slot empty
// until set.
std::array<BackOfficeActionHandler, kActionCount>& action_handlers() {
    static std::array<BackOfficeActionHandler, kActionCount> handlers;
    return handlers;
}

// administrators_only items are disabled in created() for other users; separator_before adds a
// separator above the item.
struct MenuItemDesign {
    BackOfficeMenuItem item;
    const char16_t* text;
    bool administrators_only;
    bool separator_before;
};

// The menu "菜单" in order; "关于" goes to "帮助".
constexpr MenuItemDesign kMenuItems[] = {
    {BackOfficeMenuItem::delete_selected, u"删除选择的记录", true, false},
    {BackOfficeMenuItem::backup, u"备份数据库", false, false},
    {BackOfficeMenuItem::restore, u"恢复数据库", true, false},
    {BackOfficeMenuItem::catalogue, u"肥料品种管理", false, true},
    {BackOfficeMenuItem::adjust_coefficients, u"调整配肥系数", true, false},
    {BackOfficeMenuItem::shop_info, u"设置销售店信息", true, false},
    {BackOfficeMenuItem::printer, u"设置打印机", true, false},
    {BackOfficeMenuItem::import_soil_records, u"导入用户土壤养分资料", true, false},
    {BackOfficeMenuItem::user_admin, u"操作员管理", true, true},
    {BackOfficeMenuItem::startup_option, u"软件启动设置", false, false},
    {BackOfficeMenuItem::logout, u"注销", false, false},
    {BackOfficeMenuItem::about, u"关于", false, false},
};

// Row i gets icon back_office_navigator_i and text i. navigator_item_clicked switches on the row
// number, so this order must match the navigator_ values it compares with.
constexpr const char16_t* kNavigatorTexts[] = {u"全部记录", u"入库记录", u"出库记录",
                                               u"产品管理", u"资料管理", u"操作员管理"};

}  // namespace

void set_back_office_action(BackOfficeAction action, BackOfficeActionHandler handler) {
    // Replaces any earlier handler; an empty handler brings back run_action's fallback.
    action_handlers()[static_cast<std::size_t>(action)] = std::move(handler);
}

BackOfficeWindow::BackOfficeWindow() : WorkWindow(QStringLiteral("back_office_window")) {
    setAttribute(Qt::WA_StyledBackground, true);
    set_minimise_box(true);
    set_escape_closes(true);
    set_drag_anywhere(true);

    navigator_ = control<QListWidget>(QStringLiteral("菜单项"));
    // One row of icons from left to right, without wrapping, and the items cannot be dragged.
    navigator_->setViewMode(QListView::IconMode);
    navigator_->setFlow(QListView::LeftToRight);
    navigator_->setWrapping(false);
    navigator_->setMovement(QListView::Static);
    navigator_->setIconSize(QSize(44, 44));
    navigator_->setGridSize(QSize(112, 72));
    navigator_->setSelectionMode(QAbstractItemView::SingleSelection);
    navigator_->setStyleSheet(QStringLiteral("QListWidget { background: transparent; border: none; }"));
    for (int i = 0; i < 6; ++i)
        new QListWidgetItem(QIcon(QStringLiteral(":/forms/back_office_navigator_%1.png").arg(i)),
                            QString::fromUtf16(kNavigatorTexts[i]), navigator_);
    connect(navigator_, &QListWidget::itemClicked, this, [this] { navigator_item_clicked(); });
    navigator_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(navigator_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pop_up_menu(navigator_->viewport()->mapToGlobal(at)); });

    // The menu is built before any right-click handler can pop menu_ up.
    build_menu();
    records_page_ = std::make_unique<BackOfficeRecordsPage>(*this);
    catalogue_page_ = std::make_unique<BackOfficeCataloguePage>(*this);

    // An empty name stands for the window surface itself.
    on_right_button_down(QString(), [this] { pop_up_menu(QCursor::pos()); });
    on_right_button_down(QStringLiteral("分组框1"), [this] { pop_up_menu(QCursor::pos()); });
    // The catalogue page keeps its right button to itself: the press must not reach the window
    // surface beneath, whose handler would pop the menu up.
    on_right_button_down(QStringLiteral("分组框2"), [] {});
    connect(&records_page_->grid(), &GridWidget::right_button_pressed, this,
            [this](int, int, const QPoint& at) { pop_up_menu(at); });
    connect(control<QPushButton>(QStringLiteral("按钮4")), &QPushButton::clicked, this,
            [this] { open<ProductEntryWindow>(this); });
}

BackOfficeWindow::~BackOfficeWindow() = default;

void BackOfficeWindow::build_menu() {
    menu_bar_ = new QMenuBar(this);
    menu_bar_->setObjectName(QStringLiteral("菜单栏"));
    menu_bar_->setGeometry(0, 0, width(), 24);
    menu_ = menu_bar_->addMenu(QStringLiteral("菜单"));
    QMenu* help = menu_bar_->addMenu(QStringLiteral("帮助"));
    for (const MenuItemDesign& design : kMenuItems) {
        QMenu* target = design.item == BackOfficeMenuItem::about ? help : menu_;
        if (design.separator_before) target->addSeparator();
        QAction* action = target->addAction(QString::fromUtf16(design.text));
        // actions_ is indexed by the item's value, which menu_action reads back.
        actions_[static_cast<int>(design.item)] = action;
    }
    auto on = [this](BackOfficeMenuItem item, std::function<void()> handler) {
        // handler is copied into the connection, so it outlives this call.
        connect(menu_action(item), &QAction::triggered, this, [handler] { handler(); });
    };
    on(BackOfficeMenuItem::delete_selected, [this] { delete_records_menu_chosen(); });
    on(BackOfficeMenuItem::backup, [this] { run_action(BackOfficeAction::backup); });
    on(BackOfficeMenuItem::restore, [this] { run_action(BackOfficeAction::restore); });
    // Goes through choose_navigator_item, the same path as a click on that navigator row.
    on(BackOfficeMenuItem::catalogue, [this] { choose_navigator_item(navigator_catalogue); });
    on(BackOfficeMenuItem::adjust_coefficients, [this] { run_action(BackOfficeAction::adjust_coefficients); });
    on(BackOfficeMenuItem::shop_info, [this] { run_action(BackOfficeAction::shop_info); });
    on(BackOfficeMenuItem::printer, [this] { run_action(BackOfficeAction::printer); });
    on(BackOfficeMenuItem::import_soil_records, [this] { run_action(BackOfficeAction::import_soil_records); });
    on(BackOfficeMenuItem::user_admin, [this] { choose_navigator_item(navigator_user_admin); });
    on(BackOfficeMenuItem::startup_option, [this] { run_action(BackOfficeAction::startup_option); });
    on(BackOfficeMenuItem::logout, [this] { logout_menu_chosen(); });
    on(BackOfficeMenuItem::about, [this] { run_action(BackOfficeAction::about); });
}

QAction* BackOfficeWindow::menu_action(BackOfficeMenuItem item) const {
    return actions_[static_cast<int>(item)];
}

void BackOfficeWindow::pop_up_menu(const QPoint& global_position) {
    // The pop-up runs the chosen item's handler itself, like the menu bar.
    menu_->popup(global_position);
}

void BackOfficeWindow::run_action(BackOfficeAction action) {
    const BackOfficeActionHandler& handler = action_handlers()[static_cast<std::size_t>(action)];
    if (handler) {
        handler(*this);
        return;
    }
    // A registered handler always wins. Without one, go_home opens the home window, rebuild_title
    // does nothing, and every other action shows the not-open message.
    if (action == BackOfficeAction::go_home) open_home_window();
    else if (action != BackOfficeAction::rebuild_title) message_box(QStringLiteral("此功能尚未开放。"));
}

void BackOfficeWindow::created() {
    begin_opening();
    set_caption(state().shell.window_title);
    state().back_office.records_width_extra = records_width_extra_for(window_width());

    // Read once here for the catalogue grid and the menu items; navigator_item_clicked reads the
    // permission again at each click.
    administrator_ = state().session.current_permission == kAdministrator;
    catalogue_page_->grid().set_editable(administrator_);
    for (const MenuItemDesign& design : kMenuItems)
        if (design.administrators_only) menu_action(design.item)->setEnabled(administrator_);

    // Set before connecting; set_default_dates blocks the boxes' signals, so no fill runs yet.
    records_page_->set_default_dates(current_local_date_time().date());
    // When the connection fails, the method stops here and no page is filled.
    if (!connect_or_end(数据库连接1, program_folder() + state().shell.database_file, kDatabasePassword, {&记录集1},
                        kAttachFailedMessage))
        return;
    // Both pages read the whole movement table again at every fill (the lists, then the rows):
    // a page cache that holds it spares decrypting every page of it each time. Only a speed-up,
    // so its result does not matter.
    数据库连接1.execute(QStringLiteral("PRAGMA cache_size = -65536"));
    // Selecting the all-records row makes the records page's first fill.
    choose_navigator_item(navigator_all_records);
    catalogue_page_->grid().add_shared_choice(QStringLiteral("真"));
    catalogue_page_->grid().add_shared_choice(QStringLiteral("假"));
    end_opening();
}

void BackOfficeWindow::close_database() {
    记录集1.close();
    数据库连接1.disconnect();
}

bool BackOfficeWindow::close_requested() {
    run_action(BackOfficeAction::go_home);
    return true;
}

void BackOfficeWindow::update_width_extras() {
    // Does nothing until window_ready is 1, so moves and resizes before that leave the extras
    // alone.
    if (state().shell.window_ready != 1) return;
    state().back_office.records_width_extra = records_width_extra_for(window_width());
    state().back_office.catalogue_width_extra = catalogue_width_extra_for(window_width());
}

void BackOfficeWindow::moved() {
    WorkWindow::moved();
    update_width_extras();
}

void BackOfficeWindow::resized() {
    WorkWindow::resized();
    update_width_extras();
    // The menu bar follows the new width at the height of its size hint.
    menu_bar_->setGeometry(0, 0, width(), menu_bar_->sizeHint().height());
    // Column widths are scaled again from the new extras; the rows are left as they are.
    records_page_->setup_records_grid();
    catalogue_page_->setup_catalogue_grid();
}

bool BackOfficeWindow::records_page_shown() const {
    // findChild rather than control: a missing box counts as not shown. isHidden reads the box's
    // own hidden flag, so the answer stands even while the window is not visible.
    const auto* records = findChild<QGroupBox*>(QStringLiteral("分组框1"));
    return records && !records->isHidden();
}

void BackOfficeWindow::choose_navigator_item(int index) {
    // setCurrentRow does not emit itemClicked, so the handler is called directly.
    navigator_->setCurrentRow(index);
    navigator_item_clicked();
}

void BackOfficeWindow::navigator_item_clicked() {
    const QList<QListWidgetItem*> selected = navigator_->selectedItems();
    // With no selected row, nothing changes.
    if (selected.isEmpty()) return;
    const int index = navigator_->row(selected.first());
    auto* records = control<QGroupBox>(QStringLiteral("分组框1"));
    auto* catalogue = control<QGroupBox>(QStringLiteral("分组框2"));
    auto* title = control<QLabel>(QStringLiteral("透明标签_表名"));
    auto show_records = [&](const QString& mode, const QString& page_title) {
        // Stored before show_records_view, because fill_records_grid reads the mode to build its
        // query.
        state().back_office.records_view_mode = mode;
        records->show();
        catalogue->hide();
        title->setText(page_title);
        records_page_->show_records_view();
    };
    // Read at the click, so a permission change after the window opened counts here.
    const bool administrator_now = state().session.current_permission == kAdministrator;
    switch (index) {
        case navigator_all_records:
            show_records(QStringLiteral("出入库"), QStringLiteral("【销售记录】"));
            break;
        case navigator_stock_in:
            show_records(QStringLiteral("入库"), QStringLiteral("【入库记录】"));
            break;
        case navigator_stock_out:
            show_records(QStringLiteral("出库"), QStringLiteral("【出库记录】"));
            break;
        case navigator_catalogue:
            title->setText(QStringLiteral("【肥料管理】"));
            records->hide();
            catalogue->show();
            catalogue_page_->fill_catalogue_grid();
            break;
        case navigator_data_management:
            if (administrator_now) run_action(BackOfficeAction::data_management);
            else show_notice(kNoRight, kRed);
            break;
        case navigator_user_admin:
            if (administrator_now) run_action(BackOfficeAction::user_admin);
            else show_notice(kNoRight, kRed);
            break;
        default:
            break;
    }
}

void BackOfficeWindow::show_records_view() { records_page_->show_records_view(); }

void BackOfficeWindow::fill_catalogue_grid() { catalogue_page_->fill_catalogue_grid(); }

void BackOfficeWindow::delete_records_menu_chosen() {
    // The delete acts on whichever page is showing.
    if (records_page_shown()) records_page_->delete_sales_records();
    else catalogue_page_->delete_catalogue_rows();
}

void BackOfficeWindow::logout_menu_chosen() {
    // Cleared first, so rebuild_title and go_home run with no operator and no permission.
    state().session.current_operator.clear();
    state().session.current_permission.clear();
    run_action(BackOfficeAction::rebuild_title);
    run_action(BackOfficeAction::go_home);
    close_window();
}

}  // namespace korvelin
