#!/usr/bin/env bash
# Builds the Debian package and checks what it holds and what it depends on.
#   package_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work" >/dev/null
deb=$(find "$work" -maxdepth 1 -name 'fotelle_*.deb' | head -n 1)
[ -n "$deb" ] || fail "no package written"
contents=$(dpkg-deb --contents "$deb")
for f in ./usr/bin/fotelle ./usr/bin/fotelle-cli ./usr/share/fotelle/template/ \
         ./usr/share/fotelle/help/index.html ./usr/share/applications/fotelle.desktop \
         ./usr/share/mime/packages/fotelle.xml ./usr/share/thumbnailers/fotelle.thumbnailer \
         ./usr/share/icons/hicolor/scalable/apps/fotelle.svg \
         ./usr/share/fotelle/icons/actions/edit-undo.svg; do
  grep -qF " $f" <<<"$contents" || fail "the package lacks $f"
done
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6svg6 libjpeg62-turbo libpng16-16 libsqlite3-0; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
for f in ./usr/share/doc/fotelle/copyright ./usr/share/doc/fotelle/changelog.gz \
         ./usr/share/man/man1/fotelle.1.gz ./usr/share/man/man1/fotelle-cli.1.gz; do
  grep -qF " $f" <<<"$contents" || fail "the package lacks $f"
done
# Debian's own checks: no error and no warning.
complaints=$(lintian --tag-display-limit 0 "$deb" 2>/dev/null | grep -E '^(E|W):' || true)
[ -z "$complaints" ] || fail "lintian: $complaints"
echo "package $(basename "$deb"): ok"
