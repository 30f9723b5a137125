#include "browse/thumb_decoder.h"

#include "browse/detail/exif_reader.h"
#include "browse/detail/thumb_arena.h"
#include "imaging/bmp_codec.h"
#include "imaging/colour_profile.h"
#include "imaging/gif_codec.h"
#include "imaging/heif_codec.h"
#include "imaging/jpeg_codec.h"
#include "imaging/picture_error.h"
#include "imaging/picture_file.h"
#include "imaging/picture_format.h"
#include "imaging/picture_geometry.h"
#include "imaging/png_codec.h"
#include "imaging/resample.h"
#include "imaging/tiff_codec.h"
#include "imaging/webp_codec.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace fotelle {

namespace {

using Format = PictureKind;

// The library's masks and frames by their extension; everything else by what
// the content is, so a photo with a wrong extension still shows.
Format formatOf(std::span<const uint8_t> data, const QString& ext) {
  if (ext.compare(".frm", Qt::CaseInsensitive) == 0) return Format::Png;
  if (ext.compare(".msk", Qt::CaseInsensitive) == 0) return Format::Jpeg;
  return pictureKindOfContent(data);
}

// Thumbnails are shown opaque: transparent parts go onto white, as on the
// browser's default box background.
void flattenOnWhite(Bitmap32& picture) {
  uint32_t* p = picture.bits();
  for (int64_t i = 0, n = picture.pixelCount(); i < n; ++i) {
    const uint32_t a = alphaOf(p[i]);
    if (a == 255) continue;
    // Adding 127 before the division rounds to the nearest value. Black at alpha 128 becomes (0 +
    // 255 * 127 + 127) / 255 = 127, and alpha 0 gives 255, plain white.
    auto mix = [a](uint32_t c) { return (c * a + 255 * (255 - a) + 127) / 255; };
    p[i] = argb(255, mix(redOf(p[i])), mix(greenOf(p[i])), mix(blueOf(p[i])));
  }
}

Bitmap32 fittedTo(Bitmap32 picture, int box) {
  int w = box, h = box;
  FitWithin(picture.width(), picture.height(), w, h);
  if (w == picture.width() && h == picture.height()) return picture;
  // A very long picture can have a fitted side below one pixel: 10000 x 5 in a box of 100 would be
  // 0.05 high. The bitmap keeps at least 1.
  w = std::max(w, 1);
  h = std::max(h, 1);
  Bitmap32 fitted = detail::allocateThumbBitmap(w, h);
  resampleInto(fitted, QRect(0, 0, w, h), picture, QRect(0, 0, picture.width(), picture.height()));
  return fitted;
}

// Decodes a JPEG whose header was read into thumbnail memory of the size the
// decoder will give.
void decodeJpegInto(std::span<const uint8_t> data, const JpegHeader& header, int scaleDenom,
                    Bitmap32& target) {
  if (header.progressive) {
    // The decoder checks the memory the file really needs (the full-size
    // coefficients) before it takes any; the output, an eighth of the
    // picture's side, may not be taken first.
    target = Bitmap32();
    decodeJpeg(data, target, scaleDenom);
    return;
  }
  // Rounded up to match the decoder's scaled size: a width of 1001 at denominator 8 gives (1001 +
  // 7) / 8 = 126.
  target = detail::allocateThumbBitmap((header.width + scaleDenom - 1) / scaleDenom,
                                       (header.height + scaleDenom - 1) / scaleDenom);
  decodeJpeg(data, target, scaleDenom);
}

void fillFromExif(PictureFacts& facts, const detail::ExifFacts& exif) {
  facts.exifDate = exif.date;
  facts.title = exif.title;
  facts.author = exif.author;
  facts.comment = exif.comment;
  facts.orientation = exif.orientation;
  if (exif.dpi > 0) facts.res = exif.dpi;
}

DecodedThumb decodeJpegThumb(std::span<const uint8_t> data, int box, bool exifThumbnail) {
  JpegHeader header;
  if (!readJpegHeader(data, header)) throw PictureError("Not a readable JPEG picture.");
  DecodedThumb out;
  out.facts.width = header.width;
  out.facts.height = header.height;
  out.facts.res = header.jfifDpi;
  const detail::ExifFacts exif = detail::readExif(header.exif);
  fillFromExif(out.facts, exif);

  if (exifThumbnail && !exif.thumbnail.isEmpty()) {
    const auto thumbData =
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(exif.thumbnail.constData()),
                                 size_t(exif.thumbnail.size()));
    JpegHeader th;
    if (readJpegHeader(thumbData, th) &&
        std::fabs(double(th.width) / th.height - double(header.width) / header.height) <=
            kExifThumbAspectTolerance) {
      try {
        Bitmap32 small;
        decodeJpegInto(thumbData, th, 1, small);
        // The preview is in the picture's colour space; its profile travels
        // with the picture only.
        convertToSrgb(jpegIccProfile(data), small);
        out.thumb = orientedBy(fittedTo(small, box), exif.orientation);
        out.fromExifThumbnail = true;
        return out;
      } catch (const PictureError&) {
        // A broken embedded thumbnail is no reason to refuse the picture itself.
      }
    }
  }
  out.scaleDenom = thumbScaleDenom(header.width, header.height, box);
  Bitmap32 picture;
  decodeJpegInto(data, header, out.scaleDenom, picture);
  out.thumb = orientedBy(fittedTo(picture, box), exif.orientation);
  return out;
}

// HEIF: the preview picture the file carries when it has the picture's shape
// (a phone writes one of about 320 x 240) and may be used, else the whole
// picture.
DecodedThumb decodeHeifThumb(std::span<const uint8_t> data, int box, bool embedded) {
  DecodedThumb out;
  Bitmap32 small;
  QSize size;
  if (embedded && decodeHeifThumbnail(data, small, size) && size.width() > 0 && size.height() > 0 &&
      std::fabs(double(small.width()) / small.height() - double(size.width()) / size.height()) <=
          kExifThumbAspectTolerance) {
    out.fromExifThumbnail = true;
  } else {
    decodeHeif(data, small);
    size = QSize(small.width(), small.height());
  }
  out.facts.width = size.width();
  out.facts.height = size.height();
  flattenOnWhite(small);
  out.thumb = fittedTo(small, box);
  return out;
}

// TIFF: a reduced-resolution page that covers the thumbnail, when the file
// has one, else the first page.
DecodedThumb decodeTiffThumb(std::span<const uint8_t> data, int box) {
  DecodedThumb out;
  Bitmap32 picture;
  QSize size;
  decodeTiffForBox(data, box, picture, size);
  out.facts.width = size.width();
  out.facts.height = size.height();
  flattenOnWhite(picture);
  out.thumb = fittedTo(picture, box);
  return out;
}

Bitmap32 decodeWhole(Format format, std::span<const uint8_t> data) {
  Bitmap32 picture;
  // The mask and frame formats as they are (a library mask may carry an
  // EXIF block that is not meant for it); photos upright and in sRGB.
  if (format == Format::Jpeg) {
    decodeJpeg(data, picture, 1);
  } else {
    decodePicture(format, data, picture);
  }
  return picture;
}

// The size a format's header gives without decoding; invalid when it has none.
QSize headerSize(Format format, std::span<const uint8_t> data) {
  switch (format) {
    case Format::Heif:
      return heifSize(data);
    case Format::Webp:
      return webpSize(data);
    case Format::Tiff:
      return tiffSize(data);
    default:
      return {};
  }
}

}  // namespace

int thumbScaleDenom(int width, int height, int box) {
  int fw = box, fh = box;
  FitWithin(width, height, fw, fh);
  // The strongest reduction comes first, and the first one that covers both fitted sides wins.
  // 3000 x 2000 in a box of 500 fits as about 500 x 333: 8 gives 375 x 250, too small; 4 gives 750
  // x 500, so 4 is returned.
  for (int denom : {8, 4, 2}) {
    // libjpeg rounds scaled sizes up.
    const int64_t sw = (int64_t(width) + denom - 1) / denom;
    const int64_t sh = (int64_t(height) + denom - 1) / denom;
    if (sw >= fw && sh >= fh) return denom;
  }
  return 1;
}

Bitmap32 orientedBy(const Bitmap32& picture, int orientation) {
  // Orientation 1 is already upright; values outside 1..8 and empty pictures also come back
  // unturned.
  if (orientation <= 1 || orientation > 8 || picture.empty()) return picture;
  const bool swapped = orientationSwapsSides(orientation);
  Bitmap32 shown = detail::allocateThumbBitmap(swapped ? picture.height() : picture.width(),
                                               swapped ? picture.width() : picture.height());
  orientPictureInto(picture, orientation, shown);
  return shown;
}

Bitmap32 placeholderThumbnail(int size) {
  size = std::max(size, 8);
  Bitmap32 picture(size, size, argb(255, 0xD8, 0xD8, 0xD8));
  const uint32_t ink = argb(255, 0x80, 0x80, 0x80);
  // The cross leaves a quarter of the side free at each end: for size 100, i runs from 25 to 74.
  for (int i = size / 4; i < size - size / 4; ++i) {
    picture.setPixel(i, i, ink);
    picture.setPixel(size - 1 - i, i, ink);
  }
  return picture;
}

QSize uprightSize(const PictureFacts& facts) {
  return orientationSwapsSides(facts.orientation) ? QSize(facts.height, facts.width)
                                                  : QSize(facts.width, facts.height);
}

DecodedThumb decodeThumbnail(std::span<const uint8_t> data, const QString& ext, int bufferThumbSize,
                             bool exifThumbnail) {
  const int box = std::max(bufferThumbSize, 1);
  const Format format = formatOf(data, ext);
  if (format == Format::Jpeg) return decodeJpegThumb(data, box, exifThumbnail);
  if (format == Format::Heif) return decodeHeifThumb(data, box, exifThumbnail);
  if (format == Format::Tiff) return decodeTiffThumb(data, box);
  DecodedThumb out;
  Bitmap32 picture = decodeWhole(format, data);
  out.facts.width = picture.width();
  out.facts.height = picture.height();
  flattenOnWhite(picture);
  out.thumb = fittedTo(picture, box);
  return out;
}

PictureFacts readPictureFacts(std::span<const uint8_t> data, const QString& ext) {
  const Format format = formatOf(data, ext);
  PictureFacts facts;
  if (format == Format::Jpeg) {
    JpegHeader header;
    if (!readJpegHeader(data, header)) throw PictureError("Not a readable JPEG picture.");
    facts.width = header.width;
    facts.height = header.height;
    facts.res = header.jfifDpi;
    fillFromExif(facts, detail::readExif(header.exif));
    return facts;
  }
  if (const QSize size = headerSize(format, data); size.isValid()) {
    facts.width = size.width();
    facts.height = size.height();
    return facts;
  }
  const Bitmap32 picture = decodeWhole(format, data);
  facts.width = picture.width();
  facts.height = picture.height();
  return facts;
}

}  // namespace fotelle
