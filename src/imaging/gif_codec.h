#pragma once

#include "imaging/bitmap32.h"

#include <QByteArray>

#include <cstdint>
#include <span>

namespace fotelle {

// Decodes the first image of a GIF into a picture the size of the GIF's screen.
// Pixels of the transparent colour and pixels outside the first image are black;
// the whole picture is opaque. Throws PictureError for damaged or truncated files.
void decodeGif(std::span<const uint8_t> data, Bitmap32& target);

// Reduces the picture to an optimal palette of at most 256 colours, maps every
// pixel to its nearest palette colour (no dithering) and writes one GIF image.
// Alpha is dropped.
QByteArray encodeGif(const Bitmap32& bitmap);

}  // namespace fotelle
