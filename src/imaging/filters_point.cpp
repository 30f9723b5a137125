// The filters that map each pixel on its own: Gray, Brightness and Contrast,
// Inverse, Equalization, Saturation and Color Matrix.
//
// The results are defined in x87 extended precision. Where a channel maps on its
// own, the mapping is a 256-entry table filled with the extended formula, which
// makes the fast path exact by construction. Grey depends on all three channels,
// so it has an integer path that is exact except at the rare halfway cases,
// which are recomputed in extended precision.

#include "imaging/bmp_filter.h"

#include "imaging/detail/filter_math.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace fotelle {

using detail::kAlphaMask;
using detail::kChunk;
using detail::kGreyToColour;

namespace {

// One table per channel, each entry already shifted into its channel's place,
// and the same tables as plain bytes for the byte-permute path.
struct ChannelTables {
  std::array<uint32_t, 256> red;
  std::array<uint32_t, 256> green;
  std::array<uint32_t, 256> blue;
  std::array<uint8_t, 256> redBytes;
  std::array<uint8_t, 256> greenBytes;
  std::array<uint8_t, 256> blueBytes;
};

// Red, green and blue tables of plain values, in that order.
ChannelTables placeTables(const std::array<std::array<uint32_t, 256>, 3>& tables) {
  ChannelTables t{};
  for (int v = 0; v < 256; ++v) {
    t.red[v] = tables[0][v] << 16;
    t.green[v] = tables[1][v] << 8;
    t.blue[v] = tables[2][v];
    t.redBytes[v] = uint8_t(tables[0][v]);
    t.greenBytes[v] = uint8_t(tables[1][v]);
    t.blueBytes[v] = uint8_t(tables[2][v]);
  }
  return t;
}

#if defined(__x86_64__) && defined(__GNUC__)
#define FOTELLE_HAS_VBMI_PATH 1

// A 256-entry byte table applied to 64 bytes at once: two 128-entry permutes
// (vpermi2b) and a blend on each index's top bit.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) inline __m512i lookup256(
    __m512i index, const __m512i table[4]) {
  const __m512i low = _mm512_permutex2var_epi8(table[0], index, table[1]);
  const __m512i high = _mm512_permutex2var_epi8(table[2], index, table[3]);
  return _mm512_mask_blend_epi8(_mm512_movepi8_mask(index), low, high);
}

// Sixteen pixels per step; bytes run blue, green, red, alpha in memory. Table
// lookups as scalar loads cost about 0.8 ns a pixel, this runs at memory speed.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) int64_t applyTablesVbmi(
    uint32_t* pixels, int64_t count, const ChannelTables& t) {
  __m512i red[4], green[4], blue[4];
  for (int i = 0; i < 4; ++i) {
    red[i] = _mm512_loadu_si512(t.redBytes.data() + 64 * i);
    green[i] = _mm512_loadu_si512(t.greenBytes.data() + 64 * i);
    blue[i] = _mm512_loadu_si512(t.blueBytes.data() + 64 * i);
  }
  constexpr __mmask64 kBlue = 0x1111111111111111ull;
  constexpr __mmask64 kGreen = kBlue << 1;
  constexpr __mmask64 kRed = kBlue << 2;
  int64_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m512i p = _mm512_loadu_si512(pixels + i);
    __m512i out = _mm512_mask_blend_epi8(kBlue, p, lookup256(p, blue));
    out = _mm512_mask_blend_epi8(kGreen, out, lookup256(p, green));
    out = _mm512_mask_blend_epi8(kRed, out, lookup256(p, red));
    _mm512_storeu_si512(pixels + i, out);
  }
  return i;
}

bool processorHasVbmi() {
  static const bool has = __builtin_cpu_supports("avx512vbmi") &&
                          __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512f");
  return has;
}
#endif

// Scalar table lookups (gathers are slower than plain loads); processors with
// byte permutes take the vector path for all but the last few pixels.
void applyChannelTables(uint32_t* pixels, int64_t count, const ChannelTables& t) {
  int64_t i = 0;
#ifdef FOTELLE_HAS_VBMI_PATH
  if (processorHasVbmi()) i = applyTablesVbmi(pixels, count, t);
#endif
  for (; i < count; ++i) {
    const uint32_t p = pixels[i];
    pixels[i] =
        (p & kAlphaMask) | t.red[(p >> 16) & 0xFFu] | t.green[(p >> 8) & 0xFFu] | t.blue[p & 0xFFu];
  }
}

// With S = 30R + 59G + 11B the exact grey is S / 100 rounded; the extended
// formula agrees with (S + 50) / 100 unless S ends in 50, where its own rounding
// errors decide between the two neighbours. Those pixels (about 1% of colours)
// are recomputed the slow way after the vector loop has marked them.
FOTELLE_PIXEL_KERNEL
void greyPixels(uint32_t* pixels, int64_t count) {
  detail::forEachChunk(pixels, count, [](uint32_t* p) FOTELLE_ALWAYS_INLINE {
    uint32_t out[kChunk];
    uint32_t halfway[kChunk];
    uint32_t any = 0;
    for (int i = 0; i < kChunk; ++i) {
      const uint32_t v = p[i];
      // Red and blue as two 16-bit halves times 30 and 11 crosswise: the upper
      // half of the product is 30R + 11B (no carries, every part is below 2^16).
      const uint32_t redBlue = ((v & 0x00FF00FFu) * 0x000B001Eu) >> 16;
      const uint32_t s = redBlue + 59 * ((v >> 8) & 0xFFu) + 50;
      const uint32_t q = (s * 5243u) >> 19;  // s / 100 for every s below 25600
      halfway[i] = uint32_t(s == q * 100);
      any |= halfway[i];
      out[i] = (v & kAlphaMask) | q * kGreyToColour;
    }
    if (any != 0) {
      for (int i = 0; i < kChunk; ++i) {
        if (halfway[i] != 0) {
          out[i] = (p[i] & kAlphaMask) | detail::greyExtended(p[i]) * kGreyToColour;
        }
      }
    }
    std::memcpy(p, out, sizeof out);
  });
}

// Per channel v: (v * s) >> 8 of the 32-bit product, kept as 16 unsigned bits,
// plus a shared term from the channel sum: with i = sum / 3, i - T1(i). Written
// as arithmetic rather than tables so the loop vectorises; unsigned multiply
// gives the wrapped 32-bit product without overflow.
FOTELLE_PIXEL_KERNEL
void saturatePixels(uint32_t* pixels, int64_t count, uint32_t amount) {
  detail::forEachChunk(pixels, count, [amount](uint32_t* p) FOTELLE_ALWAYS_INLINE {
    const uint32_t s = amount;  // a local, so stores to p cannot change it
    for (int i = 0; i < kChunk; ++i) {
      const uint32_t v = p[i];
      const uint32_t r = (v >> 16) & 0xFFu;
      const uint32_t g = (v >> 8) & 0xFFu;
      const uint32_t b = v & 0xFFu;
      const uint32_t third = ((r + g + b) * 0xAAABu) >> 17;  // (r + g + b) / 3 up to 765
      const int32_t shared = int32_t(third) - int32_t(((third * s) >> 8) & 0xFFFFu);
      const int32_t nr = shared + int32_t(((r * s) >> 8) & 0xFFFFu);
      const int32_t ng = shared + int32_t(((g * s) >> 8) & 0xFFFFu);
      const int32_t nb = shared + int32_t(((b * s) >> 8) & 0xFFFFu);
      const uint32_t cr = detail::clampLevel(nr);
      const uint32_t cg = detail::clampLevel(ng);
      const uint32_t cb = detail::clampLevel(nb);
      p[i] = (v & kAlphaMask) | (cr << 16) | (cg << 8) | cb;
    }
  });
}

// Counts per channel. (Interleaved sets of counters, meant to keep runs of one
// value from waiting on one counter, measured slower here.)
using Histogram = std::array<std::array<uint32_t, 256>, 3>;

Histogram countChannels(const uint32_t* pixels, int64_t count) {
  Histogram h{};
  for (int64_t i = 0; i < count; ++i) {
    const uint32_t p = pixels[i];
    ++h[0][(p >> 16) & 0xFFu];
    ++h[1][(p >> 8) & 0xFFu];
    ++h[2][p & 0xFFu];
  }
  return h;
}

}  // namespace

void FilterGray(Bitmap32& bitmap, const FilterParams& /*params*/) {
  const detail::PixelSpan span = detail::writablePixels(bitmap);
  if (span.count > 0) {
    greyPixels(span.data, span.count);
  }
}

void FilterBrightnessContrast(Bitmap32& bitmap, const FilterParams& params) {
  const detail::PixelSpan span = detail::writablePixels(bitmap);
  if (span.count == 0) {
    return;
  }
  const bool given = detail::paramsGiven(params);
  const long double brightness = given ? detail::roundParam(params[1]) : 50;
  const long double contrast = given ? static_cast<long double>(params[2]) : 1.0L;
  const long double shift = detail::roundExtended(brightness - 127 * contrast + 127);
  std::array<uint32_t, 256> table{};
  for (int v = 0; v < 256; ++v) {
    table[v] = detail::clampByte(detail::roundExtended(v * contrast + shift));
  }
  applyChannelTables(span.data, span.count, placeTables({table, table, table}));
}

void FilterInverse(Bitmap32& bitmap, const FilterParams& /*params*/) {
  // Brightness 0 at contrast -1 gives 254 - x, so 255 lands on 0 like 254 does.
  FilterBrightnessContrast(bitmap, FilterParams{-1.0f, 0.0f, -1.0f, 0.0f});
}

void FilterEqualization(Bitmap32& bitmap, const FilterParams& /*params*/) {
  const detail::PixelSpan span = detail::writablePixels(bitmap);
  if (span.count == 0) {
    return;
  }
  const Histogram histogram = countChannels(span.data, span.count);
  const long double width = bitmap.width();
  const long double height = bitmap.height();
  std::array<std::array<uint32_t, 256>, 3> tables{};
  for (int c = 0; c < 3; ++c) {
    int64_t atOrBelow = 0;
    for (int v = 0; v < 256; ++v) {
      atOrBelow += histogram[c][v];
      // Divided by width and height one after the other, as the result is
      // defined; that is not always the same as dividing by their product.
      const long double level = static_cast<long double>(atOrBelow) * 255 / width / height;
      tables[c][v] = detail::clampByte(detail::roundExtended(level));
    }
  }
  applyChannelTables(span.data, span.count, placeTables(tables));
}

void FilterSaturation(Bitmap32& bitmap, const FilterParams& params) {
  const detail::PixelSpan span = detail::writablePixels(bitmap);
  if (span.count == 0) {
    return;
  }
  const int amount = detail::paramsGiven(params) ? detail::roundParam(params[1]) : 80;
  // A negative amount works through its 32-bit two's complement pattern.
  saturatePixels(span.data, span.count, uint32_t(amount));
}

void FilterColorMatrix(Bitmap32& bitmap, const FilterParams& params) {
  const detail::PixelSpan span = detail::writablePixels(bitmap);
  if (span.count == 0) {
    return;
  }
  const bool given = detail::paramsGiven(params);
  std::array<std::array<uint32_t, 256>, 3> tables{};
  for (int c = 0; c < 3; ++c) {
    const long double factor = given ? detail::roundParam(params[1 + c]) : 255;
    for (int v = 0; v < 256; ++v) {
      tables[c][v] = detail::clampByte(detail::roundExtended(factor * v / 255));
    }
  }
  applyChannelTables(span.data, span.count, placeTables(tables));
}

}  // namespace fotelle
