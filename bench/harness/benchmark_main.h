#pragma once

#include <functional>

namespace korvelin::bench {

// Runs the benchmarks registered in this program inside a widgets application on the offscreen
// platform (unless QT_QPA_PLATFORM says otherwise), so windows and message boxes need no display.
// `prepare` runs once the application exists and before the first benchmark; a misspelt flag ends
// the program instead of silently running everything.
int run_benchmarks(int argc, char** argv, const std::function<void()>& prepare = {});

}  // namespace korvelin::bench
