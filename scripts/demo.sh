#!/usr/bin/env bash
# The whole experiment on the sample: encode with data partitioning and reversible codes,
# damage the stream with zekra (bit errors) and with volmar (packet loss), decode the three
# streams with qorvdec and print their PSNR.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin="$top/build/bin"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

"$bin/qorv" -i "$top/samples/vtest.qcif" -B clean.263 -a 0 -b 297 -9 5 -C > encoder.txt
"$bin/zekra" 1234 64000 1e-4 clean.263 damaged.263
cp clean.263.psnr damaged.263.psnr
# -9 sends the INTRA picture as nine packets (the picture and GOBs 1 to 8); -k 9 keeps them.
"$bin/volmar" -m loss -k 9 1234 64000 0.1 clean.263 lost.263 2> volmar.txt
cp clean.263.psnr lost.263.psnr
# The decoder's own lines (pictures decoded, damage summaries) stay in its files.
for stream in clean damaged lost; do
  "$bin/qorvdec" -I "$stream.263" -o6 -PA psnr.txt > "$stream.decoder.txt" 2>&1 || {
    cat "$stream.decoder.txt" >&2
    exit 1
  }
done
clean=$(sed -n 1p psnr.txt | cut -c1-8 | tr -d " ")
damaged=$(sed -n 2p psnr.txt | cut -c1-8 | tr -d " ")
lost=$(sed -n 3p psnr.txt | cut -c1-8 | tr -d " ")
echo "qorv -9 5 -C on vtest.qcif: clean PSNR $clean dB, damaged at BER 1e-4 (zekra seed 1234) $damaged dB, 10 % packet loss after the INTRA picture (volmar seed 1234) $lost dB"
