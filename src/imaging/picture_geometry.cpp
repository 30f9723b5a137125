#include "imaging/picture_geometry.h"

#include <algorithm>

namespace fotelle {

namespace {

bool anySideEmpty(int width, int height, int boxWidth, int boxHeight) {
  return width <= 0 || height <= 0 || boxWidth <= 0 || boxHeight <= 0;
}

// Products are taken in 64 bits: a 60000-pixel side times a box side would
// overflow 32 bits, and the result always fits again after the division.
int scaled(int a, int b, int c) {
  return int(int64_t(a) * b / c);
}

}  // namespace

void FitWithin(int width, int height, int& boxWidth, int& boxHeight) {
  if (anySideEmpty(width, height, boxWidth, boxHeight)) {
    boxWidth = boxHeight = 0;
    return;
  }
  int w = width, h = height;
  if (double(height) / boxHeight >= double(width) / boxWidth) {
    if (height > boxHeight) {
      w = scaled(width, boxHeight, height);
      h = boxHeight;
    }
  } else if (width > boxWidth) {
    w = boxWidth;
    h = scaled(height, boxWidth, width);
  }
  boxWidth = w;
  boxHeight = h;
}

void AspectCrop(int width, int height, int& boxWidth, int& boxHeight) {
  if (anySideEmpty(width, height, boxWidth, boxHeight)) {
    boxWidth = boxHeight = 0;
    return;
  }
  if (double(height) / boxHeight > double(width) / boxWidth) {
    boxHeight = scaled(width, boxHeight, boxWidth);
    boxWidth = width;
  } else {
    boxWidth = scaled(height, boxWidth, boxHeight);
    boxHeight = height;
  }
}

void TintByMask(Bitmap32& picture, const Bitmap32& mask, uint32_t color) {
  // The library ships masks of their frame's size; should one differ, only the
  // indices both bitmaps have are paired, so nothing is read or written outside.
  const int64_t count = std::min(picture.pixelCount(), mask.pixelCount());
  if (count == 0) return;
  const uint32_t cr = redOf(color), cg = greenOf(color), cb = blueOf(color);
  const uint32_t* m = mask.constBits();
  uint32_t* p = picture.bits();
  for (int64_t i = 0; i < count; ++i) {
    const uint32_t b = 255u - redOf(m[i]);
    const uint32_t old = p[i];
    if (alphaOf(old) < b) {
      const uint32_t keep = 255u - b;
      p[i] = argb(b, (b * cr + keep * redOf(old)) / 255, (b * cg + keep * greenOf(old)) / 255,
                  (b * cb + keep * blueOf(old)) / 255);
    }
  }
}

}  // namespace fotelle
