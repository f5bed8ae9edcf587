// Printing: the A4 list print of a long grid through the print preview, and the thermal receipt
// rendered to PDF. KORVELIN_BENCH_ROWS sets the list's rows (default 2 000; the shop's largest
// lists reach 100 000).
#include <benchmark/benchmark.h>

#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>

#include <optional>
#include <string>

#include "common/program_state.h"
#include "formula/receipt_printing.h"
#include "harness/benchmark_main.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/grid_print.h"
#include "platform/widgets/grid_widget.h"
#include "platform/widgets/page_preview_dialog.h"
#include "platform/widgets/printer_unit.h"

namespace {

using korvelin::GridWidget;

// Uses KORVELIN_BENCH_ROWS when it is set, with at least 1 row; std::stoi throws on text that does
// not begin with a number.
int list_rows() {
    const QByteArray rows = qgetenv("KORVELIN_BENCH_ROWS");
    return rows.isEmpty() ? 2000 : std::max(1, std::stoi(rows.toStdString()));
}

// One title row and one fixed column over 16 columns. Every cell holds its own number, i * 16 + c,
// except column 2, which holds a product name; so row 3, column 5 reads 53. Column 15 gets width
// 0.
void fill_list(GridWidget& grid, int rows) {
    grid.set_column_count(16);
    grid.set_fixed_rows(1);
    grid.set_fixed_columns(1);
    grid.set_row_count(rows + 1);
    for (int c = 0; c < 16; ++c) {
        grid.set_text(0, c, QStringLiteral("标题%1").arg(c));
        grid.set_column_width(c, c == 15 ? 0 : 70);
    }
    std::vector<korvelin::GridModel::Texts> texts;
    texts.reserve(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        korvelin::GridModel::Texts row;
        for (int c = 0; c < 16; ++c) row.push_back(c == 2 ? "复合肥(15-15-15)" : std::to_string(i * 16 + c));
        texts.push_back(std::move(row));
    }
    grid.grid_model().replace_row_texts(1, std::move(texts));
    grid.set_alignment(korvelin::CellRange{0, 0, rows + 1, 15}, Qt::AlignCenter);
    grid.print_settings().title = QStringLiteral("肥料销售记录");
    grid.print_settings().page_numbers = true;
}

// Opens the preview the way the program does (Qt's preview, or page by page for a long print),
// up to its first view drawn, then closes it.
class PreviewOpener : public korvelin::DialogResponder {
public:
    // Every message is answered OK, every input is cancelled and every file request gets an empty
    // name, so no step waits for an operator.
    int message(const korvelin::MessageRequest&) override { return korvelin::answer_ok; }
    std::optional<QString> input(const korvelin::InputRequest&) override { return std::nullopt; }
    QString file(const korvelin::FileRequest&) override { return {}; }
    // Keeps the page count. When the request has a paint_page and more than kPagesPreviewedAtOnce
    // pages, it opens the page-by-page PagePreviewDialog. Otherwise it uses Qt's
    // QPrintPreviewWidget, which asks for the pages through paintRequested and request.paint.
    void print_preview(const korvelin::PreviewRequest& request) override {
        pages = request.page_count;
        if (request.paint_page && request.page_count > korvelin::kPagesPreviewedAtOnce) {
            korvelin::PagePreviewDialog dialog(request);
            dialog.show();
            // grab() renders the shown dialog into a pixmap, which draws its first view; the
            // dialog is destroyed when it goes out of scope.
            dialog.grab();
            return;
        }
        QPrintPreviewWidget preview(request.printer);
        QObject::connect(&preview, &QPrintPreviewWidget::paintRequested,
                         [&request](QPrinter* p) { request.paint(*p); });
        // updatePreview() emits paintRequested, so the pages are painted before the widget is
        // destroyed at return.
        preview.updatePreview();
    }
    int pages = 0;
};

// The list print's preview opened as the operator opens it (first view drawn).
void BM_GridListPreview(benchmark::State& st) {
    GridWidget grid;
    fill_list(grid, list_rows());
    PreviewOpener opener;
    // The previous responder is kept and put back after the loop, because opener stops existing
    // when the benchmark returns.
    korvelin::DialogResponder* before = korvelin::set_dialog_responder(&opener);
    for (auto _ : st) korvelin::print_preview_grid(grid);
    st.counters["pages"] = opener.pages;
    korvelin::set_dialog_responder(before);
}

void BM_GridListToPdf(benchmark::State& st) {
    GridWidget grid;
    fill_list(grid, list_rows());
    QTemporaryDir dir;
    for (auto _ : st) {
        // Each round uses a new high-resolution printer that writes over the same PDF path.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("list.pdf")));
        benchmark::DoNotOptimize(korvelin::print_grid(grid, printer));
    }
}

// A 20-line thermal receipt laid out and printed into a PDF (target: at most 50 ms).
void BM_ThermalReceiptToPdf(benchmark::State& st) {
    korvelin::ProgramState& s = korvelin::state();
    s.settings.shop_name = QStringLiteral("丰收农资");
    s.settings.shop_phone = QStringLiteral("0371-6666888");
    s.session.current_operator = QStringLiteral("李四");
    // The bill is emptied first, so the receipt holds exactly the 20 lines added below.
    s.bill = {};
    for (int i = 0; i < 20; ++i) {
        s.bill.bill_products << QStringLiteral("复合肥%1号").arg(i);
        s.bill.bill_list_prices << QStringLiteral("3.2");
        s.bill.bill_sale_prices << QStringLiteral("3");
        s.bill.bill_weights << QStringLiteral("80");
        s.bill.bill_bag_counts << QStringLiteral("2");
    }
    QTemporaryDir dir;
    korvelin::PrinterUnit printer;
    printer.set_pdf_output(dir.filePath(QStringLiteral("receipt.pdf")));
    // Only the first field of the customer is filled; the other four are empty.
    const korvelin::ReceiptCustomer customer{QStringLiteral("20211205140309"), {}, {}, {}, {}};
    for (auto _ : st) korvelin::print_thermal_receipt(printer, customer);
}

}  // namespace

BENCHMARK(BM_ThermalReceiptToPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridListPreview)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridListToPdf)->Unit(benchmark::kMillisecond);

// Program variables are set up through the callback given to run_benchmarks, since the receipt
// benchmark reads shop, operator and bill fields through state().
int main(int argc, char** argv) {
    return korvelin::bench::run_benchmarks(argc, argv, [] {
        korvelin::init_program_variables();
    });
}
