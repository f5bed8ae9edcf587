/*
 * Turns the program-wide state into a printed sale receipt, choosing the medium from the
 * printer-type setting. On A4 the window's grid gets a customer row and a shop row appended, is
 * shown in the modal print preview, and loses both rows again. On the thermal printer,
 * receipt_content gathers shop, customer, operator, the current date-time text and the bill arrays
 * into a ReceiptContent; layout_thermal_receipt turns it into positioned texts, and each is sent
 * to the printer unit in turn. register_receipt_printing has to run at start-up before the formula
 * bill window's print button reaches any of this.
 */
#include "formula/receipt_printing.h"

#include "conventions/date_texts.h"
#include "common/program_state.h"
#include "formula/formula_bill_window.h"
#include "platform/widgets/grid_print.h"
#include "platform/widgets/grid_widget.h"
#include "platform/widgets/printer_unit.h"

namespace korvelin {

namespace {

// The spans cover columns 0 to 7, so each added row stretches across the whole bill.
constexpr int kBillColumns = 8;
const QString kReceiptFont = QStringLiteral("黑体");
constexpr double kReceiptFontSize = 10;

std::string utf8(const QString& text) { return text.toStdString(); }

}  // namespace

ReceiptCustomer receipt_customer_for_formula_sale() {
    const CurrentCustomer& c = state().customer;
    return {c.customer_name, c.plot_name, c.plot_area, c.crop_name, c.customer_id_card};
}

ReceiptCustomer receipt_customer_for_direct_sale() {
    return {state().customer.customer_name, {}, {}, {}, {}};
}

// Any other text, an empty one included, means the thermal printer.
bool prints_on_a4() { return state().settings.printer_type == QStringLiteral("A4打印机"); }

void print_a4_bill(GridWidget& grid, const ReceiptCustomer& customer) {
    const AppSettings& settings = state().settings;
    GridPrintSettings& print = grid.print_settings();
    print.title = settings.shop_name + QStringLiteral("测土配方施肥");
    print.title_font = QStringLiteral("微软雅黑");
    print.title_size = 35;
    print.title_bold = false;
    print.title_alignment = Qt::AlignHCenter;
    print.right_margin = 50;
    print.left_margin = 80;
    // At the window's usual width "序号" has 37 pixels, too few for its header font.
    print.widen_columns_to_headers = true;

    // The customer row goes in first and the shop row after it; the two remove_last_row calls
    // below depend on these staying the grid's last two rows until the preview returns.
    const int customer_row = grid.append_row();
    grid.set_span(customer_row, 0, 1, kBillColumns);
    grid.set_row_height(customer_row, 80);
    grid.set_font_size(CellRange{customer_row, 0, customer_row, 0}, 28);
    grid.set_text(customer_row, 0,
                  QStringLiteral("    用户姓名：") + customer.customer_name + QStringLiteral("    土地名称：") +
                      customer.plot_name + QStringLiteral("    土地面积：") + customer.plot_area +
                      QStringLiteral("亩    种植作物：") + customer.crop_name);
    const int shop_row = grid.append_row();
    grid.set_span(shop_row, 0, 1, kBillColumns);
    grid.set_row_height(shop_row, 50);
    grid.set_font_size(CellRange{shop_row, 0, shop_row, 0}, 24);
    grid.set_text(shop_row, 0, QStringLiteral("    ") + settings.shop_name + QStringLiteral("    电话：") +
                                   settings.shop_phone);
    grid.set_current_cell(1, 1);
    // Centres every cell, the added rows included; this alignment stays on the grid after they are
    // removed.
    grid.set_alignment(CellRange{0, 0, grid.row_count(), kBillColumns - 1}, Qt::AlignCenter);
    print.page_numbers = true;
    print.page_number_alignment = Qt::AlignHCenter;

    print_preview_grid(grid);

    // Runs only once the modal preview has returned, undoing the two append_row calls in reverse
    // order.
    grid.remove_last_row();
    grid.remove_last_row();
}

ReceiptContent receipt_content(const ReceiptCustomer& customer) {
    const ProgramState& s = state();
    ReceiptContent c;
    c.shop_name = utf8(s.settings.shop_name);
    c.shop_phone = utf8(s.settings.shop_phone);
    c.customer_name = utf8(customer.customer_name);
    c.plot_name = utf8(customer.plot_name);
    c.plot_area = utf8(customer.plot_area);
    c.operator_name = utf8(s.session.current_operator);
    c.date_time = utf8(date_time_to_text(current_local_date_time()));
    const BillLines& bill = s.bill;
    // One receipt line per product; a price, weight or bag-count list shorter than the product
    // list gives an empty text for that field instead of reading past its end.
    for (qsizetype i = 0; i < bill.bill_products.size(); ++i) {
        auto at = [i](const QStringList& list) { return i < list.size() ? utf8(list[i]) : std::string(); };
        c.lines.push_back({at(bill.bill_products), at(bill.bill_list_prices), at(bill.bill_sale_prices),
                           at(bill.bill_weights), at(bill.bill_bag_counts)});
    }
    return c;
}

void print_thermal_receipt(PrinterUnit& printer, const ReceiptCustomer& customer) {
    const std::vector<ReceiptText> texts = layout_thermal_receipt(receipt_content(customer));
    // The layout is built before the job starts; if the job cannot start, nothing reaches the
    // printer and end_job is not called.
    if (!printer.start_job()) return;
    printer.set_font(kReceiptFont, kReceiptFontSize);
    for (const ReceiptText& t : texts) printer.print_text(t.x, t.y, QString::fromStdString(t.text));
    printer.end_job();
}

void print_sale_receipt(GridWidget& grid, PrinterUnit& printer, const ReceiptCustomer& customer) {
    if (prints_on_a4())
        print_a4_bill(grid, customer);
    else
        print_thermal_receipt(printer, customer);
}

PrinterUnit& formula_bill_printer_unit() {
    // A function-local static, created on the first call and shared by every later formula-bill
    // print.
    static PrinterUnit printer;
    return printer;
}

void print_formula_bill(GridWidget& grid) {
    print_sale_receipt(grid, formula_bill_printer_unit(), state().bill.bill_customer);
}

void register_receipt_printing() {
    set_formula_bill_printer([](FormulaBillWindow& window) { print_formula_bill(*window.grid()); });
}

}  // namespace korvelin
