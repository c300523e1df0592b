#!/bin/sh
# Runs the window test on a private virtual display. Exit 77 tells CTest the test was skipped.
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "SKIPPED: Xvfb is not installed (apt-get install xvfb xauth), so no window can be opened"
  exit 77
fi
# The X11, D-Bus and GL driver libraries behind a real window keep allocations that are not ours;
# our own code is leak-checked by the headless tests.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export ASAN_OPTIONS
if command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" env SDL_VIDEODRIVER=x11 "$@"
fi
# xvfb-run missing: start Xvfb on the first free display number ourselves.
n=90
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null' EXIT
i=0
while [ ! -e "/tmp/.X11-unix/X$n" ] && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
DISPLAY=":$n" SDL_VIDEODRIVER=x11 "$@"
