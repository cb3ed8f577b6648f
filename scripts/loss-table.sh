#!/usr/bin/env bash
# Average luminance PSNR over 20 volmar seeds for some encoder modes and channel models:
# independent packet losses, Gilbert bursts and bit errors that drop whole packets.
# Usage: loss-table.sh [bin folder]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-"$top/build/bin"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
channels=("-m loss|0.03" "-m loss|0.10" "-m loss|0.20" "-m gilbert -b 3|0.10" "-m ber|1e-4" "-m ber|1e-3")
printf '%-10s %8s %8s %8s %8s %10s %8s %8s\n' mode clean loss3% loss10% loss20% gilbert10% ber1e-4 ber1e-3
for mode in "" "-g 1" "-9 4" "-9 5" "-9 5 -C" "-K fs 500" "-K fs 2000"; do
  # shellcheck disable=SC2086
  "$bin/qorv" -i "$top/samples/vtest.qcif" -B clean.263 -a 0 -b 297 $mode > /dev/null
  rm -f clean.txt; "$bin/qorvdec" -I clean.263 -PA clean.txt > /dev/null
  line="$(printf '%-10s %8s' "${mode:-defaults}" "$(cut -c1-8 clean.txt)")"
  for channel in "${channels[@]}"; do
    options=${channel%|*}
    rate=${channel#*|}
    rm -f sum.txt
    for seed in $(seq 1 20); do
      # shellcheck disable=SC2086
      "$bin/volmar" $options -t - "$seed" 64000 "$rate" clean.263 damaged.263 2> /dev/null
      cp clean.263.psnr damaged.263.psnr
      "$bin/qorvdec" -I damaged.263 -PA sum.txt -q > /dev/null 2>&1
    done
    width=8; [ "$options" = "-m gilbert -b 3" ] && width=10
    line="$line $(awk -v w="$width" '{ s += $1 } END { printf "%*.2f", w, s / NR }' sum.txt)"
  done
  echo "$line"
done
