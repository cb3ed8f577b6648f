#!/usr/bin/env bash
# The whole experiment on the sample: encode with data partitioning and reversible codes,
# damage the stream with zekra, decode both streams with qorvdec and print their PSNR.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin="$top/build/bin"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

"$bin/qorv" -i "$top/samples/vtest.qcif" -B clean.263 -a 0 -b 297 -9 5 -C > encoder.txt
"$bin/zekra" 1234 64000 1e-4 clean.263 damaged.263
cp clean.263.psnr damaged.263.psnr
"$bin/qorvdec" -I clean.263 -o6 -PA psnr.txt
"$bin/qorvdec" -I damaged.263 -o6 -PA psnr.txt
clean=$(sed -n 1p psnr.txt | cut -c1-8)
damaged=$(sed -n 2p psnr.txt | cut -c1-8)
echo "qorv -9 5 -C on vtest.qcif: clean PSNR $clean dB, damaged at BER 1e-4 (zekra seed 1234) $damaged dB"
