#!/usr/bin/env bash
# qorvdec's concealment methods against ffmpeg's H.263 decoder on damaged streams: ffmpeg's own
# baseline GOB stream of vtest.qcif (100 pictures) and qorv's -g 1 and -9 5 -C streams, zekra
# at 64 kbit/s, 20 seeds per bit error rate. Each figure is the mean luminance PSNR of every
# source picture in time order: qorvdec places the pictures by the trace, ffmpeg's output is
# taken at constant frame rate (lost pictures repeat) and padded with its last picture.
# Usage: concealment-table.sh [bin folder] [seeds]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "${1:-$top/build/bin}" && pwd)
seeds=${2:-20}
sample="$top/samples/vtest.qcif"
pictures=100
picture_bytes=$((176 * 144 * 3 / 2))
methods=(copy motion best)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
head -c $((pictures * picture_bytes)) "$sample" > original.yuv

# The ffmpeg stream and a trace naming its 100 pictures (its TR counts the pictures).
ffmpeg -v error -f rawvideo -pix_fmt yuv420p -s 176x144 -framerate 30000/1001 -i original.yuv \
  -frames:v "$pictures" -c:v h263 -qscale:v 8 -g 1000 -ps 200 -threads 1 -f h263 -y ffmpeg.263
{ echo "$work/original.yuv"; for ((k = 0; k < pictures; ++k)); do printf '%d\t176\t144\n' "$k"; done; } > ffmpeg.263.psnr
"$bin/qorv" -i "$sample" -B g1.263 -a 0 -b 297 -g 1 > /dev/null
"$bin/qorv" -i "$sample" -B p5.263 -a 0 -b 297 -9 5 -C > /dev/null

# Mean luminance PSNR of ffmpeg's decode of $1: constant frame rate, cut or padded to the
# picture count (grey when it gave nothing), measured by ffmpeg's psnr filter against the
# source picture of each slot (p5's and g1's slots are every third input picture).
ffmpeg_psnr() {
  ffmpeg -v quiet -f h263 -i "$1" -fps_mode cfr -frames:v "$pictures" -f rawvideo -pix_fmt yuv420p -y out.yuv || true
  python3 - "$pictures" "$picture_bytes" <<'EOF'
import os, sys
count, size = int(sys.argv[1]), int(sys.argv[2])
data = open("out.yuv", "rb").read() if os.path.exists("out.yuv") else b""
data = data[: len(data) // size * size]
last = data[-size:] if data else bytes([128]) * size
open("padded.yuv", "wb").write(data[: count * size] + last * max(0, count - len(data) // size))
EOF
  ffmpeg -v quiet -f rawvideo -pix_fmt yuv420p -s 176x144 -i padded.yuv -f rawvideo -pix_fmt yuv420p -s 176x144 \
    -i original.yuv -lavfi "[0][1]psnr=stats_file=psnr.log" -f null - || true
  awk '{ for (i = 1; i <= NF; ++i) if ($i ~ /^psnr_y:/) { v = substr($i, 8); if (v == "inf") v = 99; s += v; n++ } }
       END { printf "%.4f\n", n ? s / n : 0 }' psnr.log
  rm -f out.yuv padded.yuv psnr.log
}

printf '%-8s %6s %8s' stream ber ffmpeg
for m in "${methods[@]}"; do printf ' %8s' "$m"; done
echo
for stream in ffmpeg g1 p5; do
  for ber in 1e-4 1e-3 1e-2; do
    rm -f ./*.sum ffmpeg.sum
    for seed in $(seq 1 "$seeds"); do
      "$bin/zekra" "$seed" 64000 "$ber" "$stream.263" d.263 > /dev/null 2>&1
      cp "$stream.263.psnr" d.263.psnr
      for m in "${methods[@]}"; do
        "$bin/qorvdec" -I d.263 -conceal "$m" -PA "$m.sum" -q > /dev/null 2>&1 || echo "  0" >> "$m.sum"
      done
      [ "$stream" = ffmpeg ] && ffmpeg_psnr d.263 >> ffmpeg.sum
    done
    line=$(printf '%-8s %6s' "$stream" "$ber")
    if [ -f ffmpeg.sum ]; then
      line="$line $(awk '{ s += $1 } END { printf "%8.2f", s / NR }' ffmpeg.sum)"
    else
      line="$line $(printf '%8s' -)"
    fi
    for m in "${methods[@]}"; do line="$line $(awk '{ s += $1 } END { printf "%8.2f", s / NR }' "$m.sum")"; done
    echo "$line"
  done
done
