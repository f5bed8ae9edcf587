// Saving the shared window geometry as a moved or resized work window does on every event:
// the four geometry keys of config.ini, in one rewrite of the file.
#include <benchmark/benchmark.h>

#include "app/main_window.h"
#include "app/start_program.h"
#include "common/program_state.h"
#include "common/window_geometry.h"
#include "harness/benchmark_main.h"
#include "platform/widgets/window_manager.h"
#include "support/temp_program_folder.h"

namespace {

using namespace korvelin;

void BM_SaveGeometryOnMove(benchmark::State& bench) {
    testing::TempProgramFolder folder;
    Window* main = folder.ok() ? open_main_window() : nullptr;
    if (!main) {
        bench.SkipWithError("the main window did not open");
        return;
    }
    int step = 0;
    for (auto _ : bench) {
        // A real move: the position changes every time (an unchanged file is not rewritten). The
        // move itself saves nothing while window_ready is 0, so only the one save is measured.
        state().shell.window_ready = 0;
        main->set_window_left(100 + (++step % 2));
        state().shell.window_ready = 1;
        if (!save_window_geometry(*main)) {
            bench.SkipWithError("config.ini could not be written");
            break;
        }
    }
    WindowManager::instance().close_all_windows_now();
}
BENCHMARK(BM_SaveGeometryOnMove)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return korvelin::bench::run_benchmarks(argc, argv, [] {
        prepare_program();
        WindowManager::instance().set_process_exit([](int) {});
    });
}
