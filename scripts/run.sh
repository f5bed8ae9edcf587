#!/usr/bin/env bash
# Builds the program, installs it into its program folder (outside the build tree, so its data
# survives rebuilds and fresh clones), creates the databases there on first run and starts it.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
program_dir="${KORVELIN_DIR:-$HOME/korvelin}"
bash "$here/scripts/packages.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$here/build" --target korvelin korvelin-setup
cmake --install "$here/build" --prefix "$program_dir"
"$program_dir/korvelin-setup" "$program_dir" "$here/data/seed"
exec "$program_dir/korvelin"
