/*
 * Builds the widgets application, runs the optional setup, then hands the command line to Google
 * Benchmark.
 */
#include "harness/benchmark_main.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace korvelin::bench {

int run_benchmarks(int argc, char** argv, const std::function<void()>& prepare) {
    // Set before QApplication is constructed, because Qt picks the platform plugin during
    // construction.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (prepare) prepare();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace korvelin::bench
