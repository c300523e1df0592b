#!/usr/bin/env bash
# Takes the game's key screens at five window sizes and puts them on one contact sheet, for a
# person to look at after a change to anything a player sees.
#
#   tools/shots.sh [OUT_DIR]      (default build/shots; needs a built build/app/hurtle)
#
# Each size is one driven session in a real window under a private virtual display: the first
# screen, a purchase question over the levels list, the fire button charging, the figure in
# flight, an explosion, a fracture, the results window, page 2 of the vehicles, the pause window
# and the daily reward. Pictures: OUT_DIR/<size>/<nn>-<screen>.png; sheet: OUT_DIR/contact-sheet.png.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
OUT="${1:-$ROOT/build/shots}"
GAME="${HURTLE:-$ROOT/build/app/hurtle}"
SIZES=(${SIZES_OVERRIDE:-800x600 1280x720 1920x1080 2560x1080 3840x2160})

[ -x "$GAME" ] || { echo "shots.sh: build the game first ($GAME is missing)" >&2; exit 1; }
for tool in xvfb-run montage; do
  command -v "$tool" >/dev/null || { echo "shots.sh: $tool is missing (tools/deps.sh installs it)" >&2; exit 1; }
done
mkdir -p "$OUT"

session() {  # the driver's commands for one size; pictures into $1
  local d="$1"
  cat <<CMDS
store set PlayerCoins int 500
restart
frames 30
screenshot $d/01-first-screen.png
click Canvases/LevelsMenu/Panel/Grid/Level01
frames 10
screenshot $d/02-purchase-question.png
click Canvases/LevelsMenu/BuyLevelsMenu/Dialog/No
click Canvases/LevelsMenu/Panel/Grid/Level00
frames 30
press Canvases/Fire/FireButton
frames 20
screenshot $d/03-charging.png
release Canvases/Fire/FireButton
seconds 0.8
screenshot $d/04-mid-flight.png
wait active Canvases/StatisticMenu 30
frames 40
screenshot $d/07-results.png
click Canvases/StatisticMenu/Panel/CloseButton
frames 5
click Canvases/BottomControls/VehicleButton
frames 10
click Canvases/VehicleMenu/Panel/Next
frames 20
screenshot $d/08-vehicles-page-2.png
click Canvases/VehicleMenu/Panel/Close
frames 5
key down Escape
frames 1
key up Escape
key down Down
frames 1
key up Down
frames 10
screenshot $d/09-pause.png
key down Escape
frames 1
key up Escape
frames 5
store set Level4_sold int 1
restart
frames 5
click Canvases/LevelsMenu/Panel/Grid/Level04
frames 30
press Canvases/Fire/FireButton
frames 45
release Canvases/Fire/FireButton
seconds 2.25
screenshot $d/05-explosion.png
seconds 0.25
screenshot $d/06-fracture.png
clock advance 25
restart
frames 30
screenshot $d/10-daily-reward.png
quit
CMDS
}

for size in "${SIZES[@]}"; do
  dir="$OUT/$size"
  rm -rf "$dir" && mkdir -p "$dir"
  data="$(mktemp -d)"
  w="${size%x*}"; h="${size#*x}"
  echo "shots.sh: $size" >&2
  session "$dir" | xvfb-run -a -s "-screen 0 ${w}x${h}x24" \
      "$GAME" --drive --window --window-size "$size" --data-dir "$data" --seed 3 --clock 2027-01-05T10:00:00 \
      2>/dev/null | grep '"ok":false' >&2 || true
  rm -rf "$data"
done

# One row per size, one column per screen, each picture 480 pixels wide with its name below.
montage -label '%t' $(for s in "${SIZES[@]}"; do ls "$OUT/$s"/*.png; done) \
    -tile 10x -geometry 480x270+6+6 -pointsize 14 -background '#202020' -fill white \
    "$OUT/contact-sheet.png"
echo "$OUT/contact-sheet.png"
