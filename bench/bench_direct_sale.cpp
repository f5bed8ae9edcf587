// The direct sale: confirming the quantity dialog until the sale grid shows the new line and
// its totals, with 200 lines already in the sale (target: at most 5 ms). KORVELIN_BENCH_LINES
// sets the lines already there.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <string>

#include "common/program_state.h"
#include "data/database_files.h"
#include "harness/benchmark_main.h"
#include "platform/database/database_connection.h"
#include "platform/widgets/grid_widget.h"
#include "platform/widgets/window_manager.h"
#include "sales/quantity_dialog.h"
#include "sales/sales_window.h"
#include "support/temp_program_folder.h"

namespace {

using namespace korvelin;

int lines_before() {
    const QByteArray lines = qgetenv("KORVELIN_BENCH_LINES");
    return lines.isEmpty() ? 200 : std::max(0, std::stoi(lines.toStdString()));
}

void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Opens the quantity dialog for the product without its modal wait, as the benchmark drives it.
QuantityDialog* dialog_for(SalesWindow& sales, const QString& name) {
    ChosenProduct& c = state().chosen;
    c.chosen_product_name = name;
    c.chosen_product_price = QStringLiteral("3.5");
    c.chosen_product_package = QStringLiteral("1");
    c.chosen_product_stock = QStringLiteral("100000");
    c.chosen_product_category = QStringLiteral("其他");
    (void)sales;
    auto* d = open<QuantityDialog>();
    d->box(QStringLiteral("编辑框_数量"))->setText(QStringLiteral("2"));
    return d;
}

void BM_AddSaleLine(benchmark::State& st) {
    korvelin::testing::TempProgramFolder folder;
    state().shell.database_file = kSalesDatabaseFile;
    {
        DatabaseConnection db;
        db.connect(folder.sales_database(), kDatabasePassword);
        db.execute("insert into 肥料 (名称,类别,Price,bzh,kucun,zhengbzh) values ('小包肥','其他','3.5','1','100000','假')");
    }
    auto* sales = open<SalesWindow>();
    const int before = lines_before();
    for (int i = 0; i < before; ++i) {
        QuantityDialog* d = dialog_for(*sales, QStringLiteral("小包肥"));
        d->control<QPushButton>(QStringLiteral("按钮_添加"))->click();
        settle();
    }
    for (auto _ : st) {
        st.PauseTiming();
        QuantityDialog* d = dialog_for(*sales, QStringLiteral("小包肥"));
        st.ResumeTiming();
        d->control<QPushButton>(QStringLiteral("按钮_添加"))->click();
        st.PauseTiming();
        settle();
        // Back to the same number of lines for the next round.
        GridWidget* g = sales->grid();
        g->select_range(CellRange{g->row_count() - 2, 0, g->row_count() - 2, 7});
        sales->delete_sale_lines_clicked();
        st.ResumeTiming();
    }
    st.counters["lines"] = sales->grid()->row_count() - 2;
    WindowManager::instance().close_all_windows_now();
}

}  // namespace

BENCHMARK(BM_AddSaleLine)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return korvelin::bench::run_benchmarks(argc, argv, [] {
        korvelin::init_program_variables();
    });
}
