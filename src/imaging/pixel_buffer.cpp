#include "imaging/detail/pixel_buffer.h"

#include "imaging/picture_error.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace fotelle::detail {

namespace {

constexpr size_t kHugePage = size_t(2) << 20;

void freeBuffer(void* buffer) {
  std::free(buffer);
}

}  // namespace

QImage allocatePixelImage(int width, int height) {
  const size_t bytes = size_t(width) * size_t(height) * 4;
  if (bytes < kHugePage) {
    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull()) {
      throw PictureError("Not enough memory for the picture.");
    }
    return image;
  }
  const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* buffer = std::aligned_alloc(kHugePage, rounded);
  if (buffer == nullptr) {
    throw PictureError("Not enough memory for the picture.");
  }
  madvise(buffer, rounded, MADV_HUGEPAGE);
  return QImage(static_cast<uchar*>(buffer), width, height, qsizetype(width) * 4,
                QImage::Format_ARGB32, freeBuffer, buffer);
}

}  // namespace fotelle::detail
