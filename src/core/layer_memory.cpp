// What a layer's caches cost: estimated from a project's record before the
// layer exists, measured once it is built. The two follow the rebuilds in
// layer_rendering.cpp; keep them together with those.

#include "core/layer_memory.h"

#include "core/new_rot_layer.h"

#include <algorithm>
#include <cmath>

namespace fotelle {

namespace {

constexpr int64_t kBytesPerPixel = 4;
// Far above any budget, far below overflow when a few are added.
constexpr double kSaturated = double(int64_t(1) << 60);

double side(double v) {
  return std::clamp(std::nearbyint(v), 0.0, kSaturated);
}

int64_t bytesOf(double pixels) {
  return int64_t(std::min(pixels * kBytesPerPixel, kSaturated));
}

int64_t bytesOf(const QImage& image) {
  return image.isNull() ? 0 : int64_t(image.sizeInBytes());
}

int64_t bytesOf(const Bitmap32& bitmap) {
  return bytesOf(bitmap.image());
}

}  // namespace

int64_t estimateLayerCacheBytes(const LayerShape& s) {
  if (s.picture.isEmpty()) return 0;
  const double scale = s.viewScale;
  const double vw = side(s.location.width() * scale), vh = side(s.location.height() * scale);
  const double viewPixels = vw * vh;
  double pixels = 0;
  // The whole picture at view scale, kept only while it is at most four
  // views (or 4 megapixels) large (Refresh).
  const double scaleX = s.crop.width() != 0 ? vw / s.crop.width() : 1.0;
  const double scaleY = s.crop.height() != 0 ? vh / s.crop.height() : 1.0;
  const double sw = side(s.picture.width() * scaleX), sh = side(s.picture.height() * scaleY);
  if (sw > 0 && sh > 0 && sw * sh <= std::max(4 * viewPixels, double(1 << 22))) pixels += sw * sh;
  // The composed picture and its premultiplied paint copy.
  pixels += 2 * viewPixels;
  // The sub-frame, its mask and the mask, fitted to the view.
  if (s.fitted) pixels += 3 * viewPixels;
  if (s.shadow) {
    const double softness = std::max(0, s.shadowSoftness);
    const double margin = softness * (softness + 1) + 20;
    const double w = side(s.location.width()), h = side(s.location.height());
    if (w > 0 && h > 0) {
      const double shadowPixels = (w + margin) * (h + margin);
      // The page-scale shadow, the page-scale crop it is cut from with its
      // silhouette, and the shadow at view scale with its paint copy.
      pixels += shadowPixels + 2 * w * h + 2 * shadowPixels * scale * scale;
    }
  }
  return bytesOf(pixels);
}

int64_t TNewRotLayer::cacheBytes() const {
  int64_t bytes = 0;
  for (const Bitmap32* b : {&ViewBitmap, &SubFrameBitmap, &SubFrameMask, &MaskBitmap, &ShadowBitmap,
                            &ComposedBitmap, &ShadowView, &ScaledBitmap, &SubFrameFitted,
                            &SubFrameMaskFitted, &MaskFitted, &pageCrop_}) {
    bytes += bytesOf(*b);
  }
  return bytes + bytesOf(composedPaint_) + bytesOf(shadowViewPaint_);
}

}  // namespace fotelle
