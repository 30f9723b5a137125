#pragma once

#include <QByteArray>
#include <QImage>
#include <QJsonObject>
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
  QString colour;  // "rgb", "cmyk", "gray", ...
  int components = 0;
  QString encoding;  // "image" (Flate), "jpeg", ...
  int xPpi = 0, yPpi = 0;
};
std::vector<PdfImage> pdfImages(const QString& file);

// Page `page` rendered at `dpi`; DeviceCMYK through `cmykProfile` when given.
QImage pdfPageImage(const QString& file, int page, int dpi, const QString& cmykProfile = {});

// Page 1 rendered by Ghostscript, a second reader, at `dpi`, DeviceCMYK
// through `cmykProfile`; null without Ghostscript.
bool haveGhostscript();
QImage ghostscriptPageImage(const QString& file, int dpi, const QString& cmykProfile);

// The first picture of page 1 as stored (pdfimages -png), its own pixels.
QImage pdfFirstImage(const QString& file);

// The page boxes of page 1 (MediaBox, CropBox, BleedBox, TrimBox, ArtBox) in
// points, as pdfinfo -box says them.
std::map<QString, QRectF> pdfBoxes(const QString& file);

// What `qpdf --check` finds wrong; empty when the file passes.
QString qpdfCheck(const QString& file);

// Every object of the file as qpdf's JSON shows them (version 2, without
// stream data): "obj:7 0 R" -> {"value": ...} or {"stream": {"dict": ...}},
// and "trailer".
QJsonObject pdfObjects(const QString& file);
// What `reference` ("7 0 R") holds: its value, or its stream's dictionary;
// a value that is no reference as it is.
QJsonValue pdfObject(const QJsonObject& objects, const QJsonValue& reference);
// The data of stream `reference`, decoded as far as qpdf can.
QByteArray pdfStreamData(const QString& file, const QString& reference);

}  // namespace fotelle::test
