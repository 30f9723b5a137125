// Camera orientation: phones and cameras store a portrait photo as the sensor
// saw it and say in EXIF how to turn it. The thumbnails and the full-size
// loader turn it here, the same way.

#include "imaging/exif_orientation.h"

#include <libexif/exif-data.h>
#include <libexif/exif-utils.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace fotelle {

namespace {

int be16(const uint8_t* p) {
  return (p[0] << 8) | p[1];
}

bool isFrameHeader(uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

}  // namespace

bool readJpegHeader(std::span<const uint8_t> data, JpegHeader& header) {
  if (data.size() < 4 || data[0] != 0xFF || data[1] != 0xD8) return false;
  size_t pos = 2;
  while (pos + 4 <= data.size()) {
    if (data[pos] != 0xFF) return false;
    const uint8_t marker = data[pos + 1];
    if (marker == 0xFF) {  // fill byte
      ++pos;
      continue;
    }
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
      pos += 2;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return false;
    const size_t length = size_t(be16(&data[pos + 2]));
    if (length < 2 || pos + 2 + length > data.size()) return false;
    const uint8_t* body = &data[pos + 4];
    const size_t bodySize = length - 2;
    if (isFrameHeader(marker)) {
      if (bodySize < 5) return false;
      header.height = be16(body + 1);
      header.width = be16(body + 3);
      header.progressive = (marker & 0x03) == 0x02;  // SOF2, SOF6, SOF10, SOF14
      return header.width > 0 && header.height > 0;
    }
    if (marker == 0xE0 && bodySize >= 12 && std::equal(body, body + 5, "JFIF")) {
      const int unit = body[7], x = be16(body + 8);
      header.jfifDpi = unit == 1 ? x : unit == 2 ? int(x * 2.54 + 0.5) : 0;
    } else if (marker == 0xE1 && bodySize >= 6 && std::equal(body, body + 6, "Exif\0\0") &&
               header.exif.empty()) {
      header.exif = std::span<const uint8_t>(body, bodySize);
    }
    pos += 2 + length;
  }
  return false;
}

int exifOrientationOf(ExifData* data) {
  if (data == nullptr || data->ifd[EXIF_IFD_0] == nullptr) return 1;
  ExifEntry* e = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
  if (e == nullptr || e->data == nullptr || e->format != EXIF_FORMAT_SHORT || e->size < 2) {
    return 1;
  }
  const int o = exif_get_short(e->data, exif_data_get_byte_order(data));
  return o >= 1 && o <= 8 ? o : 1;
}

int jpegOrientation(std::span<const uint8_t> jpegData) {
  JpegHeader header;
  if (!readJpegHeader(jpegData, header) || header.exif.empty()) return 1;
  std::unique_ptr<ExifData, void (*)(ExifData*)> data(exif_data_new(), exif_data_unref);
  if (!data) return 1;
  // Read the tags as the file has them; the library would otherwise add the
  // mandatory ones it finds missing.
  exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
  exif_data_load_data(data.get(), header.exif.data(), unsigned(header.exif.size()));
  return exifOrientationOf(data.get());
}

int exifBlockOrientation(std::span<const uint8_t> exif) {
  if (exif.empty()) return 1;
  static constexpr uint8_t kHeader[6] = {'E', 'x', 'i', 'f', 0, 0};
  std::vector<uint8_t> block;
  if (exif.size() < 6 || !std::equal(kHeader, kHeader + 6, exif.begin())) {
    // libexif finds the TIFF structure only behind the JPEG header.
    block.assign(kHeader, kHeader + 6);
    block.insert(block.end(), exif.begin(), exif.end());
    exif = block;
  }
  if (exif.size() > (size_t(64) << 20)) return 1;
  std::unique_ptr<ExifData, void (*)(ExifData*)> data(exif_data_new(), exif_data_unref);
  if (!data) return 1;
  exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
  exif_data_load_data(data.get(), exif.data(), unsigned(exif.size()));
  return exifOrientationOf(data.get());
}

void orientPictureInto(const Bitmap32& picture, int orientation, Bitmap32& shown) {
  const int w = picture.width(), h = picture.height();
  if (w <= 0 || h <= 0) return;
  // Stored pixel (x, y) lands at shown index origin + x * stepX + y * stepY;
  // the eight cases differ only in these three numbers.
  const int64_t sw = shown.width(), sh = shown.height();
  int64_t origin = 0, stepX = 1, stepY = sw;
  switch (orientation) {
    case 2:  // mirrored left-right
      origin = sw - 1, stepX = -1, stepY = sw;
      break;
    case 3:  // turned 180 degrees
      origin = sh * sw - 1, stepX = -1, stepY = -sw;
      break;
    case 4:  // mirrored top-bottom
      origin = (sh - 1) * sw, stepX = 1, stepY = -sw;
      break;
    case 5:  // transposed
      origin = 0, stepX = sw, stepY = 1;
      break;
    case 6:  // turned 90 degrees clockwise to show
      origin = sw - 1, stepX = sw, stepY = -1;
      break;
    case 7:  // transversed
      origin = sh * sw - 1, stepX = -sw, stepY = -1;
      break;
    case 8:  // turned 90 degrees counter-clockwise to show
      origin = (sh - 1) * sw, stepX = -sw, stepY = 1;
      break;
    default:
      break;
  }
  uint32_t* out = shown.bits();
  // Bands of rows keep the columns written by a turn in cache.
  constexpr int kBand = 16;
  for (int y0 = 0; y0 < h; y0 += kBand) {
    const int y1 = std::min(h, y0 + kBand);
    for (int x0 = 0; x0 < w; x0 += 256) {
      const int x1 = std::min(w, x0 + 256);
      for (int y = y0; y < y1; ++y) {
        const uint32_t* row = picture.row(y);
        uint32_t* dst = out + origin + int64_t(y) * stepY;
        for (int x = x0; x < x1; ++x) dst[int64_t(x) * stepX] = row[x];
      }
    }
  }
}

Bitmap32 orientedPicture(const Bitmap32& picture, int orientation) {
  if (orientation <= 1 || orientation > 8 || picture.empty()) return picture;
  const bool swapped = orientationSwapsSides(orientation);
  Bitmap32 shown(swapped ? picture.height() : picture.width(),
                 swapped ? picture.width() : picture.height());
  orientPictureInto(picture, orientation, shown);
  return shown;
}

}  // namespace fotelle
