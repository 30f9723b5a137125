#include "imaging/pixel_ops.h"

#include "imaging/detail/filter_math.h"

#include <algorithm>

namespace fotelle {

using detail::kAlphaMask;

namespace {

constexpr uint32_t kColourMask = 0x00FFFFFFu;

// floor(x / 255) for x up to 255 * 255, without a division, so loops vectorise.
FOTELLE_ALWAYS_INLINE inline uint32_t divideBy255(uint32_t x) {
  return (x * 0x8081u) >> 23;
}

FOTELLE_PIXEL_KERNEL
void maskAlphaSpan(uint32_t* __restrict pixels, const uint32_t* __restrict mask, int count) {
  detail::forEachIndex(0, count, [pixels, mask](int i) FOTELLE_ALWAYS_INLINE {
    const uint32_t m = mask[i];
    const uint32_t intensity =
        (((m >> 16) & 0xFFu) * 61 + ((m >> 8) & 0xFFu) * 174 + (m & 0xFFu) * 21) >> 8;
    const uint32_t p = pixels[i];
    pixels[i] = (p & kColourMask) | (divideBy255(intensity * (p >> 24)) << 24);
  });
}

FOTELLE_PIXEL_KERNEL
void alphaUnionSpan(uint32_t* __restrict pixels, const uint32_t* __restrict other, int count) {
  detail::forEachIndex(0, count, [pixels, other](int i) FOTELLE_ALWAYS_INLINE {
    const uint32_t sum = (pixels[i] >> 24) + (other[i] >> 24);
    pixels[i] = (pixels[i] & kColourMask) | ((sum > 255 ? 255u : sum) << 24);
  });
}

FOTELLE_PIXEL_KERNEL
void copyAlphaSpan(uint32_t* __restrict pixels, const uint32_t* __restrict source, int count) {
  detail::forEachIndex(0, count, [pixels, source](int i) FOTELLE_ALWAYS_INLINE {
    pixels[i] = (pixels[i] & kColourMask) | (source[i] & kAlphaMask);
  });
}

FOTELLE_PIXEL_KERNEL
void colouriseSpan(uint32_t* __restrict pixels, int count, uint32_t colour) {
  detail::forEachIndex(0, count, [pixels, colour](int i) FOTELLE_ALWAYS_INLINE {
    pixels[i] = (pixels[i] & kAlphaMask) | colour;
  });
}

FOTELLE_PIXEL_KERNEL
void clearAlphaSpan(uint32_t* __restrict pixels, int count) {
  detail::forEachIndex(0, count,
                       [pixels](int i) FOTELLE_ALWAYS_INLINE { pixels[i] &= kColourMask; });
}

using PairSpan = void (*)(uint32_t* __restrict, const uint32_t* __restrict, int);

// Runs `span` over the area both pictures have: in one go when the rows line up
// end to end, else row by row.
void forCommonArea(Bitmap32& picture, const Bitmap32& other, PairSpan span) {
  const int w = std::min(picture.width(), other.width());
  const int h = std::min(picture.height(), other.height());
  if (w <= 0 || h <= 0) {
    return;
  }
  // A shallow copy first: when `other` is `picture` itself, or shares its pixels,
  // writing detaches the picture and the kernels never see one buffer twice.
  const Bitmap32 from = other;
  uint32_t* to = picture.bits();
  const uint32_t* source = from.constBits();
  const int toStride = picture.width();
  const int fromStride = from.width();
  if (toStride == w && fromStride == w) {
    span(to, source, w * h);  // at most 2^28 pixels
    return;
  }
  for (int y = 0; y < h; ++y) {
    span(to + int64_t(y) * toStride, source + int64_t(y) * fromStride, w);
  }
}

FOTELLE_ALWAYS_INLINE inline uint32_t withMeanAlpha(uint32_t keep, uint32_t a, uint32_t b,
                                                    uint32_t c, uint32_t d) {
  const uint32_t sum = (a >> 24) + (b >> 24) + (c >> 24) + (d >> 24);
  return (keep & kColourMask) | ((sum >> 2) << 24);
}

// A row whose two source rows are other rows: no pixel of it reads another pixel
// of it, so the order within the row does not matter and the middle vectorises.
FOTELLE_PIXEL_KERNEL
void blurAlphaRowFromOthers(uint32_t* __restrict row, const uint32_t* __restrict above,
                            const uint32_t* __restrict below, int width, int offset) {
  const int leftEnd = std::min(offset, width);               // left source clamped to 0
  const int rightStart = std::max(width - offset, leftEnd);  // right source at the edge
  for (int x = 0; x < leftEnd; ++x) {
    const int right = std::min(x + offset, width - 1);
    row[x] = withMeanAlpha(row[x], above[0], above[right], below[0], below[right]);
  }
  detail::forEachIndex(leftEnd, rightStart, [=](int x) FOTELLE_ALWAYS_INLINE {
    row[x] = withMeanAlpha(row[x], above[x - offset], above[x + offset], below[x - offset],
                           below[x + offset]);
  });
  for (int x = rightStart; x < width; ++x) {
    const int left = std::max(x - offset, 0);
    row[x] = withMeanAlpha(row[x], above[left], above[width - 1], below[left], below[width - 1]);
  }
}

// The top and bottom rows, where a clamped source row is the row itself and
// pixels to the left are already softened when read: strictly in order.
void blurAlphaRowInPlace(uint32_t* row, const uint32_t* above, const uint32_t* below, int width,
                         int offset) {
  for (int x = 0; x < width; ++x) {
    const int left = std::max(x - offset, 0);
    const int right = std::min(x + offset, width - 1);
    row[x] = withMeanAlpha(row[x], above[left], above[right], below[left], below[right]);
  }
}

// One pass; `offset` is at least 1 and at most max(w, h) - 1.
void blurAlphaPass(uint32_t* pixels, int w, int h, int offset) {
  for (int y = 0; y < h; ++y) {
    uint32_t* row = pixels + int64_t(y) * w;
    const int up = std::max(y - offset, 0);
    const int down = std::min(y + offset, h - 1);
    const uint32_t* above = pixels + int64_t(up) * w;
    const uint32_t* below = pixels + int64_t(down) * w;
    if (up == y || down == y) {
      blurAlphaRowInPlace(row, above, below, w, offset);
    } else {
      blurAlphaRowFromOthers(row, above, below, w, offset);
    }
  }
}

bool cornerAlphasAgree(const uint32_t* pixels, int w, int h) {
  const uint32_t first = pixels[0] >> 24;
  return pixels[w - 1] >> 24 == first && pixels[int64_t(h - 1) * w] >> 24 == first &&
         pixels[int64_t(h) * w - 1] >> 24 == first;
}

}  // namespace

void MaskAlpha(Bitmap32& picture, const Bitmap32& mask) {
  forCommonArea(picture, mask, maskAlphaSpan);
}

void AlphaUnion(Bitmap32& picture, const Bitmap32& other) {
  forCommonArea(picture, other, alphaUnionSpan);
}

void CopyAlpha(Bitmap32& destination, const Bitmap32& source) {
  forCommonArea(destination, source, copyAlphaSpan);
}

void Colourise(Bitmap32& picture, uint32_t color) {
  if (picture.empty()) {
    return;
  }
  colouriseSpan(picture.bits(), int(picture.pixelCount()), color & kColourMask);
}

void ClearAlpha(Bitmap32& picture) {
  if (picture.empty()) {
    return;
  }
  clearAlphaSpan(picture.bits(), int(picture.pixelCount()));
}

void BlurAlpha(Bitmap32& picture, int s) {
  const int w = picture.width();
  const int h = picture.height();
  if (w <= 0 || h <= 0 || s <= 0) {
    return;
  }
  const int widest = std::max(w, h) - 1;
  if (widest == 0) {
    return;  // a single pixel averages itself
  }
  uint32_t* pixels = picture.bits();
  int offset = s;
  if (s > widest) {
    // From `widest` up every sample is clamped to a corner, so those passes are
    // all alike. Once the corner alphas agree a pass gives every pixel that alpha
    // and later passes change nothing; until then each pass lowers the largest
    // corner alpha, so this ends within 256 passes however large s is.
    for (int64_t pass = widest; pass <= s; ++pass) {
      const bool settled = cornerAlphasAgree(pixels, w, h);
      blurAlphaPass(pixels, w, h, widest);
      if (settled) {
        break;
      }
    }
    offset = widest - 1;
  }
  for (; offset >= 1; --offset) {
    blurAlphaPass(pixels, w, h, offset);
  }
}

}  // namespace fotelle
