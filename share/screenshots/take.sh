#!/bin/sh
# Takes the pictures the software centres show (share/org.example.Hurtle.metainfo.xml) with the
# game itself: a driven session in a window under Xvfb, at the game's own window size.
# Usage: share/screenshots/take.sh [HURTLE]   (default: build/app/hurtle)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
hurtle=${1:-$here/../../build/app/hurtle}
xvfb-run -a -s "-screen 0 1920x1080x24" "$hurtle" --drive --window --seed 3 >/dev/null <<SESSION
frames 10
screenshot $here/levels.png
click Canvases/LevelsMenu/Panel/Grid/Level00
frames 5
press Canvases/Fire/FireButton
frames 20
release Canvases/Fire/FireButton
frames 50
screenshot $here/flight.png
wait active Canvases/StatisticMenu 30
frames 40
screenshot $here/results.png
SESSION
echo "pictures in $here"
