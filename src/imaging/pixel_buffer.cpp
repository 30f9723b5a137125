#include "imaging/detail/pixel_buffer.h"

#include "imaging/picture_error.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

// Older C libraries lack the name; kernels before 5.14 refuse the advice,
// and the pages are then taken one fault at a time as before.
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace fotelle::detail {

namespace {

constexpr size_t kPage = 4096;
// Below this a buffer comes from the C library's heap, often from memory the
// process already has.
constexpr size_t kPopulateFrom = size_t(1) << 20;

void freeBuffer(void* buffer) {
  std::free(buffer);
}

}  // namespace

QImage allocatePixelImage(int width, int height) {
  const size_t bytes = size_t(width) * size_t(height) * 4;
  if (bytes < kPopulateFrom) {
    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull()) {
      throw PictureError("Not enough memory for the picture.");
    }
    return image;
  }
  const size_t rounded = (bytes + kPage - 1) / kPage * kPage;
  void* buffer = std::aligned_alloc(kPage, rounded);
  if (buffer == nullptr) {
    throw PictureError("Not enough memory for the picture.");
  }
  // Every pixel is written soon after: taking all pages in one call costs
  // less than a fault per 4 KiB page while the pixels are written. No huge
  // pages: on these virtual machines the host backs a fresh huge page page by
  // page, so after a pause a 48 MB picture took 140 ms instead of 20.
  madvise(buffer, rounded, MADV_POPULATE_WRITE);
  return QImage(static_cast<uchar*>(buffer), width, height, qsizetype(width) * 4,
                QImage::Format_ARGB32, freeBuffer, buffer);
}

}  // namespace fotelle::detail
