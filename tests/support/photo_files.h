#pragma once

#include "imaging/bitmap32.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace fotelle::test {

// Runs one of the formats' own command-line tools (heif-enc, avifenc, cwebp,
// webpmux, raw2tiff, tiffset, tiffcp) with an argument list, no shell; false,
// with what it printed in `output`, when it could not run or failed.
bool runTool(const QString& program, const QStringList& arguments, QString* output = nullptr);

// The file's bytes with an ICC profile added the way each format carries it:
// JPEG in APP2 ICC_PROFILE segments after the start of image, PNG in an iCCP
// chunk after the header.
QByteArray jpegWithIcc(const QByteArray& jpeg, const QByteArray& icc);
QByteArray pngWithIcc(const QByteArray& png, const QByteArray& icc);

// Adds an ICC profile to a TIFF's first page with libtiff (tiffset sets text
// tags only); false when it cannot.
bool addTiffIccProfile(const QString& path, const QByteArray& icc);

// Profiles: Display P3 (as phones tag their photos: P3 primaries, D65, the
// sRGB curve) made with Little CMS; Adobe RGB (1998) as Debian's colord-data
// ships it.
QByteArray displayP3Profile();
QByteArray adobeRgbProfile();

// The reference conversion: every pixel of `picture` taken as described by
// `icc` and turned into sRGB by Little CMS in floating point (relative
// colorimetric, as a viewer shows photos), rounded to 8 bits.
Bitmap32 referenceToSrgb(const Bitmap32& picture, const QByteArray& icc);

// The largest difference of one channel between two pictures of one size;
// 256 when the sizes differ.
int largestDifference(const Bitmap32& a, const Bitmap32& b);

// Interleaved samples of a picture for raw2tiff: 1 (grey from green), 3
// (RGB) or 4 (RGBA) samples a pixel, 8 or 16 bits (little-endian; 16-bit
// samples are v * 257).
QByteArray rawSamples(const Bitmap32& picture, int samples, int bits);

// An EXIF block (TIFF structure, no "Exif\0\0" before it) stating only an
// orientation, as WebP's EXIF chunk and AVIF's Exif item carry it.
QByteArray exifBlock(int orientation);

}  // namespace fotelle::test
