#pragma once

#include "imaging/bitmap32.h"

#include <cstdint>
#include <span>

struct _ExifData;

namespace fotelle {

// What a JPEG's headers say, read without decoding any scan data.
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

// The EXIF orientation (1..8 as EXIF numbers them) of a loaded EXIF block; 1
// when it is missing or out of range.
int exifOrientationOf(_ExifData* data);

// The orientation a JPEG file's EXIF block gives; 1 when there is none.
int jpegOrientation(std::span<const uint8_t> jpegData);

// The orientation of an EXIF block as other containers keep it (WebP's EXIF
// chunk): the TIFF structure, with or without JPEG's "Exif\0\0" before it;
// 1 when it has none or cannot be read.
int exifBlockOrientation(std::span<const uint8_t> exif);

// True for the orientations that swap width and height (5..8).
inline bool orientationSwapsSides(int orientation) {
  return orientation >= 5 && orientation <= 8;
}

// Writes `picture` turned upright by an EXIF orientation into `shown`, which
// the caller has sized (sides swapped for 5..8) and which shares no pixels with
// `picture`.
void orientPictureInto(const Bitmap32& picture, int orientation, Bitmap32& shown);

// The picture turned upright; the same picture for orientation 1 or an unknown one.
Bitmap32 orientedPicture(const Bitmap32& picture, int orientation);

}  // namespace fotelle
