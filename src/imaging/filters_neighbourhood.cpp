// The filters whose pixels depend on other pixels: Carve, Relievo, Line,
// Canvas, Mosaic and Blur.

#include "imaging/bmp_filter.h"

#include "imaging/detail/filter_canvas.h"
#include "imaging/detail/filter_math.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace fotelle {

using detail::kAlphaMask;
using detail::kGreenMask;
using detail::kGreyToColour;
using detail::kRedBlueMask;

namespace {

// After FilterGray the grey value sits in every colour byte; these read the
// blue one. Each output pixel compares with the pixel one column to the left in
// `other`, which the caller keeps unchanged by walking the rows away from it.
FOTELLE_PIXEL_KERNEL
void embossRow(uint32_t* __restrict row, const uint32_t* __restrict other, int width) {
  for (int x = 1; x < width; ++x) {
    const int level = int(row[x] & 0xFFu) - int(other[x - 1] & 0xFFu) + 128;
    // Saturates at the top only: a negative level keeps its low byte (-1 is 255).
    const uint32_t v = level > 255 ? 255u : uint32_t(level) & 0xFFu;
    row[x] = (row[x] & kAlphaMask) | v * kGreyToColour;
  }
}

FOTELLE_PIXEL_KERNEL
void outlineRow(uint32_t* __restrict row, const uint32_t* __restrict other, int width) {
  for (int x = 1; x < width; ++x) {
    const int level = std::abs(int(row[x] & 0xFFu) - int(other[x - 1] & 0xFFu)) + 128;
    const uint32_t v = std::min(level, 255);
    row[x] = (row[x] & kAlphaMask) | v * kGreyToColour;
  }
}

// A small, fast generator (SplitMix64); every output gives both draws of a
// pixel, the high half first.
struct ScatterRandom {
  uint64_t state;

  uint64_t next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
};

// A uniform integer below `bound` from 32 random bits (multiply and shift; the
// bias is at most bound / 2^32).
inline int64_t drawBelow(uint64_t bits32, uint64_t bound) { return int64_t((bits32 * bound) >> 32); }

uint64_t clockSeed() {
  // The counter keeps two runs within one clock tick apart.
  static std::atomic<uint64_t> runs{0};
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  return uint64_t(ticks) ^ (runs.fetch_add(1) * 0xD1B54A32D192ED03u);
}

inline uint32_t averageOfFour(uint32_t keep, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  // Red and blue add up side by side (at most 10 bits each), green on its own.
  const uint32_t rb = (a & kRedBlueMask) + (b & kRedBlueMask) + (c & kRedBlueMask) +
                      (d & kRedBlueMask);
  const uint32_t g = (a & kGreenMask) + (b & kGreenMask) + (c & kGreenMask) + (d & kGreenMask);
  return (keep & kAlphaMask) | ((rb >> 2) & kRedBlueMask) | ((g >> 2) & kGreenMask);
}

// A blur row whose two source rows are other rows, so no pixel of it reads
// another pixel of it and the order within the row does not matter.
FOTELLE_PIXEL_KERNEL
void blurRowFromOthers(uint32_t* __restrict row, const uint32_t* __restrict above,
                       const uint32_t* __restrict below, int width, int offset) {
  const int leftEnd = std::min(offset, width);                 // left source clamped to 0
  const int rightStart = std::max(width - offset, leftEnd);    // right source at the edge
  for (int x = 0; x < leftEnd; ++x) {
    const int right = std::min(x + offset, width - 1);
    row[x] = averageOfFour(row[x], above[0], above[right], below[0], below[right]);
  }
  for (int x = leftEnd; x < rightStart; ++x) {
    const int left = x - offset;
    const int right = x + offset;
    row[x] = averageOfFour(row[x], above[left], above[right], below[left], below[right]);
  }
  for (int x = rightStart; x < width; ++x) {
    const int left = std::max(x - offset, 0);
    row[x] = averageOfFour(row[x], above[left], above[width - 1], below[left], below[width - 1]);
  }
}

// The top and bottom rows, where a clamped source row is the row itself: pixels
// to the left are already blurred when read, so this goes strictly in order.
void blurRowInPlace(uint32_t* row, const uint32_t* above, const uint32_t* below, int width,
                    int offset) {
  for (int x = 0; x < width; ++x) {
    const int left = std::max(x - offset, 0);
    const int right = std::min(x + offset, width - 1);
    row[x] = averageOfFour(row[x], above[left], above[right], below[left], below[right]);
  }
}

bool cornersAgree(const Bitmap32& bitmap) {
  const int w = bitmap.width();
  const int h = bitmap.height();
  const uint32_t first = bitmap.pixel(0, 0) & ~kAlphaMask;
  return (bitmap.pixel(w - 1, 0) & ~kAlphaMask) == first &&
         (bitmap.pixel(0, h - 1) & ~kAlphaMask) == first &&
         (bitmap.pixel(w - 1, h - 1) & ~kAlphaMask) == first;
}

}  // namespace

void FilterCarve(Bitmap32& bitmap, const FilterParams& /*params*/) {
  FilterGray(bitmap, FilterParams{});
  const int w = bitmap.width();
  const int h = bitmap.height();
  if (w <= 0 || h <= 0) {
    return;
  }
  uint32_t* pixels = bitmap.bits();
  // Upwards, so the row above is still plain grey when it is compared with.
  for (int y = h - 1; y >= 1; --y) {
    embossRow(pixels + int64_t(y) * w, pixels + int64_t(y - 1) * w, w);
  }
}

void FilterRelievo(Bitmap32& bitmap, const FilterParams& /*params*/) {
  FilterGray(bitmap, FilterParams{});
  const int w = bitmap.width();
  const int h = bitmap.height();
  if (w <= 0 || h <= 0) {
    return;
  }
  uint32_t* pixels = bitmap.bits();
  // Downwards, so the row below is still plain grey when it is compared with.
  for (int y = 0; y + 1 < h; ++y) {
    embossRow(pixels + int64_t(y) * w, pixels + int64_t(y + 1) * w, w);
  }
}

void FilterLine(Bitmap32& bitmap, const FilterParams& /*params*/) {
  FilterGray(bitmap, FilterParams{});
  const int w = bitmap.width();
  const int h = bitmap.height();
  if (w <= 0 || h <= 0) {
    return;
  }
  uint32_t* pixels = bitmap.bits();
  for (int y = 0; y + 1 < h; ++y) {
    outlineRow(pixels + int64_t(y) * w, pixels + int64_t(y + 1) * w, w);
  }
}

void detail::canvasWithSeed(Bitmap32& bitmap, int range, uint64_t seed) {
  const int w = bitmap.width();
  const int h = bitmap.height();
  if (w <= 0 || h <= 0) {
    return;
  }
  // Sources come from this untouched copy of the pixel words (pixels that are
  // not opaque are taken as they are, no premultiplying); writing to `bitmap`
  // detaches it from the copy.
  const Bitmap32 source = bitmap;
  uint32_t* out = bitmap.bits();
  const uint32_t* in = source.constBits();
  const int64_t r = std::max(range, 0);
  const uint64_t choices = uint64_t(2 * r + 1);
  // The last column is never a source. A one-column picture has no column that
  // qualifies, so it samples its only column rather than reading outside.
  const int64_t lastSourceColumn = std::max(w - 2, 0);
  ScatterRandom random{seed};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint64_t bits = random.next();
      const int64_t dy = r - drawBelow(bits >> 32, choices);
      const int64_t dx = r - drawBelow(bits & 0xFFFFFFFFu, choices);
      const int64_t sy = std::clamp<int64_t>(y + dy, 0, h - 1);
      const int64_t sx = std::clamp<int64_t>(x + dx, 0, lastSourceColumn);
      uint32_t& pixel = out[int64_t(y) * w + x];
      pixel = (pixel & kAlphaMask) | (in[sy * w + sx] & ~kAlphaMask);
    }
  }
}

void FilterCanvas(Bitmap32& bitmap, const FilterParams& params) {
  const int range = detail::paramsGiven(params) ? detail::roundParam(params[1]) : 2;
  detail::canvasWithSeed(bitmap, range, clockSeed());
}

void FilterMosaic(Bitmap32& bitmap, const FilterParams& params) {
  // A block size below 1 counts as 1, and one-pixel blocks change nothing.
  const int size = detail::paramsGiven(params) ? detail::roundParam(params[1]) : 4;
  const int w = bitmap.width();
  const int h = bitmap.height();
  if (w <= 0 || h <= 0 || size <= 1) {
    return;
  }
  uint32_t* pixels = bitmap.bits();
  // size is at most 2^30 and sides at most 2^18, so top + size cannot overflow.
  for (int top = 0; top < h; top += size) {
    uint32_t* first = pixels + int64_t(top) * w;
    for (int left = 0; left < w; left += size) {
      std::fill(first + left, first + std::min(left + size, w), first[left]);
    }
    const int bottom = std::min(top + size, h);
    for (int y = top + 1; y < bottom; ++y) {
      std::memcpy(pixels + int64_t(y) * w, first, size_t(w) * sizeof(uint32_t));
    }
  }
}

void BlurPass(Bitmap32& bitmap, int offset) {
  const int w = bitmap.width();
  const int h = bitmap.height();
  if (w <= 0 || h <= 0) {
    return;
  }
  // The four samples are symmetric in the sign of the offset, and from
  // max(w, h) - 1 on every sample is clamped to a corner.
  const int a = int(std::min<int64_t>(std::abs(int64_t(offset)), std::max(w, h) - 1));
  if (a == 0) {
    return;  // four times the pixel itself, divided by four
  }
  uint32_t* pixels = bitmap.bits();
  for (int y = 0; y < h; ++y) {
    uint32_t* row = pixels + int64_t(y) * w;
    const int up = std::max(y - a, 0);
    const int down = std::min(y + a, h - 1);
    const uint32_t* above = pixels + int64_t(up) * w;
    const uint32_t* below = pixels + int64_t(down) * w;
    // Rows above are already blurred by this pass and rows below not yet; only
    // the first and last rows can read themselves.
    if (up == y || down == y) {
      blurRowInPlace(row, above, below, w, a);
    } else {
      blurRowFromOthers(row, above, below, w, a);
    }
  }
}

void FilterBlur(Bitmap32& bitmap, const FilterParams& params) {
  const int radius = detail::paramsGiven(params) ? detail::roundParam(params[1]) : 2;
  const int w = bitmap.width();
  const int h = bitmap.height();
  if (w <= 0 || h <= 0 || radius <= 0) {
    return;
  }
  const int widest = std::max(w, h) - 1;
  if (widest == 0) {
    return;  // a single pixel averages itself
  }
  int offset = radius;
  if (radius > widest) {
    // Every offset from `widest` up samples just the four corners, so those
    // passes are all the same. Once the corners agree a pass paints every pixel
    // their colour and later ones change nothing; until then each pass lowers
    // the largest corner value of a channel that differs, so this ends within
    // about 256 passes however large the radius.
    for (int pass = widest; pass <= radius; ++pass) {
      const bool settled = cornersAgree(bitmap);
      BlurPass(bitmap, widest);
      if (settled) {
        break;
      }
    }
    offset = widest - 1;
  }
  for (; offset >= 1; --offset) {
    BlurPass(bitmap, offset);
  }
}

}  // namespace fotelle
