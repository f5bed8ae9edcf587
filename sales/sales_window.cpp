/*
 * The direct-sale counter. Categories and products from the 肥料 table fill a combo box and a list.
 * Choosing a product loads its catalogue fields into the shared program state and opens the
 * quantity dialog modally; that dialog's OK calls quantity_ok_clicked, which appends a grid line.
 * Once a line has been added, the grid holds a header row, the line rows and a totals row as its
 * last row, which every change removes and rebuilds, and line_product_ids_ runs parallel to the
 * line rows. Charging writes all lines at once and marks the sale charged, so the next line added
 * starts a new sale.
 */
#include "sales/sales_window.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <array>

#include "common/control_events.h"
#include "conventions/date_texts.h"
#include "common/home_window.h"
#include "common/notice_dialogs.h"
#include "common/program_state.h"
#include "conventions/text_conventions.h"
#include "common/window_database.h"
#include "data/database_files.h"
#include "formula/formula_bill_window.h"
#include "formula/formula_charge.h"
#include "formula/formula_computation.h"
#include "formula/receipt_printing.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/grid_widget.h"
#include "platform/system/program_folder.h"
#include "platform/widgets/window_manager.h"
#include "sales/direct_sale_charge.h"
#include "sales/quantity_dialog.h"

namespace korvelin {

namespace {

// Columns 8 and 9 (stock after the line and sale price) stay hidden at width 0 but carry what
// charging and the bill read.
constexpr int kColumns = 10;
constexpr int kShownColumns = 8;
const QString kAllProducts = QStringLiteral("全部商品");
const QString kGridFont = QStringLiteral("微软雅黑");
const QColor kLineColour(0, 0, 255);
const QColor kTotalsColour(255, 0, 0);

struct SaleColumn {
    const char* header;
    int width_base;
};
// The eight shown bases add up to 793, the constant setup_sales_grid divides by, so the shown
// columns together fill the grid's width.
const std::array<SaleColumn, kColumns> kSaleColumns = {{{"序号", 40},
                                                        {"商品名称", 180},
                                                        {"包装(公斤/袋)", 116},
                                                        {"袋数(袋)", 75},
                                                        {"总用量(公斤)", 116},
                                                        {"单价(元/公斤)", 116},
                                                        {"应收(元)", 75},
                                                        {"实收(元)", 75},
                                                        {"库存)", 0},
                                                        {"销售单价)", 0}}};

// The columns the totals row adds up: bags, weight, 应收 and 实收.
constexpr int kSummedColumns[] = {3, 4, 6, 7};
// Written wherever a column has no total, or its total has no text.
const QString kNoSum = QStringLiteral("——");

double number_of(const QString& text) { return text_to_number(text.toStdString()); }
QString text_of(double value) { return QString::fromStdString(number_to_text(value)); }

// The guard that charging and printing both pass first; one overflowing summed column refuses the
// whole sale.
bool sale_totals_fit(const GridWidget& grid) {
    for (const int column : kSummedColumns)
        if (!fits_single_precision(sum_sale_grid_column(grid, column))) return false;
    return true;
}

}  // namespace

// Whole yuan, rounded half away from zero: a price of 2.5 and a weight of 3 give 7.5, written as
// 8.
QString sale_line_amount(const QString& price, const QString& weight) {
    return text_of(round_half_away(number_of(price) * number_of(weight), 0));
}

// Rows 1 to row_count-2 skip the header and the totals row, so this must run while the totals row
// is the last row. With only the header, the sum is 0.
double sum_sale_grid_column(const GridWidget& grid, int column) {
    // Rounding to single precision after every line made the total depend on the lines' order;
    // only the written sum takes the single-precision form (total_to_text).
    double sum = 0;
    for (int r = 1; r <= grid.row_count() - 2; ++r) sum += number_of(grid.text(r, column));
    return sum;
}

SalesWindow::SalesWindow() : WorkWindow(QStringLiteral("sales_window")) {
    set_minimise_box(true);
    set_escape_closes(true);
    set_drag_anywhere(true);
    on_item_chosen(control<QComboBox>(QStringLiteral("组合框_商品类别选择")), this,
                   [this](int) { sales_category_chosen(); });
    auto* products = control<QListWidget>(QStringLiteral("选择列表框1"));
    connect(products, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { product_list_item_chosen(item); });
    // From the keyboard: the arrows move through the list, Enter takes the product.
    on_key_down(QStringLiteral("选择列表框1"), [this, products](int key) {
        // Enter with no current item does nothing, so the dialog never opens for no product.
        if (key == key_code_enter && products->currentItem()) product_list_item_chosen(products->currentItem());
    });
    connect(control<QPushButton>(QStringLiteral("按钮3")), &QPushButton::clicked, this,
            [this] { charge_direct_sale(); });
    connect(control<QPushButton>(QStringLiteral("按钮2")), &QPushButton::clicked, this, [this] { print_receipt(); });
    connect(control<QPushButton>(QStringLiteral("删除")), &QPushButton::clicked, this,
            [this] { delete_sale_lines_clicked(); });
    connect(control<QPushButton>(QStringLiteral("按钮1")), &QPushButton::clicked, this,
            [this] { sales_back_clicked(); });
}

GridWidget* SalesWindow::grid() { return control<GridWidget>(QStringLiteral("高级表格")); }

void SalesWindow::created() {
    control<QLabel>(QStringLiteral("透明标签1"))->setText(state().settings.shop_name);
    if (!connect_or_end(数据库连接1, program_folder() + state().shell.database_file, kDatabasePassword,
                        {&记录集1, &记录集_销售列表}, kAttachFailedMessage))
        return;
    fill_sales_categories();
    begin_opening();
    set_caption(state().shell.window_title);
    // Integer division: a window 1280 wide gives (1280-1024)/8 = 32. A window narrower than 1024
    // gives a negative offset.
    state().layout.sales_grid_offset = (window_width() - 1024) / 8;
    control<QPushButton>(QStringLiteral("按钮3"))->setEnabled(true);
    GridWidget* g = grid();
    g->set_column_count(kColumns);
    g->set_fixed_rows(1);
    g->set_row_count(1);
    // The ids pair with line rows by position, so they are emptied whenever the grid goes back to
    // its header alone.
    line_product_ids_.clear();
    setup_sales_grid();
    g->set_font_size(CellRange{1, 0, g->row_count(), kShownColumns - 1}, 24);
    g->set_alignment(CellRange{0, 0, g->row_count(), kShownColumns - 1}, Qt::AlignCenter);
    end_opening();
}

bool SalesWindow::close_requested() {
    open_home_window();
    return true;
}

void SalesWindow::sales_back_clicked() {
    open_home_window();
    close_window();
}

void SalesWindow::moved() {
    WorkWindow::moved();
    if (state().shell.window_ready == 1) state().layout.sales_grid_offset = (window_width() - 1024) / 8;
}

void SalesWindow::resized() {
    WorkWindow::resized();
    if (state().shell.window_ready == 1) state().layout.sales_grid_offset = (window_width() - 1024) / 8;
    setup_sales_grid();
}

void SalesWindow::fill_sales_categories() {
    auto* combo = control<QComboBox>(QStringLiteral("组合框_商品类别选择"));
    combo->clear();
    combo->addItem(kAllProducts);
    // Each category is prepended, so the combo lists them after 全部商品 in the reverse of the query's
    // order.
    if (记录集1.open(QStringLiteral("select DISTINCT 类别 from 肥料 "))) {
        QStringList categories;
        for (bool more = 记录集1.move_first(); more && !记录集1.at_end(); more = 记录集1.move_next())
            categories.prepend(记录集1.field(QStringLiteral("类别")));
        combo->addItems(categories);
    }
    combo->setCurrentIndex(0);
    // Called directly so the list is filled for 全部商品 as soon as the window opens.
    sales_category_chosen();
}

void SalesWindow::sales_category_chosen() {
    fill_product_list(control<QComboBox>(QStringLiteral("组合框_商品类别选择"))->currentText());
}

void SalesWindow::fill_product_list(const QString& category) {
    auto* list = control<QListWidget>(QStringLiteral("选择列表框1"));
    list->clear();
    const bool opened = category == kAllProducts
                            ? 记录集_销售列表.open(QStringLiteral("select * from 肥料 "))
                            : 记录集_销售列表.open(QStringLiteral("select * from 肥料 where 类别 = ? "),
                                                   RecordSet::kStatement, {category});
    if (!opened) return;
    for (bool more = 记录集_销售列表.move_first(); more && !记录集_销售列表.at_end(); more = 记录集_销售列表.move_next()) {
        auto* item = new QListWidgetItem(记录集_销售列表.field(QStringLiteral("名称")), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

// Clicking and Enter both end here. Only the chosen item keeps a check mark, so the list reads as
// a single choice.
void SalesWindow::product_list_item_chosen(QListWidgetItem* item) {
    auto* list = control<QListWidget>(QStringLiteral("选择列表框1"));
    if (!item) return;
    list->setCurrentItem(item);
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(list->item(i) == item ? Qt::Checked : Qt::Unchecked);
    ChosenProduct& chosen = state().chosen;
    chosen.chosen_product_name = item->text();
    // Cleared first, so a failed lookup leaves an empty id for the line rather than the previous
    // product's.
    chosen_product_id_.clear();
    if (记录集_销售列表.open(QStringLiteral("select * from 肥料 where 名称 = ? "), RecordSet::kStatement,
                             {chosen.chosen_product_name})) {
        chosen_product_id_ = 记录集_销售列表.field(QStringLiteral("id"));
        chosen.chosen_product_price = 记录集_销售列表.field(QStringLiteral("Price"));
        chosen.chosen_product_category = 记录集_销售列表.field(QStringLiteral("类别"));
        chosen.chosen_product_package = 记录集_销售列表.field(QStringLiteral("bzh"));
        chosen.chosen_product_stock = 记录集_销售列表.field(QStringLiteral("kucun"));
    }
    // The price is read as a number and written back, so the dialog and the grid show it in the
    // program's number text form.
    chosen.chosen_product_price = text_of(number_of(chosen.chosen_product_price));
    open_modal<QuantityDialog>(this);
}

// Called by the dialog before it closes, so its boxes can still be read. The stock box already
// holds the stock minus this line's packages.
void SalesWindow::quantity_ok_clicked(QuantityDialog& dialog) {
    ProgramState& s = state();
    s.entered.entered_sale_price = dialog.box(QStringLiteral("编辑框_销售单价"))->text();
    s.chosen.chosen_product_stock = dialog.box(QStringLiteral("编辑框_库存"))->text();
    s.entered.entered_bag_count = dialog.box(QStringLiteral("编辑框_包装数"))->text();
    // The first line after a charge empties the grid and the ids, starting the next sale.
    if (s.entered.sale_charged == 1) {
        grid()->set_row_count(1);
        line_product_ids_.clear();
        s.entered.sale_charged = 0;
    }
    add_sale_line();
    control<QPushButton>(QStringLiteral("按钮3"))->setEnabled(true);
}

void SalesWindow::add_sale_line() {
    const ProgramState& s = state();
    GridWidget* g = grid();
    // Takes away the totals row. It is rebuilt below with this line counted.
    if (g->row_count() > 1) g->remove_last_row();
    const int r = g->append_row();
    g->set_text_color(CellRange{r, 1, r, 7}, kLineColour);
    // 应收 uses the catalogue price, 实收 the price typed, both times the weight entered and rounded
    // to whole yuan.
    const QString texts[kColumns] = {
        QString::fromStdString(std::to_string(r)),
        s.chosen.chosen_product_name,
        s.chosen.chosen_product_package,
        s.entered.entered_bag_count,
        s.entered.entered_weight,
        s.chosen.chosen_product_price,
        sale_line_amount(s.chosen.chosen_product_price, s.entered.entered_weight),
        sale_line_amount(s.entered.entered_sale_price, s.entered.entered_weight),
        s.chosen.chosen_product_stock,
        s.entered.entered_sale_price,
    };
    for (int c = 0; c < kColumns; ++c) g->set_text(r, c, texts[c]);
    // Pushed after the row is appended, so line r keeps its id at index r-1.
    line_product_ids_.push_back(chosen_product_id_);
    g->set_font_size(CellRange{1, 0, g->row_count(), kShownColumns - 1}, 20);
    g->set_alignment(CellRange{0, 0, g->row_count(), kShownColumns - 1}, Qt::AlignCenter);
    add_sales_totals_row();
}

// Must be called only when no totals row is present, since each call appends a new row.
void SalesWindow::add_sales_totals_row() {
    GridWidget* g = grid();
    const int r = g->append_row();
    // A total beyond single precision has no text of its own (it would read "0", a sale of
    // nothing): its cell says that there is no total, as "——" says it of the columns that have
    // none, and 确定收费 refuses the sale.
    auto sum = [g](int column) {
        const double total = sum_sale_grid_column(*g, column);
        return fits_single_precision(total) ? QString::fromStdString(total_to_text(total)) : kNoSum;
    };
    g->set_text(r, 1, QStringLiteral("合计"));
    g->set_text(r, 2, kNoSum);
    g->set_text(r, 5, kNoSum);
    for (const int column : kSummedColumns) g->set_text(r, column, sum(column));
    const CellRange totals{r, 1, r, 7};
    g->set_font_size(totals, 20);
    g->set_text_color(totals, kTotalsColour);
    g->set_font_name(totals, kGridFont);
    g->set_font_bold(totals, true);
    g->set_alignment(CellRange{r, 0, r, kShownColumns - 1}, Qt::AlignCenter);
}

// A charged sale keeps its lines. Once only the header and totals remain (row_count 2), the check
// passes, and the totals row is rebuilt empty.
void SalesWindow::delete_sale_lines_clicked() {
    // The charged lines are what the records hold: taking one away would make a reprint differ
    // from them. The next line added starts the next sale.
    GridWidget* g = grid();
    if (state().entered.sale_charged == 1 && g->row_count() > 2) {
        message_box(QStringLiteral("这笔销售已收费，不能删除"));
        return;
    }
    // first is 0 or less when nothing below the header is selected, and then no row is removed.
    const int first = g->selection_first_row();
    // Only line rows go: a selected totals row (the last row) is not a line and stays out of it.
    const int last = std::min(g->selection_last_row(), g->row_count() - 2);
    if (first > 0) {
        // Rows below shift up after each removal, so row first is removed last-first+1 times. With
        // four lines and rows 2 to 3 selected, row 2 goes twice and ids at indexes 1 and 1 go with
        // it.
        for (int k = first; k <= last; ++k) {
            g->remove_row(first);
            if (first - 1 < static_cast<int>(line_product_ids_.size()))
                line_product_ids_.erase(line_product_ids_.begin() + (first - 1));
        }
    }
    // Removes the old totals row before renumbering, so every row left below the header is a line.
    if (g->row_count() > 1) g->remove_last_row();
    renumber_sale_lines();
    add_sales_totals_row();
}

void SalesWindow::renumber_sale_lines() {
    GridWidget* g = grid();
    for (int r = 1; r <= g->row_count() - 1; ++r) g->set_text(r, 0, QString::fromStdString(std::to_string(r)));
}

void SalesWindow::setup_sales_grid() {
    GridWidget* g = grid();
    const int offset = state().layout.sales_grid_offset;
    // With an offset of 0 and a grid 1586 wide, x is 2 and 商品名称 gets 2 × 180 = 360.
    const double x = static_cast<double>(g->width()) / (8.0 * offset + 793.0);
    for (int c = 0; c < kColumns; ++c) {
        g->set_text(0, c, QString::fromUtf8(kSaleColumns[c].header));
        g->set_column_width(c, c < kShownColumns ? static_cast<int>(x * (offset + kSaleColumns[c].width_base)) : 0);
    }
    const CellRange header{0, 0, 0, kShownColumns - 1};
    g->set_font_size(header, 24);
    g->set_font_name(header, kGridFont);
}

void SalesWindow::charge_direct_sale() {
    ProgramState& s = state();
    // Checked before the question, so a sale that cannot be charged is never offered for
    // confirmation.
    if (!sale_totals_fit(*grid())) {
        show_notice(kInvalidResultNotice);
        return;
    }
    // A cancel only clears the charged flag; the grid and the catalogue are left as they were.
    if (message_box(kChargeQuestion, {}, MessageButtons::ok_cancel) != answer_ok) {
        s.entered.sale_charged = 0;
        return;
    }
    GridWidget* g = grid();
    std::vector<DirectSaleLine> lines;
    for (int r = 1; r <= g->row_count() - 2; ++r) {
        const std::size_t i = static_cast<std::size_t>(r - 1);
        // A line without a stored id goes out with an empty id.
        lines.push_back({i < line_product_ids_.size() ? line_product_ids_[i] : QString(), g->text(r, 1),
                         g->text(r, 2), g->text(r, 3), g->text(r, 4), g->text(r, 5), g->text(r, 9)});
    }
    const QString stamp = format_date_time(std::nullopt, 3, 0);
    const ChargeResult result =
        write_direct_sale(数据库连接1, lines, stamp, s.session.current_operator, s.shell.sale_remark);
    // On failure nothing is marked charged, and the button stays enabled for another attempt.
    if (!result.ok) {
        message_box(result.stock_short ? kStockShortMessage : kChargeFailedMessage + QStringLiteral("：") + result.reason);
        return;
    }
    // The stamp is kept so that a receipt printed later carries the same stamp the records were
    // written under.
    s.customer.customer_name = stamp;
    // The grid shows what the catalogue now holds after each line.
    for (int r = 1; r <= g->row_count() - 2; ++r)
        if (static_cast<std::size_t>(r - 1) < result.stock_left.size())
            g->set_text(r, 8, result.stock_left[static_cast<std::size_t>(r - 1)]);
    // Disabled so the same lines cannot be charged twice. Adding a line enables the button again.
    control<QPushButton>(QStringLiteral("按钮3"))->setEnabled(false);
    s.entered.sale_charged = 1;
}

// Fills the state's bill lists in grid order, one entry per line row, with the sale price taken
// from hidden column 9.
void SalesWindow::collect_sale_lines() {
    ProgramState& s = state();
    // A charged sale keeps the stamp its records were written under, so the receipt matches them.
    if (s.entered.sale_charged != 1) s.customer.customer_name = format_date_time(std::nullopt, 3, 0);
    BillLines& bill = s.bill;
    bill.bill_products.clear();
    bill.bill_list_prices.clear();
    bill.bill_weights.clear();
    bill.bill_bag_counts.clear();
    bill.bill_sale_prices.clear();
    GridWidget* g = grid();
    for (int r = 1; r <= g->row_count() - 2; ++r) {
        bill.bill_products << g->text(r, 1);
        bill.bill_list_prices << g->text(r, 5);
        bill.bill_bag_counts << g->text(r, 3);
        bill.bill_weights << g->text(r, 4);
        bill.bill_sale_prices << g->text(r, 9);
    }
}

void SalesWindow::print_receipt() {
    // The receipt's 应收 and 实收 would read "0" for a sale that cannot be charged either.
    if (!sale_totals_fit(*grid())) {
        show_notice(kInvalidResultNotice);
        return;
    }
    // The A4 bill reads the grid itself. Only the thermal receipt needs the lines copied into the
    // state's bill first.
    if (prints_on_a4()) {
        print_a4_bill(*grid(), receipt_customer_for_direct_sale());
        return;
    }
    collect_sale_lines();
    print_thermal_receipt(打印机1, receipt_customer_for_direct_sale());
}

}  // namespace korvelin
