#!/usr/bin/env bash
# Installs the Debian packages a job needs; the one list of packages lives here.
#   tools/deps.sh play         what building and playing need
#   tools/deps.sh test         that, and what the tests, benchmarks, fuzzers and the package need
#   tools/deps.sh --list SET   prints the packages of SET, one a line, and installs nothing
# Without a SET it installs the test set. tools/play.sh, tools/test.sh and CI call this script.
set -euo pipefail

# Building and playing: the compiler and build tools, the libraries the game links, its font.
PLAY=(
  build-essential cmake ninja-build pkg-config
  nlohmann-json3-dev libfmt-dev libsqlite3-dev
  libbox2d-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev fonts-dejavu-core
  libopenal-dev
  libcurl4-openssl-dev libnotify-dev
  libavcodec-dev libavformat-dev libavutil-dev libswscale-dev libswresample-dev
  zlib1g-dev
)
# Testing: the test and benchmark libraries, a display and sounds for the headless tests, the
# asset generators, the screenshot contact sheet, the fuzzers' compiler, and the tools that build
# and check the Debian package.
TEST=(
  "${PLAY[@]}"
  git libgtest-dev libgmock-dev libbenchmark-dev sqlite3
  xvfb xauth sox python3 imagemagick parallel linux-perf ffmpeg
  clang libclang-rt-dev
  debhelper dpkg-dev fakeroot lintian appstream desktop-file-utils
)

list=0
if [ "${1:-}" = "--list" ]; then list=1; shift; fi
case "${1:-test}" in
  play) PACKAGES=("${PLAY[@]}") ;;
  test) PACKAGES=("${TEST[@]}") ;;
  *) echo "usage: tools/deps.sh [--list] play|test" >&2; exit 2 ;;
esac
if [ "$list" -eq 1 ]; then
  printf '%s\n' "${PACKAGES[@]}"
  exit 0
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}" >&2
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
