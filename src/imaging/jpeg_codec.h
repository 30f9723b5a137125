#pragma once

#include "imaging/bitmap32.h"

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace fotelle {

// Decodes a JPEG into `target` (opaque), reusing the target's buffer when it has
// the right size. `scaleDenom` (1, 2, 4 or 8) decodes at that fraction of the
// size through DCT scaling, which is what thumbnails want. Greyscale, YCbCr,
// RGB, CMYK and YCCK pictures are read. A file whose data ends early or is
// damaged is refused rather than shown half grey. Throws PictureError; the
// target's content is then unspecified.
// An embedded ICC profile (APP2 ICC_PROFILE segments) other than sRGB turns
// the colours into sRGB; a broken profile is ignored.
void decodeJpeg(std::span<const uint8_t> data, Bitmap32& target, int scaleDenom = 1);

// The ICC profile the file's APP2 segments carry, put together; empty when
// there is none or its segments are incomplete. Reads the headers only.
std::vector<uint8_t> jpegIccProfile(std::span<const uint8_t> data);

// Encodes 24-bit colour, baseline, 4:2:0, at the given quality; alpha is dropped.
// A positive `dotsPerInch` goes into the JFIF header as the density in dots per
// inch (at most 65535); 0 leaves libjpeg's default (aspect ratio 1:1, no unit).
QByteArray encodeJpeg(const Bitmap32& bitmap, int quality = 90, int dotsPerInch = 0);

// Encodes `height` rows of `width` CMYK pixels (4 bytes each) as YCCK with
// 4:2:0 chroma, the Adobe marker naming the transform; a decoder gives the
// samples back. `rowAt(y)` is asked for the rows in order, sixteen at a time
// from a multiple of sixteen (fewer at the end), and the pointers of those
// sixteen are read before the next are asked for. The samples go in as given:
// CMYK JPEG files by convention hold them inverted (255 for no ink), which the
// caller provides.
QByteArray encodeCmykJpeg(int width, int height, const std::function<const uint8_t*(int)>& rowAt,
                          int quality = 90);

}  // namespace fotelle
