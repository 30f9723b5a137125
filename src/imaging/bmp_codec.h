#pragma once

#include "imaging/bitmap32.h"

#include <QByteArray>

#include <cstdint>
#include <span>

namespace fotelle {

// Reads a Windows bitmap (OS/2 1.x and 2.x, info, V4 and V5 headers; 1, 2, 4, 8
// bits with a palette, RLE4, RLE8, OS/2 RLE24, 16/24/32 bits, bit-field masks).
// A 32-bit picture keeps its fourth byte as alpha, except a plain (BI_RGB) one
// whose fourth byte is 0 in every pixel, which is opaque; a bit-field picture
// takes alpha from its alpha mask; every other depth is opaque. Throws
// PictureError for anything it cannot read completely; target is then left as it
// was. Only the pixels are replaced: target's draw settings stay.
void decodeBmp(std::span<const uint8_t> data, Bitmap32& target);

// An uncompressed 32-bit bitmap whose fourth byte is the alpha (V4 header, bit
// fields with an alpha mask, rows bottom-up), so it reads back pixel for pixel.
// Throws PictureError for an empty bitmap.
QByteArray encodeBmp(const Bitmap32& bitmap);

}  // namespace fotelle
