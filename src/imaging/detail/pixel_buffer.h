#pragma once

#include <QImage>

namespace fotelle::detail {

// A Format_ARGB32 image with unpadded rows. Large buffers are 2 MiB aligned and
// advised for transparent huge pages: a fresh 48 MB picture otherwise costs
// about 12,000 page faults before the first pixel is written.
QImage allocatePixelImage(int width, int height);

}  // namespace fotelle::detail
