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
using detail::kChunk;
using detail::kGreenMask;
using detail::kGreyToColour;
using detail::kRedBlueMask;

namespace {

// After FilterGray the grey value sits in every colour byte; these read the
// blue one. Each output pixel compares with the pixel one column to the left in
// `other`, which the caller keeps unchanged by walking the rows away from it.
FOTELLE_PIXEL_KERNEL
void embossRow(uint32_t* __restrict row, const uint32_t* __restrict other, int width) {
  detail::forEachIndex(1, width, [row, other](int x) FOTELLE_ALWAYS_INLINE {
    const int level = int(row[x] & 0xFFu) - int(other[x - 1] & 0xFFu) + 128;
    // Saturates at the top only: a negative level keeps its low byte (-1 is 255).
    const uint32_t v = level > 255 ? 255u : uint32_t(level) & 0xFFu;
    row[x] = (row[x] & kAlphaMask) | v * kGreyToColour;
  });
}

FOTELLE_PIXEL_KERNEL
void outlineRow(uint32_t* __restrict row, const uint32_t* __restrict other, int width) {
  detail::forEachIndex(1, width, [row, other](int x) FOTELLE_ALWAYS_INLINE {
    const int difference = int(row[x] & 0xFFu) - int(other[x - 1] & 0xFFu);
    const int level = (difference < 0 ? -difference : difference) + 128;
    const uint32_t v = uint32_t(level > 255 ? 255 : level);
    row[x] = (row[x] & kAlphaMask) | v * kGreyToColour;
  });
}

// What the scatter of one row needs. Samples come from the picture as it was,
// kept in a ring of original rows: row y sits in slot y mod ringRows, and the
// ring holds rows y - range to y + range while row y is scattered.
struct ScatterRow {
  int y;
  int width;
  int height;
  int range;
  uint32_t choices;  // 2 * range + 1
  int lastSourceColumn;
  uint32_t firstNumber;  // of the row's first draw; pixel n draws 2n, then 2n + 1
  detail::ScatterKey key;
  int ringRows;  // 2 * range + 1, or the height when that is less
  int slotOfY;
};

// One row of the scatter: the source places of a chunk of pixels are worked out
// first, in vector form, then the colours are fetched one by one.
FOTELLE_PIXEL_KERNEL
void scatterRow(uint32_t* __restrict out, const uint32_t* __restrict ring, const ScatterRow& row) {
  const ScatterRow r = row;  // locals, so stores through `out` cannot change them
  for (int start = 0; start < r.width; start += kChunk) {
    int32_t fromSlot[kChunk];
    int32_t fromColumn[kChunk];
    for (int k = 0; k < kChunk; ++k) {
      const int x = start + k;  // past the row end on the last chunk; those go unused
      const uint32_t number = r.firstNumber + 2 * uint32_t(x);
      const int32_t sy =
          r.y + r.range - detail::drawBelow(detail::scatterWord(number, r.key), r.choices);
      const int32_t sx =
          x + r.range - detail::drawBelow(detail::scatterWord(number + 1, r.key), r.choices);
      const int32_t sourceRow = sy < 0 ? 0 : sy > r.height - 1 ? r.height - 1 : sy;
      // The source row is at most ringRows - 1 rows away, so one wrap finds it.
      const int32_t slot = r.slotOfY + (sourceRow - r.y);
      fromSlot[k] = slot < 0 ? slot + r.ringRows : slot >= r.ringRows ? slot - r.ringRows : slot;
      fromColumn[k] = sx < 0 ? 0 : sx > r.lastSourceColumn ? r.lastSourceColumn : sx;
    }
    const int count = std::min(kChunk, r.width - start);
    for (int k = 0; k < count; ++k) {
      const uint32_t sample = ring[int64_t(fromSlot[k]) * r.width + fromColumn[k]];
      out[start + k] = (out[start + k] & kAlphaMask) | (sample & ~kAlphaMask);
    }
  }
}

uint64_t clockSeed() {
  // The counter keeps two runs within one clock tick apart.
  static std::atomic<uint64_t> runs{0};
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  return uint64_t(ticks) ^ (runs.fetch_add(1) * 0xD1B54A32D192ED03u);
}

FOTELLE_ALWAYS_INLINE inline uint32_t averageOfFour(uint32_t keep, uint32_t a, uint32_t b,
                                                    uint32_t c, uint32_t d) {
  // Red and blue add up side by side (at most 10 bits each), green on its own.
  const uint32_t rb =
      (a & kRedBlueMask) + (b & kRedBlueMask) + (c & kRedBlueMask) + (d & kRedBlueMask);
  const uint32_t g = (a & kGreenMask) + (b & kGreenMask) + (c & kGreenMask) + (d & kGreenMask);
  return (keep & kAlphaMask) | ((rb >> 2) & kRedBlueMask) | ((g >> 2) & kGreenMask);
}

// A blur row whose two source rows are other rows, so no pixel of it reads
// another pixel of it and the order within the row does not matter.
FOTELLE_PIXEL_KERNEL
void blurRowFromOthers(uint32_t* __restrict row, const uint32_t* __restrict above,
                       const uint32_t* __restrict below, int width, int offset) {
  const int leftEnd = std::min(offset, width);               // left source clamped to 0
  const int rightStart = std::max(width - offset, leftEnd);  // right source at the edge
  for (int x = 0; x < leftEnd; ++x) {
    const int right = std::min(x + offset, width - 1);
    row[x] = averageOfFour(row[x], above[0], above[right], below[0], below[right]);
  }
  detail::forEachIndex(leftEnd, rightStart, [=](int x) FOTELLE_ALWAYS_INLINE {
    row[x] = averageOfFour(row[x], above[x - offset], above[x + offset], below[x - offset],
                           below[x + offset]);
  });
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
  // Samples are plain pixel words of the picture as it was (pixels that are not
  // opaque are taken as they are, no premultiplying). The ring of original rows
  // spares a copy of the whole picture for the usual small ranges.
  ScatterRow row{};
  row.width = w;
  row.height = h;
  row.range = std::clamp(range, 0, detail::kMaxScatterRange);
  row.choices = uint32_t(2 * row.range + 1);
  // The last column is never a source. A one-column picture has no column that
  // qualifies, so it samples its only column rather than reading outside.
  row.lastSourceColumn = std::max(w - 2, 0);
  row.key = detail::scatterKey(seed);
  row.ringRows = std::min(2 * row.range + 1, h);
  Bitmap32 ring(w, row.ringRows);
  uint32_t* picture = bitmap.bits();
  uint32_t* ringPixels = ring.bits();
  int copied = 0;  // rows of the picture copied into the ring so far
  for (int y = 0; y < h; ++y) {
    const int lastNeeded = std::min(y + row.range, h - 1);
    for (; copied <= lastNeeded; ++copied) {
      std::memcpy(ringPixels + int64_t(copied % row.ringRows) * w, picture + int64_t(copied) * w,
                  size_t(w) * sizeof(uint32_t));
    }
    row.y = y;
    row.slotOfY = y % row.ringRows;
    // Two draws per pixel stay below 2^32 even for the largest picture.
    row.firstNumber = uint32_t(2 * int64_t(y) * w);
    scatterRow(picture + int64_t(y) * w, ringPixels, row);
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
