#!/bin/sh
# cmake --install lays the game out as a desktop expects (program, assets, manual page, desktop
# entry, software centre metadata, icons),
# and the installed program finds its installed assets and plays a push from any folder.
# Usage: install_test.sh CMAKE BUILD_DIR
set -eu
cmake=$1
build=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
dir=$(cd "$dir" && pwd -P)
"$cmake" --install "$build" --prefix "$dir/inst" >"$dir/install.log" || { cat "$dir/install.log"; exit 1; }
for f in bin/hurtle lib/hurtle/hurtle-clip-encoder.so share/hurtle/assets/scenes/Game.json share/hurtle/assets/project/layers.json \
         share/applications/hurtle.desktop share/icons/hicolor/scalable/apps/hurtle.svg \
         share/icons/hicolor/256x256/apps/hurtle.png share/man/man6/hurtle.6 \
         share/metainfo/org.example.Hurtle.metainfo.xml; do
  [ -e "$dir/inst/$f" ] || { echo "cmake --install did not write $f"; exit 1; }
done
# FFmpeg's libraries, libcurl and libnotify are opened when first used, not loaded with the program.
if command -v objdump >/dev/null; then
  needed=$(objdump -p "$dir/inst/bin/hurtle" | awk '$1 == "NEEDED" { print $2 }')
  printf '%s\n' "$needed" | grep -E '^lib(av|sw|curl|notify)' && { echo "the program is linked to the libraries above"; exit 1; }
fi
grep -q '^Exec=hurtle$' "$dir/inst/share/applications/hurtle.desktop" || { echo "the desktop entry does not start hurtle"; exit 1; }
grep -q '^Icon=hurtle$' "$dir/inst/share/applications/hurtle.desktop" || { echo "the desktop entry names no hurtle icon"; exit 1; }

# Away from the build and source trees, with no hint where the assets are.
sh "$(dirname "$0")/plays_installed.sh" "$dir/inst/bin/hurtle" "$dir/inst/share/hurtle/assets" "$dir/data"
