/*
 * Chooses a writer by the output name's extension and writes a finished page with it. PDF is
 * tested first, because formatOf knows only picture formats and would refuse it; a PictureError
 * from either writer becomes a message on stderr and false.
 */
#include "cli/page_output.h"

#include "imaging/picture_error.h"

#include <QFileInfo>

#include <cstdio>

namespace fotelle::cli {

// Only the text after the last dot counts, so "page.v2.PNG" is PNG. On false, `format` keeps the
// value it had.
bool formatOf(const QString& path, ExportFormat& format) {
  const QString ext = QFileInfo(path).suffix().toLower();
  if (ext == "jpg" || ext == "jpeg")
    format = ExportFormat::Jpeg;
  else if (ext == "bmp")
    format = ExportFormat::Bmp;
  else if (ext == "gif")
    format = ExportFormat::Gif;
  else if (ext == "png")
    format = ExportFormat::Png;
  else
    return false;
  return true;
}

bool isPdfName(const QString& path) {
  return QFileInfo(path).suffix().compare("pdf", Qt::CaseInsensitive) == 0;
}

bool writePage(const Bitmap32& page, const QString& out, const PrintPdfOptions& pdf) {
  try {
    ExportFormat format = ExportFormat::Jpeg;
    if (isPdfName(out)) {
      WritePrintPdf(out, page, pdf);
    } else if (formatOf(out, format)) {
      SavePictureAs(out, page, format);
    } else {
      std::fprintf(stderr, "Error: Picture format must be bmp, jpeg, jpg or png!\n%s\n",
                   out.toLocal8Bit().constData());
      return false;
    }
  } catch (const PictureError& e) {
    std::fprintf(stderr, "Error: %s\n", e.what());
    return false;
  }
  return true;
}

}  // namespace fotelle::cli
