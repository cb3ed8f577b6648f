#!/usr/bin/env bash
# The kit's main job on the sample sequence: damage it with zekra and count the changed bits.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin="$top/build/bin"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

input="$top/samples/vtest.qcif"
head -c 1000000 "$input" > "$work/clean.bin"
"$bin/zekra" 1234 64000 1e-4 "$work/clean.bin" "$work/damaged.bin"
changed=$(cmp -l "$work/clean.bin" "$work/damaged.bin" 2>/dev/null | awk '
  { a = strtonum("0" $2); b = strtonum("0" $3); x = xor(a, b)
    while (x) { n += x % 2; x = int(x / 2) } }
  END { print n + 0 }')
echo "zekra: $changed of $((1000000 * 8)) bits changed at BER 1e-4"
