// From program start to the main window shown, on a fresh program folder (no config.ini yet):
// the form, config.ini's defaults, the geometry, the database connection and the seven settings.
#include <benchmark/benchmark.h>

#include <QFile>

#include "app/main_window.h"
#include "app/start_program.h"
#include "harness/benchmark_main.h"
#include "platform/system/program_folder.h"
#include "platform/widgets/window_manager.h"
#include "support/temp_program_folder.h"

namespace {

using namespace korvelin;

void BM_OpenMainWindowOnFreshFolder(benchmark::State& bench) {
    testing::TempProgramFolder folder;
    if (!folder.ok()) {
        bench.SkipWithError("no program folder with databases");
        return;
    }
    for (auto _ : bench) {
        bench.PauseTiming();
        QFile::remove(config_file());
        bench.ResumeTiming();
        Window* main = open_main_window();
        bench.PauseTiming();
        if (!main || !main->isVisible()) {
            bench.SkipWithError("the main window did not open");
            WindowManager::instance().close_all_windows_now();
            break;
        }
        WindowManager::instance().close_all_windows_now();
        bench.ResumeTiming();
    }
}
BENCHMARK(BM_OpenMainWindowOnFreshFolder)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return korvelin::bench::run_benchmarks(argc, argv, [] {
        prepare_program();
        // A database failure would end the process rather than show a message in the middle of a run.
        WindowManager::instance().set_process_exit([](int) {});
    });
}
