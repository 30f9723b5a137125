#include "output/export_image.h"

#include "imaging/picture_geometry.h"
#include "imaging/resample.h"
#include "output/flatten.h"

namespace fotelle {

void SaveAsImage(Document& document, const QString& path, ExportFormat format) {
  Bitmap32 page;
  FlattenPage(document, page);
  SavePictureAs(path, page, format);
}

namespace {

void writeWithin(Document& document, const QString& path, ExportFormat format, int w, int h) {
  Bitmap32 page;
  FlattenPage(document, page);
  FitWithin(page.width(), page.height(), w, h);
  SavePictureAs(path, resampled(page, w, h), format);
}

}  // namespace

void SaveAsSmallImage(Document& document, const QString& path, ExportFormat format) {
  writeWithin(document, path, format, 125, 90);
}

void SaveAsThumbnail(Document& document, const QString& path, ExportFormat format, int side) {
  writeWithin(document, path, format, side, side);
}

}  // namespace fotelle
