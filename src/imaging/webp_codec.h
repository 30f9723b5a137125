#pragma once

#include "imaging/bitmap32.h"

#include <QSize>

#include <cstdint>
#include <span>

namespace fotelle {

// WebP pictures (libwebp): lossy, lossless, with alpha, and animations, of
// which the first frame is the picture.

// The picture's size as shown (its EXIF orientation applied); invalid when
// the header cannot be read.
QSize webpSize(std::span<const uint8_t> data);

// Decodes the picture, or an animation's first frame as its canvas shows it,
// upright by its EXIF chunk, colours converted to sRGB by its ICC chunk.
// Throws PictureError.
void decodeWebp(std::span<const uint8_t> data, Bitmap32& target);

}  // namespace fotelle
