#pragma once

#include <cstdlib>

namespace korvelin::bench {

// The size a benchmark measures: the environment variable `name` for the big figure, else the
// small `fallback` CI runs with.
inline int size_from_env(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text ? std::atoi(text) : fallback;
}

}  // namespace korvelin::bench
