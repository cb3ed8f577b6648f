#!/usr/bin/env bash
# The decoder over zekra's damage of every mode of the damage table (tests/decoder/
# damaged_stream_test.cpp) at one bit error rate and many seeds: every run exits 0, appends
# its PSNR line, its output holds whole pictures of the run's one size, one per coded
# picture, and its JSON summary gives the sums of its CSV lines.
# Usage: damage-check.sh <bin folder> [seeds (400)] [BER (1e-2)] [last picture (27)]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin=$1
seeds=${2:-400}
ber=${3:-1e-2}
last=${4:-27}
jobs=${DAMAGE_CHECK_JOBS:-2}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
slices="$top/data/slices"
modes=("" "-g 1" "-C -g 1" "-K fs 500 -C" "-K rs $slices/qcif_rings.sds" "-9 0 -C" "-9 4" "-9 5 -C")
picture_bytes=$((176 * 144 * 3 / 2))

# One seed of one mode; prints a line for each fault.
check_one() {
  local dir=$1 seed=$2 bin=$3 ber=$4 picture_bytes=$5
  local run="$dir/$seed"
  mkdir -p "$run"
  "$bin/zekra" "$seed" 64000 "$ber" "$dir/clean.263" "$run/d.263" > /dev/null 2>&1
  cp "$dir/clean.263.psnr" "$run/d.263.psnr"
  local status=0
  "$bin/qorvdec" -I "$run/d.263" -o1 "$run/d.yuv" -PA "$run/psnr.txt" -csv "$run/d.csv" -json "$run/d.json" -q \
    > /dev/null 2> "$run/err" || status=$?
  local coded
  coded=$(($(wc -l < "$dir/clean.263.psnr") - 1))
  if [ "$status" -ne 0 ]; then
    echo "$dir seed $seed: exit $status: $(head -c 200 "$run/err")"
  elif [ "$(wc -l < "$run/psnr.txt" 2>/dev/null || echo 0)" -ne 1 ]; then
    echo "$dir seed $seed: no PSNR line"
  elif [ "$(stat -c %s "$run/d.yuv")" -ne $((coded * picture_bytes)) ]; then
    echo "$dir seed $seed: output of $(stat -c %s "$run/d.yuv") bytes, not $coded QCIF pictures"
  elif ! json_is_csv_sum "$run/d.json" "$run/d.csv"; then
    echo "$dir seed $seed: the JSON's counts are not the CSV's sums"
  fi
  rm -rf "$run"
}
# The JSON's totals (one "name": value per line) against the sums of the CSV's columns.
json_is_csv_sum() {
  awk -F, 'NR == FNR { if (match($0, /"(timeline|macroblocks_concealed|damaged_segments|bits)": [0-9]+/)) {
                         split(substr($0, RSTART, RLENGTH), kv, "\": "); json[substr(kv[1], 2)] = kv[2] }
                       next }
           FNR == 1 { for (k = 1; k <= NF; ++k) column[$k] = k; next }
           { ++slots; mb += $column["concealed_macroblocks"]; seg += $column["damaged_segments"]; bits += $column["bits"] }
           END { exit !(json["timeline"] == slots && json["macroblocks_concealed"] == mb &&
                        json["damaged_segments"] == seg && json["bits"] == bits) }' "$1" "$2"
}
export -f check_one json_is_csv_sum

n=0
for mode in "${modes[@]}"; do
  n=$((n + 1))
  dir="$work/mode$n"
  mkdir -p "$dir"
  # shellcheck disable=SC2086
  (cd "$dir" && "$bin/qorv" -i "$top/samples/vtest.qcif" -a 0 -b "$last" -B clean.263 $mode > /dev/null)
  echo "$dir" >> "$work/modes"
done
faults=$(for dir in $(cat "$work/modes"); do seq 1 "$seeds" | sed "s|^|$dir |"; done |
  xargs -P "$jobs" -n 2 bash -c 'check_one "$0" "$1" "'"$bin"'" "'"$ber"'" '"$picture_bytes" | sed "s|$work/||")
if [ -n "$faults" ]; then
  echo "$faults"
  echo "damage-check: $(echo "$faults" | wc -l) of $((n * seeds)) runs at BER $ber failed"
  exit 1
fi
echo "damage-check: $((n * seeds)) runs at BER $ber: every one exit 0, one PSNR line, one picture size, a JSON that sums its CSV"
