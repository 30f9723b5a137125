#pragma once

#include "imaging/bitmap32.h"
#include "imaging/png_codec.h"
#include "imaging/prompter.h"

#include <QString>

namespace fotelle {

// The texts the picture loader shows.
inline constexpr const char* kPictureMissingText = "Picture does not exists!";
inline constexpr const char* kPictureFormatText = "Picture format must be bmp, jpeg, jpg or png!";

// Reads a picture file into `target`, choosing the decoder by the extension
// (.bmp, .jpg, .jpeg, .gif, .png, .frm, and the photo formats .heic, .heif,
// .hif, .avif, .webp, .tif, .tiff; case ignored: pictureKindOfExtension).
// Photos come upright and in sRGB (see decodePicture).
// - No file at the path: the error "Picture does not exists!" with the path;
//   false, and the target is unchanged.
// - Another extension: the error "Picture format must be bmp, jpeg, jpg or png!";
//   false, and the target is opaque black at its previous size.
// - A file the decoder cannot read: PictureError is thrown, and the target is
//   opaque black at its previous size.
bool LoadPictureFile(const QString& path, Bitmap32& target, Prompter& prompter);

// Reads a PNG (whatever the extension) with the program's transparency rules.
// Throws PictureError.
void LoadPngFile(const QString& path, Bitmap32& target);

// Applies the program's transparency rules to a decoded PNG and puts the result
// into `target`: grey and RGB pictures with a tRNS colour, and palette pictures
// with exactly one tRNS entry below 255, make that colour transparent;
// grey + alpha and RGB + alpha keep their alpha; everything else is opaque
// (including palettes with several transparent entries). True when the PNG has
// transparency of either kind.
bool PngToBitmap32(Bitmap32& target, DecodedPng png);

// Read a JPEG (a library photo mask) or a GIF (a frame's colour mask) whatever
// the file's extension. Throw PictureError.
void LoadJpegFile(const QString& path, Bitmap32& target);
void LoadGifFile(const QString& path, Bitmap32& target);

// The writers. Each replaces the file only once the whole picture is encoded,
// so a failure leaves an existing file as it was. Throw PictureError.
// Every picture of the program is a 300 dpi page or a part of one, and the files
// say so: PNG in a pHYs chunk, JPEG in its JFIF header, BMP in its header's
// pixels per metre; 0 states no resolution. GIF has no field for it.
// PNG: 8-bit RGBA, level 9. JPEG: quality 90, baseline. BMP: 32 bits, alpha
// kept. GIF: optimal palette.
void SavePngFile(const QString& path, const Bitmap32& bitmap, int dotsPerInch = 300);
void SaveJpegFile(const QString& path, const Bitmap32& bitmap, int dotsPerInch = 300);
void SaveBmpFile(const QString& path, const Bitmap32& bitmap, int dotsPerInch = 300);
void SaveGifFile(const QString& path, const Bitmap32& bitmap, int dotsPerInch = 300);

// Writes with the writer that the path's extension names (.png, .jpg, .jpeg,
// .bmp, .gif); false for any other extension.
bool SavePictureFile(const QString& path, const Bitmap32& bitmap, int dotsPerInch = 300);

}  // namespace fotelle
