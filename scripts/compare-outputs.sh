#!/usr/bin/env bash
# shellcheck disable=SC2034,SC2317  # the case helpers and inputs are used through eval
# Output comparison: builds the programs of REV and of the work tree, runs the same cases
# with both in separate empty folders and compares every file they leave, byte for byte.
#
#   scripts/compare-outputs.sh [REV]      REV: commit or branch, default HEAD~1
#
# Compared per case: streams, trace files, decoded pictures, logs, PSNR summaries, standard
# output and error and the exit status of every program run. Only the encoder's "Time:" line
# is masked; both sides run their programs by bare name from PATH (so argv[0] is the same)
# on the same input paths, so no other text depends on the run.
# Prints one line per differing file and a last line with the totals; exit 0 only when
# nothing differs. Build folders stay in build-compare/ for the next run:
#   build-compare/old-src  REV's files      build-compare/old, build-compare/new  CMake builds
#   build-compare/inputs   shared inputs    build-compare/runs/{old,new}/<case>   outputs
# COMPARE_JOBS (default 6) sets the parallel runs and the build jobs.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
self="$top/scripts/$(basename "$0")"
cmp_dir="$top/build-compare"
jobs=${COMPARE_JOBS:-6}
step_timeout=120

# The cases: a name, then shell words run in an empty folder. Helpers (each program run
# leaves NN.<program>.out/.err/.status):
#   enc ARGS    qorv           dec ARGS    qorvdec          zek ARGS   zekra
#   vol ARGS    volmar (a case that uses it runs only when both builds have volmar)
#   ed ARGS     qorv ARGS -B s.263, then qorvdec -I s.263 -o1 d.yuv -v2 -PA psnr.txt
#   damage SEED BER   zekra SEED 64000 BER s.263 d.263, trace copied to d.263.psnr
#   decd        qorvdec -I d.263 -o1 dd.yuv -v2 -PA psnr.txt (the damaged stream)
# Inputs: $QCIF $SQCIF $CIF $CIF4 $CIF16 (file, format and a short range), $IN (the folder
# of vtest.* and the derived inputs), $L (slice schemes: a copy of data/slices).
# Add a line to add a case; names are unique.
cases() {
  local format setting options
  # The speed work's 27 configurations: nine settings (search, transform and quantizer paths,
  # rate control, intra refresh, partitioned packets) on three formats.
  for format in SQCIF QCIF CIF; do
    while read -r setting options; do
      echo "speed-${format,,}-$setting ed \$$format $options"
    done <<'EOF'
base      -S 0
q1        -q 1 -I 1
q31       -q 31 -I 31
q5        -q 5 -I 8
w0        -s 0
w7        -s 7 -S 4
rc        -r 64000 -S 0
refresh   -U 2 -q 20
dp        -9 5 -C
EOF
  done
  cat <<'EOF'
# defaults
default-qcif            enc -i $IN/vtest.qcif -b 30; dec -I stream.263 -o1 d.yuv -v1 -PA psnr.txt
default-sqcif           ed $SQCIF
default-cif             ed $CIF
default-4cif            ed $CIF4
default-16cif           ed $CIF16
# GOB sync and header extension
gob1-qcif               ed $QCIF -g 1
gob2-hec-qcif           ed $QCIF -C -g 2
gob3-qcif               ed $QCIF -g 3
hec-qcif                ed $QCIF -C
gob1-sqcif              ed $SQCIF -g 1
gob2-hec-sqcif          ed $SQCIF -C -g 2
gob1-cif                ed $CIF -g 1
gob2-hec-cif            ed $CIF -C -g 2
gob1-4cif               ed $CIF4 -g 1
gob2-hec-16cif          ed $CIF16 -C -g 2
# slices: free-running, rectangular in order and in arbitrary order, the word's letter forms
fs500-qcif              ed $QCIF -K fs 500
fs110-hec-qcif          ed $QCIF -K fs 110 -C
f300-qcif               ed $QCIF -K f 300
fs500-sqcif             ed $SQCIF -K fs 500
fs500-cif               ed $CIF -K fs 500
fs800-4cif              ed $CIF4 -K fs 800
fs1000-16cif            ed $CIF16 -K fs 1000 -C
rs-rows-qcif            ed $QCIF -K rs $L/qcif_rows.sds
rs-half-rows-qcif       ed $QCIF -K rs $L/qcif_half_rows.sds
rs-light-qcif           ed $QCIF -K rs $L/qcif_light_centre.sds
rs-heavy-qcif           ed $QCIF -K rs $L/qcif_heavy_centre.sds
rs-rings-qcif           ed $QCIF -K rs $L/qcif_rings.sds
rs-columns-qcif         ed $QCIF -K rs $L/qcif_columns.sds -C
r-rows-qcif             ed $QCIF -K r $L/qcif_rows.sds
rs-rows-sqcif           ed $SQCIF -K rs $L/sqcif_rows.sds
rs-half-rows-sqcif      ed $SQCIF -K rs $L/sqcif_half_rows.sds
rs-light-sqcif          ed $SQCIF -K rs $L/sqcif_light_centre.sds
rs-heavy-sqcif          ed $SQCIF -K rs $L/sqcif_heavy_centre.sds
rs-rings-sqcif          ed $SQCIF -K rs $L/sqcif_rings.sds -C
rs-columns-sqcif        ed $SQCIF -K rs $L/sqcif_columns.sds
ra-interleaved-qcif     ed $QCIF -K ra $L/qcif_rows.sds $L/qcif_rows_interleaved.ord
ra-interleaved-hec-qcif ed $QCIF -K ra $L/qcif_rows.sds $L/qcif_rows_interleaved.ord -C
RA-upper-qcif           ed $QCIF -K RA $L/qcif_rows.sds $L/qcif_rows_interleaved.ord
rs-default-file         enc $QCIF -K rs -B s.263
ra-default-order        enc $QCIF -K ra $L/qcif_rows.sds -B s.263
rs-wrong-scheme         enc $QCIF -K rs $L/sqcif_rows.sds -B s.263
fa-refused              enc $QCIF -K fa 300 -B s.263
illegal-slice-letter    ed $QCIF -K xq 400
fs-without-limit        enc $QCIF -K fs
# independent segment decoding
isd-rs-columns-qcif     ed $QCIF -Y -K rs $L/qcif_columns.sds
isd-rs-rings-hec-qcif   ed $QCIF -Y -C -K rs $L/qcif_rings.sds
isd-ra-qcif             ed $QCIF -Y -K ra $L/qcif_rows.sds $L/qcif_rows_interleaved.ord
isd-gob2-qcif           ed $QCIF -Y -g 2
isd-asks-key-qcif       ed $QCIF -Y
isd-rs-sqcif            ed $SQCIF -Y -K rs $L/sqcif_heavy_centre.sds
isd-gob1-cif            ed $CIF -Y -g 1
isd-fs-refused          enc $QCIF -Y -K fs 500 -B s.263
# data partitioning and reversible codes
dp0-qcif                ed $QCIF -9 0
dp4-qcif                ed $QCIF -9 4
dp5-qcif                ed $QCIF -9 5
dp5-hec-qcif            ed $QCIF -9 5 -C
dp3-qcif                ed $QCIF -9 3
dp6-qcif                ed $QCIF -9 6
dp5-then-g3-qcif        ed $QCIF -9 5 -g 3
g3-then-dp5-qcif        ed $QCIF -g 3 -9 5
dp5-g0-qcif             ed $QCIF -9 5 -g 0
dp4-fs1000-qcif         ed $QCIF -9 4 -K fs 1000
dp5-rs-rings-qcif       ed $QCIF -9 5 -K rs $L/qcif_rings.sds
dp5-ra-qcif             ed $QCIF -9 5 -C -K ra $L/qcif_rows.sds $L/qcif_rows_interleaved.ord
dp5-isd-qcif            ed $QCIF -9 5 -Y -K rs $L/qcif_columns.sds
dp5-rc-qcif             ed $QCIF -9 5 -r 32000
dp0-sqcif               ed $SQCIF -9 0
dp4-sqcif               ed $SQCIF -9 4
dp5-hec-sqcif           ed $SQCIF -9 5 -C
dp0-cif                 ed $CIF -9 0
dp4-cif                 ed $CIF -9 4
dp5-cif                 ed $CIF -9 5
dp5-hec-cif             ed $CIF -9 5 -C
dp5-hec-4cif            ed $CIF4 -9 5 -C
dp5-16cif               ed $CIF16 -9 5
dp4-16cif               ed $CIF16 -9 4 -C
dp8-refused             enc $QCIF -9 8 -B s.263
dp13-refused            enc $QCIF -9 13 -B s.263
# syntax-targeted error injection (fixed seeds)
inject-all-dp5          ed $QCIF -9 5 -1 111111 0 0 7 1005
inject-vectors-dp5      ed $QCIF -9 5 -1 000010 0 0 7 1005
inject-picture-dp5-hec  ed $QCIF -9 5 -C -1 100000 0 0 3 30
inject-gob-dp4          ed $QCIF -9 4 -1 010000 0 0 5 200
inject-mode-dp4         ed $QCIF -9 4 -1 001000 0 2 11 50
inject-cbpy-dp0         ed $QCIF -9 0 -1 000100 0 0 13 300
inject-dct-dp5          ed $QCIF -9 5 -1 000001 0 4 17 100
inject-single-dp5       ed $QCIF -9 5 -1 111111 1 3 19 1005
inject-never-dp5        ed $QCIF -9 5 -1 111111 0 0 23 -1
inject-slices-dp5       ed $QCIF -9 5 -K rs $L/qcif_rings.sds -1 011111 0 0 29 150
inject-without-dp       ed $QCIF -1 111111 0 0 7 1005
inject-cif-dp5          ed $CIF -9 5 -C -1 111111 0 0 31 120
inject-sqcif-dp4        ed $SQCIF -9 4 -1 101010 0 1 37 500
inject-missing-args     enc $QCIF -9 5 -1 111111 0 -B s.263
# rate control and frame skipping
rc64k-qcif              ed $QCIF -r 64000
rc24k-r5-qcif           ed -i $IN/vtest.qcif -b 90 -r 24000 -R 5
rc16k-s0-qcif           ed -i $IN/vtest.qcif -b 60 -S 0 -r 16000
rc-hec-gob-qcif         ed $QCIF -r 48000 -C -g 2
rc-fs-qcif              ed $QCIF -r 48000 -K fs 500
rc-sqcif                ed $SQCIF -r 20000 -R 15
rc-cif                  ed $CIF -r 256000 -S 1
rc-tiny-refused         enc $QCIF -r 1 -B s.263
skip0-qcif              ed $QCIF -S 0
skip4-qcif              ed -i $IN/vtest.qcif -b 40 -S 4
source-skip1-qcif       ed -i $IN/vtest.qcif -b 40 -O 1
ref25-qcif              ed $QCIF -Z 25
ref24-warning-qcif      ed $QCIF -Z 24
start5-qcif             ed -i $IN/vtest.qcif -a 5 -b 35
one-picture-qcif        ed -i $IN/vtest.qcif -a 7 -b 7
header-bytes-qcif       ed -i $IN/header.qcif -b 12 -e 100
skip-negative-refused   enc $QCIF -S -1 -B s.263
source-negative-refused enc $QCIF -O -1 -B s.263
# quantizer and search options at their edges
qp0-warning-qcif        ed $QCIF -q 0 -I 0
qp-clipped-qcif         ed $QCIF -q 40 -I -3
numbers-lenient-qcif    ed $QCIF -q +8 -I 9x -Z 30.5 -R 7.5fps -g 02
window15-cif            ed $CIF -s 15 -S 0
window20-qcif           ed $QCIF -s 20
letters-only-count      ed $QCIF -qx 12 -Ix 6 stray-word
# fatal errors and help
help                    enc -h
advanced-help           enc -H
no-input                enc -b 3
missing-argument        enc -i
bad-option              enc -i $IN/vtest.qcif -w 3
bad-format              enc -i $IN/vtest.qcif -x 7
input-too-short         enc -i $IN/short.qcif -b 30 -B s.263
cif-read-as-qcif        enc -i $IN/vtest.qcif -x 3 -a 140 -b 160 -B s.263
missing-input-file      enc -i $IN/none.qcif -B s.263
unwritable-stream       enc $QCIF -B missing-folder/s.263
# zekra
zekra-seeds             enc $QCIF -9 5 -C -B s.263; zek 1 64000 1e-3 s.263 d1.263; zek 1234 64000 1e-3 s.263 d2.263; zek 0 64000 1e-3 s.263 d3.263; zek -7 64000 1e-2 s.263 d4.263
zekra-rates             enc $QCIF -B s.263; zek 5 64000 0 s.263 d0.263; zek 5 64000 1 s.263 d1.263; zek 5 64000 0.5 s.263 d2.263; zek 5 64000 -1 s.263 d3.263
zekra-pattern           zek 77 64000 1e-3 +5000 p1.bin; zek 77 64000 1e-2 +0 p2.bin; zek 1234 64000 1e-4 +-5 p3.bin; zek 9 1 0.25 +777 -
zekra-pipes             enc $QCIF -B s.263; zek 3 64000 1e-3 - d.263 < s.263; zek 3 64000 1e-3 s.263 -
zekra-refusals          zek 1 2 3; zek 10x 64000 1e-3 +10 a.bin; zek 1 64000 nan +10 b.bin; zek 2147483648 1 0 +1 c.bin; zek 1 64000 1e-3 +10x d.bin; zek 1 64000 1e-3 missing.263 e.bin
zekra-same-file         enc $QCIF -B s.263; zek 1 64000 1e-3 s.263 s.263
# qorvdec options on a clean stream
dec-raw-v1              enc $SQCIF -B s.263; dec -I s.263 -o1 d.yuv -v1 -PA psnr.txt
dec-tga                 enc $SQCIF -b 6 -B s.263; dec -I s.263 -o2 pic -v2
dec-none-v0             enc $QCIF -B s.263; dec -I s.263 -o6 -v0 -PA psnr.txt; dec -I s.263 -PA psnr.txt
dec-trace-quiet         enc $QCIF -9 5 -C -B s.263; dec -I s.263 -t -q -r -l -f25 -o1 d.yuv
# the per-picture tables and summaries (PSNR, SSIM), clean and damaged, every size
dec-reports-sizes       ed $SQCIF; dec -I s.263 -o6 -q -csv s.csv -json s.json; ed $CIF; dec -I s.263 -o6 -csv c.csv -json c.json; ed $CIF4; dec -I s.263 -o6 -csv f.csv
dec-reports-damaged     ed $QCIF -9 5 -C; damage 29 2e-3; dec -I d.263 -q -csv d.csv -json d.json; damage 30 1e-2; dec -I d.263 -q -csv e.csv -json e.json
dec-double-size         enc $SQCIF -b 9 -B s.263; dec -I s.263 -x -o1 d.yuv; dec -I s.263 -x -o2 big -f99
dec-without-trace       enc $QCIF -B s.263; mv s.263 bare.263; dec -I bare.263 -o1 d.yuv -v1
dec-psnr-without-trace  enc $QCIF -B s.263; mv s.263 bare.263; dec -I bare.263 -PA psnr.txt
dec-refusals            dec; dec -I; dec -I none.263; dec -I x.263 -f100; dec -I x.263 -v3; dec -I x.263 -o1; dec -I x.263 -z
dec-not-a-stream        dec -I $L/qcif_rows.sds -o1 d.yuv
dec-ffmpeg-baseline     dec -I $IN/ffmpeg.263 -o1 d.yuv -v2
# qorvdec on damaged streams
damaged-default         ed $QCIF; damage 11 1e-3; decd; damage 12 3e-3; decd
damaged-gob1            ed $QCIF -g 1; damage 13 1e-3; decd; damage 14 3e-3; decd
damaged-gob2-hec        ed $QCIF -C -g 2; damage 15 2e-3; decd
damaged-fs500-hec       ed $QCIF -K fs 500 -C; damage 16 1e-3; decd; damage 17 1e-2; decd
damaged-rs-rings        ed $QCIF -K rs $L/qcif_rings.sds -C; damage 18 2e-3; decd
damaged-ra              ed $QCIF -K ra $L/qcif_rows.sds $L/qcif_rows_interleaved.ord; damage 19 2e-3; decd
damaged-isd             ed $QCIF -Y -K rs $L/qcif_columns.sds; damage 20 2e-3; decd
damaged-dp0             ed $QCIF -9 0; damage 21 2e-3; decd
damaged-dp4             ed $QCIF -9 4 -C; damage 22 2e-3; decd
damaged-dp5-hec         ed $QCIF -9 5 -C; damage 1234 1e-4; decd; damage 23 1e-3; decd; damage 24 1e-2; decd
damaged-dp5-sqcif       ed $SQCIF -9 5; damage 25 3e-3; decd
damaged-dp5-cif         ed $CIF -9 5 -C; damage 26 1e-3; decd
damaged-16cif           ed $CIF16 -9 5 -C; damage 27 1e-4; decd
damaged-v0-tga          ed $SQCIF -C -g 1; damage 28 5e-3; dec -I d.263 -o2 dmg -v1 -q
# volmar (runs only when both builds have it)
volmar-gob              enc $QCIF -g 1 -B s.263; vol 1 64000 1e-3 s.263 l1.263; vol 2 64000 1e-2 s.263 l2.263
volmar-slices           enc $QCIF -K fs 500 -C -B s.263; vol 3 64000 5e-3 s.263 l.263; cp s.263.psnr l.263.psnr; dec -I l.263 -o1 d.yuv -v2 -PA psnr.txt
EOF
}

# --- one case (run by xargs in a process of its own) -------------------------------------
if [ "${1:-}" = "--run-case" ]; then
  side=$2 name=$3
  commands=$(cases | awk -v n="$name" '$1 == n { $1 = ""; sub(/^ +/, ""); print; exit }')
  dir="$cmp_dir/runs/$side/$name"
  rm -rf "$dir" && mkdir -p "$dir" && cd "$dir"
  PATH="$cmp_dir/programs-$side:$PATH"
  IN="$cmp_dir/inputs"
  L="$IN/slices"
  QCIF="-i $IN/vtest.qcif -b 30"
  SQCIF="-i $IN/vtest.sqcif -x 1 -b 30"
  CIF="-i $IN/vtest.cif -x 3 -b 15"
  CIF4="-i $IN/vtest.4cif -x 4 -b 5 -S 0"
  CIF16="-i $IN/vtest.16cif -x 5 -b 2 -S 0"
  runs=0
  run() {
    local program=$1 base
    runs=$((runs + 1))
    base=$(printf '%02d.%s' "$runs" "$program")
    local status=0
    timeout "$step_timeout" "$@" >"$base.out" 2>"$base.err" || status=$?
    echo "exit status $status" >"$base.status"
    # The encoder's run time is the one text that changes from run to run.
    [ "$program" != qorv ] || sed -i -E 's/^Time:\t[0-9.]+ sec$/Time:\t(masked)/' "$base.out"
  }
  enc() { run qorv "$@"; }
  dec() { run qorvdec "$@"; }
  zek() { run zekra "$@"; }
  vol() { run volmar "$@"; }
  ed() { enc "$@" -B s.263; dec -I s.263 -o1 d.yuv -v2 -PA psnr.txt; }
  damage() { zek "$1" 64000 "$2" s.263 d.263; cp s.263.psnr d.263.psnr; }
  decd() { dec -I d.263 -o1 dd.yuv -v2 -PA psnr.txt; }
  # A failing helper command (a mv after a refused encode) is part of the case, not of the
  # harness: the case goes on and its files are compared as they are.
  set +e
  eval "$commands" </dev/null
  exit 0
fi

# --- set-up ------------------------------------------------------------------------------
rev=${1:-HEAD~1}
if [ $# -gt 1 ] || [[ $rev == -* ]]; then
  echo "usage: scripts/compare-outputs.sh [REV]" >&2
  exit 2
fi
case "$top" in *[[:space:]]*)
  echo "compare-outputs: the work tree path must not contain blanks: $top" >&2
  exit 2 ;;
esac
sha=$(git -C "$top" rev-parse --verify --quiet "$rev^{commit}") || {
  echo "compare-outputs: no commit $rev" >&2
  exit 2
}
for tool in cmake ffmpeg timeout cmp; do
  command -v "$tool" >/dev/null || { echo "compare-outputs: $tool is needed" >&2; exit 2; }
done
dupes=$(cases | awk '!/^#/ && NF { print $1 }' | sort | uniq -d)
if [ -n "$dupes" ]; then
  echo "compare-outputs: case names used twice: $dupes" >&2
  exit 2
fi
mkdir -p "$cmp_dir"
started=$SECONDS

# REV's files in build-compare/old-src: only the files that changed since the last run are
# rewritten, so the old build stays incremental.
sync_old_source() {
  local src="$cmp_dir/old-src" stage="$cmp_dir/old-stage"
  [ "$(cat "$cmp_dir/old-src.rev" 2>/dev/null)" = "$sha" ] && [ -d "$src" ] && return
  rm -rf "$stage" && mkdir -p "$stage" "$src"
  git -C "$top" archive "$sha" | tar -x -C "$stage"
  (cd "$stage" && find . \( -type f -o -type l \) -print) | while read -r f; do
    if ! cmp -s "$stage/$f" "$src/$f"; then
      mkdir -p "$(dirname "$src/$f")"
      rm -f "$src/$f"
      cp -P --preserve=mode "$stage/$f" "$src/$f"
    fi
  done
  (cd "$src" && find . \( -type f -o -type l \) -print) | while read -r f; do
    [ -e "$stage/$f" ] || [ -L "$stage/$f" ] || rm -f "$src/$f"
  done
  rm -rf "$stage"
  echo "$sha" >"$cmp_dir/old-src.rev"
}

# Options that only add targets we do not build (tests, sanitizers, benchmarks, launcher)
# are switched off where the tree has them, so REV and the work tree configure alike
# whatever options each knows (GoogleTest and Qt are then not needed either).
off_options() {
  grep -rhoE --include=CMakeLists.txt --include='*.cmake' 'option\([[:space:]]*[A-Za-z0-9_]+' "$1" 2>/dev/null |
    sed -E 's/option\([[:space:]]*//' | grep -E 'TEST|SANITI|FUZZ|BENCH|LAUNCHER|GUI|QT|DOC' |
    sort -u | sed 's/^/-D/; s/$/=OFF/'
  echo -DBUILD_TESTING=OFF
}

# build SIDE SRC: Release build of the programs in build-compare/SIDE; the executables are
# copied to build-compare/programs-SIDE.
build() {
  local side=$1 src=$2 dir="$cmp_dir/$1" log="$cmp_dir/$1.build.log" targets program found
  local -a offs
  mapfile -t offs < <(off_options "$src")
  if ! cmake -S "$src" -B "$dir" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release --no-warn-unused-cli -Wno-dev \
      "${offs[@]}" >"$log" 2>&1; then
    tail -30 "$log" >&2
    echo "compare-outputs: configuring the $side tree failed (log: $log)" >&2
    exit 2
  fi
  targets="qorv zekra qorvdec"
  # The list is read whole first: grep -q stopping early would end cmake with SIGPIPE.
  local help
  help=$(cmake --build "$dir" --target help 2>/dev/null || true)
  grep -qE '^\.\.\. volmar$' <<<"$help" && targets="$targets volmar"
  # shellcheck disable=SC2086
  if ! cmake --build "$dir" -j "$jobs" --target $targets >>"$log" 2>&1; then
    tail -30 "$log" >&2
    echo "compare-outputs: building the $side tree failed (log: $log)" >&2
    exit 2
  fi
  rm -rf "$cmp_dir/programs-$side" && mkdir -p "$cmp_dir/programs-$side"
  for program in $targets; do
    # The newest, should an old layout of the kept build folder have left another copy.
    found=$(find "$dir" -type f -name "$program" -perm -u+x -printf '%T@ %p\n' | sort -rn | head -1 | cut -d' ' -f2-)
    if [ -z "$found" ] && [ -x "$src/build/bin/$program" ]; then
      found="$src/build/bin/$program"
      echo "compare-outputs: the $side build wrote $program to $found" >&2
    fi
    if [ -z "$found" ]; then
      echo "compare-outputs: the $side build made no $program" >&2
      exit 2
    fi
    cp "$found" "$cmp_dir/programs-$side/$program"
  done
}

# Inputs both sides read through the same paths: the samples, 4CIF and 16CIF pictures scaled
# from the CIF sample, a copy with a 100-byte header, a short file, the slice schemes and a
# baseline stream of ffmpeg's encoder.
make_inputs() {
  local in="$cmp_dir/inputs" samples="$top/samples" format
  mkdir -p "$in"
  for format in qcif sqcif cif; do
    if [ ! -s "$samples/vtest.$format" ]; then
      echo "compare-outputs: samples/vtest.$format missing (scripts/fetch-samples.sh makes it)" >&2
      exit 2
    fi
    ln -sfn "$samples/vtest.$format" "$in/vtest.$format"
  done
  rm -rf "$in/slices"
  if [ -d "$top/data/slices" ]; then
    cp -r "$top/data/slices" "$in/slices"
  else
    cp -r "$cmp_dir/old-src/data/slices" "$in/slices"
  fi
  [ -s "$in/vtest.4cif" ] || ffmpeg -v error -f rawvideo -pix_fmt yuv420p -s 352x288 -i "$in/vtest.cif" \
    -frames:v 6 -vf scale=704:576 -f rawvideo -pix_fmt yuv420p -y "$in/vtest.4cif"
  [ -s "$in/vtest.16cif" ] || ffmpeg -v error -f rawvideo -pix_fmt yuv420p -s 352x288 -i "$in/vtest.cif" \
    -frames:v 3 -vf scale=1408:1152 -f rawvideo -pix_fmt yuv420p -y "$in/vtest.16cif"
  [ -s "$in/header.qcif" ] || { head -c 100 /dev/zero; head -c $((38016 * 13)) "$in/vtest.qcif"; } >"$in/header.qcif"
  [ -s "$in/short.qcif" ] || head -c $((38016 * 5)) "$in/vtest.qcif" >"$in/short.qcif"
  [ -s "$in/ffmpeg.263" ] || ffmpeg -v error -f rawvideo -pix_fmt yuv420p -s 176x144 -i "$in/vtest.qcif" \
    -frames:v 10 -c:v h263 -qscale:v 6 -threads 1 -f h263 -y "$in/ffmpeg.263"
}

echo "compare-outputs: $rev ($(git -C "$top" rev-parse --short "$sha")) against the work tree"
sync_old_source
build old "$cmp_dir/old-src"
build new "$top"
make_inputs
built=$SECONDS
echo "compare-outputs: built in $((built - started)) s; running the cases"

have_volmar=0
[ -x "$cmp_dir/programs-old/volmar" ] && [ -x "$cmp_dir/programs-new/volmar" ] && have_volmar=1
cases | awk '!/^#/ && NF' >"$cmp_dir/cases.txt"
: >"$cmp_dir/run-list"
skipped=0
uses_volmar='(^|[ ;])vol '
while read -r name commands; do
  if [ $have_volmar -eq 0 ] && [[ $commands =~ $uses_volmar ]]; then
    skipped=$((skipped + 1))
    echo "skipped: $name (volmar is not in both builds)"
    continue
  fi
  printf 'old %s\nnew %s\n' "$name" "$name" >>"$cmp_dir/run-list"
done <"$cmp_dir/cases.txt"
rm -rf "$cmp_dir/runs"
if ! xargs -P "$jobs" -n 2 -a "$cmp_dir/run-list" "$self" --run-case; then
  echo "compare-outputs: a case could not be run (see above)" >&2
  exit 2
fi
ran=$SECONDS

# --- comparison --------------------------------------------------------------------------
# Every file either side wrote, as case/file; cmp only where the sizes or bytes may differ.
runs="$cmp_dir/runs"
case_count=$(awk '$1 == "old"' "$cmp_dir/run-list" | wc -l)
(cd "$runs/old" && find . -type f; cd "$runs/new" && find . -type f) | sed 's|^\./||' | sort -u >"$cmp_dir/files"
files=$(wc -l <"$cmp_dir/files")
differing=0
while read -r path; do
  name=${path%%/*} f=${path#*/}
  old="$runs/old/$path" new="$runs/new/$path"
  if [ ! -e "$new" ]; then
    where="only the old build wrote it"
  elif [ ! -e "$old" ]; then
    where="only the new build wrote it"
  else
    where=$(cmp "$old" "$new" 2>&1 | head -1 || true)
    case "$where" in
      *" differ: "*) where="first difference at ${where##* differ: }" ;;
      *) where="one is the start of the other: old $(stat -c %s "$old") bytes, new $(stat -c %s "$new") bytes" ;;
    esac
  fi
  echo "differs: $name $f ($where)"
  differing=$((differing + 1))
done < <(diff -rq "$runs/old" "$runs/new" 2>&1 |
  sed -nE "s|^Files $runs/old/(.*) and $runs/new/.* differ\$|\1|p; s|^Only in $runs/(old\|new)/?([^:]*): (.*)\$|\2/\3|p" |
  sed 's|^/||' | while read -r p; do
    # An "Only in" line names a folder when a whole case folder is missing on one side.
    if [ -d "$runs/old/$p" ] || [ -d "$runs/new/$p" ]; then
      (cd "$runs/old/$p" 2>/dev/null || cd "$runs/new/$p" && find . -type f) | sed "s|^\./|$p/|"
    else
      echo "$p"
    fi
  done | sort -u)

echo "compare-outputs: builds $((built - started)) s, runs $((ran - built)) s, comparison $((SECONDS - ran)) s"
note=""
[ $skipped -eq 0 ] || note=" ($skipped cases skipped)"
if [ $differing -eq 0 ]; then
  echo "$case_count cases, $files files, no difference$note"
  exit 0
fi
echo "$case_count cases, $files files, $differing differing files$note"
exit 1
