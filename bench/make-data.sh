#!/usr/bin/env bash
# Makes the benchmark inputs in bench/data/ (gitignored) from real camera photos
# shipped by Debian's lomiri-wallpapers packages, the same way the peers'
# reference measurements were made:
#   p01.jpg .. p12.jpg  4000x3000 camera-like JPEGs (q90, 4:2:0); p01 is the detailed one
#   page.png            3000x2400 opaque RGBA page with photo content (encode input)
#   page.v, p01.mpc     the page for vips and p01 for ImageMagick (peer timings)
#   mask.png            900x675 feathered ellipse, the scene's layer mask
#   folder200/          200 photo copies for the thumbnail browser
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
mkdir -p data
SRC=/usr/share/backgrounds
IM=convert-im6.q16
PHOTOS=(
  life_by_Aitzol_Berasategi.jpg seeding_by_Clements_Engelhardt.jpg
  Dragonfly_by_Bolly.jpg sunset_by_Aitzol_Berasategi.jpg
  Bridge_by_Sander_Klootwijk.jpg picosdeeuropa_by_Aitzol_Berasategi.jpg
  Picture_0B_by_freespace.jpg aitzgorri_by_Aitzol_Berasategi.jpg
  Kleiber_by_Lukas_Baubkus.jpg free_by_Peter_Nerlich.jpg
  friends_by_Aitzol_Berasategi.jpg Wine_by_Jakkub_Mede.jpg
)
i=0
for p in "${PHOTOS[@]}"; do
  i=$((i + 1)); out="data/$(printf 'p%02d.jpg' "$i")"
  [ -f "$out" ] && continue
  rot=0; [ "$(identify-im6.q16 -format '%[fx:h>w]' "$SRC/$p")" = 1 ] && rot=90
  $IM "$SRC/$p" -rotate "$rot" -filter Lanczos -resize '4000x3000^' -gravity center \
    -extent 4000x3000 +repage -strip -sampling-factor 2x2 -quality 90 "$out"
done
[ -f data/page.png ] || $IM data/p04.jpg -resize '3000x2400^' -gravity center \
  -extent 3000x2400 +repage -alpha set -channel A -evaluate set 100% +channel \
  -define png:exclude-chunks=date,time PNG32:data/page.png
[ -f data/p01.mpc ] || $IM data/p01.jpg data/p01.mpc
[ -f data/page.v ] || vips copy data/page.png data/page.v
[ -f data/mask.png ] || $IM -size 900x675 xc:black -fill white -draw 'ellipse 450,337 420,310 0,360' \
  -blur 0x25 -colorspace Gray -depth 8 -define png:exclude-chunks=date,time data/mask.png
ls data
# folder200/: 200 photos for the thumbnail browser (copies of p01..p12 under
# distinct names, so each gets its own cache record).
if [ ! -f data/folder200/photo200.jpg ]; then
  mkdir -p data/folder200
  for n in $(seq 1 200); do
    cp data/$(printf 'p%02d.jpg' $(( (n - 1) % 12 + 1 ))) "data/folder200/$(printf 'photo%03d.jpg' "$n")"
  done
fi
# p01.heic: the detailed photo as a 12 MP HEIC (heif-enc, quality 85, no
# thumbnail item); heic24/: 24 12 MP HEICs (p01..p12 twice) for cold
# thumbnails, and heic24-thumbs/ the same with a 320-pixel thumbnail item as
# phones write.
[ -f data/p01.heic ] || heif-enc -q 85 -o data/p01.heic data/p01.jpg >/dev/null
if [ ! -f data/heic24-thumbs/photo24.heic ]; then
  mkdir -p data/heic24 data/heic24-thumbs
  for i in $(seq 1 12); do
    p=$(printf 'p%02d' "$i")
    [ -f "data/$p.heic" ] || heif-enc -q 85 -o "data/$p.heic" "data/$p.jpg" >/dev/null
    [ -f "data/$p-t.heic" ] || heif-enc -q 85 -t 320 -o "data/$p-t.heic" "data/$p.jpg" >/dev/null
  done
  for n in $(seq 1 24); do
    p=$(printf 'p%02d' $(( (n - 1) % 12 + 1 )))
    cp "data/$p.heic" "data/heic24/$(printf 'photo%02d.heic' "$n")"
    cp "data/$p-t.heic" "data/heic24-thumbs/$(printf 'photo%02d.heic' "$n")"
  done
fi
