#!/usr/bin/env bash
# Builds the game and starts it. Installs the missing Debian packages that building and playing
# need first (tools/deps.sh play).
#   [JOBS=N] tools/play.sh [game arguments...]      JOBS: parallel build jobs (default: nproc)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc)}"
bash tools/deps.sh play
cmake -S . -B build -G Ninja -DHURTLE_TESTS=OFF -DHURTLE_BENCH=OFF >/dev/null
cmake --build build -j "$jobs" --target hurtle
exec ./build/app/hurtle "$@"
