#!/usr/bin/env bash
# `fotelle-cli render` of the reference scene's project against the peers'
# ImageMagick script (full decoding), each run a fresh process, the two
# alternating in one run so both meet the same machine. Prints the medians,
# the spread and Fotelle's peak resident memory.
#   bench/render-vs-im.sh [RUNS]     (default 9)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
BUILD=${BUILD:-../build}
RUNS=${1:-9}
./make-data.sh >/dev/null
peers=../../shared/bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$BUILD"/bench/fotelle_scene_bench project data "$work/scene.fcg" >/dev/null
mkdir -p "$work/layout"
ln -s "$PWD/data" "$work/layout/photos"
ln -s "$PWD/data/mask.png" "$work/layout/mask.png"
export MAGICK_THREAD_LIMIT=1
[ -d "$peers/im-policy" ] && export MAGICK_CONFIGURE_PATH=$peers/im-policy

seconds() { /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null 2>&1; cat "$work/time"; }
: >"$work/ours"
: >"$work/im"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for ((i = 0; i < RUNS; i++)); do
  seconds "$BUILD/bin/fotelle-cli" render "$work/scene.fcg" "$work/out.jpg" >>"$work/ours"
  BENCH_DATA=$work/layout BENCH_RESULTS=$work/results \
    seconds "$peers/c-flatten-im.sh" full "$work/im.jpg" >>"$work/im"
done
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"
summary() {
  sort -n -k1,1 "$1" | awk -v name="$2" '{t[NR] = $1; if ($2 > m) m = $2}
    END {printf "%s: median %.2f s (min %.2f, max %.2f, %d runs), peak RSS %d MB\n",
         name, t[int((NR + 1) / 2)], t[1], t[NR], NR, m / 1024}'
}
summary "$work/ours" "fotelle-cli render scene.fcg"
summary "$work/im" "ImageMagick script, full decode"
ours=$(sort -n "$work/ours" | awk '{t[NR] = $1} END {print t[int((NR + 1) / 2)]}')
im=$(sort -n "$work/im" | awk '{t[NR] = $1} END {print t[int((NR + 1) / 2)]}')
awk -v a="$ours" -v b="$im" 'BEGIN {printf "ImageMagick / Fotelle by the medians: %.1fx\n", b / a}'
