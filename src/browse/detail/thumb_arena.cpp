/*
 * Packs the pixels of small pictures one after another into large shared blocks instead of
 * allocating each separately. Every picture carved from a block counts as live until its QImage
 * calls release. A block that cannot fit the next picture is retired, and is unmapped once its
 * live count reaches 0. One mutex guards the current block and all the counts.
 */
#include "browse/detail/thumb_arena.h"

#include <sys/mman.h>

#include <cstdint>
#include <mutex>

namespace fotelle::detail {

namespace {

constexpr size_t kHugePage = size_t(2) << 20;
constexpr size_t kBlockSize = size_t(16) << 20;
// Larger pictures are not thumbnails; they get memory of their own.
constexpr size_t kLargest = kBlockSize / 4;

struct Block {
  char* mapping = nullptr;
  size_t mappingSize = 0;
  char* base = nullptr;
  // Grows only; the space of a released picture is not handed out again.
  size_t used = 0;
  int live = 0;          // thumbnails still using the block
  bool retired = false;  // no more thumbnails are carved from it
};

std::mutex& arenaMutex() {
  static std::mutex mutex;
  return mutex;
}

Block* current = nullptr;

void unmap(Block* block) {
  munmap(block->mapping, block->mappingSize);
  delete block;
}

Block* newBlock() {
  // The extra 2 MiB leaves room to move base up to a huge-page boundary: a mapping at 5 MiB gets
  // its base at 6 MiB.
  const size_t size = kBlockSize + kHugePage;
  void* mapping = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) return nullptr;
  auto* block = new Block;
  block->mapping = static_cast<char*>(mapping);
  block->mappingSize = size;
  const auto address = reinterpret_cast<uintptr_t>(mapping);
  block->base = block->mapping + ((kHugePage - address % kHugePage) % kHugePage);
  madvise(block->base, kBlockSize, MADV_HUGEPAGE);
  return block;
}

// Runs when the last QImage sharing the pixels goes, on whatever thread that happens, hence the
// lock. An empty block that is still current stays mapped for further pictures.
void release(void* info) {
  auto* block = static_cast<Block*>(info);
  std::lock_guard lock(arenaMutex());
  if (--block->live == 0 && block->retired) unmap(block);
}

}  // namespace

Bitmap32 allocateThumbBitmap(int width, int height) {
  const size_t bytes = size_t(width) * size_t(height) * 4;
  if (width <= 0 || height <= 0 || bytes > kLargest) return Bitmap32(width, height);
  // Rows of 64-byte multiples keep neighbouring thumbnails off each other's cache lines.
  const size_t rounded = (bytes + 63) & ~size_t(63);
  std::unique_lock lock(arenaMutex());
  if (!current || current->used + rounded > kBlockSize) {
    if (current) {
      current->retired = true;
      // With nothing live, no later release would come to unmap it.
      if (current->live == 0) unmap(current);
    }
    current = newBlock();
    if (!current) {
      // Falls back to ordinary memory; current stays null, so the next call tries to map again.
      lock.unlock();
      return Bitmap32(width, height);
    }
  }
  Block* block = current;
  uchar* pixels = reinterpret_cast<uchar*>(block->base + block->used);
  block->used += rounded;
  // Counted under the lock, so the block cannot be unmapped before the QImage below exists.
  ++block->live;
  lock.unlock();
  return Bitmap32(
      QImage(pixels, width, height, qsizetype(width) * 4, QImage::Format_ARGB32, release, block));
}

}  // namespace fotelle::detail
