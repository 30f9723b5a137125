#include "imaging/detail/pixel_buffer.h"

#include "imaging/buffer_reuse.h"
#include "imaging/picture_error.h"

#include <sys/mman.h>

#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

// Older C libraries lack the name; kernels before 5.14 refuse the advice,
// and the pages are then taken one fault at a time as before.
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace fotelle {

namespace {

constexpr size_t kPage = 4096;
// Below this a buffer comes from the C library's heap, often from memory the
// process already has.
constexpr size_t kLargeFrom = size_t(1) << 20;

constexpr size_t kKeptBuffers = 4;
constexpr size_t kKeptBytes = size_t(256) << 20;

struct Buffer {
  void* memory;
  size_t bytes;
};

// The buffers kept while a ReusePixelBuffers lives.
struct Kept {
  std::mutex mutex;
  int scopes = 0;
  std::vector<Buffer> buffers;
  size_t bytes = 0;

  void dropOldest() {
    std::free(buffers.front().memory);
    bytes -= buffers.front().bytes;
    buffers.erase(buffers.begin());
  }
};

// Never destroyed: a picture may be let go of after static destructors ran.
Kept& kept() {
  static Kept* const k = new Kept;
  return *k;
}

// A kept buffer for `bytes`, or null. A much larger one would hold pages the
// picture never uses.
Buffer takeKept(size_t bytes) {
  Kept& k = kept();
  std::lock_guard lock(k.mutex);
  for (auto it = k.buffers.begin(); it != k.buffers.end(); ++it) {
    if (it->bytes >= bytes && it->bytes - bytes <= bytes / 4) {
      const Buffer found = *it;
      k.bytes -= found.bytes;
      k.buffers.erase(it);
      return found;
    }
  }
  return {nullptr, 0};
}

void release(void* info) {
  auto* buffer = static_cast<Buffer*>(info);
  Kept& k = kept();
  {
    std::lock_guard lock(k.mutex);
    if (k.scopes > 0 && buffer->bytes <= kKeptBytes) {
      while (!k.buffers.empty() &&
             (k.buffers.size() >= kKeptBuffers || k.bytes + buffer->bytes > kKeptBytes)) {
        k.dropOldest();
      }
      k.buffers.push_back(*buffer);
      k.bytes += buffer->bytes;
      delete buffer;
      return;
    }
  }
  std::free(buffer->memory);
  delete buffer;
}

}  // namespace

ReusePixelBuffers::ReusePixelBuffers() {
  std::lock_guard lock(kept().mutex);
  ++kept().scopes;
}

ReusePixelBuffers::~ReusePixelBuffers() {
  Kept& k = kept();
  std::lock_guard lock(k.mutex);
  if (--k.scopes > 0) return;
  while (!k.buffers.empty()) k.dropOldest();
}

namespace detail {

QImage allocatePixelImage(int width, int height) {
  const size_t bytes = size_t(width) * size_t(height) * 4;
  if (bytes < kLargeFrom) {
    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull()) {
      throw PictureError("Not enough memory for the picture.");
    }
    return image;
  }
  const size_t rounded = (bytes + kPage - 1) / kPage * kPage;
  Buffer buffer = takeKept(rounded);
  if (buffer.memory == nullptr) {
    buffer = {std::aligned_alloc(kPage, rounded), rounded};
    if (buffer.memory == nullptr) {
      throw PictureError("Not enough memory for the picture.");
    }
    // Every pixel is written soon after: taking all pages in one call costs
    // less than a fault per 4 KiB page while the pixels are written. No huge
    // pages: on these virtual machines the host backs a fresh huge page page
    // by page, so after a pause a 48 MB picture took 140 ms instead of 20.
    madvise(buffer.memory, rounded, MADV_POPULATE_WRITE);
  }
  auto* owner = new Buffer(buffer);
  return QImage(static_cast<uchar*>(buffer.memory), width, height, qsizetype(width) * 4,
                QImage::Format_ARGB32, release, owner);
}

}  // namespace detail

}  // namespace fotelle
