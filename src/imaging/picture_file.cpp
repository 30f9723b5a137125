#include "imaging/picture_file.h"

#include "imaging/bmp_codec.h"
#include "imaging/colour_profile.h"
#include "imaging/file_io.h"
#include "imaging/gif_codec.h"
#include "imaging/jpeg_codec.h"
#include "imaging/picture_error.h"
#include "imaging/picture_format.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace fotelle {

namespace {

// Names the file in a decoder's message and, when its content is of another
// format than its extension says, tells which.
[[noreturn]] void rethrowForFile(const QString& path, PictureKind expected,
                                 std::span<const uint8_t> data, const PictureError& error) {
  std::string text = QFileInfo(path).fileName().toStdString() + ": " + error.what();
  const PictureKind actual = pictureKindOfContent(data);
  if (data.empty()) {
    text = QFileInfo(path).fileName().toStdString() + ": the file is empty.";
  } else if (actual != expected) {
    text +=
        std::string(" The file is not a ") + pictureKindName(expected) + " picture" +
        (actual != PictureKind::Unknown ? std::string(" but a ") + pictureKindName(actual) + " one"
                                        : std::string()) +
        ".";
  }
  throw PictureError(text);
}

void decodeFile(const QString& path, PictureKind kind, Bitmap32& target) {
  FileBytes file(path);
  try {
    decodePicture(kind, file.bytes(), target);
  } catch (const PictureError& e) {
    rethrowForFile(path, kind, file.bytes(), e);
  }
}

void saveWith(const QString& path, QByteArray (*encode)(const Bitmap32&), const Bitmap32& bitmap) {
  writeFileAtomically(path, encode(bitmap));
}

}  // namespace

bool LoadPictureFile(const QString& path, Bitmap32& target, Prompter& prompter) {
  const QFileInfo info(path);
  if (!info.exists() || info.isDir()) {
    prompter.error(kPictureMissingText, path);
    return false;
  }
  const PictureKind kind = pictureKindOfExtension(path);
  if (kind == PictureKind::Unknown) {
    target.clear(0xFF000000u);
    prompter.error(kPictureFormatText);
    return false;
  }
  const int oldWidth = target.width();
  const int oldHeight = target.height();
  try {
    decodeFile(path, kind, target);
  } catch (...) {
    // The target was cleared to black before the decoder ran.
    target.setSize(oldWidth, oldHeight);
    target.clear(0xFF000000u);
    throw;
  }
  return true;
}

// Goes straight to the decoder: no prompts, and no restoring of the target if it throws.
void LoadPngFile(const QString& path, Bitmap32& target) {
  decodeFile(path, PictureKind::Png, target);
}

void LoadJpegFile(const QString& path, Bitmap32& target) {
  decodeFile(path, PictureKind::Jpeg, target);
}

void LoadGifFile(const QString& path, Bitmap32& target) {
  decodeFile(path, PictureKind::Gif, target);
}

namespace {

bool applyPngTransparency(Bitmap32& target, DecodedPng& png) {
  const int type = png.colorType;
  const bool singleColour =
      png.hasTrns && ((type == 0 || type == 2) || (type == 3 && png.trnsEntriesBelowOpaque == 1));
  const bool perPixel = (type == 3 && png.hasTrns && !singleColour) || type == 4 || type == 6;
  target = std::move(png.picture);
  if (type == 4 || type == 6) {
    return true;  // the decoded alpha is the file's alpha
  }
  if (!png.hasTrns) {
    return false;  // decoded opaque already
  }
  uint32_t* p = target.bits();
  const int64_t count = target.pixelCount();
  if (singleColour) {
    const uint32_t key = png.transparentColor;
    const uint32_t keyed = (key & 0x00FFFFFFu) | (uint32_t(png.transparentAlpha) << 24);
    for (int64_t i = 0; i < count; ++i) {
      const uint32_t v = p[i] | 0xFF000000u;
      p[i] = v == key ? keyed : v;
    }
  } else {
    // A palette's own transparency is not taken over when several entries have it.
    for (int64_t i = 0; i < count; ++i) p[i] |= 0xFF000000u;
  }
  return singleColour || perPixel;
}

}  // namespace

bool PngToBitmap32(Bitmap32& target, DecodedPng png) {
  const bool transparent = applyPngTransparency(target, png);
  // After the transparent colour was matched: it is the file's colour value.
  convertToSrgb(png.iccProfile, target);
  return transparent;
}

void SavePngFile(const QString& path, const Bitmap32& bitmap, int dotsPerInch) {
  writeFileAtomically(path, encodePng(bitmap, 9, std::max(dotsPerInch, 0)));
}

void SaveJpegFile(const QString& path, const Bitmap32& bitmap, int dotsPerInch) {
  writeFileAtomically(path, encodeJpeg(bitmap, 90, std::max(dotsPerInch, 0)));
}

void SaveBmpFile(const QString& path, const Bitmap32& bitmap, int dotsPerInch) {
  QByteArray file = encodeBmp(bitmap);
  // The writer states 300 dpi; another resolution replaces the horizontal and
  // vertical pixels per metre, which sit at bytes 38 and 42 of every BMP whose
  // header has them (the writer's V4 header does).
  if (dotsPerInch != 300) {
    // An inch is 0.0254 m, so 96 dpi gives 3779.5, rounded to 3780. Zero or less is stored as 0,
    // and the upper limit keeps the value within a signed 32-bit field.
    const auto perMetre =
        uint32_t(dotsPerInch <= 0 ? 0 : std::min(std::lround(dotsPerInch / 0.0254), 2147483647L));
    // Both fields are little-endian, lowest byte first: 3780 is 0x0EC4, stored as C4 0E 00 00.
    for (int i = 0; i < 4; ++i) {
      file[38 + i] = char(uint8_t(perMetre >> (8 * i)));
      file[42 + i] = char(uint8_t(perMetre >> (8 * i)));
    }
  }
  writeFileAtomically(path, file);
}

void SaveGifFile(const QString& path, const Bitmap32& bitmap, int /*dotsPerInch*/) {
  saveWith(path, encodeGif, bitmap);  // GIF has no resolution field
}

bool SavePictureFile(const QString& path, const Bitmap32& bitmap, int dotsPerInch) {
  switch (pictureKindOfExtension(path)) {
    case PictureKind::Bmp:
      SaveBmpFile(path, bitmap, dotsPerInch);
      return true;
    case PictureKind::Jpeg:
      SaveJpegFile(path, bitmap, dotsPerInch);
      return true;
    case PictureKind::Gif:
      SaveGifFile(path, bitmap, dotsPerInch);
      return true;
    case PictureKind::Png:
      if (QFileInfo(path).suffix().toUpper() != "PNG") return false;
      SavePngFile(path, bitmap, dotsPerInch);
      return true;
    case PictureKind::Heif:  // read, never written
    case PictureKind::Webp:
    case PictureKind::Tiff:
    case PictureKind::Unknown:
      break;
  }
  return false;
}

}  // namespace fotelle
