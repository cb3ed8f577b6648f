#!/usr/bin/env bash
# Average damaged PSNR over 20 zekra seeds at BER 1e-4 and 1e-3 for some encoder modes.
# Usage: damage-table.sh [bin folder]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-"$top/build/bin"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf '%-10s %8s %8s %8s\n' mode clean 1e-4 1e-3
for mode in "" "-g 1" "-9 4" "-9 5"; do
  # shellcheck disable=SC2086
  "$bin/qorv" -i "$top/samples/vtest.qcif" -B clean.263 -a 0 -b 297 $mode > /dev/null
  rm -f clean.txt; "$bin/qorvdec" -I clean.263 -PA clean.txt > /dev/null
  line="$(printf '%-10s %8s' "${mode:-defaults}" "$(cut -c1-8 clean.txt)")"
  for ber in 1e-4 1e-3; do
    rm -f sum.txt
    for seed in $(seq 1 20); do
      "$bin/zekra" "$seed" 64000 "$ber" clean.263 damaged.263 > /dev/null 2>&1
      cp clean.263.psnr damaged.263.psnr
      "$bin/qorvdec" -I damaged.263 -PA sum.txt -q > /dev/null 2>&1
    done
    line="$line $(awk '{ s += $1 } END { printf "%8.2f", s / NR }' sum.txt)"
  done
  echo "$line"
done
