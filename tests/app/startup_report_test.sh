#!/bin/sh
# hurtle --startup-report opens the window, draws one frame and says how long that took. The
# pictures it rasterized are kept in the cache folder (under --data-dir, else $XDG_CACHE_HOME/hurtle)
# for the next start, and a cache folder that cannot be made costs the start nothing but time.
# Usage (under a display): startup_report_test.sh HURTLE
set -eu
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
report() {  # one start; its report on standard output
  out=$("$@" --startup-report 2>"$dir/err") || { cat "$dir/err"; exit 1; }
  echo "$out"
  echo "$out" | grep -Eq '^startup: first frame presented [0-9]+ ms after the process started \(main [0-9]+, .*first frame [0-9]+ ms\)$' ||
    { echo "not a start-up report"; exit 1; }
}
report "$1" --data-dir "$dir/run"
grep -q 'startup: first frame presented' "$dir/run/state/hurtle.log" || { echo "the log has no start-up line"; exit 1; }
ls "$dir/run/cache/pictures/"*.raster >/dev/null 2>&1 || { echo "no picture was kept under --data-dir"; exit 1; }
report "$1" --data-dir "$dir/run"
# Without --data-dir the XDG folders hold everything.
XDG_DATA_HOME="$dir/xdg/data" XDG_STATE_HOME="$dir/xdg/state" XDG_CONFIG_HOME="$dir/xdg/config" \
  XDG_CACHE_HOME="$dir/xdg/cache" report "$1"
ls "$dir/xdg/cache/hurtle/pictures/"*.raster >/dev/null 2>&1 || { echo "no picture was kept in \$XDG_CACHE_HOME/hurtle"; exit 1; }
# A plain file where the cache folder belongs.
mkdir -p "$dir/blocked"
echo "not a folder" >"$dir/blocked/cache"
report "$1" --data-dir "$dir/blocked"
