#!/usr/bin/env bash
# Real sample video for tests, benchmarks and the demo: camera footage shipped by Debian's
# opencv-doc package, taken without installing the package and converted to raw 4:2:0. Only the
# files missing or of the wrong size are made, so a complete folder costs a few stat calls.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
samples="$top/samples"
cache="$top/.cache/opencv-doc"
avi="$cache/usr/share/doc/opencv-doc/examples/data/vtest.avi"

declare -A sizes=([qcif]=176x144 [sqcif]=128x96 [cif]=352x288 [4cif]=704x576)
formats=(qcif sqcif cif 4cif)
frames=300

missing=()
for f in "${formats[@]}"; do
  IFS=x read -r w h <<<"${sizes[$f]}"
  want=$(( w * h * 3 / 2 * frames ))
  if [ ! -f "$samples/vtest.$f" ] || [ "$(stat -L -c %s "$samples/vtest.$f")" -ne "$want" ]; then
    missing+=("$f")
  fi
done
[ "${#missing[@]}" -eq 0 ] && exit 0

mkdir -p "$samples" "$cache"
if [ ! -f "$avi" ]; then
  echo "fetch-samples: taking vtest.avi from opencv-doc"
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  ( cd "$tmp" && apt-get download opencv-doc >/dev/null 2>&1 ) || {
    if [ "$(id -u)" -eq 0 ]; then apt-get update -qq; else sudo apt-get update -qq; fi
    ( cd "$tmp" && apt-get download opencv-doc >/dev/null )
  }
  dpkg-deb -x "$tmp"/opencv-doc_*.deb "$tmp/x"
  mkdir -p "$(dirname "$avi")"
  src="$tmp/x/usr/share/doc/opencv-doc/examples/data/vtest.avi"
  [ -f "$src" ] || { [ -f "$src.gz" ] && gunzip -c "$src.gz" > "$src"; }
  cp "$src" "$avi"
fi

for f in "${missing[@]}"; do
  ffmpeg -v error -y -i "$avi" -frames:v "$frames" -vf "scale=${sizes[$f]}" -pix_fmt yuv420p \
    -f rawvideo "$samples/vtest.$f"
done
echo "fetch-samples: wrote$(printf ' samples/vtest.%s' "${missing[@]}")"
