#!/bin/sh
# The manual page names every option of --help and every driver command.
# Usage: manual_test.sh HURTLE MANPAGE      (MANPAGE plain or gzipped)
set -eu
prog=$1
man=$(gzip -dcf "$2" | sed 's/\\-/-/g; s/\\f[BIPR]//g')
fail() { echo "manual test: $*" >&2; exit 1; }
for option in $("$prog" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
  printf '%s' "$man" | grep -qF -- "$option" || fail "the manual page does not mention $option"
done
words=$(printf 'help\n' | "$prog" --drive | python3 -c 'import json, sys; print("\n".join(sorted({c.split()[0] for c in json.load(sys.stdin)["commands"]})))')
for word in $words; do
  printf '%s' "$man" | grep -qE "(^|[^a-z])$word([^a-z]|$)" || fail "the manual page does not mention the driver command $word"
done
echo "the manual page covers every option and driver command"
