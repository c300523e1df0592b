#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer in
# build-fuzz, then runs each one on a copy of its seed corpus (tests/fuzz/corpus/<target>).
#   tools/fuzz.sh [SECONDS]    fuzz each target for SECONDS (default 300)
#   tools/fuzz.sh --smoke      run each target once over its seed corpus and stop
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
status=0
for target in template_fuzzer command_fuzzer; do
  seeds="$root/tests/fuzz/corpus/$target"
  findings="$build/findings/$target"
  mkdir -p "$findings"
  common=(-timeout="$timeout" -rss_limit_mb=4096 -artifact_prefix="$findings/" -print_final_stats=1)
  if [ -f "$root/tests/fuzz/$target.dict" ]; then common+=(-dict="$root/tests/fuzz/$target.dict"); fi
  if [ "$smoke" -eq 1 ]; then
    echo "== $target: the seed corpus once" >&2
    "$build/tests/fuzz/$target" "${common[@]}" -runs=0 "$seeds" || status=1
    continue
  fi
  # New inputs go to a copy, so the checked-in seeds change only through tests/fuzz/refresh_corpus.py.
  work="$build/corpus/$target"
  rm -rf "$work"
  mkdir -p "$work"
  cp "$seeds"/* "$work"/
  echo "== $target: $seconds s on $(ls "$work" | wc -l) seeds" >&2
  "$build/tests/fuzz/$target" "${common[@]}" -max_total_time="$seconds" "$work" || status=1
done
if [ "$status" -ne 0 ]; then
  echo "fuzzing found a fault; inputs in $build/findings/" >&2
fi
exit "$status"
}
