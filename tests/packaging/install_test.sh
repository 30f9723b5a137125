#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks it as a desktop would
# meet it: the tree, the menu entry, an installed fotelle-cli that finds its
# library (a library template filled and rendered the way the file manager's
# thumbnailer runs it), and the installed editor starting on that project.
#   install_test.sh BUILD_DIR
set -euo pipefail
# A step that stops the script under set -e says which one it was.
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND (status $?)" >&2' ERR
build=$1
prefix=$(mktemp -d)
work=$(mktemp -d)
trap 'rm -rf "$prefix" "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/fotelle bin/fotelle-cli share/fotelle/template share/fotelle/Languages \
         share/fotelle/Masks share/fotelle/Frames share/fotelle/help/index.html \
         share/applications/fotelle.desktop share/mime/packages/fotelle.xml \
         share/thumbnailers/fotelle.thumbnailer share/icons/hicolor/48x48/apps/fotelle.png \
         share/metainfo/invalid.fotelle.Fotelle.metainfo.xml \
         share/icons/hicolor/256x256/apps/fotelle.png share/icons/hicolor/scalable/apps/fotelle.svg \
         share/fotelle/icons/actions/document-open.svg share/fotelle/icons/actions/fotelle-mask.svg; do
  [ -e "$prefix/$f" ] || fail "missing $f"
done
for f in fotelle fotelle-cli thumbdb icons/fotelle.svg; do
  [ ! -e "$prefix/share/fotelle/$f" ] || fail "share/fotelle/$f does not belong in the library"
done
desktop-file-validate "$prefix/share/applications/fotelle.desktop" || fail "desktop entry"
grep -q '^Comment\[de\]=' "$prefix/share/applications/fotelle.desktop" \
  && grep -q '^Comment\[fr\]=' "$prefix/share/applications/fotelle.desktop" || fail "entry not translated"
appstreamcli validate --no-net "$prefix/share/metainfo/invalid.fotelle.Fotelle.metainfo.xml" >&2 \
  || fail "metainfo"
# Its screenshots are those tools/screenshots/take.sh took, committed in
# packaging/screenshots: each there, a PNG of the size the metainfo gives,
# small enough for software centres to fetch.
shots=0
while read -r want_w want_h name; do
  png="$(dirname "$0")/../../packaging/screenshots/$name"
  [ -f "$png" ] || fail "the metainfo's screenshot $name is not in packaging/screenshots"
  [ "$(od -An -tx1 -N8 "$png" | tr -d ' ')" = 89504e470d0a1a0a ] || fail "$name is no PNG"
  read -r w0 w1 w2 w3 h0 h1 h2 h3 < <(od -An -tu1 -j16 -N8 "$png")
  [ $(((w0 << 24) | (w1 << 16) | (w2 << 8) | w3)) -eq "$want_w" ] \
    && [ $(((h0 << 24) | (h1 << 16) | (h2 << 8) | h3)) -eq "$want_h" ] \
    || fail "$name is not ${want_w}x${want_h}"
  [ "$(stat -c %s "$png")" -lt 500000 ] || fail "$name is larger than software centres take"
  shots=$((shots + 1))
done < <(sed -n 's|.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">https://fotelle.invalid/screenshots/\([^<]*\)</image>.*|\1 \2 \3|p' \
           "$prefix/share/metainfo/invalid.fotelle.Fotelle.metainfo.xml")
[ "$shots" -ge 2 ] || fail "the metainfo lists $shots screenshots"

# Templates name masks and frames of the library: they open only when the
# installed programs find it under share/fotelle.
template=$(find "$prefix/share/fotelle/template" -name '*.fcg' | sort | head -n 1)
photo=$(find "$prefix/share/fotelle/Photos" -name '*.jpg' | sort | head -n 1)
[ -n "$template" ] && [ -n "$photo" ] || fail "no library template or sample photo"
"$prefix/bin/fotelle-cli" fill "$template" "$work/p.fcg" "$photo" || fail "fill"
"$prefix/bin/fotelle-cli" render --size 128 "$work/p.fcg" "$work/thumb" || fail "render --size"
read -r w0 w1 w2 w3 h0 h1 h2 h3 < <(od -An -tu1 -j16 -N8 "$work/thumb")
width=$(( (w0 << 24) | (w1 << 16) | (w2 << 8) | w3 ))
height=$(( (h0 << 24) | (h1 << 16) | (h2 << 8) | h3 ))
{ [ "$width" -eq 128 ] || [ "$height" -eq 128 ]; } && [ "$width" -le 128 ] && [ "$height" -le 128 ] \
  || fail "thumbnail is ${width}x${height}, not within 128 with one side 128"

# The installed file type knows a project by its content too: a copy without
# its extension is still a project.
mkdir -p "$work/mime/packages"
cp "$prefix/share/mime/packages/fotelle.xml" "$work/mime/packages/"
update-mime-database "$work/mime" >/dev/null 2>&1 || fail "update-mime-database"
cp "$work/p.fcg" "$work/project-without-extension"
detected=$(XDG_DATA_HOME="$work" XDG_DATA_DIRS="$work:/usr/share" \
  gio info -a standard::content-type "$work/project-without-extension" 2>/dev/null \
  | sed -n 's/.*standard::content-type: //p')
[ "$detected" = application/x-fotelle-project ] || fail "a project without extension is $detected"

# The editor from the installed tree shows its window with the project open
# (on a virtual display, found by its title) and quits from its File menu.
touch "$work/before-editor"
set +e
QT_QPA_PLATFORM=xcb FOTELLE_CONFIG_DIR="$work/config" FOTELLE_DATA_DIR="$work/data" HOME="$work" \
  xvfb-run -a "$(dirname "$0")/run_editor.sh" "$prefix/bin/fotelle" "$work/p.fcg" "$work/editor.log"
code=$?
set -e
[ "$code" -eq 0 ] || { cat "$work/editor.log" >&2; fail "the installed editor showed no window with the project, or did not quit ($code)"; }
# Whoever runs it (here root, who could), nothing is written into the install
# tree: caches and data go to the user's folders.
written=$(find "$prefix" -newer "$work/before-editor" -print | head -n 5)
[ -z "$written" ] || fail "the editor wrote into the install tree: $written"
echo "install tree, entry, thumbnailer and editor: ok"
