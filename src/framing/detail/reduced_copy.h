#pragma once

#include "imaging/bitmap32.h"

#include <opencv2/core.hpp>

namespace fotelle::framing::detail {

struct Reduced {
  cv::Mat bgr;     // 8-bit BGR
  int factor = 1;  // picture pixels per reduced pixel, each way
};

// The picture reduced by the smallest whole factor k that brings it to at
// most `maxPixels` pixels. A budget of pixels rather than a longest side keeps
// a panorama's short side tall enough to find faces in, and the detectors'
// time, which grows with the pixels, bounded for every shape. Each pixel is
// the mean of its k columns on two of its k rows (a quarter and three quarters
// down): the detectors need no finer filter, and for a 12 MP photo this reads
// a quarter of its rows, most of the analysis's time otherwise. Alpha is
// ignored. Empty for an empty picture.
Reduced ReducedCopy(const Bitmap32& picture, int64_t maxPixels);

}  // namespace fotelle::framing::detail
