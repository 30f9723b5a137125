#include "output/export_image.h"

#include "imaging/picture_file.h"
#include "imaging/picture_geometry.h"
#include "imaging/resample.h"
#include "output/flatten.h"

namespace fotelle {

QString exportFilter(const std::function<QString(const QString&)>& translate) {
  return translate("JPG Format (small file size)") + "|*.jpg|" +
         translate("BMP Format (high quality)") + "|*.bmp|" + translate("GIF Format (for web)") +
         "|*.gif|" + translate("Png Format(*.png)") + "|*.png";
}

ExportFormat exportFormatOfEntry(int entry) {
  switch (entry) {
    case 2:
      return ExportFormat::Bmp;
    case 3:
      return ExportFormat::Gif;
    case 4:
      return ExportFormat::Png;
    default:
      return ExportFormat::Jpeg;
  }
}

namespace {

void write(const QString& path, const Bitmap32& picture, ExportFormat format) {
  switch (format) {
    case ExportFormat::Jpeg:
      SaveJpegFile(path, picture);
      break;
    case ExportFormat::Bmp:
      SaveBmpFile(path, picture);
      break;
    case ExportFormat::Gif:
      SaveGifFile(path, picture);
      break;
    case ExportFormat::Png:
      SavePngFile(path, picture);
      break;
  }
}

}  // namespace

void SaveAsImage(Document& document, const QString& path, ExportFormat format) {
  Bitmap32 page;
  FlattenPage(document, page);
  write(path, page, format);
}

namespace {

void writeWithin(Document& document, const QString& path, ExportFormat format, int w, int h) {
  Bitmap32 page;
  FlattenPage(document, page);
  FitWithin(page.width(), page.height(), w, h);
  write(path, resampled(page, w, h), format);
}

}  // namespace

void SaveAsSmallImage(Document& document, const QString& path, ExportFormat format) {
  writeWithin(document, path, format, 125, 90);
}

void SaveAsThumbnail(Document& document, const QString& path, ExportFormat format, int side) {
  writeWithin(document, path, format, side, side);
}

}  // namespace fotelle
