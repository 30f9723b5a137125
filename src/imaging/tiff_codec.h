#pragma once

#include "imaging/bitmap32.h"

#include <QSize>

#include <cstdint>
#include <span>

namespace fotelle {

// TIFF pictures (libtiff) from scanners and cameras: the first page, 8 or 16
// bits a sample, grey, RGB, palette, YCbCr or CMYK, with or without alpha,
// in strips or tiles, under any compression libtiff reads.

// The first page's size as shown (its orientation tag applied); invalid when
// the file cannot be read.
QSize tiffSize(std::span<const uint8_t> data);

// Decodes the first page, upright by its orientation tag, colours converted
// to sRGB by its ICC profile (a CMYK profile for CMYK pages). Throws
// PictureError.
void decodeTiff(std::span<const uint8_t> data, Bitmap32& target);

// For a thumbnail that must fit a box x box square: the smallest page the
// file marks as a reduced-resolution copy of the picture that still covers
// the fitted size, else the first page. Throws PictureError.
void decodeTiffForBox(std::span<const uint8_t> data, int box, Bitmap32& target, QSize& pictureSize);

}  // namespace fotelle
