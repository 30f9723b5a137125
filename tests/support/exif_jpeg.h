#pragma once

#include "imaging/bitmap32.h"

#include <QByteArray>
#include <QString>

namespace fotelle::test {

// What a test JPEG carries in its EXIF block; empty or zero fields are left out.
struct ExifSpec {
  int orientation = 0;
  QString dateTimeOriginal;  // "yyyy:MM:dd hh:mm:ss"
  QString xpTitle;
  QString xpAuthor;
  QString xpComment;
  int xResolution = 0;   // dots per inch
  QByteArray thumbnail;  // an embedded JPEG
};

// A JPEG of the picture with an APP1 EXIF block (little-endian TIFF) built
// from those fields, placed right after the start-of-image marker.
QByteArray jpegWithExif(const Bitmap32& picture, const ExifSpec& exif, int quality = 90);

// A picture of one colour with its top-left quadrant in another, so that turns
// and mirrors can be told apart.
Bitmap32 markedPicture(int width, int height, uint32_t base, uint32_t corner);

}  // namespace fotelle::test
