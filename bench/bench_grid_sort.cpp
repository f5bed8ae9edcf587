// Sorting a records grid of 17 columns by one column, as a title click in the back office does.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "common/grid_sort.h"
#include "harness/benchmark_main.h"
#include "platform/widgets/grid_widget.h"

namespace {

using korvelin::GridWidget;

// A grid shaped like the sales records: title row, then rows of dates, product names, numbers,
// customers and operators.
void fill_records(GridWidget& grid, int rows) {
    static const char* products[] = {"复合肥(15-15-15)", "尿素", "磷酸二铵", "氯化钾", "硫酸钾",
                                     "生物有机肥", "硼肥", "锌肥", "二元肥", "过磷酸钙"};
    static const char* operators[] = {"张三", " 李四", "王五"};
    grid.set_column_count(17);
    grid.set_fixed_rows(1);
    grid.set_row_count(rows + 1);
    std::vector<std::vector<std::string>> texts;
    texts.reserve(static_cast<std::size_t>(rows));
    unsigned seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFFFF; };
    for (int i = 0; i < rows; ++i) {
        const unsigned r = next();
        char date[16];
        std::snprintf(date, sizeof date, "20%02u-%02u-%02u", 15 + r % 10, 1 + r % 12, 1 + r % 28);
        const unsigned bags = 1 + r % 40;
        texts.push_back({std::to_string(i + 1), date, products[r % 10], std::to_string(bags), "40",
                         std::to_string(bags * 40), "3.2", "3", std::to_string(bags * 128),
                         std::to_string(bags * 120), "农户" + std::to_string(r % 5000), std::to_string(bags),
                         "0", std::to_string(r % 900), operators[r % 3], "备注", std::to_string(i + 1)});
    }
    grid.grid_model().replace_row_texts(1, std::move(texts));
}

void sort_by(benchmark::State& st, int column) {
    GridWidget grid;
    fill_records(grid, static_cast<int>(st.range(0)));
    int order = korvelin::kSortDescending;
    for (auto _ : st) {
        // Alternating the direction makes every round move the rows.
        korvelin::sort_grid_rows(grid, column, order);
        order = 1 - order;
    }
    st.SetItemsProcessed(st.iterations() * st.range(0));
}

void BM_SortGridByProductName(benchmark::State& st) { sort_by(st, 2); }
void BM_SortGridByBags(benchmark::State& st) { sort_by(st, 3); }
void BM_SortGridByDate(benchmark::State& st) { sort_by(st, 1); }
// Thousands of different Chinese names: the most texts to convert to GBK.
void BM_SortGridByCustomer(benchmark::State& st) { sort_by(st, 10); }

}  // namespace

BENCHMARK(BM_SortGridByProductName)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortGridByBags)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortGridByDate)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortGridByCustomer)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return korvelin::bench::run_benchmarks(argc, argv); }
