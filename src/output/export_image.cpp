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

void SaveAsSmallImage(Document& document, const QString& path, ExportFormat format) {
  Bitmap32 page;
  FlattenPage(document, page);
  int w = 125, h = 90;
  FitWithin(page.width(), page.height(), w, h);
  SavePictureAs(path, resampled(page, w, h), format);
}

}  // namespace fotelle
