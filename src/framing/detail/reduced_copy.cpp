/*
 * Picks one whole factor k from the pixel budget, then fills a BGR matrix in a single pass, each
 * output pixel averaging samples from its own k by k cell.
 */
#include "framing/detail/reduced_copy.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace fotelle::framing::detail {

namespace {

int reductionFactor(int width, int height, int64_t maxPixels) {
  const double exact = std::sqrt(double(width) * height / double(std::max<int64_t>(maxPixels, 1)));
  int k = std::max(1, int(std::ceil(exact)));
  // The root's rounding may leave the copy a row over the budget.
  while (int64_t(std::max(1, width / k)) * std::max(1, height / k) > maxPixels &&
         k < std::max(width, height)) {
    // A side held at one pixel also overshoots: 10000 x 1 with a budget of 100 starts at k = 10,
    // giving 1000 pixels, and climbs to 100.
    ++k;
  }
  return k;
}

}  // namespace

Reduced ReducedCopy(const Bitmap32& picture, int64_t maxPixels) {
  const int width = picture.width(), height = picture.height();
  if (width <= 0 || height <= 0) return {};
  const int k = reductionFactor(width, height, maxPixels);
  // Division drops the remainder: at k = 4 a width of 10 gives 2 pixels, and columns 8 and 9 are
  // never read.
  const int w = std::max(1, width / k), h = std::max(1, height / k);
  // A side shorter than one cell is a single reduced pixel of what it has.
  const int cellWidth = std::min(k, width), rowsPerCell = k == 1 ? 1 : 2;
  Reduced out{cv::Mat(h, w, CV_8UC3), k};
  const uint32_t divisor = uint32_t(cellWidth * rowsPerCell);
  for (int y = 0; y < h; ++y) {
    // For k = 4 these are rows 1 and 3 of the cell; the clamp matters when the height is below k.
    const int firstRow = std::min(y * k + k / 4, height - 1);
    const int secondRow = std::min(y * k + (3 * k) / 4, height - 1);
    const uint32_t* rows[2] = {picture.row(firstRow), picture.row(secondRow)};
    uint8_t* o = out.bgr.ptr<uint8_t>(y);
    for (int x = 0; x < w; ++x) {
      uint32_t b = 0, g = 0, r = 0;
      for (int n = 0; n < rowsPerCell; ++n) {
        const uint32_t* p = rows[n] + int64_t(x) * k;
        for (int j = 0; j < cellWidth; ++j) {
          b += p[j] & 0xFF;
          g += (p[j] >> 8) & 0xFF;
          r += (p[j] >> 16) & 0xFF;
        }
      }
      o[3 * x] = uint8_t(b / divisor);
      o[3 * x + 1] = uint8_t(g / divisor);
      o[3 * x + 2] = uint8_t(r / divisor);
    }
  }
  return out;
}

}  // namespace fotelle::framing::detail
