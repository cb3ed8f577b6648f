#!/usr/bin/env bash
# Starts the real launcher window under Xvfb and walks through it with xdotool, saving a
# screenshot of each step (xwd, converted by ffmpeg) into OUT_DIR:
#
#   scripts/launcher-xvfb.sh [OUT_DIR]      (default build/xvfb-shots)
#
# Steps: the main window at start, the Encoder page, the Errors page, the results view
# (Ctrl+R) on a summary file of a five-pass bit error batch made beforehand with the kit's
# programs in a work folder of its own. Needs Xvfb, xdotool, xwd and ffmpeg (install-deps.sh).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/build/bin"
out=$(mkdir -p "${1:-$root/build/xvfb-shots}" && cd "${1:-$root/build/xvfb-shots}" && pwd)
work=$(mktemp -d)
display=:$((90 + RANDOM % 100))
cleanup() {
  [ -n "${launcher_pid:-}" ] && kill "$launcher_pid" 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

for tool in Xvfb xdotool xwd ffmpeg; do
  command -v "$tool" >/dev/null || { echo "launcher-xvfb: $tool is missing" >&2; exit 2; }
done
[ -x "$bin/Qorv_Ovanti" ] || { echo "launcher-xvfb: build the launcher first ($bin/Qorv_Ovanti)" >&2; exit 2; }

# A work folder with settings, a stream and a batch's summary file with its seed record.
mkdir -p "$work/streams" "$work/tmp"
cat > "$work/DUZIVEV.INI" <<INI
[Programs]
RENCODER=$bin/qorv
RDECODER=$bin/qorvdec
[Folders]
Str_Folder=$work/streams
TEMP_Folder=$work/tmp
ERROR_Folder=$bin
SOURCE_Folder=$root/samples
INI
"$bin/qorv" -i "$root/samples/vtest.qcif" -B "$work/streams/STREAM.263" -a 0 -b 60 -9 5 -C >/dev/null
: > "$work/tmp/PSNR.TXT"
: > "$work/tmp/PSNR.TXT.seeds"
for seed in 12 57 3 88 41; do
  "$bin/zekra" "$seed" 24000 1e-4 "$work/streams/STREAM.263" "$work/streams/STREAMx.263" 2>/dev/null
  cp "$work/streams/STREAM.263.psnr" "$work/streams/STREAMx.263.psnr"
  "$bin/qorvdec" -v1 -o6 -I "$work/streams/STREAMx.263" -PA "$work/tmp/PSNR.TXT" 2>/dev/null
  echo "$seed" >> "$work/tmp/PSNR.TXT.seeds"
done

Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

shot() {  # name
  sleep 1
  xwd -root -silent > "$work/shot.xwd"
  ffmpeg -loglevel error -y -i "$work/shot.xwd" -frames:v 1 "$out/$1.png"
  echo "$out/$1.png"
}

(cd "$work" && exec "$bin/Qorv_Ovanti") &
launcher_pid=$!
main=$(xdotool search --sync --name "Dax Wenor Ovanti" | head -1)
xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus "$main"
shot 1_main_window
xdotool key --window "$main" ctrl+Tab
shot 2_encoder_page
xdotool key --window "$main" ctrl+Tab ctrl+Tab
shot 3_errors_page
xdotool key --window "$main" ctrl+r
xdotool search --sync --name "Compare Window" >/dev/null
shot 4_results_view
