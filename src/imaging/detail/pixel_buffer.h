#pragma once

#include <QImage>

namespace fotelle::detail {

// A Format_ARGB32 image with unpadded rows. The pages of a large buffer are
// taken in one call (MADV_POPULATE_WRITE) rather than by 12,000 page faults
// while a 48 MB picture is first written.
QImage allocatePixelImage(int width, int height);

}  // namespace fotelle::detail
