#pragma once

// The random scatter of FilterCanvas, open to tests: its generator and a way to
// run it from a fixed seed.

#include "imaging/bitmap32.h"
#include "imaging/detail/filter_math.h"

#include <cstdint>

namespace fotelle::detail {

// The scatter's random numbers come from a counter-based generator: each draw
// is a hash of its number (the MurmurHash3 finaliser, twice, with the seed
// mixed in), so the draws of a whole row can be computed side by side. Pixel n
// of the picture (row-major) draws number 2n for its row offset, then 2n + 1
// for its column offset.
struct ScatterKey {
  uint32_t low;
  uint32_t high;
};

inline ScatterKey scatterKey(uint64_t seed) {
  return {uint32_t(seed), uint32_t(seed >> 32)};
}

FOTELLE_ALWAYS_INLINE inline uint32_t mixBits(uint32_t x) {
  x ^= x >> 16;
  x *= 0x85EBCA6Bu;
  x ^= x >> 13;
  x *= 0xC2B2AE35u;
  x ^= x >> 16;
  return x;
}

FOTELLE_ALWAYS_INLINE inline uint32_t scatterWord(uint32_t number, ScatterKey key) {
  return mixBits(mixBits(number ^ key.low) + key.high);
}

// A uniform integer below `bound` from 32 random bits (multiply and shift; the
// bias is at most bound / 2^32).
FOTELLE_ALWAYS_INLINE inline int32_t drawBelow(uint32_t bits, uint32_t bound) {
  return int32_t((uint64_t(bits) * bound) >> 32);
}

// Ranges past the largest side (2^18) only push more samples onto the edges;
// this cap keeps the scatter's sums in 32 bits.
constexpr int kMaxScatterRange = 1 << 29;

// FilterCanvas with a given range and a fixed seed instead of the clock, so the
// same call always gives the same picture. `range` below 0 counts as 0, above
// kMaxScatterRange as kMaxScatterRange.
void canvasWithSeed(Bitmap32& bitmap, int range, uint64_t seed);

}  // namespace fotelle::detail
