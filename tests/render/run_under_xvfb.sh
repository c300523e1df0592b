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
# Xvfb picks a free display itself and writes its number once it accepts connections, so runs
# side by side never race for a display or connect too early. -noreset: by default the server
# resets when its last client leaves, and a window opened during that reset finds no display.
dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; rm -rf "$dir"' EXIT
i=0
while [ ! -s "$dir/display" ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i + 1)); done
if [ ! -s "$dir/display" ]; then
  echo "Xvfb did not start:"; cat "$dir/xvfb.log"
  exit 1
fi
DISPLAY=":$(cat "$dir/display")" SDL_VIDEODRIVER=x11 "$@"
