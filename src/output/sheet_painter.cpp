#include "output/sheet_painter.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace fotelle {

void PaintCropMarks(QPainter& p, const QRectF& copy, double bleedX, double bleedY,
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

namespace {

// One edge band (or corner) of the bleed: the strip of the picture along
// that edge, mirrored outward, so the bleed continues what the trim shows.
// `side` is -1, 0 or 1 per axis: before the trim, along it, after it.
void paintBleedPart(QPainter& p, const QImage& picture, const QRectF& copy, const QRectF& trim,
                    const QRectF& source, QSizeF strip, int sideX, int sideY) {
  const auto span = [](int side, double copyLo, double trimLo, double trimHi, double copyHi) {
    return side < 0   ? std::pair(copyLo, trimLo)
           : side > 0 ? std::pair(trimHi, copyHi)
                      : std::pair(trimLo, trimHi);
  };
  const auto from = [](int side, double lo, double hi, double width) {
    return side < 0   ? std::pair(lo, lo + width)
           : side > 0 ? std::pair(hi - width, hi)
                      : std::pair(lo, hi);
  };
  const auto [x0, x1] = span(sideX, copy.left(), trim.left(), trim.right(), copy.right());
  const auto [y0, y1] = span(sideY, copy.top(), trim.top(), trim.bottom(), copy.bottom());
  if (!(x1 > x0) || !(y1 > y0)) return;
  const auto [u0, u1] = from(sideX, source.left(), source.right(), strip.width());
  const auto [v0, v1] = from(sideY, source.top(), source.bottom(), strip.height());
  const QRectF target(QPointF(x0, y0), QPointF(x1, y1));
  // Mirrored within the target: the picture's edge meets the trim's.
  const QTransform mirror(sideX != 0 ? -1 : 1, 0, 0, sideY != 0 ? -1 : 1, sideX != 0 ? x0 + x1 : 0,
                          sideY != 0 ? y0 + y1 : 0);
  p.save();
  p.setTransform(mirror, true);
  p.drawImage(target, picture, QRectF(QPointF(u0, v0), QPointF(u1, v1)));
  p.restore();
}

}  // namespace

void PaintCopy(QPainter& painter, const QImage& picture, const QRectF& copy, double bleedX,
               double bleedY) {
  const QRectF trim = copy.adjusted(bleedX, bleedY, -bleedX, -bleedY);
  if (picture.isNull() || !(trim.width() > 0) || !(trim.height() > 0)) return;
  // One scale for both axes: a trim of another shape than the picture shows
  // the picture's middle, never a stretched picture.
  const double scale = std::max(trim.width() / picture.width(), trim.height() / picture.height());
  const QSizeF shown(trim.width() / scale, trim.height() / scale);
  const QRectF source(
      QPointF((picture.width() - shown.width()) / 2, (picture.height() - shown.height()) / 2),
      shown);
  painter.drawImage(trim, picture, source);
  if (!(bleedX > 0) && !(bleedY > 0)) return;
  const QSizeF strip(std::min(bleedX / scale, source.width()),
                     std::min(bleedY / scale, source.height()));
  for (int sideY = -1; sideY <= 1; ++sideY) {
    for (int sideX = -1; sideX <= 1; ++sideX) {
      if (sideX != 0 || sideY != 0) {
        paintBleedPart(painter, picture, copy, trim, source, strip, sideX, sideY);
      }
    }
  }
}

void PaintSheet(QPainter& painter, const QImage& picture, const SheetLayout& layout, int sheet,
                const SheetMarks& marks) {
  if (sheet < 0 || sheet >= layout.sheetCount()) return;
  const std::vector<QRect>& copies = layout.sheets[size_t(sheet)];
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // Marks first: where copies stand close, a neighbour's picture covers them.
  if (marks.cropMarks) {
    for (const QRect& copy : copies) {
      PaintCropMarks(painter, QRectF(copy), layout.bleedX, layout.bleedY, marks);
    }
  }
  for (const QRect& copy : copies) {
    PaintCopy(painter, picture, QRectF(copy), layout.bleedX, layout.bleedY);
  }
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
