#!/usr/bin/env bash
# qorvdec's default concealment against ffmpeg's H.263 decoder on damaged streams of every
# content of the corpus (scripts/make-corpus.sh, 100 pictures each): ffmpeg's own baseline GOB
# stream, decoded by both without a trace, and qorv's -g 1 and -9 5 -C streams (every picture,
# -S 0), which ffmpeg cannot decode, by qorvdec with the trace, against another build of
# qorvdec when BASE names its bin folder. Channels: zekra at 64 kbit/s with bit error rates
# 1e-4 and 1e-3, and volmar losing 5 % of the packets. Each cell is the mean over the seeds
# of the mean luminance PSNR of the 100 source pictures, each against the decoded picture of
# its slot: decodes without a trace are cut or padded with their last picture to 100 (grey
# when nothing came out) and measured by ffmpeg's psnr filter, ffmpeg's read at 30000/1001
# pictures per second (its stream's rate) so that a lost picture repeats the one before.
# Usage: concealment-table.sh [bin folder] [seeds] [corpus folder]
#        (env: JOBS parallel decodes, default 4; BASE a bin folder to compare with; FE_TRACE=1
#        gives qorvdec a trace of ffmpeg's stream too, to tell its concealment from its timeline;
#        STREAMS a part of "fe g1 p5")
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "${1:-$top/build/bin}" && pwd)
seeds=${2:-20}
corpus=${3:-$top/samples/corpus}
jobs=${JOBS:-4}
base=${BASE:+$(cd "$BASE" && pwd)}
"$top/scripts/make-corpus.sh" "$corpus"
corpus=$(cd "$corpus" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
channels=(1e-4 1e-3 loss5)

# The clean streams of every content, and the trace of ffmpeg's (its TR counts the pictures).
tail -n +2 "$corpus/corpus.tsv" | cut -f1,2 > "$work/contents"
while IFS=$'\t' read -r file _; do
  c=${file%.qcif}
  mkdir -p "$work/$c"
  (
    cd "$work/$c"
    ffmpeg -nostdin -v error -f rawvideo -pix_fmt yuv420p -s 176x144 -framerate 30000/1001 -i "$corpus/$file" \
      -frames:v 100 -c:v h263 -qscale:v 8 -g 1000 -ps 200 -threads 1 -f h263 -y fe.263
    { echo "$corpus/$file"; for ((k = 0; k < 100; ++k)); do printf '%d\t176\t144\n' "$k"; done; } > fe.trace
    "$bin/qorv" -i "$corpus/$file" -B g1.263 -a 0 -b 99 -S 0 -g 1 > /dev/null
    "$bin/qorv" -i "$corpus/$file" -B p5.263 -a 0 -b 99 -S 0 -9 5 -C > /dev/null
  ) &
done < "$work/contents"
wait

# One trial: content, stream, channel, seed. Prints "content stream channel decoder psnr" lines.
trial() {
  local c=$1 stream=$2 channel=$3 seed=$4
  local dir="$work/$c" t="$work/$c/t.$stream.$channel.$seed"
  mkdir -p "$t"
  cd "$t"
  if [ "$channel" = loss5 ]; then
    "$bin/volmar" -m loss -t - "$seed" 64000 0.05 "$dir/$stream.263" d.263 > /dev/null 2>&1
  else
    "$bin/zekra" "$seed" 64000 "$channel" "$dir/$stream.263" d.263 > /dev/null 2>&1
  fi
  local decoders=(qorvdec)
  [ -n "$base" ] && decoders+=(base)
  [ "$stream" = fe ] && decoders+=(ffmpeg)
  for d in "${decoders[@]}"; do
    local dec="$bin/qorvdec"
    [ "$d" = base ] && dec="$base/qorvdec"
    rm -f out.yuv sum.txt
    if [ "$stream" != fe ]; then
      cp "$dir/$stream.263.psnr" d.263.psnr
      "$dec" -I d.263 -PA sum.txt -q > /dev/null 2>&1 || true
      echo "$c $stream $channel $d $(awk '{ print $1 + 0 }' sum.txt 2> /dev/null || echo 0)"
      continue
    fi
    if [ "$d" = ffmpeg ]; then
      ffmpeg -nostdin -v quiet -r 30000/1001 -f h263 -i d.263 -fps_mode cfr -frames:v 100 -f rawvideo -pix_fmt yuv420p -y out.yuv || true
    else
      [ "${FE_TRACE:-0}" = 1 ] && cp "$dir/fe.trace" d.263.psnr
      "$dec" -I d.263 -o1 out.yuv -q > /dev/null 2>&1 || true
    fi
    echo "$c $stream $channel $d $(score out.yuv "$corpus/$c.qcif")"
  done
  rm -rf "$t"
}

# Mean luminance PSNR of 100 pictures of $1 (cut, or padded with its last) against $2.
score() {
  python3 - "$1" <<'EOF'
import os, sys
count, size = 100, 176 * 144 * 3 // 2
data = open(sys.argv[1], "rb").read() if os.path.exists(sys.argv[1]) else b""
data = data[: len(data) // size * size]
last = data[-size:] if data else bytes([128]) * size
open("padded.yuv", "wb").write(data[: count * size] + last * max(0, count - len(data) // size))
EOF
  ffmpeg -nostdin -v quiet -f rawvideo -pix_fmt yuv420p -s 176x144 -i padded.yuv -f rawvideo -pix_fmt yuv420p -s 176x144 \
    -i "$2" -lavfi "[0][1]psnr=stats_file=psnr.log" -f null - || true
  awk '{ for (i = 1; i <= NF; ++i) if ($i ~ /^psnr_y:/) { v = substr($i, 8); if (v == "inf") v = 99; s += v; n++ } }
       END { printf "%.4f\n", n ? s / n : 0 }' psnr.log 2> /dev/null || echo 0
}
export -f trial score
export work bin base corpus FE_TRACE

while read -r c _; do
  c=${c%.qcif}
  for stream in ${STREAMS:-fe g1 p5}; do
    for channel in "${channels[@]}"; do
      for seed in $(seq 1 "$seeds"); do echo "$c $stream $channel $seed"; done
    done
  done
done < "$work/contents" | xargs -P "$jobs" -n 4 bash -c 'trial "$@"' _ > "$work/results"

# The tables: per content and channel the mean over the seeds, the gain of qorvdec over the
# decoder it is compared with, and the mean and least gain over the contents.
table() {
  local stream=$1 other=$2 title=$3
  echo
  echo "$title"
  awk -v stream="$stream" -v other="$other" -v list="$work/contents" '
    BEGIN { while ((getline line < list) > 0) { split(line, f, "\t"); sub(/\.qcif$/, "", f[1]); n++; name[n] = f[1]; role[f[1]] = f[2] }
            split("1e-4 1e-3 loss5", ch, " ") }
    $2 == stream { s[$1, $3, $4] += $5; k[$1, $3, $4]++ }
    END {
      printf "%-22s %-5s", "content", "role"
      for (j = 1; j <= 3; ++j) printf " | %-6s %7s %7s %6s", ch[j], other, "qorvdec", "gain"
      printf "\n"
      for (i = 1; i <= n; ++i) {
        c = name[i]; printf "%-22s %-5s", c, role[c]
        for (j = 1; j <= 3; ++j) {
          q = k[c, ch[j], "qorvdec"] ? s[c, ch[j], "qorvdec"] / k[c, ch[j], "qorvdec"] : 0
          if (!k[c, ch[j], other]) { printf " | %-6s %7s %7.2f %6s", "", "-", q, "-"; continue }
          o = s[c, ch[j], other] / k[c, ch[j], other]
          g = q - o; sum[j] += g; all += g; m++
          if (!(j in least) || g < least[j]) least[j] = g
          printf " | %-6s %7.2f %7.2f %+6.2f", "", o, q, g
        }
        printf "\n"
      }
      if (m) {
        printf "%-28s", "mean gain (least)"
        for (j = 1; j <= 3; ++j) printf " | %-6s %15s %+6.2f", "", sprintf("(%+.2f)", least[j]), sum[j] / n
        printf "\n%-28s %+.2f dB over %d cells\n", "mean gain, every cell", all / m, m
      }
    }' "$work/results"
}
echo "mean luminance PSNR (dB) over $seeds seeds per cell, 100 pictures each"
table fe ffmpeg "ffmpeg's baseline stream (-qscale:v 8 -g 1000 -ps 200), no trace: ffmpeg's decoder and qorvdec"
if [ -n "$base" ]; then
  table fe base "ffmpeg's baseline stream, no trace: qorvdec of $base and of $bin"
  table g1 base "qorv -g 1 -S 0, with the trace: qorvdec of $base and of $bin"
  table p5 base "qorv -9 5 -C -S 0, with the trace: qorvdec of $base and of $bin"
else
  table g1 none "qorv -g 1 -S 0, with the trace"
  table p5 none "qorv -9 5 -C -S 0, with the trace"
fi
