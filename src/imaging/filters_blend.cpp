// Sketch and the colour dodge blend it is built on.

#include "imaging/bmp_filter.h"

#include "imaging/detail/filter_math.h"

#include <algorithm>
#include <array>

namespace fotelle {

using detail::kAlphaMask;

namespace {

// The dodge of every (base, blend) byte pair, indexed blend * 256 + base and
// filled with the extended formula, so the table is exact by construction.
using DodgeTable = std::array<uint8_t, 256 * 256>;

const DodgeTable& dodgeTable() {
  static const DodgeTable table = [] {
    DodgeTable t{};
    for (int d = 0; d < 256; ++d) {
      for (int x = 0; x < 256; ++x) {
        t[d * 256 + x] = d == 255 ? 255
                                  : uint8_t(detail::clampByte(detail::roundExtended(
                                        static_cast<long double>(x) * 255 / (255 - d))));
      }
    }
    return t;
  }();
  return table;
}

// `base` and `blend` may be the same row: each pixel reads only its own place.
void dodgeRow(uint32_t* base, const uint32_t* blend, int width, const DodgeTable& table) {
  for (int x = 0; x < width; ++x) {
    const uint32_t b = base[x];
    const uint32_t d = blend[x];
    const uint32_t r = table[((d >> 8) & 0xFF00u) | ((b >> 16) & 0xFFu)];
    const uint32_t g = table[(d & 0xFF00u) | ((b >> 8) & 0xFFu)];
    const uint32_t bl = table[((d << 8) & 0xFF00u) | (b & 0xFFu)];
    base[x] = (b & kAlphaMask) | (r << 16) | (g << 8) | bl;
  }
}

}  // namespace

void ColorDodge(Bitmap32& base, const Bitmap32& blend) {
  const int w = std::min(base.width(), blend.width());
  const int h = std::min(base.height(), blend.height());
  if (w <= 0 || h <= 0) {
    return;
  }
  // Detach the base first: when it shares pixels with the blend, the blend keeps
  // the old buffer; when both are one bitmap, this is the buffer to read too.
  uint32_t* out = base.bits();
  const uint32_t* in = blend.constBits();
  const DodgeTable& table = dodgeTable();
  for (int y = 0; y < h; ++y) {
    dodgeRow(out + int64_t(y) * base.width(), in + int64_t(y) * blend.width(), w, table);
  }
}

void FilterSketch(Bitmap32& bitmap, const FilterParams& params) {
  if (bitmap.width() <= 0 || bitmap.height() <= 0) {
    return;
  }
  // Only an explicit 0 keeps the colours.
  if (!(detail::paramsGiven(params) && detail::roundParam(params[1]) == 0)) {
    FilterGray(bitmap, FilterParams{});
  }
  Bitmap32 blend = bitmap;
  FilterInverse(blend, FilterParams{});
  FilterBlur(blend, FilterParams{-1.0f, 3.0f, 0.0f, 0.0f});
  ColorDodge(bitmap, blend);
}

}  // namespace fotelle
