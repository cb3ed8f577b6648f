#!/usr/bin/env bash
# Starts the real launcher window under Xvfb and clicks through it with xdotool as a user
# would, saving a screenshot of each step (xwd, converted by ffmpeg) into OUT_DIR:
#
#   scripts/launcher-xvfb.sh [OUT_DIR]      (default build/xvfb-shots)
#
# A first start in a demo home folder (scripts/demo-home.sh without its settings file, so the
# launcher shows its own defaults and no setting is changed by hand): the source vtest.qcif
# picked in the browser, the Encoder page with the options qorv refuses switched off and the
# stop picture past the sample's end pointed out, -C and data partitioning with reversible
# codes (-9 5), the encode started with "Encoder", a five-pass ZEKRA batch from "More" with
# its options dialog confirmed, the results view opened with "Results", its picture view
# shown, and its Study tab on a small qorvlab study with one plot opened at full size. The
# clicks go to places in the fixed-size main window and the dialogs; no window manager runs,
# so window and screen agree. Needs Xvfb, xdotool, xwd and ffmpeg (install-deps.sh). Exit 0
# when every step was seen, 1 otherwise.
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
rm "$work/DUZIVEV.INI"  # a first start
# Where a first start keeps streams and temporary files.
unset XDG_DATA_HOME XDG_CACHE_HOME
streams=$home/.local/share/qorv/streams
temp=$home/.cache/qorv/temp

# A small study for the Study tab: two modes, two bit error rates, three seeds.
cat > "$home/walk-study.toml" <<STUDY
seeds = [1, 2, 3]
output = "walk-study"

[[sequence]]
name = "vtest"
file = "$root/samples/vtest.qcif"
last = 60

[[mode]]
name = "defaults"

[[mode]]
name = "dp5-hec"
qorv = "-9 5 -C"

[[channel]]
name = "ber"
generator = "zekra"
rates = [1e-4, 1e-3]
STUDY
"$root/build/bin/qorvlab" run "$home/walk-study.toml" -j 4 -o "$home/walk-study" >/dev/null ||
  { echo "launcher-xvfb: the study did not run" >&2; exit 1; }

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
  # The launcher's message windows carry its name alone: none may be open.
  if xdotool search --onlyvisible --name '^Qorv Ovanti$' >/dev/null 2>&1; then
    echo "launcher-xvfb: a message window is open at step $step ($1)" >&2
    exit 1
  fi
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
  local stream=$streams/STREAM.263 size
  [ -s "$stream" ] && [ -s "$stream.psnr" ] || return 1
  size=$(stat -c %s "$stream"); sleep 0.5; [ "$size" = "$(stat -c %s "$stream")" ]
}

# Places in the main window (675 x 538 with the launcher's look).
tab_codec=(55 16); tab_encoder=(145 16); tab_errors=(279 16); tab_resilience=(361 16)
source_go=(647 435); first_file=(360 65)
header_extension=(16 352); reconstruction=(345 94)
partitioning=(16 41); reference_dp=(16 105)
start_encoder=(85 523)
zekra=(21 93); zekra_more=(293 188); results=(620 368)
repetitions=(135 101)   # in the Packet Error Options dialog
picture_view_tab=(174 12); show_pictures=(976 44)   # in the results view
study_tab=(247 12); open_study=(70 40); study_plot=(560 450)

(cd "$work" && HOME=$home exec "$home/qorv/build/bin/Qorv_Ovanti") &
launcher_pid=$!
main=$(xdotool search --sync --name "Dax Wenor Ovanti" | head -1)
xdotool windowmove --sync "$main" 0 0 2>/dev/null || true
shot main_window

# The source through the browser: to the source folder, a click on vtest.qcif.
click "$main" "${source_go[@]}"
click "$main" "${first_file[@]}"
shot source_picked

# The encoder's options as they start, -C; data partitioning with reversible codes.
click "$main" "${tab_encoder[@]}"
click "$main" "${header_extension[@]}"
xdotool mousemove --window "$main" "${reconstruction[@]}"
sleep 1.5  # the hint of the [-o] tick, which qorv refuses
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
wait_for 120 lines_in "$temp/PSNR.TXT" 5 || fail "the batch wrote no five summary lines"
shot batch_done

click "$main" "${results[@]}"
compare=$(xdotool search --sync --onlyvisible --name "Compare Window" | head -1)
xdotool windowmove --sync "$compare" 0 0 2>/dev/null || true
shot results_view
# Its picture view on the damaged stream, decoded by "Show".
click "$compare" "${picture_view_tab[@]}"
click "$compare" "${show_pictures[@]}"
wait_for 30 eval 'ls "$temp"/Qorv_Ovanti-view-*.csv >/dev/null 2>&1' || fail "the picture view decoded nothing"
shot picture_view
# The Study tab on the small study, through its folder dialog; then a plot at full size.
click "$compare" "${study_tab[@]}"
click "$compare" "${open_study[@]}"
xdotool search --sync --onlyvisible --name "Study folder" >/dev/null
sleep 0.5
# The modal dialog has the keyboard: its folder line takes the path.
xdotool type --delay 10 "$home/walk-study"
xdotool key Return
wait_for 10 eval '! xdotool search --onlyvisible --name "Study folder" >/dev/null 2>&1' || fail "the study folder dialog stayed open"
shot study_tab
click "$compare" "${study_plot[@]}"
full=$(xdotool search --sync --onlyvisible --name "walk-study" | head -1)
xdotool windowmove --sync "$full" 0 0 2>/dev/null || true
shot study_plot_full_size
click "$main" "${tab_codec[@]}"
echo "seed record: $(tr '\n' ' ' < "$temp/PSNR.TXT.seeds")"
