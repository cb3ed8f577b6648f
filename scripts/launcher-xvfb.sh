#!/usr/bin/env bash
# Starts the real launcher window under Xvfb and clicks through it with xdotool as a user
# would, saving a screenshot of each step (xwd, converted by ffmpeg) into OUT_DIR:
#
#   scripts/launcher-xvfb.sh [OUT_DIR]      (default build/xvfb-shots)
#
# In a demo home folder (scripts/demo-home.sh): the source vtest.qcif picked in the browser,
# 31 pictures with -C and data partitioning with reversible codes (-9 5), the encode started
# with "Encoder", a five-pass ZEKRA batch from "More" with its options dialog confirmed, and
# the results view opened with "Results" and its picture view shown. The clicks go to places in the fixed-size main
# window and the dialog; no window manager runs, so window and screen agree. Needs Xvfb,
# xdotool, xwd and ffmpeg (install-deps.sh). Exit 0 when every step was seen, 1 otherwise.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$root/build/xvfb-shots}" && cd "${1:-$root/build/xvfb-shots}" && pwd)
. "$root/scripts/demo-home.sh"
home=$(mktemp -d)
display=:$((90 + RANDOM % 100))
cleanup() {
  [ -n "${launcher_pid:-}" ] && kill "$launcher_pid" 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT

for tool in Xvfb xdotool xwd ffmpeg; do
  command -v "$tool" >/dev/null || { echo "launcher-xvfb: $tool is missing" >&2; exit 2; }
done
[ -x "$root/build/bin/Qorv_Ovanti" ] || { echo "launcher-xvfb: build the launcher first (build/bin/Qorv_Ovanti)" >&2; exit 2; }
[ -f "$root/samples/vtest.qcif" ] || { echo "launcher-xvfb: no samples/vtest.qcif (scripts/fetch-samples.sh)" >&2; exit 2; }
make_demo_home "$home" "$root"
work=$home/qorv-demo

Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

step=0
shot() {  # name
  sleep 0.7
  step=$((step + 1))
  xwd -root -silent > "$home/shot.xwd"
  ffmpeg -loglevel error -y -i "$home/shot.xwd" -frames:v 1 "$out/${step}_$1.png"
  echo "$out/${step}_$1.png"
}
fail() { echo "launcher-xvfb: $*" >&2; shot failed >/dev/null; exit 1; }
# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local seconds=$1; shift
  for _ in $(seq $((seconds * 10))); do "$@" && return 0; sleep 0.1; done
  return 1
}
click() {  # window x y
  xdotool mousemove --window "$1" "$2" "$3" click 1
  sleep 0.3
}
# Moves every shown window but the main window to the right half, where no click goes.
park_windows() {
  local window y=0
  sleep 0.5
  for window in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    [ "$window" = "$main" ] && continue
    xdotool windowmove "$window" 690 "$y" 2>/dev/null || true
    y=$((y + 120))
  done
}
lines_in() { [ -f "$1" ] && [ "$(wc -l < "$1")" -eq "$2" ]; }
stable_stream() {  # the stream and its trace are there and no longer grow
  local stream=$work/streams/STREAM.263 size
  [ -s "$stream" ] && [ -s "$stream.psnr" ] || return 1
  size=$(stat -c %s "$stream"); sleep 0.5; [ "$size" = "$(stat -c %s "$stream")" ]
}

# Places in the main window (675 x 538 with the launcher's look).
tab_codec=(55 16); tab_encoder=(145 16); tab_errors=(279 16); tab_resilience=(361 16)
source_go=(647 435); first_file=(360 65)
last_picture=(30 68); header_extension=(16 352)
partitioning=(16 41); reference_dp=(16 105)
start_encoder=(85 523)
zekra=(21 93); zekra_more=(293 188); results=(620 368)
repetitions=(135 101)   # in the Packet Error Options dialog
picture_view_tab=(174 12); show_pictures=(976 44)   # in the results view

(cd "$work" && HOME=$home exec "$root/build/bin/Qorv_Ovanti") &
launcher_pid=$!
main=$(xdotool search --sync --name "Dax Wenor Ovanti" | head -1)
xdotool windowmove --sync "$main" 0 0 2>/dev/null || true
shot main_window

# The source through the browser: to the source folder, a click on vtest.qcif.
click "$main" "${source_go[@]}"
click "$main" "${first_file[@]}"
shot source_picked

# The encoder's options: pictures 0..30, -C; data partitioning with reversible codes.
click "$main" "${tab_encoder[@]}"
xdotool mousemove --window "$main" "${last_picture[@]}" click --repeat 3 1 type --delay 30 "30"
click "$main" "${header_extension[@]}"
shot encoder_page
click "$main" "${tab_resilience[@]}"
click "$main" "${partitioning[@]}"
click "$main" "${reference_dp[@]}"
shot resilience_page

click "$main" "${start_encoder[@]}"
park_windows
wait_for 60 stable_stream || fail "the encode wrote no stream"
shot encoded

# The ZEKRA batch: the panel switched on, "More", five repetitions, Start.
click "$main" "${tab_errors[@]}"
click "$main" "${zekra[@]}"
click "$main" "${zekra_more[@]}"
dialog=$(xdotool search --sync --onlyvisible --name "Packet Error Options" | head -1)
xdotool windowmove --sync "$dialog" 690 420 2>/dev/null || true
xdotool mousemove --window "$dialog" "${repetitions[@]}" click --repeat 3 1 type --delay 30 "5"
shot batch_options
xdotool key --window "$dialog" alt+s
park_windows
wait_for 120 lines_in "$work/temp/PSNR.TXT" 5 || fail "the batch wrote no five summary lines"
shot batch_done

click "$main" "${results[@]}"
compare=$(xdotool search --sync --onlyvisible --name "Compare Window" | head -1)
xdotool windowmove --sync "$compare" 0 0 2>/dev/null || true
shot results_view
# Its picture view on the damaged stream, decoded by "Show".
click "$compare" "${picture_view_tab[@]}"
click "$compare" "${show_pictures[@]}"
wait_for 30 eval 'ls "$work"/temp/Qorv_Ovanti-view-*.csv >/dev/null 2>&1' || fail "the picture view decoded nothing"
shot picture_view
click "$main" "${tab_codec[@]}"
echo "seeds: $(tr '\n' ' ' < "$work/temp/PSNR.TXT.seeds")"
