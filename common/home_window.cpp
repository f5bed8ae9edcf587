/*
 * Keeps the one home-window opener in a function-local static and calls it only when one has been
 * set.
 */
#include "common/home_window.h"

#include <utility>

namespace korvelin {

namespace {
std::function<void()>& home_opener() {
    static std::function<void()> opener;
    return opener;
}
}  // namespace

void set_home_window_opener(std::function<void()> opener) { home_opener() = std::move(opener); }

void open_home_window() {
    if (home_opener()) home_opener()();
}

}  // namespace korvelin
