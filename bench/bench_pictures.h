#pragma once

// Pictures the benchmarks share when the photos of make-data.sh are not used.

#include "imaging/bitmap32.h"

#include <cmath>
#include <cstdint>

namespace bench {

// Something like a photo: smooth colour gradients and soft shapes with a little
// sensor noise, fully opaque.
inline fotelle::Bitmap32 photoLikePicture(int width, int height) {
  fotelle::Bitmap32 b(width, height);
  uint32_t noise = 12345;
  for (int y = 0; y < height; ++y) {
    uint32_t* row = b.row(y);
    for (int x = 0; x < width; ++x) {
      noise ^= noise << 13;
      noise ^= noise >> 17;
      noise ^= noise << 5;
      const double shade = 0.5 + 0.5 * std::sin(x * 0.004) * std::cos(y * 0.006);
      const int jitter = int(noise % 13) - 6;
      auto level = [&](double v) {
        const int l = int(v) + jitter;
        return uint32_t(l < 0 ? 0 : l > 255 ? 255 : l);
      };
      row[x] = fotelle::argb(255, level(255.0 * x / width * shade + 20),
                             level(200.0 * y / height + 40 * shade),
                             level(180.0 * (1 - shade) + 30.0 * x / width));
    }
  }
  return b;
}

}  // namespace bench
