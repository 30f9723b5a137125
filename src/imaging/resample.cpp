#include "imaging/resample.h"

#include "imaging/detail/filter_math.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

namespace fotelle {

namespace {

// Which source pixels along one axis make each output pixel, and their weights.
// Pixels outside the source picture are transparent and add nothing, so they
// are left out, and the loops that use the taps never read outside. Every
// output has `width` weights, the ones past its `count` zero, so that the
// horizontal pass runs a fixed number of taps (no branch to mispredict).
struct AxisTaps {
  int width = 1;
  std::vector<int> first;      // per output: its first source pixel
  std::vector<int> count;      // and how many follow from there
  std::vector<float> weights;  // `width` per output
  int lowest = 0;              // every tap lies in [lowest, end)
  int end = 0;
};

// The taps of outputs [outBegin, outEnd) of an axis whose `length` outputs show
// the `regionLength` source pixels from `regionStart`, on a picture `size`
// pixels long. Output o covers the source from regionStart + o * scale to
// regionStart + (o + 1) * scale.
AxisTaps axisTaps(int64_t regionStart, int64_t regionLength, int64_t length, int64_t outBegin,
                  int64_t outEnd, int size) {
  AxisTaps taps;
  const size_t outputs = size_t(outEnd - outBegin);
  const double scale = double(regionLength) / double(length);
  const bool average = scale > 2;
  // An area of `scale` pixels touches at most ceil(scale) + 1 of them; one more
  // for rounding, which the compaction below takes back.
  taps.width = average ? int(std::min<int64_t>(int64_t(std::ceil(scale)) + 2, regionLength)) : 2;
  taps.first.resize(outputs);
  taps.count.resize(outputs);
  taps.weights.assign(outputs * size_t(taps.width), 0.0f);
  const double regionLast = double(regionStart + regionLength - 1);
  int lowest = size;
  int end = 0;
  for (int64_t o = outBegin; o < outEnd; ++o) {
    const size_t i = size_t(o - outBegin);
    float* weights = taps.weights.data() + i * size_t(taps.width);
    int64_t from = 0;
    int64_t to = 0;
    if (average) {
      // Area average: each source pixel by the share of it the output covers.
      const double lo = double(regionStart) + o * scale;
      const double hi = double(regionStart) + (o + 1) * scale;
      from = std::max<int64_t>(int64_t(std::floor(lo)), 0);
      to = std::min<int64_t>({int64_t(std::ceil(hi)), size, from + taps.width});
      for (int64_t j = from; j < to; ++j) {
        weights[j - from] = float((std::min(hi, double(j + 1)) - std::max(lo, double(j))) / scale);
      }
    } else {
      // Bilinear at the output pixel's centre, kept within the region.
      const double centre = std::clamp(double(regionStart) + (o + 0.5) * scale - 0.5,
                                       double(regionStart), regionLast);
      const double left = std::floor(centre);
      const double t = centre - left;
      const int64_t j0 = int64_t(left);
      from = std::max<int64_t>(j0, 0);
      to = std::min<int64_t>(t > 0 ? j0 + 2 : j0 + 1, size);
      for (int64_t j = from; j < to; ++j) weights[j - from] = float(j == j0 ? 1 - t : t);
    }
    if (from < to) {
      taps.first[i] = int(from);
      taps.count[i] = int(to - from);
      lowest = std::min(lowest, int(from));
      end = std::max(end, int(to));
    }
  }
  taps.lowest = std::min(lowest, size);
  taps.end = std::max(end, taps.lowest);
  // Outputs without taps read from the start with zero weights.
  for (size_t i = 0; i < outputs; ++i) {
    if (taps.count[i] == 0) taps.first[i] = taps.lowest;
  }
  // Where the areas line up with whole pixels (a 4x reduction) fewer taps do.
  const int used =
      outputs == 0 ? 1 : std::max(1, *std::max_element(taps.count.begin(), taps.count.end()));
  if (used < taps.width) {
    for (size_t i = 0; i < outputs; ++i) {
      std::copy_n(taps.weights.begin() + ptrdiff_t(i) * taps.width, used,
                  taps.weights.begin() + ptrdiff_t(i) * used);
    }
    taps.weights.resize(outputs * size_t(used));
    taps.width = used;
  }
  return taps;
}

// The premultiplied sums of one row of outputs, one plane per channel.
struct Planes {
  float* a;
  float* r;
  float* g;
  float* b;
};

// planes = weight * premultiplied(row), for the first source row of an output row.
FOTELLE_PIXEL_KERNEL
void storeWeighted(const uint32_t* __restrict row, float* __restrict a, float* __restrict r,
                   float* __restrict g, float* __restrict b, int count, float weight) {
  detail::forEachIndex(0, count, [=](int i) FOTELLE_ALWAYS_INLINE {
    const uint32_t p = row[i];
    const float wa = weight * float(int32_t(p >> 24));
    a[i] = wa;
    r[i] = wa * float(int32_t((p >> 16) & 0xFFu));
    g[i] = wa * float(int32_t((p >> 8) & 0xFFu));
    b[i] = wa * float(int32_t(p & 0xFFu));
  });
}

// planes += weight * premultiplied(row), for the further ones.
FOTELLE_PIXEL_KERNEL
void addWeighted(const uint32_t* __restrict row, float* __restrict a, float* __restrict r,
                 float* __restrict g, float* __restrict b, int count, float weight) {
  detail::forEachIndex(0, count, [=](int i) FOTELLE_ALWAYS_INLINE {
    const uint32_t p = row[i];
    const float wa = weight * float(int32_t(p >> 24));
    a[i] += wa;
    r[i] += wa * float(int32_t((p >> 16) & 0xFFu));
    g[i] += wa * float(int32_t((p >> 8) & 0xFFu));
    b[i] += wa * float(int32_t(p & 0xFFu));
  });
}

// Back to a non-premultiplied pixel from the weighted sums.
FOTELLE_ALWAYS_INLINE inline uint32_t pixelOfSums(float a, float r, float g, float b) {
  // Below half a step of alpha the pixel is transparent, and its colour is moot.
  if (!(a >= 0.5f)) {
    return 0;
  }
  const float unpremultiply = 1.0f / a;
  const uint32_t alpha = uint32_t(std::min(a + 0.5f, 255.0f));
  const uint32_t red = uint32_t(std::min(r * unpremultiply + 0.5f, 255.0f));
  const uint32_t green = uint32_t(std::min(g * unpremultiply + 0.5f, 255.0f));
  const uint32_t blue = uint32_t(std::min(b * unpremultiply + 0.5f, 255.0f));
  return argb(alpha, red, green, blue);
}

// One row of outputs from the column sums in `planes`, which start at source
// column `planeStart` and have `width` zero columns beyond their end.
template <int kWidth>
void horizontalPass(const Planes& planes, int planeStart, const AxisTaps& x, int width,
                    uint32_t* out) {
  const int taps = kWidth > 0 ? kWidth : width;
  const size_t outputs = x.first.size();
  for (size_t o = 0; o < outputs; ++o) {
    const int from = x.first[o] - planeStart;
    const float* w = x.weights.data() + o * size_t(taps);
    float a = 0, r = 0, g = 0, b = 0;
    for (int k = 0; k < taps; ++k) {
      a += w[k] * planes.a[from + k];
      r += w[k] * planes.r[from + k];
      g += w[k] * planes.g[from + k];
      b += w[k] * planes.b[from + k];
    }
    out[o] = pixelOfSums(a, r, g, b);
  }
}

using HorizontalPass = void (*)(const Planes&, int, const AxisTaps&, int, uint32_t*);

// A copy with the tap count built in for the usual counts: 2 for bilinear, up
// to 8 for reductions up to 7x.
HorizontalPass horizontalPassFor(int width) {
  static constexpr HorizontalPass kFixed[] = {
      horizontalPass<0>, horizontalPass<1>, horizontalPass<2>, horizontalPass<3>, horizontalPass<4>,
      horizontalPass<5>, horizontalPass<6>, horizontalPass<7>, horizontalPass<8>};
  return width < int(std::size(kFixed)) ? kFixed[width] : horizontalPass<0>;
}

}  // namespace

void resampleInto(Bitmap32& target, QRect targetRect, const Bitmap32& source, QRect sourceRect) {
  // Sides in 64 bits: a rectangle near the ends of the int range has a width
  // that int cannot hold.
  const int64_t targetWidth = int64_t(targetRect.right()) - targetRect.left() + 1;
  const int64_t targetHeight = int64_t(targetRect.bottom()) - targetRect.top() + 1;
  const int64_t regionWidth = int64_t(sourceRect.right()) - sourceRect.left() + 1;
  const int64_t regionHeight = int64_t(sourceRect.bottom()) - sourceRect.top() + 1;
  if (target.empty() || targetWidth <= 0 || targetHeight <= 0 || regionWidth <= 0 ||
      regionHeight <= 0) {
    return;
  }
  const bool inside = !source.empty() && sourceRect.left() >= 0 && sourceRect.top() >= 0 &&
                      int64_t(sourceRect.left()) + regionWidth <= source.width() &&
                      int64_t(sourceRect.top()) + regionHeight <= source.height();
  if (!inside && (regionWidth > kMaxOutsideRegionSide || regionHeight > kMaxOutsideRegionSide)) {
    return;
  }
  const QRect visible = targetRect & QRect(0, 0, target.width(), target.height());
  if (visible.isEmpty()) {
    return;
  }

  // Output indices count from the rectangle's corner, in 64 bits as its sides.
  const int64_t skipX = int64_t(visible.left()) - targetRect.left();
  const int64_t skipY = int64_t(visible.top()) - targetRect.top();
  const AxisTaps x = axisTaps(sourceRect.left(), regionWidth, targetWidth, skipX,
                              skipX + visible.width(), source.width());
  const AxisTaps y = axisTaps(sourceRect.top(), regionHeight, targetHeight, skipY,
                              skipY + visible.height(), source.height());

  // Each plane has x.width zero columns beyond the sums, read by the padding taps.
  const int columns = x.end - x.lowest;
  const size_t planeSize = size_t(columns) + size_t(x.width);
  std::vector<float> sums(planeSize * 4, 0.0f);
  const Planes planes{sums.data(), sums.data() + planeSize, sums.data() + 2 * planeSize,
                      sums.data() + 3 * planeSize};
  const HorizontalPass horizontal = horizontalPassFor(x.width);
  // The source is read through a shallow copy, so that drawing a bitmap into
  // itself reads the pixels as they were.
  const Bitmap32 from = source;
  uint32_t* targetPixels = target.bits();
  const int stride = target.width();
  const int outputs = visible.width();
  for (int oy = 0; oy < visible.height(); ++oy) {
    uint32_t* out = targetPixels + int64_t(visible.top() + oy) * stride + visible.left();
    const int n = y.count[size_t(oy)];
    if (n == 0 || columns == 0) {
      std::fill(out, out + outputs, 0u);
      continue;
    }
    const float* w = y.weights.data() + size_t(oy) * size_t(y.width);
    for (int k = 0; k < n; ++k) {
      const uint32_t* row = from.row(y.first[size_t(oy)] + k) + x.lowest;
      if (k == 0) {
        storeWeighted(row, planes.a, planes.r, planes.g, planes.b, columns, w[k]);
      } else {
        addWeighted(row, planes.a, planes.r, planes.g, planes.b, columns, w[k]);
      }
    }
    horizontal(planes, x.lowest, x, x.width, out);
  }
}

Bitmap32 resampled(const Bitmap32& source, int width, int height) {
  if (source.empty() || width <= 0 || height <= 0) {
    return Bitmap32();
  }
  Bitmap32 result(width, height);
  resampleInto(result, QRect(0, 0, width, height), source,
               QRect(0, 0, source.width(), source.height()));
  result.drawMode = source.drawMode;
  result.masterAlpha = source.masterAlpha;
  result.resampler = source.resampler;
  return result;
}

namespace {

void paintTransformed(QImage& canvas, const QImage& picture, const QTransform& transform,
                      int masterAlpha, const QRect& clip) {
  const QRect area = clip & canvas.rect();
  if (area.isEmpty() || picture.isNull() || masterAlpha <= 0) {
    return;
  }
  QPainter painter(&canvas);
  painter.setClipRect(area);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setOpacity(std::min(masterAlpha, 255) / 255.0);
  painter.setTransform(transform);
  painter.drawImage(QPointF(0, 0), picture);
}

}  // namespace

void drawBlend(Bitmap32& target, const Bitmap32& source, const QTransform& transform,
               int masterAlpha, const QRect& clip) {
  // Nothing to draw must not detach the target from its copies either.
  if (target.empty() || source.empty() || masterAlpha <= 0 ||
      (clip & QRect(0, 0, target.width(), target.height())).isEmpty()) {
    return;
  }
  // A shallow copy, so that drawing a bitmap onto itself reads the pixels as
  // they were. The painter works on the target's own pixels; QPainter converts
  // to and from premultiplied per span on a Format_ARGB32 image, so a
  // transparent target ends up with the source's colours rather than darkened
  // ones.
  const Bitmap32 picture = source;
  QImage canvas(reinterpret_cast<uchar*>(target.bits()), target.width(), target.height(),
                qsizetype(target.width()) * 4, QImage::Format_ARGB32);
  paintTransformed(canvas, picture.image(), transform, masterAlpha, clip);
}

void drawBlend(QImage& premultipliedTarget, const QImage& premultipliedSource,
               const QTransform& transform, int masterAlpha, const QRect& clip) {
  if (premultipliedTarget.isNull()) {
    return;
  }
  paintTransformed(premultipliedTarget, premultipliedSource, transform, masterAlpha, clip);
}

}  // namespace fotelle
