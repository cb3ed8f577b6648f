#!/usr/bin/env bash
# Runs every benchmark program that the build produced.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
found=0
for b in "$top"/build/bench/*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  found=1
  echo "== $(basename "$b")"
  "$b"
done
[ "$found" -eq 1 ] || echo "bench: no benchmarks built"
