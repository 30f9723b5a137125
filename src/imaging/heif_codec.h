#pragma once

#include "imaging/bitmap32.h"

#include <QSize>

#include <cstdint>
#include <span>

namespace fotelle {

// HEIF pictures: HEIC from phones (HEVC) and AVIF (AV1), both through libheif.
// The container's rotation, mirroring and crop are applied by libheif; an EXIF
// orientation in the file is not applied again (the container's
// transformations are the ones that count, and phones write both).

// The primary picture's size as shown (transformations applied); invalid when
// the container cannot be read.
QSize heifSize(std::span<const uint8_t> data);

// Decodes the primary picture, upright, colours converted to sRGB by its ICC
// profile or its nclx colour primaries. Throws PictureError.
void decodeHeif(std::span<const uint8_t> data, Bitmap32& target);

// Decodes the small picture the file carries for previews (phones write one
// of about 320 x 240); false, with the target unchanged, when there is none
// or it cannot be read. `pictureSize` receives the primary picture's size.
bool decodeHeifThumbnail(std::span<const uint8_t> data, Bitmap32& target, QSize& pictureSize);

}  // namespace fotelle
