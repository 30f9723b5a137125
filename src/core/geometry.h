#pragma once

#include <QPointF>
#include <QRect>
#include <QRectF>

#include <cmath>

namespace fotelle {

// A rectangle of four Singles, as layer locations are kept: page pixels
// (300 per inch), not yet rotated.
struct FloatRect {
  float Left = 0, Top = 0, Right = 0, Bottom = 0;

  float width() const { return Right - Left; }
  float height() const { return Bottom - Top; }
  QRectF toQRectF() const { return QRectF(Left, Top, Right - Left, Bottom - Top); }
  friend bool operator==(const FloatRect&, const FloatRect&) = default;
};

// A rectangle of four integers (a crop of a source picture).
struct IntRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;

  int width() const { return Right - Left; }
  int height() const { return Bottom - Top; }
  friend bool operator==(const IntRect&, const IntRect&) = default;
};

// Round to nearest, ties to even (the processor's default rounding).
inline int roundEven(double v) {
  return int(std::nearbyint(v));
}

// Whether two rectangles differ in width or height, compared in 16.16 fixed
// point: float noise below 1/65536 pixel is not a change of size.
inline bool sizeDiffers(const FloatRect& a, const FloatRect& b) {
  const auto fixed16 = [](float v) { return std::llrint(double(v) * 65536.0); };
  return fixed16(a.Right) - fixed16(a.Left) != fixed16(b.Right) - fixed16(b.Left) ||
         fixed16(a.Bottom) - fixed16(a.Top) != fixed16(b.Bottom) - fixed16(b.Top);
}

// A rectangle with each coordinate rounded (ties to even).
inline QRect roundedRect(const FloatRect& r) {
  const int l = roundEven(r.Left), t = roundEven(r.Top);
  return QRect(QPoint(l, t), QPoint(roundEven(r.Right) - 1, roundEven(r.Bottom) - 1));
}

// The canvas view's scale and shift per axis: view = page * scale + shift.
struct ViewTransform {
  float scaleX = 1, scaleY = 1;
  float shiftX = 0, shiftY = 0;

  FloatRect pageToView(const FloatRect& r) const {
    return {r.Left * scaleX + shiftX, r.Top * scaleY + shiftY, r.Right * scaleX + shiftX,
            r.Bottom * scaleY + shiftY};
  }
  FloatRect pageToViewSize(const FloatRect& r) const {
    return {r.Left * scaleX, r.Top * scaleY, r.Right * scaleX, r.Bottom * scaleY};
  }
  QPointF pageToView(QPointF p) const { return {p.x() * scaleX + shiftX, p.y() * scaleY + shiftY}; }
  QPointF viewToPage(QPointF p) const {
    return {(p.x() - shiftX) / scaleX, (p.y() - shiftY) / scaleY};
  }
  friend bool operator==(const ViewTransform&, const ViewTransform&) = default;
};

}  // namespace fotelle
