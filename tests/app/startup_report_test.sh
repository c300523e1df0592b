#!/bin/sh
# hurtle --startup-report opens the window, draws one frame and says how long that took.
# Usage (under a display): startup_report_test.sh HURTLE
set -eu
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
out=$("$1" --startup-report --data-dir "$dir" 2>"$dir/err") || { cat "$dir/err"; exit 1; }
echo "$out"
echo "$out" | grep -Eq '^startup: first frame presented [0-9]+ ms after the process started \(main [0-9]+, .*first frame [0-9]+ ms\)$' ||
  { echo "not a start-up report"; exit 1; }
grep -q 'startup: first frame presented' "$dir/state/hurtle.log" || { echo "the log has no start-up line"; exit 1; }
