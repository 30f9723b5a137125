#!/usr/bin/env bash
# Runs Fotelle's benchmarks and, in the same run, the peers they are compared
# with. Results go to bench/results-local/ (gitignored).
#   bench/run.sh            everything
#   bench/run.sh pictures   only the picture-file benchmarks
#   bench/run.sh filters    only the filter benchmarks
#   bench/run.sh scene      only the reference scene (render, canvas, refresh)
#   bench/run.sh print      the Print Setup dialog on the scene, the scene as PDF against JPEG
#   bench/run.sh pdf        the scene as a PDF for print: size against img2pdf, time against JPEG
#   bench/run.sh photos     HEIC against heif-convert, profile conversion, HEIC thumbnails against vips
#   bench/run.sh framing    analysing camera photos for framing; fill with and without it
#   bench/run.sh save       the scene's autosave and Save Project (processor and wall time)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
BUILD=${BUILD:-../build}
OUT=results-local
mkdir -p "$OUT"
./make-data.sh >/dev/null
what=${1:-all}

# ImageMagick with one thread and without Debian's small cache cap, as the
# peers' figures were measured.
export MAGICK_THREAD_LIMIT=1
[ -d ../../shared/bench/im-policy ] && export MAGICK_CONFIGURE_PATH=../../shared/bench/im-policy

if [ "$what" = all ] || [ "$what" = pictures ]; then
  "$BUILD"/bench/fotelle_picture_bench --data data --benchmark_out="$OUT/picture.json" \
    --benchmark_out_format=json
  # PNG level 9 of the 3000x2400 page: vips (its default, unfiltered rows) and
  # fotelle-cli, both whole processes reading their own input.
  hyperfine -w 1 -r 3 --export-markdown "$OUT/png9.md" \
    -n 'vips pngsave compression 9' 'vips copy data/page.v /tmp/fotelle-bench-vips.png[compression=9]' \
    -n 'fotelle-cli convert page.png (decode + SavePngFile)' \
    "$BUILD/bin/fotelle-cli convert data/page.png /tmp/fotelle-bench-ours.png"
  ls -l /tmp/fotelle-bench-vips.png /tmp/fotelle-bench-ours.png
fi

if [ "$what" = all ] || [ "$what" = photos ]; then
  "$BUILD"/bench/fotelle_photo_formats_bench --data data --benchmark_out="$OUT/photos.json" \
    --benchmark_out_format=json
  hyperfine -w 2 -r 10 -N --export-markdown "$OUT/heic.md" \
    -n 'fotelle-cli convert p01.heic out.jpg' "$BUILD/bin/fotelle-cli convert data/p01.heic /tmp/fotelle-bench-heic.jpg" \
    -n 'heif-convert -q 90 p01.heic out.jpg' 'heif-convert -q 90 data/p01.heic /tmp/fotelle-bench-heif-convert.jpg'
  mkdir -p /dev/shm/fotelle-vt
  for folder in heic24 heic24-thumbs; do
    hyperfine -w 1 -r 3 -N --export-markdown "$OUT/thumbs-$folder.md" \
      --prepare "rm -rf $BUILD/thumbdb-bench /dev/shm/fotelle-vt" \
      -n "fotelle-cli thumbs $folder (cold)" "env FOTELLE_THUMBDB_DIR=$BUILD/thumbdb-bench $BUILD/bin/fotelle-cli thumbs data/$folder" \
      -n 'vipsthumbnail --size 500x500, 2 processes' \
      "bash -c 'mkdir -p /dev/shm/fotelle-vt; ls data/$folder/*.heic | xargs -P2 -n 12 vipsthumbnail --size 500x500 -o /dev/shm/fotelle-vt/%s.jpg'"
  done
fi

if [ "$what" = all ] || [ "$what" = filters ]; then
  "$BUILD"/bench/fotelle_filter_bench --benchmark_out="$OUT/filters.json" \
    --benchmark_out_format=json
  hyperfine -w 1 -r 5 --export-markdown "$OUT/filters-im.md" \
    -n 'IM load only' 'convert-im6.q16 data/p01.mpc null:' \
    -n 'IM -colorspace Gray' 'convert-im6.q16 data/p01.mpc -colorspace Gray null:' \
    -n 'IM -negate' 'convert-im6.q16 data/p01.mpc -negate null:' \
    -n 'IM -equalize' 'convert-im6.q16 data/p01.mpc -equalize null:' \
    -n 'IM -blur 0x2' 'convert-im6.q16 data/p01.mpc -blur 0x2 null:' \
    -n 'IM -emboss 0x1' 'convert-im6.q16 data/p01.mpc -emboss 0x1 null:'
fi

if [ "$what" = all ] || [ "$what" = scene ]; then
  "$BUILD"/bench/fotelle_resample_bench --benchmark_out="$OUT/resample.json" \
    --benchmark_out_format=json
  "$BUILD"/bench/fotelle_scene_bench refresh data
  "$BUILD"/bench/fotelle_scene_bench canvas data
  "$BUILD"/bench/fotelle_scene_bench render data "$OUT/scene.jpg"
  # The same scene with ImageMagick in one process (the peers' script), side by
  # side with ours; it wants its photos under photos/.
  peers=../../shared/bench
  if [ -x "$peers/c-flatten-im.sh" ]; then
    layout=$(mktemp -d)
    ln -s "$PWD/data" "$layout/photos"
    ln -s "$PWD/data/mask.png" "$layout/mask.png"
    BENCH_DATA=$layout BENCH_RESULTS=$layout/results hyperfine -w 1 -r 3 \
      --export-markdown "$OUT/scene.md" \
      -n 'ImageMagick scene, full decode' "$peers/c-flatten-im.sh full $layout/im.jpg" \
      -n 'Fotelle scene: decode, build, FlattenPage, SaveJpegFile' \
      "$BUILD/bench/fotelle_scene_bench render data $layout/fotelle.jpg"
    rm -rf "$layout"
  fi
fi

if [ "$what" = all ] || [ "$what" = print ]; then
  "$BUILD"/bench/fotelle_print_bench data
  "$BUILD"/bench/fotelle_scene_bench render data "$OUT/scene.jpg"
  "$BUILD"/bench/fotelle_scene_bench render data "$OUT/scene.pdf"
  # The whole command a user runs: the scene saved as a project, rendered by the
  # command-line tool as JPEG and as PDF.
  project=$(mktemp -d)
  "$BUILD"/bench/fotelle_scene_bench project data "$project/scene.fcg"
  hyperfine -w 1 -r 5 --export-markdown "$OUT/print.md" \
    -n 'fotelle-cli render scene.fcg out.jpg' "$BUILD/bin/fotelle-cli render $project/scene.fcg $project/out.jpg" \
    -n 'fotelle-cli render scene.fcg out.pdf' "$BUILD/bin/fotelle-cli render $project/scene.fcg $project/out.pdf"
  rm -rf "$project"
fi

if [ "$what" = all ] || [ "$what" = save ]; then
  folder=$(mktemp -d)
  "$BUILD"/bench/fotelle_save_bench data "$folder" 3 | tee "$OUT/save.txt"
  rm -rf "$folder"
fi

if [ "$what" = all ] || [ "$what" = pdf ]; then
  # Each writer on the same page; img2pdf wraps the same JPEG (quality 90) in
  # a PDF without touching it, the smallest a JPEG page can be.
  "$BUILD"/bench/fotelle_scene_bench pdf data "$OUT" 5 | tee "$OUT/pdf.txt"
  img2pdf "$OUT/scene.jpg" -o "$OUT/scene-img2pdf.pdf"
  ours=$(stat -c %s "$OUT/scene-print.pdf"); theirs=$(stat -c %s "$OUT/scene-img2pdf.pdf")
  echo "print PDF $ours bytes, img2pdf $theirs bytes: ratio $(awk "BEGIN { printf \"%.3f\", $ours / $theirs }")" \
    | tee -a "$OUT/pdf.txt"
fi

if [ "$what" = all ] || [ "$what" = framing ]; then
  # One photo's analysis on one thread, its cached answer; then fotelle-cli fill
  # of the six-slot template with six camera photos: framed with an empty
  # cache (made afresh before every run), framed with the cache filled, and
  # --no-framing, each a whole process.
  "$BUILD"/bench/fotelle_framing_bench data --benchmark_out="$OUT/framing.json" \
    --benchmark_out_format=json
  work=$(mktemp -d)
  six="$BUILD/bin/template/Grids/six tiles.fcg"
  photos="data/p01.jpg data/p02.jpg data/p03.jpg data/p04.jpg data/p05.jpg data/p06.jpg"
  hyperfine -N -w 2 -r 15 --prepare "rm -rf $work/cold" --export-markdown "$OUT/fill-framing.md" \
    -n 'fill, framed, empty cache' \
    "env FOTELLE_CACHE_DIR=$work/cold $BUILD/bin/fotelle-cli fill '$six' $work/a.fcg $photos" \
    -n 'fill, framed, cache filled' \
    "env FOTELLE_CACHE_DIR=$work/warm $BUILD/bin/fotelle-cli fill '$six' $work/b.fcg $photos" \
    -n 'fill --no-framing' \
    "env FOTELLE_CACHE_DIR=$work/none $BUILD/bin/fotelle-cli fill '$six' $work/c.fcg $photos --no-framing"
  rm -rf "$work"
fi
