#!/usr/bin/env bash
# Builds the decoder's libFuzzer target with clang in its own folder and runs it for a bounded
# time from seeds of real streams.  Usage: fuzz-decoder.sh <build folder> <bin folder> <seconds>
# The run stops at 512 MB of memory (-rss_limit_mb): a decoder that holds what it decoded fails.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$1
bin=$2
seconds=${3:-60}
clang=$(command -v clang++-14 || command -v clang++)
cmake -S "$top/tests/fuzz" -B "$build" -DCMAKE_CXX_COMPILER="$clang" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j 2 >/dev/null
corpus="$build/corpus"
mkdir -p "$corpus"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
n=0
for opts in "" "-g 1 -C" "-9 5 -C" "-9 4" "-K fs 500"; do
  n=$((n + 1))
  # shellcheck disable=SC2086
  (cd "$work" && "$bin/qorv" -i "$top/samples/vtest.sqcif" -x 1 -a 0 -b 6 -B "seed$n.263" $opts >/dev/null)
  cp "$work/seed$n.263" "$corpus/"
done
"$build/decoder_fuzz" -seed=1 -max_total_time="$seconds" -max_len=20000 -timeout=10 -rss_limit_mb=512 "$corpus" 2>&1 | tail -3
