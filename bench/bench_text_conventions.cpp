#include <benchmark/benchmark.h>

#include "common/text_conventions.h"

static void BM_TextToNumber(benchmark::State& st) {
    for (auto _ : st) benchmark::DoNotOptimize(korvelin::text_to_number("１２．５公斤"));
}
BENCHMARK(BM_TextToNumber);

BENCHMARK_MAIN();
