#!/usr/bin/env bash
# Makes the benchmark inputs in bench/data/ (gitignored) from real camera photos
# shipped by Debian's lomiri-wallpapers packages, the same way the peers'
# measurements were made:
#   p01.jpg    4000x3000 camera-like JPEG (q90, 4:2:0, ~3 MB)
#   page.png   3000x2400 opaque RGBA page with photo content (encode input)
#   page.v     the same page in vips' own format (for the vips PNG timing)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
mkdir -p data
SRC=/usr/share/backgrounds
IM=convert-im6.q16
[ -f data/p01.jpg ] || $IM "$SRC/life_by_Aitzol_Berasategi.jpg" -filter Lanczos \
  -resize '4000x3000^' -gravity center -extent 4000x3000 +repage -strip \
  -sampling-factor 2x2 -quality 90 data/p01.jpg
[ -f data/p04.jpg ] || $IM "$SRC/sunset_by_Aitzol_Berasategi.jpg" -filter Lanczos \
  -resize '4000x3000^' -gravity center -extent 4000x3000 +repage -strip \
  -sampling-factor 2x2 -quality 90 data/p04.jpg
[ -f data/page.png ] || $IM data/p04.jpg -resize '3000x2400^' -gravity center \
  -extent 3000x2400 +repage -alpha set -channel A -evaluate set 100% +channel \
  -define png:exclude-chunks=date,time PNG32:data/page.png
[ -f data/p01.mpc ] || convert-im6.q16 data/p01.jpg data/p01.mpc
[ -f data/page.v ] || vips copy data/page.png data/page.v
ls -la data
