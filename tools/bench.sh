#!/usr/bin/env bash
# Builds the benchmarks (optimised), runs every one and prints one table of figures beside their
# goals. Installs missing Debian packages first.
#   tools/bench.sh [build-dir]        (default build-bench; the raw results stay in <build-dir>/bench-results)
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
build="${1:-build-bench}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHURTLE_TESTS=OFF -DHURTLE_BENCH=ON >/dev/null
out="$build/bench-results"
mkdir -p "$out"
echo "building the benchmarks in $build ..." >&2
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))  # the machine may be shared
cmake --build "$build" -j "$jobs" --target hurtle core_bench store_bench render_bench physics_bench level_bench sim_bench \
  startup_bench bare_window >"$out/build.log" 2>&1 || { tail -30 "$out/build.log" >&2; exit 1; }
for b in core_bench store_bench render_bench physics_bench level_bench sim_bench startup_bench; do
  echo "running $b ..." >&2
  "$build/bench/$b" --benchmark_format=console --benchmark_out="$out/$b.json" --benchmark_out_format=json >"$out/$b.txt" 2>&1 \
    || { echo "$b failed; its output:" >&2; cat "$out/$b.txt" >&2; exit 1; }
done
# Start-up of the real program to its first presented frame in a window (a private X server when
# there is no display), ten runs on a scratch data directory.
echo "running hurtle --startup-report ..." >&2
data="$(mktemp -d)"
xvfb=""
if [ -z "${DISPLAY:-}" ]; then
  Xvfb :93 -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=:93
  sleep 1
fi
: >"$out/startup_window.txt"
for i in 1 2 3 4 5 6 7 8 9 10; do
  "$build/app/hurtle" --startup-report --data-dir "$data" 2>/dev/null | tee -a "$out/startup_window.txt" >/dev/null || true
done
# The window against a bare SDL2 program on the same display: start-up, and processor time per
# frame during a push and with the levels menu open.
echo "running the window against a bare SDL2 window ..." >&2
python3 tools/bench/window.py "$build/app/hurtle" "$build/bench/bare_window" "$out/window.json"
[ -n "$xvfb" ] && kill "$xvfb"
rm -rf "$data"
# Whole simulator runs: the share inside Box2D (perf, when it can sample here) and the scaling with
# worker processes (HURTLE_BENCH_JOBS, default the smaller of 12 and the processors).
echo "running hurtle simulate (perf and --jobs) ..." >&2
python3 tools/bench/headless.py "$build/app/hurtle" "$out/headless.json"
python3 tools/bench/table.py "$out"
