#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer in
# build-fuzz, builds each one's seed corpus and dictionary from the data (the assets, the README's and
# the driver tests' sessions, and the replays and analytics events the game records of them) in
# build-fuzz/seeds, then runs them all at once, one processor each.
#   tools/fuzz.sh [SECONDS]    fuzz each target for SECONDS (default 300)
#   tools/fuzz.sh --smoke      run each target once over its seed corpus (README sessions only) and stop
# Fails on any crash, leak, hang (an input running longer than the timeout) or sanitizer report;
# the input that did it is kept in build-fuzz/findings/<target>/.
# Environment: FUZZ_JOBS (build jobs, default 6), FUZZ_TIMEOUT (seconds per input, default 10).
set -euo pipefail
# Read whole before it runs (bash reads a script as it goes), so an edit during a long run is harmless.
{
cd "$(dirname "$0")/.."
root="$PWD"

smoke=0
seconds=300
case "${1:-}" in
  --smoke) smoke=1 ;;
  "") ;;
  *[!0-9]* | 0) echo "usage: tools/fuzz.sh [SECONDS | --smoke]" >&2; exit 2 ;;
  *) seconds="$1" ;;
esac

bash tools/deps.sh
build="$root/build-fuzz"
# The sanitizers are set here rather than by HURTLE_SANITIZE: clang 14 cannot emit coroutines that
# carry both coverage counters and its -fsanitize=function check ("cannot represent a difference
# across sections"), so that one check (which g++ does not have either) is left out.
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-sanitize-recover=undefined"
flags="$flags -fno-omit-frame-pointer"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DHURTLE_FUZZ=ON -DHURTLE_SANITIZE=OFF -DHURTLE_BENCH=OFF \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" -j "${FUZZ_JOBS:-6}" --target fuzzers

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
timeout="${FUZZ_TIMEOUT:-10}"
targets=(template_fuzzer command_fuzzer replay_fuzzer analytics_fuzzer)
quick=()
if [ "$smoke" -eq 1 ]; then quick=(--quick); fi
rm -rf "$build/seeds"
python3 tests/fuzz/refresh_corpus.py "$build/seeds" --hurtle "$build/app/hurtle" "${quick[@]}" >&2

run() {
  local target="$1"
  local seeds="$build/seeds/$target" findings="$build/findings/$target"
  mkdir -p "$findings"
  local common=(-timeout="$timeout" -rss_limit_mb=4096 -artifact_prefix="$findings/" -print_final_stats=1)
  if [ -f "$build/seeds/$target.dict" ]; then common+=(-dict="$build/seeds/$target.dict"); fi
  if [ "$smoke" -eq 1 ]; then
    "$build/tests/fuzz/$target" "${common[@]}" -runs=0 "$seeds"
    return
  fi
  # New inputs go to their own folder; the seeds stay as they were built.
  local work="$build/corpus/$target"
  rm -rf "$work"
  mkdir -p "$work"
  echo "== $target: $seconds s on $(ls "$seeds" | wc -l) seeds" >&2
  "$build/tests/fuzz/$target" "${common[@]}" -max_total_time="$seconds" "$work" "$seeds"
}

# All targets at once, each with its log in build-fuzz/logs/<target>.log (shown at the end).
mkdir -p "$build/logs"
pids=()
for target in "${targets[@]}"; do
  run "$target" >"$build/logs/$target.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  if wait "${pids[$i]}"; then result=ok; else result=FAILED; status=1; fi
  target="${targets[$i]}"
  echo "== $target: $result (log: $build/logs/$target.log)" >&2
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb|^Done [0-9]+ runs|INFO: seed corpus|ERROR|SUMMARY' \
    "$build/logs/$target.log" >&2 || true
  if [ "$smoke" -eq 0 ]; then echo "   corpus: $(ls "$build/corpus/$target" | wc -l) new inputs" >&2; fi
done
if [ "$status" -ne 0 ]; then
  echo "fuzzing found a fault; inputs in $build/findings/" >&2
fi
exit "$status"
}
