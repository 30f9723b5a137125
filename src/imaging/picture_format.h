#pragma once

#include "imaging/bitmap32.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <span>

namespace fotelle {

// The picture formats the program reads. Heif covers HEIC and AVIF: one
// container, read by one library.
enum class PictureKind { Bmp, Jpeg, Gif, Png, Heif, Webp, Tiff, Unknown };

// The one place that knows which name and which content is which format:
// the loader, the header sizes, the thumbnails, relinking and the open
// dialog's filter all ask here.
//
// By the name's extension, case ignored: .bmp; .jpg .jpeg; .gif; .png .frm;
// .heic .heif .hif .avif; .webp; .tif .tiff.
PictureKind pictureKindOfExtension(const QString& path);
// By the first bytes of the content.
PictureKind pictureKindOfContent(std::span<const uint8_t> data);
// "JPEG", "HEIF", ... for messages.
const char* pictureKindName(PictureKind kind);

// The extensions of photos (lower case, without the dot): everything the
// loader reads but the library's own .frm.
const QStringList& photoExtensions();

// Decodes a picture of a known kind into `target`: turned upright by its
// orientation (EXIF for JPEG and WebP, the tag for TIFF, the container's own
// transformations for HEIF), colours converted to sRGB by its embedded
// profile. Throws PictureError.
void decodePicture(PictureKind kind, std::span<const uint8_t> data, Bitmap32& target);

}  // namespace fotelle
