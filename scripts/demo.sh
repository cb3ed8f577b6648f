#!/usr/bin/env bash
# make run: the quick study (data/studies/quick.toml) on samples/vtest.qcif: four qorv modes
# against bit errors (zekra) and packet loss (volmar), ten seeds each. Prints the summary
# with the 95 % intervals, the achieved channel and the bit-rate overhead, the pairs against
# the defaults, and where the tables and plots are.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out="$top/build/study-quick"
# A fresh study each time: the programs may have changed since the last one.
rm -rf "$out"
exec "$top/build/bin/qorvlab" run "$top/data/studies/quick.toml" -o "$out"
