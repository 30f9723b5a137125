#pragma once

#include <QByteArray>
#include <QString>

#include "imaging/exif_orientation.h"

#include <cstdint>
#include <span>

namespace fotelle::detail {

struct ExifFacts {
  int orientation = 1;  // 1..8 as EXIF numbers them
  double date = 0;      // day count (see toDays), 0 when unknown
  int dpi = 0;
  QString title;
  QString author;
  QString comment;
  QByteArray thumbnail;  // the embedded JPEG thumbnail, empty when none
};

// Reads the EXIF block (the APP1 payload). Unknown or damaged parts are left at
// their defaults.
ExifFacts readExif(std::span<const uint8_t> exifPayload);

}  // namespace fotelle::detail
