#pragma once

#include <QSize>
#include <QString>

#include <cstdint>
#include <span>

namespace fotelle {

// The size of the picture LoadPictureFile would make of the file at `path`,
// read from the header the extension names (JPEG frame header, PNG IHDR, GIF
// screen or first image, BMP info header, HEIF item properties, WebP frame
// or canvas header, TIFF first directory) without decoding any pixel. An
// invalid size when the file cannot be read or its header is not understood
// (the decoder then says why).
QSize readPictureSize(const QString& path);

// The same for a file's content of a known format: "jpeg", "png", "gif",
// "bmp", "heif", "webp" or "tiff".
QSize pictureSizeOf(std::span<const uint8_t> data, const char* format);

}  // namespace fotelle
