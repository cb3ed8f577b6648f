#!/usr/bin/env bash
# A corpus of varied raw QCIF 4:2:0 content, 100 pictures each, for tuning and checking the
# decoder's concealment beyond the one camera clip: the vtest sample, ffmpeg's synthetic sources,
# slow pans and zooms over pictures of Debian's gnome-backgrounds package (taken without
# installing it, like fetch-samples.sh), splices of two contents (a scene cut) and a black
# lead-in before a clip. Half the contents are for tuning and half for checking: corpus.tsv
# names each file's role. Only the files missing or of the wrong size are made.
# Usage: make-corpus.sh [folder] (default samples/corpus)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/samples/corpus}
cache="$top/.cache/gnome-backgrounds"
art="$cache/usr/share/backgrounds/gnome"
frames=100
picture_bytes=$((176 * 144 * 3 / 2))
want=$((picture_bytes * frames))

"$top/scripts/fetch-samples.sh"
mkdir -p "$out"
out=$(cd "$out" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

if [ ! -f "$art/truchet-l.webp" ]; then
  echo "make-corpus: taking the pictures of gnome-backgrounds"
  ( cd "$tmp" && apt-get download gnome-backgrounds >/dev/null 2>&1 ) || {
    if [ "$(id -u)" -eq 0 ]; then apt-get update -qq; else sudo apt-get update -qq; fi
    ( cd "$tmp" && apt-get download gnome-backgrounds >/dev/null )
  }
  dpkg-deb -x "$tmp"/gnome-backgrounds_*.deb "$cache"
  rm -f "$tmp"/gnome-backgrounds_*.deb
fi

raw=(-frames:v "$frames" -pix_fmt yuv420p -f rawvideo)
lavfi() { ffmpeg -nostdin -v error -y -f lavfi -i "$1" -vf "scale=176:144,fps=30000/1001" "${raw[@]}" "$2"; }
# A moving crop over a picture scaled to $2 pixels square: $3 and $4 give x and y against t.
pan() {
  ffmpeg -nostdin -v error -y -loop 1 -framerate 30000/1001 -i "$art/$1.webp" \
    -vf "scale=$2:$2,crop=176:144:x='$3':y='$4'" "${raw[@]}" "$5"
}
# A slow zoom into a picture, centred on ($2, $3) as fractions of its size.
zoom() {
  ffmpeg -nostdin -v error -y -loop 1 -framerate 30000/1001 -i "$art/$1.webp" \
    -vf "crop=iw:iw*144/176,scale=1408:1152,zoompan=z='1+0.006*on':x='(iw-iw/zoom)*$2':y='(ih-ih/zoom)*$3':d=1:s=176x144:fps=30000/1001" \
    "${raw[@]}" "$4"
}
# The first $2 pictures of file $1 then the first 100 - $2 pictures of file $3.
splice() {
  { head -c $(($2 * picture_bytes)) "$1"; head -c $(((frames - $2) * picture_bytes)) "$3"; } > "$4"
}
black() { ffmpeg -nostdin -v error -y -f lavfi -i "color=black:s=176x144:r=30000/1001" "${raw[@]}" "$1"; }

# name, role, how it is made (the splices come last: they read the other files).
contents=(
  "vtest tune camera footage, people walking (samples/vtest.qcif)"
  "mandelbrot tune ffmpeg's zooming mandelbrot"
  "pan-truchet tune a diagonal pan over a textured picture"
  "zoom-pixels tune a slow zoom into a picture of small objects"
  "cut-vtest-mandelbrot tune a scene cut: vtest for 50 pictures, then mandelbrot"
  "black-pan-truchet tune 20 black pictures, then the truchet pan"
  "testsrc2 check ffmpeg's moving test pattern"
  "life check ffmpeg's game of life"
  "pan-licorice check a horizontal pan over a picture of scattered shapes"
  "zoom-grid check a slow zoom into a picture of small discs"
  "pan-adwaita check a vertical pan over a picture of soft facets"
  "cut-pan-testsrc2 check a scene cut: the licorice pan for 40 pictures, then testsrc2"
  "black-vtest check 15 black pictures, then vtest"
)

make_one() {
  local f="$out/$1.qcif"
  case "$1" in
    vtest) head -c "$want" "$top/samples/vtest.qcif" > "$f" ;;
    mandelbrot) lavfi "mandelbrot=s=352x288:rate=30000/1001" "$f" ;;
    testsrc2) lavfi "testsrc2=s=176x144:rate=30000/1001" "$f" ;;
    life) lavfi "life=s=176x144:rate=30000/1001:mold=10:ratio=0.2:life_color=#e0c040:death_color=#402060:seed=7" "$f" ;;
    pan-truchet) pan truchet-l 704 "n*1.5" "n*1.0" "$f" ;;
    pan-licorice) pan licorice-l 880 "n*2" "200" "$f" ;;
    pan-adwaita) pan adwaita-l 640 "240" "n*1.25" "$f" ;;
    zoom-pixels) zoom pixels-l 0.45 0.4 "$f" ;;
    zoom-grid) zoom grid-l 0.5 0.6 "$f" ;;
    cut-vtest-mandelbrot) splice "$out/vtest.qcif" 50 "$out/mandelbrot.qcif" "$f" ;;
    cut-pan-testsrc2) splice "$out/pan-licorice.qcif" 40 "$out/testsrc2.qcif" "$f" ;;
    black-pan-truchet) black "$tmp/black.yuv"; splice "$tmp/black.yuv" 20 "$out/pan-truchet.qcif" "$f" ;;
    black-vtest) black "$tmp/black.yuv"; splice "$tmp/black.yuv" 15 "$out/vtest.qcif" "$f" ;;
  esac
}

made=()
for line in "${contents[@]}"; do
  read -r name _ <<<"$line"
  f="$out/$name.qcif"
  if [ ! -f "$f" ] || [ "$(stat -L -c %s "$f")" -ne "$want" ]; then
    make_one "$name"
    [ "$(stat -c %s "$f")" -eq "$want" ] || { echo "make-corpus: $name came out short" >&2; rm -f "$f"; exit 1; }
    made+=("$name")
  fi
done
{
  printf 'name\trole\tcontent\n'
  for line in "${contents[@]}"; do
    read -r name role what <<<"$line"
    printf '%s.qcif\t%s\t%s\n' "$name" "$role" "$what"
  done
} > "$out/corpus.tsv.part"
mv "$out/corpus.tsv.part" "$out/corpus.tsv"
[ "${#made[@]}" -eq 0 ] || echo "make-corpus: wrote ${#made[@]} contents into $out"
