#pragma once

#include "framing/subjects.h"

#include <opencv2/core.hpp>

#include <optional>

namespace fotelle::framing::detail {

// The most salient region of a BGR picture by the spectral residual (Hou and
// Zhang, "Saliency detection: a spectral residual approach", CVPR 2007): on a
// copy whose longer side is 64 pixels, per opponent colour channel
// (intensity, red-green, blue-yellow), the log
// amplitude spectrum less its 3x3 local mean, returned to the picture with the
// original phase, squared and blurred; the channels' maps are added. What
// exceeds three times the map's mean forms regions, and the one holding the
// most saliency is the answer. Nothing when the picture is flat or no region
// stands out (its peak under four times the mean, or under a tenth of all the
// saliency): the crop then stays in the middle.
std::optional<Box> SalientRegion(const cv::Mat& bgr);

// The map itself, for inspection: 32-bit float, the size of the 64-pixel
// copy (empty for a picture too small or too flat to have one).
cv::Mat SaliencyMap(const cv::Mat& bgr);

}  // namespace fotelle::framing::detail
