#pragma once

// Arithmetic shared by the photo filters. The filters define their results in
// x87 extended precision (long double on x86-64), so every formula that goes
// through floating point is written here once, in exactly that precision.

#include "imaging/bmp_filter.h"
#include "imaging/detail/pixel_kernel.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace fotelle::detail {

constexpr uint32_t kAlphaMask = 0xFF000000u;
constexpr uint32_t kRedBlueMask = 0x00FF00FFu;
constexpr uint32_t kGreenMask = 0x0000FF00u;
constexpr uint32_t kGreyToColour = 0x00010101u;  // a byte spread into R, G and B

// Round to nearest, ties to even, like an x87 store in the default rounding
// mode. Values are first limited to +-2^30, so that huge or infinite parameters
// become large but harmless ints (pixel values are clamped to 0..255 after
// this anyway); NaN goes to the bottom, as the x87 "integer indefinite" would.
inline int roundExtended(long double value) {
  constexpr long double kLimit = 1073741824.0L;
  if (!(value >= -kLimit)) {
    value = -kLimit;
  } else if (value > kLimit) {
    value = kLimit;
  }
  // rint keeps the current (nearest-even) mode and compiles to frndint; the
  // conversion afterwards is exact because the value is already whole.
  return int(std::rint(value));
}

inline int roundParam(float value) {
  return roundExtended(static_cast<long double>(value));
}

inline uint32_t clampByte(int value) {
  return value < 0 ? 0u : value > 255 ? 255u : uint32_t(value);
}

// The same for pixel loops, written on values (std::clamp works on references,
// which keeps GCC from vectorising the loop).
inline uint32_t clampLevel(int32_t value) {
  value = value < 0 ? 0 : value;
  return uint32_t(value > 255 ? 255 : value);
}

inline bool paramsGiven(const FilterParams& params) {
  return params[0] != 0.0f;
}

// The grey value of a colour, in the precision the filters are defined in.
inline uint32_t greyExtended(uint32_t pixel) {
  const long double r = (pixel >> 16) & 0xFFu;
  const long double g = (pixel >> 8) & 0xFFu;
  const long double b = pixel & 0xFFu;
  return uint32_t(roundExtended((0.3L * r + 0.59L * g) + 0.11L * b));
}

// Every pixel word of a bitmap, rows being contiguous.
struct PixelSpan {
  uint32_t* data;
  int64_t count;
};

// Null data when the bitmap has no pixels (a zero side).
inline PixelSpan writablePixels(Bitmap32& bitmap) {
  if (bitmap.width() <= 0 || bitmap.height() <= 0) {
    return {nullptr, 0};
  }
  return {bitmap.bits(), bitmap.pixelCount()};
}

// Pixel loops run over chunks of a fixed size: GCC vectorises a loop with a
// constant trip count even at -O2, whose cost model turns down loops that would
// need a scalar remainder. The last, partial chunk goes through a padded copy.
constexpr int kChunk = 64;

template <typename ChunkFunction>
FOTELLE_ALWAYS_INLINE inline void forEachChunk(uint32_t* pixels, int64_t count,
                                               ChunkFunction&& function) {
  int64_t i = 0;
  for (; i + kChunk <= count; i += kChunk) {
    function(pixels + i);
  }
  if (i < count) {
    uint32_t tail[kChunk] = {};
    const size_t bytes = size_t(count - i) * sizeof(uint32_t);
    std::memcpy(tail, pixels + i, bytes);
    function(tail);
    std::memcpy(pixels + i, tail, bytes);
  }
}

// body(i) for every i in [begin, end): blocks of kChunk with a constant trip
// count first, then one by one.
template <typename Body>
FOTELLE_ALWAYS_INLINE inline void forEachIndex(int begin, int end, Body&& body) {
  int i = begin;
  for (; i + kChunk <= end; i += kChunk) {
    for (int k = 0; k < kChunk; ++k) {
      body(i + k);
    }
  }
  for (; i < end; ++i) {
    body(i);
  }
}

}  // namespace fotelle::detail
