#!/usr/bin/env bash
# Builds the game and starts it. Installs missing Debian packages first.
#   tools/play.sh [game arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build -G Ninja -DHURTLE_TESTS=OFF -DHURTLE_BENCH=OFF >/dev/null
cmake --build build -j "$(nproc)" --target hurtle
exec ./build/app/hurtle "$@"
