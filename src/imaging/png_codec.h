#pragma once

#include "imaging/bitmap32.h"

#include <QByteArray>

#include <cstdint>
#include <span>
#include <vector>

namespace fotelle {

// A PNG decoded to 8 bits per channel, before the program's transparency rules
// are applied (PngToBitmap32 does that).
struct DecodedPng {
  Bitmap32 picture;   // colours of the file; alpha as the file's alpha channel
                      // or palette transparency gives it, else 255
  int colorType = 0;  // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGB + alpha
  int bitDepth = 8;
  bool hasTrns = false;            // the file has a tRNS chunk
  int trnsEntriesBelowOpaque = 0;  // palette: tRNS entries below 255
  uint32_t transparentColor = 0;   // the tRNS colour as a pixel (alpha 255)
  uint8_t transparentAlpha = 0;    // the alpha that colour's pixels receive
  // The iCCP chunk's profile, unless an sRGB chunk says the colours are sRGB;
  // PngToBitmap32 converts by it once the transparent colour is matched.
  std::vector<uint8_t> iccProfile;
};

// Throws PictureError for files that are damaged, truncated or too large.
DecodedPng decodePng(std::span<const uint8_t> data);

// An 8-bit RGBA, non-interlaced PNG at the given deflate level. A positive
// `dotsPerInch` is stated in a pHYs chunk, in pixels per metre as PNG counts
// (300 dpi is 11811); 0 writes no pHYs chunk.
QByteArray encodePng(const Bitmap32& bitmap, int level = 9, int dotsPerInch = 0);

}  // namespace fotelle
