#!/bin/sh
# A driven push recorded and exported as clips: a .webm (VP9 and Opus) at the replay's rate and an
# .mp4 (H.264 and AAC) at half speed and 30 frames a second; ffprobe reads back their size, rate,
# length and sound, and the sound is heard (not silence). Bad names and files are refused.
# Usage: clip_export_test.sh HURTLE
set -eu
hurtle=$1
command -v ffprobe >/dev/null && command -v ffmpeg >/dev/null || {
  echo "ffprobe is not installed (tools/deps.sh test installs ffmpeg): skipped"; exit 77; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
printf '%s\n' 'press Canvases/Fire/FireButton' 'frames 20' 'release Canvases/Fire/FireButton' 'frames 160' \
  | "$hurtle" --drive --level 0 --seed 3 --data-dir "$dir/data" --record push.replay >/dev/null
frames=$(tail -1 push.replay | sed -n 's/.*"frames":\([0-9]*\).*/\1/p')
from=$(head -1 push.replay | sed -n 's/.*"watchFrom":\([0-9]*\).*/\1/p')
[ -n "$frames" ] && [ -n "$from" ] || { echo "the recording has no frame count: $(tail -c 200 push.replay)"; exit 1; }
push=$(awk "BEGIN{print ($frames - $from) / 60}")

fail() { echo "$*"; exit 1; }
probe() { ffprobe -v error -select_streams "$2" -show_entries "$3" -of default=nw=1:nk=1 "$1" | head -1; }
near() { awk "BEGIN{d=$1-$2; if (d<0) d=-d; exit !(d <= $3)}"; }
# clip, codec, audio codec, width, height, rate, expected seconds
check() {
  [ "$(probe "$1" v:0 stream=codec_name)" = "$2" ] || fail "$1: the video is not $2"
  [ "$(probe "$1" a:0 stream=codec_name)" = "$3" ] || fail "$1: there is no $3 sound stream"
  [ "$(probe "$1" v:0 stream=width)x$(probe "$1" v:0 stream=height)" = "$4x$5" ] || fail "$1: not $4x$5"
  [ "$(probe "$1" v:0 stream=r_frame_rate)" = "$6/1" ] || fail "$1: not $6 frames a second"
  length=$(ffprobe -v error -show_entries format=duration -of default=nw=1:nk=1 "$1")
  near "$length" "$7" 0.15 || fail "$1: $length s long, the push at that speed is $7 s"
  loudest=$(ffmpeg -hide_banner -i "$1" -af volumedetect -f null - 2>&1 | sed -n 's/.*max_volume: \(-*[0-9.]*\) dB/\1/p')
  awk "BEGIN{exit !($loudest > -40)}" || fail "$1: the sound is silent (loudest $loudest dB)"
}

"$hurtle" --export-clip push.replay push.webm --size 320x180 2>progress.txt >out.txt || fail "no webm: $(cat progress.txt)"
grep -q '100%' progress.txt || fail "no progress bar: $(cat progress.txt)"
check push.webm vp9 opus 320 180 60 "$push"
"$hurtle" --export-clip push.replay push.mp4 --size 256x144 --fps 30 --speed 0.5 2>err.txt >/dev/null || fail "no mp4: $(cat err.txt)"
check push.mp4 h264 aac 256 144 30 "$(awk "BEGIN{print $push * 2}")"

! "$hurtle" --export-clip push.replay push.avi 2>err.txt || fail "an .avi was written"
grep -q "webm or an .mp4" err.txt || fail "the refusal of .avi does not say why: $(cat err.txt)"
echo "not a replay" >bad.replay
! "$hurtle" --export-clip bad.replay bad.webm 2>err.txt || fail "a file that is no replay was exported"
[ ! -e bad.webm ] || fail "a refused export left a file"
! "$hurtle" --export-clip push.replay x.webm --size 321x180 2>err.txt || fail "an odd width was accepted"
echo "the push's clips have its length, size, rate and sound"
