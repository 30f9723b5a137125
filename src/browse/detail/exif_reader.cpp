/*
 * Collects a picture's date, resolution, texts, orientation and embedded thumbnail from its EXIF
 * block through libexif. The helpers check an entry's presence, and its format or size, before its
 * bytes are used, and return an empty text otherwise. readExif tries a preferred tag first and
 * turns to a second one when the result is empty or 0.
 */
#include "browse/detail/exif_reader.h"

#include "browse/thumb_item.h"

#include <libexif/exif-data.h>
#include <libexif/exif-utils.h>

#include <memory>

namespace fotelle::detail {

namespace {

// The entry still belongs to data and must not be used after data is released.
ExifEntry* entryOf(ExifData* data, ExifIfd ifd, ExifTag tag) {
  return data->ifd[ifd] ? exif_content_get_entry(data->ifd[ifd], tag) : nullptr;
}

// The XP texts are UCS-2, little-endian, zero-terminated, whatever the file's byte order.
QString xpText(ExifData* data, ExifTag tag) {
  ExifEntry* e = entryOf(data, EXIF_IFD_0, tag);
  if (!e || !e->data || e->size < 2) return {};
  // Halving the byte count drops an odd last byte: 7 bytes give 3 characters.
  QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(e->data), e->size / 2);
  const qsizetype end = text.indexOf(QChar(0));
  return (end >= 0 ? text.left(end) : text).trimmed();
}

QString asciiText(ExifData* data, ExifIfd ifd, ExifTag tag) {
  ExifEntry* e = entryOf(data, ifd, tag);
  if (!e || !e->data || e->format != EXIF_FORMAT_ASCII) return {};
  // The length is bounded by the entry's size, as the text may lack its closing zero.
  return QString::fromUtf8(reinterpret_cast<const char*>(e->data),
                           qstrnlen(reinterpret_cast<const char*>(e->data), e->size))
      .trimmed();
}

double exifDate(const QString& text) {
  const QDateTime time = QDateTime::fromString(text.left(19), "yyyy:MM:dd hh:mm:ss");
  // 0 stands for no usable date and makes readExif try the next tag.
  return time.isValid() ? toDays(time) : 0;
}

}  // namespace

ExifFacts readExif(std::span<const uint8_t> exifPayload) {
  ExifFacts facts;
  if (exifPayload.empty()) return facts;
  std::unique_ptr<ExifData, void (*)(ExifData*)> data(exif_data_new(), exif_data_unref);
  if (!data) return facts;
  // Read the tags as the file has them; the library would otherwise add the
  // mandatory ones it finds missing.
  exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
  exif_data_load_data(data.get(), exifPayload.data(), unsigned(exifPayload.size()));
  const ExifByteOrder order = exif_data_get_byte_order(data.get());

  facts.orientation = exifOrientationOf(data.get());
  facts.date = exifDate(asciiText(data.get(), EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL));
  if (facts.date == 0) facts.date = exifDate(asciiText(data.get(), EXIF_IFD_0, EXIF_TAG_DATE_TIME));
  if (ExifEntry* e = entryOf(data.get(), EXIF_IFD_0, EXIF_TAG_X_RESOLUTION);
      e && e->format == EXIF_FORMAT_RATIONAL && e->size >= 8) {
    // A rational is two 32-bit numbers, hence the 8 bytes required above, stored in the file's own
    // byte order.
    const ExifRational r = exif_get_rational(e->data, order);
    int unit = 2;
    if (ExifEntry* u = entryOf(data.get(), EXIF_IFD_0, EXIF_TAG_RESOLUTION_UNIT);
        u && u->format == EXIF_FORMAT_SHORT && u->size >= 2) {
      unit = exif_get_short(u->data, order);
    }
    // With a zero denominator dpi keeps its default of 0.
    if (r.denominator != 0) {
      const double v = double(r.numerator) / r.denominator;
      // Unit 3 is per centimetre, anything else counts as per inch: 118 per cm gives 299.72,
      // rounded to 300.
      facts.dpi = unit == 3 ? int(v * 2.54 + 0.5) : int(v + 0.5);
    }
  }
  facts.title = xpText(data.get(), EXIF_TAG_XP_TITLE);
  if (facts.title.isEmpty())
    facts.title = asciiText(data.get(), EXIF_IFD_0, EXIF_TAG_IMAGE_DESCRIPTION);
  facts.author = xpText(data.get(), EXIF_TAG_XP_AUTHOR);
  if (facts.author.isEmpty()) facts.author = asciiText(data.get(), EXIF_IFD_0, EXIF_TAG_ARTIST);
  facts.comment = xpText(data.get(), EXIF_TAG_XP_COMMENT);
  if (data->data && data->size > 0) {
    // Copies the bytes, because data frees its own when this function returns.
    facts.thumbnail = QByteArray(reinterpret_cast<const char*>(data->data), int(data->size));
  }
  return facts;
}

}  // namespace fotelle::detail
