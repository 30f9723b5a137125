#pragma once

#include "imaging/bitmap32.h"

#include <QByteArray>

#include <cstdint>
#include <span>

namespace fotelle {

// Reads a Windows bitmap (core, info, V4 and V5 headers; 1, 4, 8 bits with a
// palette, RLE4, RLE8, 16/24/32 bits, bit-field masks). A 32-bit picture keeps
// its fourth byte as alpha; every other depth is opaque. Throws PictureError for
// anything it cannot read completely.
void decodeBmp(std::span<const uint8_t> data, Bitmap32& target);

// An uncompressed 32-bit bitmap whose fourth byte is the alpha.
QByteArray encodeBmp(const Bitmap32& bitmap);

}  // namespace fotelle
