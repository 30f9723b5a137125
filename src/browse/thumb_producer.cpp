/*
 * Fills a working item with its thumbnail, picture facts and layout. produce() prefers a cache
 * record whose thumbnail is large enough and readable, and otherwise decodes the file and stores
 * the result. A record with a good thumbnail but missing facts is completed from the file. The
 * layout is computed last, since it depends on the thumbnail's size and on the facts used in the
 * captions.
 */
#include "browse/thumb_producer.h"

#include "browse/detail/exif_reader.h"
#include "browse/detail/thumb_arena.h"
#include "browse/thumb_decoder.h"
#include "browse/thumbs_cache.h"
#include "browse/thumbs_lists.h"
#include "imaging/file_io.h"
#include "imaging/jpeg_codec.h"
#include "imaging/picture_error.h"
#include "imaging/picture_geometry.h"
#include "imaging/resample.h"

#include <QFileInfo>

namespace fotelle {

namespace {

void takeFacts(TThumbEx& item, const PictureFacts& facts) {
  item.pictureWidth = facts.width;
  item.pictureHeight = facts.height;
  item.pictureRes = facts.res;
  item.exifDate = facts.exifDate;
  item.exifTitle = facts.title;
  item.exifAuthor = facts.author;
  item.exifComment = facts.comment;
}

// Masks and frames are matched by extension alone; photo browsers let any extension through and
// leave the decision to the decoder.
bool kindMayDecode(const TThumbsSettings& settings, const QString& ext) {
  switch (settings.Kind) {
    case TThumbKind::ShowMask:
      return ext.compare(".msk", Qt::CaseInsensitive) == 0;
    case TThumbKind::ShowFrame:
      return ext.compare(".frm", Qt::CaseInsensitive) == 0;
    case TThumbKind::ShowPhoto:
      return true;
  }
  return true;
}

// Decodes the file; false (placeholder set) when it cannot be read.
bool decodeFromFile(TThumbEx& item, const TThumbsSettings& settings) {
  try {
    // Throwing here sends a missing file or one of the wrong kind down the same path as a failed
    // decode: placeholder, failed flag, false.
    if (!QFileInfo::exists(item.fileName) || !kindMayDecode(settings, item.ext)) {
      throw PictureError("No picture to read.");
    }
    const FileBytes file(item.fileName);
    DecodedThumb decoded = decodeThumbnail(file.bytes(), item.ext, settings.Buffer_ThumbSize);
    item.thumb = std::move(decoded.thumb);
    takeFacts(item, decoded.facts);
    item.failed = false;
    return true;
  } catch (const std::exception&) {
    // Out of memory included: one bad file must not stop the browser.
    item.thumb = placeholderThumbnail(std::min(settings.Buffer_ThumbSize, 100));
    item.failed = true;
    return false;
  }
}

// Returns false for an empty or unreadable blob, and the caller then decodes the file instead. The
// item's thumbnail is replaced only at the end, so a failure leaves it untouched.
bool thumbFromBlob(TThumbEx& item, const QByteArray& blob, int box) {
  if (blob.isEmpty()) return false;
  try {
    const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(blob.constData()),
                                        size_t(blob.size()));
    JpegHeader header;
    if (!readJpegHeader(data, header)) return false;
    Bitmap32 picture = detail::allocateThumbBitmap(header.width, header.height);
    decodeJpeg(data, picture);
    int w = box, h = box;
    FitWithin(picture.width(), picture.height(), w, h);
    // A record may have been stored for a larger box: a 500 x 375 thumbnail read for a box of 100
    // is reduced to 100 x 75.
    if (w != picture.width() || h != picture.height()) {
      Bitmap32 fitted = detail::allocateThumbBitmap(w, h);
      resampleInto(fitted, QRect(0, 0, w, h), picture,
                   QRect(0, 0, picture.width(), picture.height()));
      picture = fitted;
    }
    item.thumb = std::move(picture);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void decodeAndStore(TThumbEx& item, const TThumbsSettings& settings, ThumbsCache* cache) {
  // A failed decode returns false, so the placeholder never reaches the cache. The box size is
  // passed with the thumbnail because produce() later compares the record's size with the box
  // wanted.
  if (decodeFromFile(item, settings) && cache) {
    const QByteArray jpeg = encodeJpeg(item.thumb, 90);
    cache->write(item, settings.Buffer_ThumbSize, &jpeg);
  }
}

void produce(TThumbEx& item, const TThumbsSettings& settings, ThumbsCache* cache) {
  item.fromCache = false;
  // Without an active cache or a storable id, the file is decoded and nothing is written.
  if (!cache || !settings.DBActive || !ThumbsCache::storable(item.idString)) {
    decodeFromFile(item, settings);
    return;
  }
  const std::optional<ThumbRecord> record = cache->find(item.idString);
  // A record made at 100 cannot serve a box of 500 and is decoded anew; one made at 500 serves a
  // box of 100.
  if (!record || record->thumbSize < settings.Buffer_ThumbSize) {
    decodeAndStore(item, settings, cache);
    return;
  }
  if (!thumbFromBlob(item, record->thumb, settings.Buffer_ThumbSize)) {
    decodeAndStore(item, settings, cache);
    return;
  }
  item.failed = false;
  item.fromCache = true;
  // A date that is absent or negative marks the facts as incomplete. Zero passes: it means the
  // picture has no known EXIF date, so the file is not read again for it.
  const bool complete = record->pictureWidth && record->pictureHeight && record->exifFileDate &&
                        *record->exifFileDate >= 0;
  if (complete) {
    item.pictureWidth = *record->pictureWidth;
    item.pictureHeight = *record->pictureHeight;
    item.exifDate = *record->exifFileDate;
    item.pictureRes = record->pictureRes;
    item.exifTitle = record->exifTitle;
    item.exifAuthor = record->exifAuthor;
    item.exifComment = record->exifComment;
    return;
  }
  // The record lacks the facts: read them again (headers only for JPEG) and
  // complete the record, keeping its thumbnail.
  try {
    const FileBytes file(item.fileName);
    takeFacts(item, readPictureFacts(file.bytes(), item.ext));
    // Passes the record's own size, not the current box, because the stored thumbnail stays as it
    // is and item.thumb may already be a reduced copy.
    cache->write(item, record->thumbSize, nullptr);
  } catch (const std::exception&) {
    // The thumbnail is good; the facts stay unknown until the file can be read.
  }
}

}  // namespace

void ProduceThumb(TThumbEx& item, const TThumbsSettings& settings, ThumbsCache* cache) {
  produce(item, settings, cache);
  // The order matters: captions need the facts from produce(), and the box height needs the number
  // of caption lines.
  const QSize display = DisplaySize(item.thumb.width(), item.thumb.height(), settings.ThumbSize);
  item.displayWidth = display.width();
  item.displayHeight = display.height();
  item.captions = CaptionLines(item, settings.ThumbCaption_Settings);
  const QSize box = BoxSize(settings, int(item.captions.size()));
  item.boxWidth = box.width();
  item.boxHeight = box.height();
  // Set for failed items too, so the browser's loader does not queue them again on each start.
  item.loaded = true;
}

}  // namespace fotelle
