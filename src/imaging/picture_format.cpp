/*
 * Tells picture formats apart by file name or by leading bytes, and sends encoded data to the
 * matching decoder. The two tests are independent and may disagree: loading a file goes by the
 * extension, and the content test then only helps word the error when decoding fails. Decoding
 * trusts the kind it is handed and doesn't check it against the data. Nothing is kept between
 * calls except one constant list of extensions.
 */
#include "imaging/picture_format.h"

#include "imaging/bmp_codec.h"
#include "imaging/exif_orientation.h"
#include "imaging/gif_codec.h"
#include "imaging/heif_codec.h"
#include "imaging/jpeg_codec.h"
#include "imaging/picture_error.h"
#include "imaging/picture_file.h"
#include "imaging/png_codec.h"
#include "imaging/tiff_codec.h"
#include "imaging/webp_codec.h"

#include <QFileInfo>

#include <cstring>

namespace fotelle {

PictureKind pictureKindOfExtension(const QString& path) {
  // Only what follows the last dot counts: "page.png.jpg" gives "JPG". A name without a dot gives
  // an empty suffix and ends as Unknown.
  const QString ext = QFileInfo(path).suffix().toUpper();
  if (ext == "BMP") return PictureKind::Bmp;
  if (ext == "JPG" || ext == "JPEG") return PictureKind::Jpeg;
  if (ext == "GIF") return PictureKind::Gif;
  if (ext == "PNG" || ext == "FRM") return PictureKind::Png;
  if (ext == "HEIC" || ext == "HEIF" || ext == "HIF" || ext == "AVIF") return PictureKind::Heif;
  if (ext == "WEBP") return PictureKind::Webp;
  if (ext == "TIF" || ext == "TIFF") return PictureKind::Tiff;
  return PictureKind::Unknown;
}

PictureKind pictureKindOfContent(std::span<const uint8_t> d) {
  auto at = [&](size_t offset, const char* magic, size_t n) {
    // The length is tested first, so short or empty data fails every signature and comes out as
    // Unknown.
    return d.size() >= offset + n && std::memcmp(d.data() + offset, magic, n) == 0;
  };
  if (at(0, "\xFF\xD8\xFF", 3)) return PictureKind::Jpeg;
  if (at(0, "\x89PNG", 4)) return PictureKind::Png;
  if (at(0, "GIF8", 4)) return PictureKind::Gif;
  // RIFF also holds other media such as WAV sound, so the form type at byte 8 decides; bytes 4 to
  // 7 are the chunk's size.
  if (at(0, "RIFF", 4) && at(8, "WEBP", 4)) return PictureKind::Webp;
  // Classic and BigTIFF, either byte order.
  if (at(0, "II*\0", 4) || at(0, "MM\0*", 4) || at(0, "II+\0", 4) || at(0, "MM\0+", 4)) {
    return PictureKind::Tiff;
  }
  // An ISO media file: the brands tell HEIF and AVIF from videos.
  if (at(4, "ftyp", 4)) {
    // Just the major brand at byte 8 is compared, not the compatible brands listed after it.
    for (const char* brand :
         {"heic", "heix", "hevc", "hevx", "heim", "heis", "mif1", "msf1", "avif", "avis"}) {
      if (at(8, brand, 4)) return PictureKind::Heif;
    }
  }
  if (at(0, "BM", 2)) return PictureKind::Bmp;
  return PictureKind::Unknown;
}

const char* pictureKindName(PictureKind kind) {
  switch (kind) {
    case PictureKind::Bmp:
      return "BMP";
    case PictureKind::Jpeg:
      return "JPEG";
    case PictureKind::Gif:
      return "GIF";
    case PictureKind::Png:
      return "PNG";
    case PictureKind::Heif:
      return "HEIF";
    case PictureKind::Webp:
      return "WebP";
    case PictureKind::Tiff:
      return "TIFF";
    case PictureKind::Unknown:
      break;
  }
  return "unknown";
}

const QStringList& photoExtensions() {
  // Each entry needs its match in pictureKindOfExtension, or a file offered as a photo would load
  // as Unknown.
  static const QStringList kExtensions = {"bmp",  "jpg", "jpeg", "gif",  "png", "heic",
                                          "heif", "hif", "avif", "webp", "tif", "tiff"};
  return kExtensions;
}

void decodePicture(PictureKind kind, std::span<const uint8_t> data, Bitmap32& target) {
  switch (kind) {
    case PictureKind::Bmp:
      decodeBmp(data, target);
      break;
    case PictureKind::Jpeg:
      decodeJpeg(data, target);
      // Upright as the camera meant it, before any crop or size is taken
      // from the picture: what the thumbnail showed is what gets placed.
      if (const int orientation = jpegOrientation(data); orientation != 1) {
        // Orientations 5 to 8 swap the sides: a 400 x 300 picture becomes 300 x 400.
        target = orientedPicture(target, orientation);
      }
      break;
    case PictureKind::Gif:
      decodeGif(data, target);
      break;
    case PictureKind::Png:
      PngToBitmap32(target, decodePng(data));
      break;
    case PictureKind::Heif:
      decodeHeif(data, target);
      break;
    case PictureKind::Webp:
      decodeWebp(data, target);
      break;
    case PictureKind::Tiff:
      decodeTiff(data, target);
      break;
    case PictureKind::Unknown:
      throw PictureError("Not a picture of a known format.");
  }
}

}  // namespace fotelle
