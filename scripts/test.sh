#!/usr/bin/env bash
# Builds everything and runs every test; the benchmarks run once each on small data first.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/packages.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$here/build"
export QT_QPA_PLATFORM=offscreen
for b in "$here"/build/bench/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  if ! "$b" --benchmark_min_time=0.001 >"$here/build/$(basename "$b").log" 2>&1; then
    cat "$here/build/$(basename "$b").log"; echo "benchmark $(basename "$b") failed"; exit 1
  fi
done
cd "$here/build" && ctest --output-on-failure -j "$(nproc)"
