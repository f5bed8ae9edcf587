// Writing an export-sized workbook: rows x 15 text cells, saved as .xlsx.
// KORVELIN_BENCH_ROWS sets the rows for the big figure (default: a small run for CI).

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <string>

#include "platform/spreadsheet/spreadsheet_writer.h"

namespace {

int bench_rows() {
    const char* env = std::getenv("KORVELIN_BENCH_ROWS");
    return env ? std::atoi(env) : 2000;
}

void BM_SpreadsheetWriter_Save(benchmark::State& state) {
    const int rows = bench_rows();
    QTemporaryDir dir;
    // Record-like cells: few distinct texts per column, a running number in the first.
    const QStringList texts{"2021-12-05", "复合肥", " 2", " 50", " 100", " 3.2", "", " 320",
                            "320", "张三", " 0", "0", "118", " 王五", "尿素", " 40", "12.5000"};
    for (auto _ : state) {
        korvelin::SpreadsheetWriter book;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < 15; ++c)
                book.set_text(r, c, texts[(r * 7 + c) % texts.size()] + (c == 0 ? QString::fromStdString(std::to_string(r)) : QString()));
        if (!book.save_as(dir.filePath(QStringLiteral("记录.xlsx")))) state.SkipWithError("save failed");
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_SpreadsheetWriter_Save)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
