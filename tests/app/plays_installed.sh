#!/bin/sh
# An installed or unpacked game, run away from the build and source trees with no hint where its
# data is: --check-assets must check ASSETS, and a headless push must play and keep its progress
# under DATA_DIR.
# Usage: plays_installed.sh HURTLE ASSETS DATA_DIR
set -eu
prog=$1 assets=$2 data=$3
fail() { echo "$*" >&2; exit 1; }
elsewhere=$(mktemp -d)
trap 'rm -rf "$elsewhere"' EXIT
cd "$elsewhere"
unset HURTLE_ASSETS 2>/dev/null || true
out=$("$prog" --check-assets --data-dir "$data")
case "$out" in
  *"checked in $assets") ;;
  *) fail "the installed program checked other assets: $out" ;;
esac
push=$("$prog" --headless --data-dir "$data" --seed 5)
case "$push" in
  *"coins: "*"sum "*) ;;
  *) fail "the installed program played no push: $push" ;;
esac
[ -e "$data/data/settings.sqlite" ] || fail "the push kept no progress under --data-dir"
echo "played from $elsewhere"
