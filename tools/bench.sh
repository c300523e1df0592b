#!/usr/bin/env bash
# Builds the benchmarks (optimised), runs every one and prints one table of figures beside their
# goals. Installs missing Debian packages first.
#   tools/bench.sh [build-dir]        (default build-bench; the raw results stay in <build-dir>/bench-results)
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
build="${1:-build-bench}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHURTLE_TESTS=OFF -DHURTLE_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target hurtle core_bench store_bench render_bench physics_bench level_bench sim_bench startup_bench
out="$build/bench-results"
mkdir -p "$out"
for b in core_bench store_bench render_bench physics_bench level_bench sim_bench startup_bench; do
  echo "running $b ..." >&2
  "$build/bench/$b" --benchmark_format=console --benchmark_out="$out/$b.json" --benchmark_out_format=json >"$out/$b.txt" 2>&1 \
    || { echo "$b failed; its output:" >&2; cat "$out/$b.txt" >&2; exit 1; }
done
python3 tools/bench/table.py "$out"
