#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine for Fotelle and builds it.
#   ./setup.sh run     install what is missing, build, start the editor
#   ./setup.sh test    install what is missing, build, run every test
#   ./setup.sh build   install what is missing and build
#   ./setup.sh bench   install what the benchmarks need, build, run them
#   ./setup.sh screenshots  install what is missing, build, retake the software
#                      centre's screenshots (packaging/screenshots/)
# Safe to run again: it installs only packages that are missing and rebuilds
# only what changed.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

BUILD_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev
  libqt6svg6               # Qt's SVG icon engine: the bundled command icons, sharp at any scale
  qt6-translations-l10n  # Qt's own texts (file dialogs, message box buttons) in the chosen language
  fontconfig fonts-dejavu-core  # text layers are drawn with installed fonts
  fonts-urw-base35        # the script face (Z003) of the library's template titles
  libjpeg62-turbo-dev libpng-dev zlib1g-dev libgif-dev libimagequant-dev
  nettle-dev libsqlite3-dev libexif-dev
  libqpdf-dev liblcms2-dev  # PDF for print: page boxes, output intent, metadata; the sRGB profile
  libarchive-dev          # downloaded template packs (.zip, .tar.gz, .tar.xz), unpacked safely
  libheif-dev libwebp-dev libtiff-dev  # HEIC/AVIF, WebP and TIFF photos (libheif decodes AV1 itself)
  # Photos framed on their faces or salient region: only the OpenCV parts used,
  # and the face detector's cascades.
  libopencv-core-dev libopencv-imgproc-dev libopencv-objdetect-dev opencv-data
)
TEST_PACKAGES=(
  googletest libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev  # libFuzzer and the sanitizer runtimes
  clang-format             # tools/check-format.sh, the version that matches clang
  xvfb xauth xdotool       # the editor's window under a virtual display, found by its title
  desktop-file-utils dpkg-dev lintian  # the installed menu entry, the Debian package's dependencies and checks
  appstream shared-mime-info  # the software centre's metainfo and the project file type, checked
  libglib2.0-bin gsettings-desktop-schemas  # the GNOME wallpaper settings, set for real
  poppler-utils            # the PDF tests read pages and pictures back with pdfinfo, pdfimages, pdftoppm
  cups-daemon cups-client cups-filters printer-driver-cups-pdf  # a real print queue for the print tests
  qpdf img2pdf             # the PDF tests check files with qpdf; the benchmark compares with img2pdf
  ghostscript libgs-common  # a second PDF reader for the CMYK tests; libgs-common's CMYK printer profile (SWOP)
  libheif-examples webp libavif-bin libtiff-tools  # photo test files made by the formats' own tools
  icc-profiles-free colord-data  # Adobe RGB and other real ICC profiles for the colour tests
  python3-imageio          # ships a public-domain portrait (astronaut.png) for the framing tests
)
SCREENSHOT_PACKAGES=(
  imagemagick pngquant     # the software centre's screenshots: taken, then made small
)
BENCH_PACKAGES=(
  hyperfine imagemagick libvips-tools libjpeg-turbo-progs
  lomiri-wallpapers-16.04 lomiri-wallpapers-20.04  # real camera photos for the scenes
)

install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}" >&2
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
}

build() {
  local werror=OFF
  [ "${CI:-}" = "true" ] && werror=ON
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFOTELLE_WERROR="$werror" >/dev/null
  cmake --build build -j "$(nproc)"
}

case "${1:-}" in
  run)
    install_missing "${BUILD_PACKAGES[@]}"
    build
    exec ./build/bin/fotelle "${@:2}"
    ;;
  test)
    install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    build
    cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
    ;;
  build)
    install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    build
    ;;
  screenshots)
    install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${SCREENSHOT_PACKAGES[@]}"
    build
    exec tools/screenshots/take.sh build
    ;;
  bench)
    install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"
    build
    exec bench/run.sh "${@:2}"
    ;;
  *)
    sed -n '2,10p' "$0" >&2
    exit 2
    ;;
esac
