// The back office with a large shop: the records page filled, sorted and exported, and the
// catalogue filled. KORVELIN_BENCH_ROWS sets the movement records (default 2000; the figure that
// matters is 100000) and KORVELIN_BENCH_PRODUCTS the catalogue (default 500; the figure: 5000).

#include <benchmark/benchmark.h>

#include "harness/back_office_shop.h"
#include "harness/benchmark_main.h"
#include "harness/size_from_env.h"
#include "platform/widgets/grid_widget.h"
#include "platform/widgets/window_manager.h"
#include "sales/back_office_catalogue_page.h"
#include "sales/back_office_records_page.h"
#include "sales/back_office_window.h"

using namespace korvelin;

namespace {

using Shop = bench::BackOfficeShop;

// Only opening and filling are timed; closing the window happens while the timer is paused.
void BM_RecordsPage_OpenAndFill(benchmark::State& state) {
    const int records = bench::size_from_env("KORVELIN_BENCH_ROWS", 2000);
    // The shop gets the movement records and no extra products.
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
    // The sorted column alternates between 2 and 3, so each click sorts by a different column from
    // the one before.
    int column = 2;
    for (auto _ : state) {
        window->records_page().records_header_clicked(0, column);  // product name, then bags
        column = column == 2 ? 3 : 2;
        // Reading one cell keeps the sorted grid in use.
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
        // The file's existence is checked only on the first iteration; later exports overwrite it.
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
    // The catalogue page is chosen once, before the loop; each iteration then refills its grid.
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
