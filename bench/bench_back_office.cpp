// The back office with a large shop: the records page filled, sorted and exported, and the
// catalogue filled. KORVELIN_BENCH_ROWS sets the movement records (default 2000; the figure that
// matters is 100000) and KORVELIN_BENCH_PRODUCTS the catalogue (default 500; the figure: 5000).

#include <benchmark/benchmark.h>

#include <string>

#include "common/notice_dialogs.h"
#include "common/program_state.h"
#include "data/database_files.h"
#include "harness/benchmark_main.h"
#include "harness/size_from_env.h"
#include "harness/unattended_dialogs.h"
#include "platform/database_connection.h"
#include "platform/dialogs.h"
#include "platform/grid_widget.h"
#include "platform/window_manager.h"
#include "sales/back_office_catalogue_page.h"
#include "sales/back_office_records_page.h"
#include "sales/back_office_window.h"
#include "support/temp_program_folder.h"

using namespace korvelin;

namespace {

// A program folder with the movement records and products, an administrator logged in, and the
// notice windows closed as soon as they open.
struct Shop {
    testing::TempProgramFolder folder;
    bench::UnattendedDialogs responder;
    int listener = 0;
    bool ok = false;

    Shop(int records, int products) {
        set_dialog_responder(&responder);
        listener = WindowManager::instance().add_open_listener([](Window& w) {
            if (qobject_cast<NoticeDialog*>(&w) || qobject_cast<ConfirmDialog*>(&w)) w.close_window();
        });
        state().shell.database_file = kSalesDatabaseFile;
        state().session.current_operator = QStringLiteral("张三");
        state().session.current_permission = QStringLiteral("管理员");
        DatabaseConnection conn;
        if (!folder.ok() || !conn.connect(folder.sales_database(), kDatabasePassword) || !conn.begin_transaction())
            return;
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        const QStringList names{"尿素", "复合肥(15-15-15)", "硫酸钾", "磷酸二铵(18-46-0)", "过磷酸钙"};
        for (int i = 0; i < records; ++i) {
            const QString at = today + QStringLiteral(" %1:%2:00")
                                           .arg((i / 60) % 24, 2, 10, QLatin1Char('0'))
                                           .arg(i % 60, 2, 10, QLatin1Char('0'));
            const QString bags = QString::fromStdString(" " + std::to_string(i % 9 + 1));
            if (!conn.execute(QStringLiteral("insert into xsjl (datetime,feiliaomingcheng,xsdaishu,baozhuang,"
                                             "xszhongliang,ysdanjia,xsdanjia,ysjine,xsjine,yonghu,chuku,ruku,"
                                             "kucun,guanliyuan,beizhu) values (?,?,?,' 40',' 80',' 3.2',' 3.2',"
                                             "' 256','256','王五',?,'0','8',' 李四','')"),
                              {at, names[i % names.size()], bags, bags}))
                return;
        }
        for (int i = 0; i < products; ++i)
            if (!conn.execute(QStringLiteral("insert into 肥料 (名称,类别,N1,P1,K1,Price,bzh,kucun,zhengbzh) values "
                                             "(?,'三元肥品种',15,15,15,3.2,40,?,'真')"),
                              {QString::fromStdString("产品" + std::to_string(i)), i % 20}))
                return;
        ok = conn.commit_transaction();
        responder.file_path = folder.path() + QStringLiteral("/肥料销售记录.xlsx");
    }
    ~Shop() {
        WindowManager::instance().close_all_windows_now();
        WindowManager::instance().remove_open_listener(listener);
        set_dialog_responder(nullptr);
    }
};

void BM_RecordsPage_OpenAndFill(benchmark::State& state) {
    const int records = bench::size_from_env("KORVELIN_BENCH_ROWS", 2000);
    Shop shop(records, 0);
    if (!shop.ok) return state.SkipWithError("no shop");
    for (auto _ : state) {
        auto* window = open<BackOfficeWindow>();  // opens on the records page, filled
        benchmark::DoNotOptimize(window->records_page().grid().row_count());
        state.PauseTiming();
        WindowManager::instance().close_all_windows_now();
        state.ResumeTiming();
    }
    state.counters["records"] = records;
}
BENCHMARK(BM_RecordsPage_OpenAndFill)->Unit(benchmark::kMillisecond);

void BM_RecordsPage_Sort(benchmark::State& state) {
    const int records = bench::size_from_env("KORVELIN_BENCH_ROWS", 2000);
    Shop shop(records, 0);
    if (!shop.ok) return state.SkipWithError("no shop");
    auto* window = open<BackOfficeWindow>();
    GridWidget& grid = window->records_page().grid();
    int column = 2;
    for (auto _ : state) {
        window->records_page().records_header_clicked(0, column);  // product name, then bags
        column = column == 2 ? 3 : 2;
        benchmark::DoNotOptimize(grid.text(1, 2));
    }
    state.counters["records"] = records;
}
BENCHMARK(BM_RecordsPage_Sort)->Unit(benchmark::kMillisecond);

void BM_RecordsPage_Export(benchmark::State& state) {
    const int records = bench::size_from_env("KORVELIN_BENCH_ROWS", 2000);
    Shop shop(records, 0);
    if (!shop.ok) return state.SkipWithError("no shop");
    auto* window = open<BackOfficeWindow>();
    for (auto _ : state) {
        window->records_page().export_records_excel();
        if (state.iterations() == 0 && !QFile::exists(shop.responder.file_path))
            return state.SkipWithError("export failed");
    }
    state.counters["records"] = records;
}
BENCHMARK(BM_RecordsPage_Export)->Unit(benchmark::kMillisecond);

void BM_CataloguePage_Fill(benchmark::State& state) {
    const int products = bench::size_from_env("KORVELIN_BENCH_PRODUCTS", 500);
    Shop shop(0, products);
    if (!shop.ok) return state.SkipWithError("no shop");
    auto* window = open<BackOfficeWindow>();
    window->choose_navigator_item(navigator_catalogue);
    for (auto _ : state) {
        window->fill_catalogue_grid();
        benchmark::DoNotOptimize(window->catalogue_page().grid().row_count());
    }
    state.counters["products"] = products;
}
BENCHMARK(BM_CataloguePage_Fill)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::run_benchmarks(argc, argv); }
