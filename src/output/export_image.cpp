/*
 * Turns a document's page into picture files of full or reduced size and into a small JPEG held in
 * memory. The functions that take a Document flatten it first, and the reducing ones then go
 * through PageWithin; those that take a Bitmap32 let a caller flatten once and use the page
 * several times.
 */
#include "output/export_image.h"

#include "imaging/jpeg_codec.h"
#include "imaging/picture_geometry.h"
#include "imaging/resample.h"
#include "output/flatten.h"
#include "output/sheet_painter.h"

namespace fotelle {

Bitmap32 PageWithin(const Bitmap32& page, int width, int height) {
  // Takes the box in width and height and leaves the fitted size in the same variables, so it must
  // come before resampled().
  FitWithin(page.width(), page.height(), width, height);
  return resampled(page, width, height);
}

void SavePageWithin(const Bitmap32& page, const QString& path, ExportFormat format, int width,
                    int height) {
  SavePictureAs(path, PageWithin(page, width, height), format);
}

namespace {

Bitmap32 flattened(Document& document) {
  Bitmap32 page;
  FlattenPage(document, page);
  return page;
}

}  // namespace

void SaveAsImage(Document& document, const QString& path, ExportFormat format) {
  SavePictureAs(path, flattened(document), format);
}

void SaveAsSmallImage(Document& document, const QString& path, ExportFormat format) {
  SavePageWithin(flattened(document), path, format, kSmallImageWidth, kSmallImageHeight);
}

void SaveAsThumbnail(Document& document, const QString& path, ExportFormat format, int side) {
  SavePageWithin(flattened(document), path, format, side, side);
}

QByteArray PagePreview(const Bitmap32& page, qsizetype maxBytes) {
  constexpr int kPreviewSide = 256;
  const Bitmap32 preview = PageWithin(page, kPreviewSide, kPreviewSide);
  // With a limit of 20000, a result of 24000 bytes at quality 80 is dropped and one of 15000 at
  // quality 50 is returned.
  for (const int quality : {80, 50}) {
    QByteArray jpeg = encodeJpeg(Bitmap32(PrintablePicture(preview.image())), quality);
    if (jpeg.size() <= maxBytes) return jpeg;
  }
  return {};
}

QByteArray PagePreview(Document& document, qsizetype maxBytes) {
  return PagePreview(flattened(document), maxBytes);
}

}  // namespace fotelle
