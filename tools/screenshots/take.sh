#!/usr/bin/env bash
# Takes the software centre's screenshots of the real editor (listed in
# packaging/fotelle.metainfo.xml): starts the built editor on a virtual
# display of its own, drives it with xdotool into three states and writes each
# as a PNG into packaging/screenshots/.
#   tools/screenshots/take.sh [BUILD_DIR]     (default: build)
# Needs xvfb, xdotool, imagemagick and pngquant (`./setup.sh screenshots`
# installs them, builds and runs this). The clicks go to places of the window's
# layout at 1366 x 768: after a change of the layout, look at every picture
# (the script waits until the screen is still, but only a person can tell that
# a picture shows what it should) and mend the places below.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "${1:-$repo/build}" && pwd)
out=$repo/packaging/screenshots
width=1366
height=768
if [ ! -x "$build/bin/fotelle" ] || [ ! -x "$build/bin/fotelle-cli" ]; then
  echo "no built editor in $build/bin" >&2
  exit 1
fi
for tool in xvfb-run xdotool xwd import pngquant; do
  command -v "$tool" >/dev/null || {
    echo "$tool is missing: ./setup.sh screenshots installs what is needed" >&2
    exit 1
  }
done
if [ "${FOTELLE_SCREENSHOTS_INSIDE:-}" != 1 ]; then
  # 16:9, wider than the 1248 pixels software centres ask for at least.
  FOTELLE_SCREENSHOTS_INSIDE=1 exec xvfb-run -a -s "-screen 0 ${width}x${height}x24" "$0" "$build"
fi

work=$(mktemp -d)
editor=""
trap '[ -z "$editor" ] || kill "$editor" 2>/dev/null; rm -rf "$work"' EXIT
# A user of its own, in English, with the usual folders and the library's
# sample photos in Pictures, which the photo browser shows.
export HOME=$work/home LANG=C.UTF-8 LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME FOTELLE_CONFIG_DIR FOTELLE_DATA_DIR \
  FOTELLE_CACHE_DIR
mkdir -p "$out" "$HOME"/{Desktop,Documents,Downloads,Music,Videos} "$HOME/Pictures/Holidays"
cp "$build/bin/Photos/"*.jpg "$HOME/Pictures/"
library=$build/bin/template
# Fills a library template with sample photos into a project of the user's.
fill() {
  local template=$1 project=$2
  shift 2
  "$build/bin/fotelle-cli" fill "$library/$template" "$project" "${@/#/$HOME/Pictures/}"
}

# Polls a condition ten times a second, for at most $1 tenths.
wait_for() {
  local tenths=$1
  shift
  for _ in $(seq "$tenths"); do
    "$@" && return 0
    sleep 0.1
  done
  echo "gave up waiting for: $*" >&2
  return 1
}
# The screen is still when two looks half a second apart see the same pixels:
# thumbnails loaded, pages laid out, nothing half drawn.
screen_still() {
  local before after
  before=$(xwd -root -silent | md5sum)
  sleep 0.5
  after=$(xwd -root -silent | md5sum)
  [ "$before" = "$after" ]
}
shot() {
  # The pointer rests on the empty canvas, where it highlights nothing.
  xdotool mousemove --window "$window" 1250 690
  wait_for 300 screen_still
  import -window root -depth 8 "PNG24:$work/$1.png"
  # 256 well-chosen colours: the same to the eye at a third of the bytes.
  pngquant --quality 85-100 --speed 1 --strip --force --output "$out/$1.png" "$work/$1.png"
  echo "$out/$1.png: $(identify -format '%wx%h' "$out/$1.png"), $(($(stat -c %s "$out/$1.png") / 1024)) KiB"
}
# A window of the editor by its title (a regular expression), once shown.
find_window() {
  found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
  [ -n "$found" ]
}
start_editor() {
  "$build/bin/fotelle" "$1" >"$work/editor.log" 2>&1 &
  editor=$!
  wait_for 600 find_window "$(basename "$1" | sed 's/[.]/\\./g')"
  window=$found
  # No window manager: the window is sized by hand to fill the screen.
  xdotool windowmove "$window" 0 0 windowsize --sync "$window" "$width" "$height"
}
quit_editor() {
  kill "$editor"
  wait "$editor" 2>/dev/null || true
  editor=""
}
# Clicks (or double-clicks) a place of a window.
click() { xdotool mousemove --window "$1" "$2" "$3" click --repeat "${4:-1}" --delay 80 1; }

# 1. The main window with a filled template of the library: the photo browser,
# the page, the layers.
fill "Seasons/Summer/summer days.fcg" "$work/Summer days.fcg" \
  "tropical beach.jpg" "sea sunset.jpg" "summer sky.jpg"
start_editor "$work/Summer days.fcg"
shot 1-main-window

# 2. New Project's template chooser, then the browser of one category.
click "$window" 72 74  # the tool column's New
wait_for 100 find_window '^New Project$'
click "$found" 111 142  # the first category, Birthday
wait_for 100 find_window '^Template$'
shot 3-template-browser
quit_editor

# 3. An editing moment: a photo selected, with the Mask page beside it, just
# given the Watercolour mask.
fill "Shapes/golden ovals.fcg" "$work/Golden ovals.fcg" "lavender field.jpg" "mountain sunrise.jpg"
start_editor "$work/Golden ovals.fcg"
wait_for 300 screen_still
click "$window" 846 372     # the right-hand photo
click "$window" 72 296      # the tool column's Mask
wait_for 300 screen_still
click "$window" 267 484 2   # the Watercolour mask
shot 2-editing-a-photo
quit_editor
