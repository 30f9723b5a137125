#pragma once

#include "imaging/bitmap32.h"

#include <QSize>
#include <QString>

#include <cstdint>
#include <span>

namespace fotelle {

// The facts a browser shows about a picture besides its thumbnail.
struct PictureFacts {
  int width = 0;  // as stored in the file (before the EXIF orientation)
  int height = 0;
  int res = 0;          // dots per inch; 0 when the file does not say
  int orientation = 1;  // the EXIF orientation (1..8); the thumbnail is turned by it
  double exifDate = 0;
  QString title;
  QString author;
  QString comment;
};

struct DecodedThumb {
  Bitmap32 thumb;  // opaque, upright, at most bufferThumbSize on its longer side
  PictureFacts facts;
  bool fromExifThumbnail = false;
  int scaleDenom = 1;  // the DCT scaling a JPEG was decoded with
};

// An EXIF thumbnail is used when its aspect ratio is this close to the picture's.
constexpr double kExifThumbAspectTolerance = 0.08;

// The picture's size as it shows: its stored size turned by its orientation.
QSize uprightSize(const PictureFacts& facts);

// Makes the thumbnail of a picture file's content. ".frm" is read as PNG and
// ".msk" as JPEG; any other extension by what the content is. A JPEG uses its
// EXIF thumbnail, a HEIF its preview picture, when that has the picture's
// shape (unless `exifThumbnail` is false: a preview larger than such
// thumbnails), else it is decoded with the
// largest DCT reduction whose result still covers the fitted size, so a camera
// photo is never decoded at full size. Throws PictureError.
DecodedThumb decodeThumbnail(std::span<const uint8_t> data, const QString& ext, int bufferThumbSize,
                             bool exifThumbnail = true);

// The facts alone, reading JPEG headers without decoding; other formats are
// decoded for their size. Throws PictureError.
PictureFacts readPictureFacts(std::span<const uint8_t> data, const QString& ext);

// The DCT scale denominator (1, 2, 4 or 8) for a width x height JPEG whose
// thumbnail must fit a box x box square.
int thumbScaleDenom(int width, int height, int box);

// A picture turned upright by an EXIF orientation (1..8).
Bitmap32 orientedBy(const Bitmap32& picture, int orientation);

// What a file that cannot be read shows: a grey square with a cross.
Bitmap32 placeholderThumbnail(int size);

}  // namespace fotelle
