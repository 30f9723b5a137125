#pragma once

#include "imaging/bitmap32.h"

#include <cstdint>

namespace fotelle::detail {

// FilterCanvas with a given scatter range and a fixed seed instead of the clock,
// so the same call always gives the same picture. `range` below 0 counts as 0.
void canvasWithSeed(Bitmap32& bitmap, int range, uint64_t seed);

}  // namespace fotelle::detail
