/*
 * Guards picture sizes and memory, and keeps 32-bit pixels in a QImage whose data copies share
 * until one of them is written to. The checks throw PictureError, measuring against a process-wide
 * pixel budget and, for decoding, an optional allowance set for the current thread. Writers go
 * through bits, which first gives the bitmap pixels of its own. The colour functions at the end
 * turn Windows colour values into opaque pixels.
 */
#include "imaging/bitmap32.h"

#include "imaging/detail/pixel_buffer.h"
#include "imaging/picture_error.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>
#include <string>

namespace fotelle {

namespace {

std::atomic<int64_t> pixelBudget{kMaxPicturePixels};
thread_local DecodeAllowance* threadAllowance = nullptr;

}  // namespace

void setPicturePixelBudget(int64_t pixels) {
  // Zero or a negative value restores the full limit, and a larger value is cut down to it.
  pixelBudget = pixels > 0 ? std::min(pixels, kMaxPicturePixels) : kMaxPicturePixels;
}

void checkPictureSize(int64_t width, int64_t height) {
  if (width < 0 || height < 0) {
    throw PictureError("The picture has a negative size.");
  }
  // The product is formed only after both sides have passed their own limit.
  if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > pixelBudget.load()) {
    throw PictureError("The picture is too large (" + std::to_string(width) + " x " +
                       std::to_string(height) + " pixels; at most " +
                       std::to_string(pixelBudget.load() / 1000000) + " megapixels).");
  }
}

void checkDecodeMemory(int64_t width, int64_t height, int64_t workBytes) {
  checkPictureSize(width, height);
  const int64_t bytes = width * height * 4 + workBytes;
  if (bytes > pictureMemoryBudget()) {
    throw PictureError("The picture needs too much memory to be read (" +
                       std::to_string(bytes >> 20) + " MiB; at most " +
                       std::to_string(pictureMemoryBudget() >> 20) + " MiB).");
  }
  // Charged last, so a picture refused above uses up nothing. Only the finished pixels count here,
  // not workBytes: 4000 x 3000 takes 48,000,000 bytes.
  if (threadAllowance != nullptr && !threadAllowance->take(width * height * 4)) {
    throw PictureError("The project's pictures need more memory than one open project may use (" +
                       std::to_string((width * height * 4) >> 20) + " MiB more for this one).");
  }
}

bool DecodeAllowance::take(int64_t bytes) {
  int64_t left = left_.load();
  do {
    // A failed exchange reloads left, so the limit is tested again against what other threads have
    // left over.
    if (bytes > left) return false;
  } while (!left_.compare_exchange_weak(left, left - bytes));
  return true;
}

// Scopes nest, each putting back the allowance it found; end them on the thread that made them,
// innermost first.
ScopedDecodeAllowance::ScopedDecodeAllowance(DecodeAllowance* allowance)
    : previous_(threadAllowance) {
  threadAllowance = allowance;
}

ScopedDecodeAllowance::~ScopedDecodeAllowance() {
  threadAllowance = previous_;
}

int64_t pictureMemoryBudget() {
  return pixelBudget.load() * 4;
}

Bitmap32::Bitmap32(int width, int height) {
  setSize(width, height);
}

Bitmap32::Bitmap32(int width, int height, uint32_t fill) {
  setSize(width, height);
  clear(fill);
}

Bitmap32::Bitmap32(const QImage& image)
    : image_(image.format() == QImage::Format_ARGB32
                 ? image
                 : image.convertToFormat(QImage::Format_ARGB32)) {
  // Our pixel index arithmetic needs rows without padding; ARGB32 rows are
  // always 4-byte aligned, but an image made over foreign memory may pad them.
  if (!image_.isNull() && image_.bytesPerLine() != qsizetype(image_.width()) * 4) {
    QImage packed = detail::allocatePixelImage(image_.width(), image_.height());
    for (int y = 0; y < image_.height(); ++y) {
      std::memcpy(packed.scanLine(y), image_.constScanLine(y), size_t(image_.width()) * 4);
    }
    image_ = packed;
  }
}

void Bitmap32::setSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    checkPictureSize(width, height);
    image_ = QImage();
    return;
  }
  // Reuse needs sole ownership: a shared buffer of the same size is replaced, so the other holder
  // keeps its pixels. A reused buffer still holds its old content.
  if (image_.width() == width && image_.height() == height && image_.isDetached()) {
    return;
  }
  checkPictureSize(width, height);
  image_ = detail::allocatePixelImage(width, height);
}

void Bitmap32::clear(uint32_t color) {
  if (empty()) {
    return;
  }
  uint32_t* p = bits();
  std::fill(p, p + pixelCount(), color);
}

// Fetch the pointer again after copying the bitmap: a write through an older one would show in the
// copy too.
uint32_t* Bitmap32::bits() {
  if (empty()) {
    return nullptr;
  }
  if (!image_.isDetached()) {
    // Detach into memory of our own kind rather than QImage's plain malloc.
    QImage copy = detail::allocatePixelImage(width(), height());
    std::memcpy(copy.bits(), image_.constBits(), size_t(pixelCount()) * 4);
    // The local copy ends with this block, leaving image_ the sole owner, so the call below does
    // not detach a second time.
    image_ = copy;
  }
  return reinterpret_cast<uint32_t*>(image_.bits());
}

const uint32_t* Bitmap32::constBits() const {
  return reinterpret_cast<const uint32_t*>(image_.constBits());
}

bool Bitmap32::sharesPixelsWith(const Bitmap32& other) const {
  // Two empty bitmaps both have null pixels and would otherwise compare as sharing.
  return !empty() && constBits() == other.constBits();
}

int32_t SystemColor(int index) {
  // Written as red, green, blue; stored as 0x00BBGGRR.
  static constexpr uint8_t kColors[][3] = {
      {200, 200, 200}, {0, 0, 0},       {153, 180, 209}, {191, 205, 219}, {240, 240, 240},
      {255, 255, 255}, {100, 100, 100}, {0, 0, 0},       {0, 0, 0},       {0, 0, 0},
      {180, 180, 180}, {244, 247, 252}, {171, 171, 171}, {0, 120, 215},   {255, 255, 255},
      {240, 240, 240}, {160, 160, 160}, {109, 109, 109}, {0, 0, 0},       {0, 0, 0},
      {255, 255, 255}, {105, 105, 105}, {227, 227, 227}, {0, 0, 0},       {255, 255, 225},
      {0, 0, 0},       {0, 102, 204},   {185, 209, 234}, {215, 228, 242}, {51, 153, 255},
      {240, 240, 240}};
  if (index < 0 || index >= int(std::size(kColors))) return 0;
  const uint8_t* c = kColors[index];
  return int32_t(c[0] | (c[1] << 8) | (c[2] << 16));
}

uint32_t ToPixel(int32_t color) {
  // A negative value names a system colour by its low byte: 0x8000000D is index 13, which
  // SystemColor gives as 0x00D77800, and the pixel becomes 0xFF0078D7.
  const uint32_t c = uint32_t(color < 0 ? SystemColor(color & 0xFF) : color);
  return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

}  // namespace fotelle
