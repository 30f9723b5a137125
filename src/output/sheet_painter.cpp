#include "output/sheet_painter.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace fotelle {

namespace {

// Crop marks: hairlines of 1/8 inch, 1/16 inch away from the copy's edge,
// on the lines of the trim (the copy without its bleed).
void paintCropMarks(QPainter& p, const QRect& copy, double bleedX, double bleedY,
                    const SheetMarks& marks) {
  const double gapX = marks.dpiX / 16, gapY = marks.dpiY / 16;
  const double lenX = marks.dpiX / 8, lenY = marks.dpiY / 8;
  const QRectF r(copy);
  const QRectF trim = r.adjusted(bleedX, bleedY, -bleedX, -bleedY);
  QPen pen(Qt::black);
  pen.setWidthF(std::max(marks.dpiX / 288, 1.0));  // a quarter point, at least a dot
  p.setPen(pen);
  for (const double y : {trim.top(), trim.bottom()}) {
    p.drawLine(QLineF(r.left() - gapX - lenX, y, r.left() - gapX, y));
    p.drawLine(QLineF(r.right() + gapX, y, r.right() + gapX + lenX, y));
  }
  for (const double x : {trim.left(), trim.right()}) {
    p.drawLine(QLineF(x, r.top() - gapY - lenY, x, r.top() - gapY));
    p.drawLine(QLineF(x, r.bottom() + gapY, x, r.bottom() + gapY + lenY));
  }
}

}  // namespace

void PaintSheet(QPainter& painter, const QImage& picture, const SheetLayout& layout, int sheet,
                const SheetMarks& marks) {
  if (sheet < 0 || sheet >= layout.sheetCount()) return;
  const std::vector<QRect>& copies = layout.sheets[size_t(sheet)];
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // Marks first: where copies stand close, a neighbour's picture covers them.
  if (marks.cropMarks) {
    for (const QRect& copy : copies) {
      paintCropMarks(painter, copy, layout.bleedX, layout.bleedY, marks);
    }
  }
  for (const QRect& copy : copies) painter.drawImage(copy, picture);
  painter.restore();
}

bool PaintSheets(QPaintDevice& device, const QImage& picture, const SheetLayout& layout,
                 const SheetMarks& marks) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  // The picture goes to the file at its own pixels (no scaling before it is
  // embedded) and without lossy compression.
  painter.setRenderHint(QPainter::LosslessImageRendering);
  auto* paged = dynamic_cast<QPagedPaintDevice*>(&device);
  for (int sheet = 0; sheet < layout.sheetCount(); ++sheet) {
    if (sheet > 0 && paged != nullptr && !paged->newPage()) return false;
    PaintSheet(painter, picture, layout, sheet, marks);
  }
  return painter.end();
}

namespace {

bool opaque(const QImage& picture) {
  if (!picture.hasAlphaChannel()) return true;
  if (picture.format() != QImage::Format_ARGB32) return false;
  for (int y = 0; y < picture.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    QRgb all = 0xFF000000u;
    for (int x = 0; x < picture.width(); ++x) all &= row[x];
    if ((all >> 24) != 0xFF) return false;
  }
  return true;
}

}  // namespace

QImage PrintablePicture(const QImage& picture) {
  if (opaque(picture)) return picture;
  QImage opaque(picture.size(), QImage::Format_RGB32);
  opaque.setDotsPerMeterX(picture.dotsPerMeterX());
  opaque.setDotsPerMeterY(picture.dotsPerMeterY());
  opaque.fill(Qt::white);
  QPainter p(&opaque);
  p.drawImage(0, 0, picture);
  return opaque;
}

}  // namespace fotelle
