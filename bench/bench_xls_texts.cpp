// Decoding the 8-bit texts of an older .xls workbook: one converter for a whole read, as many
// texts as a large workbook holds (one-byte labels, Chinese labels, empty labels).
// KORVELIN_BENCH_TEXTS sets the number of texts for the big figure (default: a small run for CI).

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

#include "harness/size_from_env.h"
#include "platform/spreadsheet/code_page_text.h"
#include "platform/spreadsheet/read_budget.h"

namespace {

void decode_all(benchmark::State& state, int code_page, const QByteArray& text) {
    const int count = korvelin::bench::size_from_env("KORVELIN_BENCH_TEXTS", 100000);
    for (auto _ : state) {
        korvelin::ReadBudget budget;
        korvelin::CodePageText texts(code_page, budget);
        QString out;
        for (int i = 0; i < count; ++i) {
            if (!texts.decode(text, out)) state.SkipWithError("not decoded");
            benchmark::DoNotOptimize(out);
        }
    }
    state.counters["texts"] = count;
}

void BM_XlsTexts_OneByteGbk(benchmark::State& state) { decode_all(state, 936, QByteArray("a")); }
BENCHMARK(BM_XlsTexts_OneByteGbk)->Unit(benchmark::kMillisecond);

void BM_XlsTexts_ChineseGbk(benchmark::State& state) { decode_all(state, 936, QByteArray("\xcd\xc1\xc8\xc0")); }
BENCHMARK(BM_XlsTexts_ChineseGbk)->Unit(benchmark::kMillisecond);

void BM_XlsTexts_EmptyGbk(benchmark::State& state) { decode_all(state, 936, QByteArray()); }
BENCHMARK(BM_XlsTexts_EmptyGbk)->Unit(benchmark::kMillisecond);

void BM_XlsTexts_Western(benchmark::State& state) { decode_all(state, 1252, QByteArray("\x80 5\x89")); }
BENCHMARK(BM_XlsTexts_Western)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
