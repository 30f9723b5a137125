#pragma once

#include "imaging/bitmap32.h"

namespace fotelle::detail {

// A bitmap for a thumbnail, its pixels carved from 2 MiB-aligned blocks that
// the kernel backs with huge pages. A fresh 500 x 375 thumbnail would
// otherwise cost about 180 page faults (over 2 ms here), more than decoding
// it from the cache. A block is returned to the system when the last
// thumbnail in it is freed, so a browser that changes folder gives its memory
// back. Safe from any thread. Pixels are unspecified.
Bitmap32 allocateThumbBitmap(int width, int height);

}  // namespace fotelle::detail
