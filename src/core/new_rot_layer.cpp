// The operations of a content layer: placement, crop, sub-frame, mask, shadow
// settings and flips. How the layer turns into pixels is in layer_rendering.cpp.

#include "core/new_rot_layer.h"

#include "core/layer_collection.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace fotelle {

TNewRotLayer::TNewRotLayer() : CanvasLayer(Class::Content) {
  ComposedBitmap.drawMode = DrawMode::dmBlend;
  ShadowView.drawMode = DrawMode::dmBlend;
  ScaledBitmap.drawMode = DrawMode::dmBlend;
}

TNewRotLayer::~TNewRotLayer() = default;

// Location still holds the old size while the crop is worked out, so it is assigned only
// afterwards. A photo that is merely moved keeps its crop, and the other kinds keep theirs in any
// case.
void TNewRotLayer::SetLocation(const FloatRect& rect) {
  if (Kind == lkPhoto) {
    if (sizeDiffers(rect, Location)) {
      // The crop follows the new proportions: it keeps the side that changed
      // most and the other follows.
      const float dW = rect.width() - Location.width();
      const float dH = rect.height() - Location.height();
      if (std::fabs(dW) > std::fabs(dH)) {
        if (rect.width() != 0) {
          const float ratio = rect.height() / rect.width();
          CropRect.Bottom = roundEven(float(CropRect.width()) * ratio) + CropRect.Top;
        }
      } else if (rect.height() != 0) {
        const float ratio = rect.width() / rect.height();
        // A 300 x 200 photo with a 600 x 400 crop, made 300 x 250, has changed most in height: the
        // ratio is 1.2, the crop height stays 400 and its width becomes 480.
        CropRect.Right = roundEven(float(CropRect.height()) * ratio) + CropRect.Left;
      }
    }
  }
  Location = rect;
  // Passing the current flag rebuilds the shadow if it is on and reports the change in either
  // case, which covers the move too.
  SetShadow(ShadowOn);
}

void TNewRotLayer::SetCropRect(const IntRect& rect) {
  CropRect = rect;
  rebuildComposed();
  changed();
}

void TNewRotLayer::SetSubFrame(const Bitmap32& picture, const Bitmap32& mask) {
  if (picture.empty()) return;
  SubFrameBitmap = picture;
  SubFrameMask = mask;
  rebuildFitted();
  rebuildComposed();
  if (ShadowOn) rebuildShadow();
  changed();
}

void TNewRotLayer::ClearSubFrame() {
  SubFrameBitmap = Bitmap32();
  SubFrameMask = Bitmap32();
  SubFrameFitted = Bitmap32();
  SubFrameMaskFitted = Bitmap32();
  SubFrameName.clear();
  rebuildComposed();
  if (ShadowOn) rebuildShadow();
  changed();
}

void TNewRotLayer::SetMask(const Bitmap32& picture) {
  if (picture.empty()) return;
  MaskBitmap = picture;
  rebuildFitted();
  rebuildComposed();
  if (ShadowOn) rebuildShadow();
  changed();
}

void TNewRotLayer::ClearMask() {
  if (MaskBitmap.empty()) return;
  MaskBitmap = Bitmap32();
  MaskFitted = Bitmap32();
  MaskName.clear();
  rebuildComposed();
  if (ShadowOn) rebuildShadow();
  changed();
}

// An unchanged flag is not skipped: other setters pass ShadowOn back in to force a rebuild.
// Switching off leaves ShadowBitmap as it is.
void TNewRotLayer::SetShadow(bool on) {
  ShadowOn = on;
  if (on) rebuildShadow();
  changed();
}

// The offsets and the opacity only report a change; softness and colour also rebuild the shadow
// picture.
void TNewRotLayer::SetShadowOffsetX(int value) {
  if (value == ShadowOffsetX) return;
  ShadowOffsetX = value;
  changed();
}

void TNewRotLayer::SetShadowOffsetY(int value) {
  if (value == ShadowOffsetY) return;
  ShadowOffsetY = value;
  changed();
}

void TNewRotLayer::SetShadowOpacity(int value) {
  value = std::clamp(value, 0, 100);
  if (value == ShadowOpacity) return;
  ShadowOpacity = value;
  changed();
}

void TNewRotLayer::SetShadowSoftness(int value) {
  if (value == ShadowSoftness) return;
  ShadowSoftness = value;
  SetShadow(ShadowOn);
}

void TNewRotLayer::SetShadowColor(uint32_t value) {
  if (value == ShadowColor) return;
  ShadowColor = value;
  SetShadow(ShadowOn);
}

// The flag is the wanted state, not a toggle. The pixels of Bitmap itself are mirrored, so a
// repeated call must return early or it would turn the picture back.
void TNewRotLayer::FlipHorizontal(bool flag) {
  if (flag == FlipH) return;
  FlipH = flag;
  if (!Bitmap.empty()) {
    const int w = Bitmap.width();
    for (int y = 0; y < Bitmap.height(); ++y) {
      uint32_t* row = Bitmap.row(y);
      std::reverse(row, row + w);
    }
    // Mirrored edges swap roles: in a picture 100 wide, a crop from 10 to 40 becomes 60 to 90 and
    // shows the same pixels.
    CropRect = {w - CropRect.Right, CropRect.Top, w - CropRect.Left, CropRect.Bottom};
  }
  Refresh();
  if (ShadowOn) SetShadow(true);
}

void TNewRotLayer::FlipVertical(bool flag) {
  if (flag == FlipV) return;
  FlipV = flag;
  if (!Bitmap.empty()) {
    const int w = Bitmap.width(), h = Bitmap.height();
    uint32_t* p = Bitmap.bits();
    // Rows are swapped from the outside in; the middle row of an odd height stays. The 64-bit
    // offsets keep row times width from overflowing an int.
    for (int top = 0, bottom = h - 1; top < bottom; ++top, --bottom) {
      std::swap_ranges(p + int64_t(top) * w, p + int64_t(top + 1) * w, p + int64_t(bottom) * w);
    }
    CropRect = {CropRect.Left, h - CropRect.Bottom, CropRect.Right, h - CropRect.Top};
  }
  Refresh();
  if (ShadowOn) SetShadow(true);
}

void TNewRotLayer::SetAngle(float angle) {
  Angle = angle;
  changed();
}

void TNewRotLayer::SetBitmapCenter(QPointF center) {
  BitmapCenter = center;
  changed();
}

void TNewRotLayer::SetScaled(bool scaled) {
  Scaled = scaled;
  changed();
}

FloatRect TNewRotLayer::PageToView(const FloatRect& rect) const {
  if (!Scaled || collection() == nullptr) return rect;
  return collection()->view().pageToView(rect);
}

FloatRect TNewRotLayer::PageToViewSize(const FloatRect& rect) const {
  if (!Scaled || collection() == nullptr) return rect;
  return collection()->view().pageToViewSize(rect);
}

// Rounds the edges, not the width: 0.4 to 10.6 gives 0 and 11, so 11 pixels, where the width of
// 10.2 would round to 10.
QSize TNewRotLayer::viewSize() const {
  const FloatRect v = PageToView(Location);
  return QSize(roundEven(v.Right) - roundEven(v.Left), roundEven(v.Bottom) - roundEven(v.Top));
}

}  // namespace fotelle
