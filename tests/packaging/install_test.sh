#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks it as a desktop would
# meet it: the tree, the menu entry, an installed fotelle-cli that finds its
# library (a library template filled and rendered the way the file manager's
# thumbnailer runs it), and the installed editor starting on that project.
#   install_test.sh BUILD_DIR
set -euo pipefail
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
         share/icons/hicolor/256x256/apps/fotelle.png share/icons/hicolor/scalable/apps/fotelle.svg \
         share/fotelle/icons/actions/document-open.svg share/fotelle/icons/actions/fotelle-mask.svg; do
  [ -e "$prefix/$f" ] || fail "missing $f"
done
for f in fotelle fotelle-cli thumbdb icons/fotelle.svg; do
  [ ! -e "$prefix/share/fotelle/$f" ] || fail "share/fotelle/$f does not belong in the library"
done
desktop-file-validate "$prefix/share/applications/fotelle.desktop" || fail "desktop entry"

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

# The editor from the installed tree stays up with the project open until
# it is stopped.
set +e
QT_QPA_PLATFORM=offscreen FOTELLE_CONFIG_DIR="$work/config" FOTELLE_DATA_DIR="$work/data" \
  HOME="$work" timeout -s KILL 8 "$prefix/bin/fotelle" "$work/p.fcg" >"$work/editor.log" 2>&1
code=$?
set -e
[ "$code" -eq 137 ] || { cat "$work/editor.log" >&2; fail "the installed editor ended with $code"; }
echo "install tree, entry, thumbnailer and editor: ok"
