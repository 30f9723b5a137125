#pragma once

#include "imaging/bitmap32.h"

#include <QByteArray>

namespace fotelle {

// A lossless PNG written for speed rather than size, for pictures that are
// written often and read back by this program (project and recovery copies):
// about five times faster than encodePng at any zlib level, and on opaque
// photos within a few percent of the size of its level 9. Every PNG reader reads it: rows
// with the Sub filter, deflated with Huffman codes fitted to each band of
// rows and runs of one repeated byte, 8-bit RGB when every pixel is opaque,
// else RGBA. A positive `dotsPerInch` is stated in a pHYs chunk. Throws
// PictureError for an empty picture.
QByteArray encodeFastPng(const Bitmap32& bitmap, int dotsPerInch = 0);

}  // namespace fotelle
