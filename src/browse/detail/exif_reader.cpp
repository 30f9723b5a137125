#include "browse/detail/exif_reader.h"

#include "browse/thumb_item.h"

#include <libexif/exif-data.h>
#include <libexif/exif-utils.h>

#include <memory>

namespace fotelle::detail {

namespace {

int be16(const uint8_t* p) {
  return (p[0] << 8) | p[1];
}

bool isFrameHeader(uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

ExifEntry* entryOf(ExifData* data, ExifIfd ifd, ExifTag tag) {
  return data->ifd[ifd] ? exif_content_get_entry(data->ifd[ifd], tag) : nullptr;
}

// The XP texts are UCS-2, little-endian, zero-terminated, whatever the file's byte order.
QString xpText(ExifData* data, ExifTag tag) {
  ExifEntry* e = entryOf(data, EXIF_IFD_0, tag);
  if (!e || !e->data || e->size < 2) return {};
  QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(e->data), e->size / 2);
  const qsizetype end = text.indexOf(QChar(0));
  return (end >= 0 ? text.left(end) : text).trimmed();
}

QString asciiText(ExifData* data, ExifIfd ifd, ExifTag tag) {
  ExifEntry* e = entryOf(data, ifd, tag);
  if (!e || !e->data || e->format != EXIF_FORMAT_ASCII) return {};
  return QString::fromUtf8(reinterpret_cast<const char*>(e->data),
                           qstrnlen(reinterpret_cast<const char*>(e->data), e->size))
      .trimmed();
}

double exifDate(const QString& text) {
  const QDateTime time = QDateTime::fromString(text.left(19), "yyyy:MM:dd hh:mm:ss");
  return time.isValid() ? toDays(time) : 0;
}

}  // namespace

bool readJpegHeader(std::span<const uint8_t> data, JpegHeader& header) {
  if (data.size() < 4 || data[0] != 0xFF || data[1] != 0xD8) return false;
  size_t pos = 2;
  while (pos + 4 <= data.size()) {
    if (data[pos] != 0xFF) return false;
    const uint8_t marker = data[pos + 1];
    if (marker == 0xFF) {  // fill byte
      ++pos;
      continue;
    }
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
      pos += 2;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return false;
    const size_t length = size_t(be16(&data[pos + 2]));
    if (length < 2 || pos + 2 + length > data.size()) return false;
    const uint8_t* body = &data[pos + 4];
    const size_t bodySize = length - 2;
    if (isFrameHeader(marker)) {
      if (bodySize < 5) return false;
      header.height = be16(body + 1);
      header.width = be16(body + 3);
      header.progressive = (marker & 0x03) == 0x02;  // SOF2, SOF6, SOF10, SOF14
      return header.width > 0 && header.height > 0;
    }
    if (marker == 0xE0 && bodySize >= 12 && std::equal(body, body + 5, "JFIF")) {
      const int unit = body[7], x = be16(body + 8);
      header.jfifDpi = unit == 1 ? x : unit == 2 ? int(x * 2.54 + 0.5) : 0;
    } else if (marker == 0xE1 && bodySize >= 6 && std::equal(body, body + 6, "Exif\0\0") &&
               header.exif.empty()) {
      header.exif = std::span<const uint8_t>(body, bodySize);
    }
    pos += 2 + length;
  }
  return false;
}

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

  if (ExifEntry* e = entryOf(data.get(), EXIF_IFD_0, EXIF_TAG_ORIENTATION);
      e && e->format == EXIF_FORMAT_SHORT && e->size >= 2) {
    const int o = exif_get_short(e->data, order);
    if (o >= 1 && o <= 8) facts.orientation = o;
  }
  facts.date = exifDate(asciiText(data.get(), EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL));
  if (facts.date == 0) facts.date = exifDate(asciiText(data.get(), EXIF_IFD_0, EXIF_TAG_DATE_TIME));
  if (ExifEntry* e = entryOf(data.get(), EXIF_IFD_0, EXIF_TAG_X_RESOLUTION);
      e && e->format == EXIF_FORMAT_RATIONAL && e->size >= 8) {
    const ExifRational r = exif_get_rational(e->data, order);
    int unit = 2;
    if (ExifEntry* u = entryOf(data.get(), EXIF_IFD_0, EXIF_TAG_RESOLUTION_UNIT);
        u && u->format == EXIF_FORMAT_SHORT && u->size >= 2) {
      unit = exif_get_short(u->data, order);
    }
    if (r.denominator != 0) {
      const double v = double(r.numerator) / r.denominator;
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
    facts.thumbnail = QByteArray(reinterpret_cast<const char*>(data->data), int(data->size));
  }
  return facts;
}

}  // namespace fotelle::detail
