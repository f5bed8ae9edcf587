/*
 * Times the text and number conversions: one text with full-width digits and a unit read as a
 * number, and fixed lists of doubles and floats written as text, a whole list per iteration.
 */
#include <benchmark/benchmark.h>

#include "conventions/text_conventions.h"

static void BM_TextToNumber(benchmark::State& st) {
    for (auto _ : st) benchmark::DoNotOptimize(korvelin::text_to_number("１２．５公斤"));
}
BENCHMARK(BM_TextToNumber);

// Every need, amount and bill value the program shows goes through these.
static void BM_NumberToText(benchmark::State& st) {
    // Magnitudes run from 0.0001234 to nearly 1e13, with repeating fractions such as 1/3.
    const double values[] = {12.5, 1.0 / 3.0, 21.4333333, 158.0, 0.0001234, 9999999999999.7};
    for (auto _ : st)
        for (double v : values) benchmark::DoNotOptimize(korvelin::number_to_text(v));
}
BENCHMARK(BM_NumberToText);

static void BM_SingleToText(benchmark::State& st) {
    const float values[] = {12.5f, 0.1f, 21.43333f, 1234567.0f, 999999.7f, 3.2f};
    for (auto _ : st)
        for (float v : values) benchmark::DoNotOptimize(korvelin::single_to_text(v));
}
BENCHMARK(BM_SingleToText);

BENCHMARK_MAIN();
