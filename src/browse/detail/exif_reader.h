#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <span>

namespace fotelle::detail {

// What the thumbnail browser takes from a JPEG's headers, read without decoding
// any scan data.
struct JpegHeader {
  int width = 0;
  int height = 0;
  int jfifDpi = 0;                // JFIF density in dots per inch, 0 when absent
  bool progressive = false;       // several scans: the decoder keeps every coefficient
  std::span<const uint8_t> exif;  // the APP1 payload from "Exif\0\0" on; empty when none
};

// Walks the markers up to the first frame header. False when the data is not a
// JPEG or has no frame header before the scan.
bool readJpegHeader(std::span<const uint8_t> data, JpegHeader& header);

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
