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
# cmp -l lists each differing byte as octal values; exit status 1 only means "they differ".
# Plain POSIX awk (Debian's default is mawk): no strtonum or xor.
changed=$({ cmp -l "$work/clean.bin" "$work/damaged.bin" || [ $? -eq 1 ]; } | awk '
  function octal(text,   i, v) { v = 0; for (i = 1; i <= length(text); i++) v = v * 8 + substr(text, i, 1); return v }
  { a = octal($2); b = octal($3)
    for (bit = 1; bit < 256; bit *= 2) if (int(a / bit) % 2 != int(b / bit) % 2) n++ }
  END { print n + 0 }')
echo "zekra: $changed of $((1000000 * 8)) bits changed at BER 1e-4"
