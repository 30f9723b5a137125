/*
 * Ties the four export formats to dialog filters, file extensions and the codecs that write them;
 * it keeps no state. pictureTargetOf turns a dialog's answer into a path and a format that belong
 * together, ready for SavePictureAs, while EncodePicture gives bytes instead of a file. The entry
 * order in exportFilter, the numbers in exportFormatOfEntry and the values of ExportFormat must
 * agree, because an entry is known only by its position.
 */
#include "imaging/save_formats.h"

#include "imaging/bmp_codec.h"
#include "imaging/gif_codec.h"
#include "imaging/jpeg_codec.h"
#include "imaging/picture_file.h"
#include "imaging/picture_format.h"
#include "imaging/png_codec.h"

#include <QFileInfo>

namespace fotelle {

QString exportFilter(const std::function<QString(const QString&)>& translate) {
  return translate("JPG Format (small file size)") + "|*.jpg|" +
         translate("BMP Format (high quality)") + "|*.bmp|" + translate("GIF Format (for web)") +
         "|*.gif|" + translate("Png Format(*.png)") + "|*.png";
}

// Here JPG comes last and an all-formats entry first, unlike in exportFilter, so an entry number
// of this filter must not go to exportFormatOfEntry.
QString pictureOpenFilter(const std::function<QString(const QString&)>& translate) {
  QStringList patterns;
  for (const QString& ext : photoExtensions()) patterns << "*." + ext;
  return translate("All Supported Format") + "|" + patterns.join(';') + "|" +
         translate("BMP Format (high quality)") + "|*.bmp|" + translate("GIF Format (for web)") +
         "|*.gif|" + translate("Png Format(*.png)") + "|*.png|" +
         translate("JPG Format (small file size)") + "|*.jpg;*.jpeg";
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

PictureTarget pictureTargetOf(const QString& chosen, int entry) {
  // Only the part after the last dot counts, in lower case, and a match keeps the path as typed:
  // "A.PNG" with entry 1 stays "A.PNG" and is written as PNG.
  const QString suffix = QFileInfo(chosen).suffix().toLower();
  for (const ExportFormat format :
       {ExportFormat::Jpeg, ExportFormat::Bmp, ExportFormat::Gif, ExportFormat::Png}) {
    if (suffix == extensionOf(format)) return {chosen, format};
  }
  // Without these spellings "a.jpeg" with entry 1 would become "a.jpeg.jpg".
  if (suffix == "jpeg" || suffix == "jpe") return {chosen, ExportFormat::Jpeg};
  const ExportFormat format = exportFormatOfEntry(entry);
  return {chosen + "." + extensionOf(format), format};
}

QString extensionOf(ExportFormat format) {
  switch (format) {
    case ExportFormat::Bmp:
      return "bmp";
    case ExportFormat::Gif:
      return "gif";
    case ExportFormat::Png:
      return "png";
    case ExportFormat::Jpeg:
      break;
  }
  return "jpg";
}

QByteArray EncodePicture(const Bitmap32& picture, ExportFormat format) {
  switch (format) {
    case ExportFormat::Jpeg:
      return encodeJpeg(picture, 90, 300);
    case ExportFormat::Bmp:
      // BMP and GIF get no resolution here, whereas SavePictureAs hands dotsPerInch to all four
      // writers.
      return encodeBmp(picture);
    case ExportFormat::Gif:
      return encodeGif(picture);
    case ExportFormat::Png:
      break;
  }
  return encodePng(picture, 9, 300);
}

void SavePictureAs(const QString& path, const Bitmap32& picture, ExportFormat format,
                   int dotsPerInch) {
  switch (format) {
    case ExportFormat::Jpeg:
      SaveJpegFile(path, picture, dotsPerInch);
      break;
    case ExportFormat::Bmp:
      SaveBmpFile(path, picture, dotsPerInch);
      break;
    case ExportFormat::Gif:
      SaveGifFile(path, picture, dotsPerInch);
      break;
    case ExportFormat::Png:
      SavePngFile(path, picture, dotsPerInch);
      break;
  }
}

}  // namespace fotelle
