#!/usr/bin/env bash
# Draws the launcher pictures of docs/launcher.md (Qorv_Ovanti --screenshot) without a display:
#
#   scripts/screenshots.sh [OUT_DIR]      (default docs/screenshots)
#
# In a demo home folder (scripts/demo-home.sh) it encodes samples/vtest.qcif with -9 5 -C,
# runs a five-pass bit error batch as the launcher's batch file does (zekra, the trace copy,
# qorvdec -PA, one seed a line in PSNR.TXT.seeds) and then lets the launcher draw its windows,
# the results view on that batch and the picture view on its most damaged picture.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$root/docs/screenshots}" && cd "${1:-$root/docs/screenshots}" && pwd)
[ -x "$root/build/bin/Qorv_Ovanti" ] || { echo "screenshots: build the launcher first (build/bin/Qorv_Ovanti)" >&2; exit 2; }
[ -f "$root/samples/vtest.qcif" ] || { echo "screenshots: no samples/vtest.qcif (scripts/fetch-samples.sh)" >&2; exit 2; }
. "$root/scripts/demo-home.sh"

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
make_demo_home "$home" "$root"
bin=$home/qorv/build/bin
work=$home/qorv-demo
"$bin/qorv" -i "$home/qorv/samples/vtest.qcif" -B "$work/streams/STREAM.263" -a 0 -b 90 -9 5 -C >/dev/null
: > "$work/temp/PSNR.TXT"
: > "$work/temp/PSNR.TXT.seeds"
for seed in 12 57 3 88 41; do
  "$bin/zekra" "$seed" 24000 1e-4 "$work/streams/STREAM.263" "$work/streams/STREAMx.263" 2>/dev/null
  cp "$work/streams/STREAM.263.psnr" "$work/streams/STREAMx.263.psnr"
  "$bin/qorvdec" -v1 -o6 -I "$work/streams/STREAMx.263" -PA "$work/temp/PSNR.TXT" >/dev/null 2>&1
  echo "$seed" >> "$work/temp/PSNR.TXT.seeds"
done
(cd "$work" && HOME=$home QT_QPA_PLATFORM=offscreen "$bin/Qorv_Ovanti" --screenshot "$out" 2>/dev/null)
ls "$out"/*.png
