#!/usr/bin/env bash
# Builds the Debian packages and checks what they hold and depend on, that
# lintian finds nothing, and that installed into a root of their own both
# programs run from it and a purge leaves nothing.
#   package_test.sh BUILD_DIR
set -euo pipefail
# A step that stops the script under set -e says which one it was.
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND (status $?)" >&2' ERR
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work" >/dev/null
deb=$(find "$work" -maxdepth 1 -name 'fotelle_*.deb' | head -n 1)
data=$(find "$work" -maxdepth 1 -name 'fotelle-data_*_all.deb' | head -n 1)
[ -n "$deb" ] || fail "no package of the programs written"
[ -n "$data" ] || fail "no architecture-independent package of the library written"
contents=$(dpkg-deb --contents "$deb")
for f in ./usr/bin/fotelle ./usr/bin/fotelle-cli ./usr/share/applications/fotelle.desktop \
         ./usr/share/mime/packages/fotelle.xml ./usr/share/thumbnailers/fotelle.thumbnailer \
         ./usr/share/icons/hicolor/scalable/apps/fotelle.svg \
         ./usr/share/doc/fotelle/copyright ./usr/share/doc/fotelle/changelog.gz \
         ./usr/share/man/man1/fotelle.1.gz ./usr/share/man/man1/fotelle-cli.1.gz; do
  grep -qF " $f" <<<"$contents" || fail "the package lacks $f"
done
! grep -qF " ./usr/share/fotelle/" <<<"$contents" || fail "the library is in the programs' package"
library=$(dpkg-deb --contents "$data")
for f in ./usr/share/fotelle/template/ ./usr/share/fotelle/help/index.html \
         ./usr/share/fotelle/icons/actions/edit-undo.svg ./usr/share/doc/fotelle-data/copyright; do
  grep -qF " $f" <<<"$library" || fail "the library package lacks $f"
done
! grep -qF " ./usr/bin/" <<<"$library" || fail "programs in the library package"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6svg6 libjpeg62-turbo libpng16-16 libsqlite3-0 libarchive13 \
           libopencv-objdetect406 opencv-data fotelle-data; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
[ -z "$(dpkg-deb -f "$data" Depends)" ] || fail "the library depends on something"
# Debian's own checks: no error and no warning.
complaints=$(lintian --tag-display-limit 0 "$deb" "$data" 2>/dev/null | grep -E '^(E|W):' || true)
[ -z "$complaints" ] || fail "lintian: $complaints"
# Installed into a root of its own (the system's packages stay as they are),
# run as root, purged: nothing is left.
root="$work/root"
mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info" "$work/home"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg --root="$root" --force-depends --force-not-root -i "$data" "$deb" >"$work/dpkg.log" 2>&1 \
  || { cat "$work/dpkg.log" >&2; fail "dpkg -i"; }
template=$(find "$root/usr/share/fotelle/template" -name '*.fcg' | sort | head -n 1)
HOME="$work/home" FOTELLE_CONFIG_DIR="$work/home/config" \
  "$root/usr/bin/fotelle-cli" render --size 64 "$template" "$work/home/thumb.png" 2>/dev/null \
  || fail "the installed fotelle-cli rendered no thumbnail"
# The installed editor runs from the root too: on a virtual display it shows
# its window with a project (filled by the installed fotelle-cli from a
# library template) and quits from its File menu. It writes nothing into the
# root meanwhile; its settings go to the user's own folder.
photo=$(find "$root/usr/share/fotelle/Photos" -name '*.jpg' | sort | head -n 1)
HOME="$work/home" FOTELLE_CONFIG_DIR="$work/home/config" \
  "$root/usr/bin/fotelle-cli" fill "$template" "$work/home/p.fcg" "$photo" 2>/dev/null \
  || fail "the installed fotelle-cli filled no template"
touch "$work/before-editor"
set +e
env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u FOTELLE_CONFIG_DIR \
  -u FOTELLE_DATA_DIR -u FOTELLE_CACHE_DIR HOME="$work/home" QT_QPA_PLATFORM=xcb \
  xvfb-run -a "$(dirname "$0")/run_editor.sh" "$root/usr/bin/fotelle" "$work/home/p.fcg" \
  "$work/editor.log"
code=$?
set -e
[ "$code" -eq 0 ] || { cat "$work/editor.log" >&2; fail "the editor from the root showed no window or did not quit ($code)"; }
written=$(find "$root" -newer "$work/before-editor" -print | head -n 5)
[ -z "$written" ] || fail "the editor wrote into the root: $written"
[ -f "$work/home/.config/Fotelle/cfg.ini" ] || fail "the editor kept no settings in the user's folder"
dpkg --root="$root" --force-depends --force-not-root --purge fotelle fotelle-data \
  >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg --purge"; }
left=$(find "$root" -mindepth 1 -path "$root/var" -prune -o -print | head -n 5)
[ -z "$left" ] || fail "purge left $left"
echo "packages $(basename "$deb") $(basename "$data"): ok"
