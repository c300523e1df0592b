#!/usr/bin/env bash
# Builds the game and runs every test. Installs the missing Debian packages that building and
# testing need first (tools/deps.sh test).
#   [JOBS=N] tools/test.sh [build-dir] [extra cmake arguments...]   JOBS: build and test jobs (default: nproc)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc)}"
bash tools/deps.sh test
build="${1:-build}"
shift || true
cmake -S . -B "$build" -G Ninja -DHURTLE_TESTS=ON -DHURTLE_BENCH=ON "$@" >/dev/null
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" -j "$jobs" --output-on-failure
