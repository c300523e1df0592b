#!/usr/bin/env bash
# Shows every level and every vehicle: each level (with the figure alone) and each vehicle (on
# level 0) at its start and a moment into a push, at three window sizes, on one contact sheet per
# size; then the key screens of tools/shots.sh at the same sizes.
#
#   tools/shots_all.sh [OUT_DIR]   (default build/shots-all; needs a built build/app/hurtle)
#
# Pictures: OUT_DIR/<size>/level-NN-{1-start,2-push}.png, OUT_DIR/<size>/vehicle-NN-{1-start,2-push}.png,
# the window game's title screen (two moments of its loop) OUT_DIR/<size>/title-{1,2}.png; sheets:
# OUT_DIR/levels-vehicles-<size>.png, OUT_DIR/title.png, and the key screens'
# OUT_DIR/screens/contact-sheet.png.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
OUT="${1:-$ROOT/build/shots-all}"
GAME="${HURTLE:-$ROOT/build/app/hurtle}"
SIZES=(${SHOT_SIZES:-1280x720 1920x1080 800x600})
LEVELS=$(ls "$ROOT/assets/Resources/Levels" | grep -c '\.json$')
VEHICLES=$(ls -d "$ROOT"/assets/Resources/Subjects/[0-9]* | wc -l)
JOBS="${SHOT_JOBS:-4}"

[ -x "$GAME" ] || { echo "shots_all.sh: build the game first ($GAME is missing)" >&2; exit 1; }
for tool in xvfb-run montage import; do
  command -v "$tool" >/dev/null || { echo "shots_all.sh: $tool is missing (tools/deps.sh installs it)" >&2; exit 1; }
done
mkdir -p "$OUT"

# One window session: LEVEL VEHICLE SIZE PICTURE-PREFIX. Everything is bought on its own data.
shoot() {
  local level="$1" vehicle="$2" size="$3" prefix="$4"
  local data w h
  data="$(mktemp -d)"
  w="${size%x*}"; h="${size#*x}"
  {
    for ((i = 0; i < LEVELS; i++)); do echo "store set Level${i}_sold int 1"; done
    for ((i = 0; i < VEHICLES; i++)); do echo "store set Vehicle${i}_sold int 1"; done
    echo quit
  } | "$GAME" --drive --data-dir "$data" >/dev/null 2>&1
  printf '%s\n' 'frames 40' "screenshot $prefix-1-start.png" 'key down Space' 'frames 40' \
      'key up Space' 'seconds 1.2' "screenshot $prefix-2-push.png" 'quit' |
    xvfb-run -a -s "-screen 0 ${w}x${h}x24" \
      "$GAME" --drive --window --window-size "$size" --data-dir "$data" --level "$level" --vehicle "$vehicle" \
      --seed 3 --clock 2027-01-05T10:00:00 2>/dev/null | grep '"ok":false' >&2 || true
  rm -rf "$data"
}
export -f shoot
export GAME LEVELS VEHICLES

# The title screen shows only in the window game proper (the driver opens on the levels menu), so
# it is taken from the screen of the private display: SIZE PICTURE-PREFIX.
title() {
  local size="$1" prefix="$2" data w h
  data="$(mktemp -d)"
  w="${size%x*}"; h="${size#*x}"
  xvfb-run -a -s "-screen 0 ${w}x${h}x24" bash -c '
      "$1" --data-dir "$2" --window-size "$3" --windowed >/dev/null 2>&1 & pid=$!
      sleep 4; import -window root "$4-1.png"; sleep 1.5; import -window root "$4-2.png"
      kill "$pid"; wait "$pid"' _ "$GAME" "$data" "$size" "$prefix" || true
  rm -rf "$data"
}

for size in "${SIZES[@]}"; do
  dir="$OUT/$size"
  rm -rf "$dir" && mkdir -p "$dir"
  echo "shots_all.sh: $size" >&2
  {
    for ((l = 0; l < LEVELS; l++)); do printf '%d 0 %s %s/level-%02d\n' "$l" "$size" "$dir" "$l"; done
    for ((v = 0; v < VEHICLES; v++)); do printf '0 %d %s %s/vehicle-%02d\n' "$v" "$size" "$dir" "$v"; done
  } | xargs -P "$JOBS" -L 1 bash -c 'shoot "$@"' _
  title "$size" "$dir/title"
  # Two pictures per level or vehicle (its start, a moment into the push): four of them a row.
  montage -label '%t' "$dir"/level-*.png "$dir"/vehicle-*.png \
      -tile 8x -geometry 400x225+4+4 -pointsize 12 -background '#202020' -fill white \
      "$OUT/levels-vehicles-$size.png"
  echo "$OUT/levels-vehicles-$size.png"
done

montage -label '%d/%t' $(for s in "${SIZES[@]}"; do ls "$OUT/$s"/title-*.png; done) \
    -tile 2x -geometry 800x450+4+4 -pointsize 14 -background '#202020' -fill white "$OUT/title.png"
echo "$OUT/title.png"

SIZES_OVERRIDE="${SIZES[*]}" "$ROOT/tools/shots.sh" "$OUT/screens"
