#pragma once

#include <QFileInfo>
#include <QString>

namespace fotelle::test {

// Real colour profiles from a Debian package (libgs-common, the PostScript
// interpreter's): its CMYK printer profile (SWOP press) and its RGB display
// profile. Empty when the package is missing.
inline QString ghostscriptProfile(const char* name) {
  const QString path = QString("/usr/share/color/icc/ghostscript/") + name;
  return QFileInfo(path).isFile() ? path : QString();
}
inline QString printerProfile() {
  return ghostscriptProfile("default_cmyk.icc");
}
inline QString rgbDisplayProfile() {
  return ghostscriptProfile("default_rgb.icc");
}

}  // namespace fotelle::test
