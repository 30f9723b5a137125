#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <map>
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

// The first picture of page 1 as stored (pdfimages -png), its own pixels.
QImage pdfFirstImage(const QString& file);

// The page boxes of page 1 (MediaBox, CropBox, BleedBox, TrimBox, ArtBox) in
// points, as pdfinfo -box says them.
std::map<QString, QRectF> pdfBoxes(const QString& file);

// What `qpdf --check` finds wrong; empty when the file passes.
QString qpdfCheck(const QString& file);

}  // namespace fotelle::test
