#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

#include <vector>

namespace fotelle::test {

// Reading PDF files back with poppler's tools (pdfinfo, pdfimages, pdftoppm).
bool havePoppler();

// The size of page `page` (1-based) in points; empty when unreadable.
QSizeF pdfPageSize(const QString& file, int page = 1);
int pdfPageCount(const QString& file);

// One line of `pdfimages -list`.
struct PdfImage {
  int page = 0;
  QString type;  // "image", "smask"
  int width = 0, height = 0;
  QString encoding;  // "image" (Flate), "jpeg", ...
  int xPpi = 0, yPpi = 0;
};
std::vector<PdfImage> pdfImages(const QString& file);

// Page `page` rendered at `dpi`.
QImage pdfPageImage(const QString& file, int page, int dpi);

}  // namespace fotelle::test
