#!/bin/sh
# The Debian package: dpkg-buildpackage builds it from a copy of the source tree, lintian finds
# neither errors nor warnings, the desktop entry, the software centre's metadata and the manual
# page pass their checkers, and the package unpacked into a scratch root (dpkg -x, no container, no
# root rights) finds its data under the unpacked /usr/share/games/hurtle and plays a push.
# Usage: package_test.sh SOURCE_DIR        JOBS=N sets the build's parallel jobs (default: nproc)
# Needs the packages of tools/deps.sh test. Takes a few minutes: it builds the game once more.
set -eu
src=$(cd "$1" && pwd -P)
jobs=${JOBS:-$(nproc)}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
dir=$(cd "$dir" && pwd -P)
fail() { echo "package test: $*" >&2; exit 1; }

# A copy without build trees or earlier package work, so the test builds what is committed and
# edited, and writes nothing beside the source tree (dpkg-buildpackage puts the .deb one folder up).
mkdir "$dir/src"
(cd "$src" && tar -cf - --exclude='./build*' --exclude=./.git --exclude=./debian/build --exclude=./debian/hurtle \
   --exclude=./debian/.debhelper --exclude=./debian/files --exclude='./debian/*.substvars' \
   --exclude=./debian/debhelper-build-stamp .) | (cd "$dir/src" && tar -xf -)
(cd "$dir/src" && DEB_BUILD_OPTIONS="parallel=$jobs" dpkg-buildpackage -us -uc -b >"$dir/build.log" 2>&1) ||
  { tail -n 60 "$dir/build.log"; fail "dpkg-buildpackage failed"; }
deb=$(ls "$dir"/hurtle_*.deb)
changes=$(ls "$dir"/hurtle_*.changes)

lintian --fail-on error,warning --no-tag-display-limit "$changes" >"$dir/lintian.log" 2>&1 ||
  { cat "$dir/lintian.log"; fail "lintian found errors or warnings"; }
grep -E '^[EW]: ' "$dir/lintian.log" && fail "lintian found errors or warnings"

root="$dir/root"
dpkg -x "$deb" "$root"
for f in usr/games/hurtle usr/share/games/hurtle/assets/scenes/Game.json usr/share/games/hurtle/assets/project/layers.json \
         usr/share/man/man6/hurtle.6.gz usr/share/applications/hurtle.desktop \
         usr/share/metainfo/org.example.Hurtle.metainfo.xml usr/share/icons/hicolor/scalable/apps/hurtle.svg \
         usr/share/icons/hicolor/256x256/apps/hurtle.png usr/share/doc/hurtle/copyright; do
  [ -e "$root/$f" ] || fail "the package does not hold /$f"
done
[ ! -e "$root/usr/bin" ] || fail "the package puts something in /usr/bin: $(ls "$root/usr/bin")"
desktop-file-validate "$root/usr/share/applications/hurtle.desktop" || fail "desktop-file-validate refused the entry"
# Offline: the screenshots' addresses are not fetched.
appstreamcli validate --no-net "$root/usr/share/metainfo/org.example.Hurtle.metainfo.xml" >"$dir/appstream.log" 2>&1 ||
  { cat "$dir/appstream.log"; fail "appstreamcli refused the metadata"; }

# The manual page names every option of --help and every driver command.
prog="$root/usr/games/hurtle"
sh "$src/tests/app/manual_test.sh" "$prog" "$root/usr/share/man/man6/hurtle.6.gz" >/dev/null || fail "the manual page is incomplete"

# Away from the source and the build, with no hint where the data is.
sh "$src/tests/app/plays_installed.sh" "$prog" "$root/usr/share/games/hurtle/assets" "$dir/data" >/dev/null ||
  fail "the unpacked program did not find its data or play"

# The build dependencies are the play set of tools/deps.sh, the one list of packages.
play=$(bash "$src/tools/deps.sh" --list play)
for dep in $(sed -n '/^Build-Depends:/,/^[A-Z]/p' "$src/debian/control" | grep -oE '^ [a-z0-9][a-z0-9.+-]*' | tr -d ' '); do
  [ "$dep" = debhelper-compat ] && continue
  printf '%s\n' "$play" | grep -qx "$dep" || fail "debian/control builds with $dep, which tools/deps.sh play does not install"
done
echo "built, checked, unpacked and played from $root"
