#pragma once

#include <QImage>

#include <atomic>
#include <cstdint>

namespace fotelle {

// How a bitmap is put onto another when it is drawn.
enum class DrawMode { dmOpaque, dmBlend };

// The filter used when a bitmap is drawn scaled.
enum class Resampler { rfNearest, rfLinear, rfDraft };

// The 32-bit picture used everywhere: rows top to bottom, pixels left to right,
// each pixel one word with alpha in bits 24-31, red 16-23, green 8-15, blue 0-7
// (not premultiplied). Pixels live in a QImage of Format_ARGB32, so copies share
// their pixels until one side writes; rows are contiguous (no row padding), so a
// pixel's index is y * width + x.
class Bitmap32 {
 public:
  Bitmap32() = default;
  // A bitmap of the given size; its pixels are unspecified until written.
  Bitmap32(int width, int height);
  Bitmap32(int width, int height, uint32_t fill);
  // Takes over a QImage, converting it to Format_ARGB32 when needed.
  explicit Bitmap32(const QImage& image);

  int width() const { return image_.width(); }
  int height() const { return image_.height(); }
  bool empty() const { return image_.isNull(); }
  int64_t pixelCount() const { return int64_t(width()) * height(); }

  // Gives the bitmap a new size. The current buffer is kept when the size is the
  // same and no copy shares it; otherwise the pixels are unspecified afterwards.
  // A zero side makes the bitmap empty. Throws PictureError when the size is
  // beyond the picture limit.
  void setSize(int width, int height);
  void clear(uint32_t color);

  // Writable access detaches from other copies first.
  uint32_t* bits();
  const uint32_t* bits() const { return constBits(); }
  const uint32_t* constBits() const;
  uint32_t* row(int y) { return bits() + int64_t(y) * width(); }
  const uint32_t* row(int y) const { return constBits() + int64_t(y) * width(); }
  uint32_t pixel(int x, int y) const { return row(y)[x]; }
  void setPixel(int x, int y, uint32_t value) { row(y)[x] = value; }

  // True when both bitmaps read the same pixel memory (an unwritten copy).
  bool sharesPixelsWith(const Bitmap32& other) const;
  // Names these pixels as they are, for this process: copies that share them
  // have the same key, and every writable access (bits(), row(), setPixel(),
  // a new size) gives a new one. So a key met again means the same pixels; a
  // picture whose key changed may still hold them. 0 for an empty bitmap.
  qint64 contentKey() const { return image_.cacheKey(); }

  const QImage& image() const { return image_; }

  DrawMode drawMode = DrawMode::dmOpaque;
  uint8_t masterAlpha = 255;
  Resampler resampler = Resampler::rfLinear;

  friend bool operator==(const Bitmap32& a, const Bitmap32& b) { return a.image_ == b.image_; }

 private:
  QImage image_;
};

// The largest picture the program accepts, in pixels (and per side). Larger
// pictures are refused before any pixel memory is taken.
constexpr int64_t kMaxPicturePixels = int64_t(1) << 28;  // 1 GiB of pixels
constexpr int kMaxPictureSide = 1 << 18;

// Throws PictureError unless a width x height picture is within the limits.
// A budget below kMaxPicturePixels can be set for fuzzing (0 restores it).
void checkPictureSize(int64_t width, int64_t height);
void setPicturePixelBudget(int64_t pixels);
// The same for a decoder that needs `workBytes` besides the width x height
// picture (a progressive JPEG keeps the whole picture's DCT coefficients even
// when it gives a scaled-down picture): the two together stay within the
// memory of the pixel budget.
void checkDecodeMemory(int64_t width, int64_t height, int64_t workBytes);
// The pixel budget in bytes, for decoders with an allocation limit of their own.
int64_t pictureMemoryBudget();

// Memory several decodes share: the pictures of one open, decoded on any
// thread. While a ScopedDecodeAllowance puts one in force on a thread, every
// decode there (checkDecodeMemory) takes its picture's bytes from it before
// the pixels are allocated, and is refused once it is spent.
class DecodeAllowance {
 public:
  explicit DecodeAllowance(int64_t bytes) : left_(bytes) {}
  // Takes `bytes`; false, taking nothing, when fewer are left.
  bool take(int64_t bytes);

 private:
  std::atomic<int64_t> left_;
};

class ScopedDecodeAllowance {
 public:
  // `allowance` may be null: decodes on this thread are then not charged.
  explicit ScopedDecodeAllowance(DecodeAllowance* allowance);
  ~ScopedDecodeAllowance();
  ScopedDecodeAllowance(const ScopedDecodeAllowance&) = delete;
  ScopedDecodeAllowance& operator=(const ScopedDecodeAllowance&) = delete;

 private:
  DecodeAllowance* previous_;
};

// A colour value as the files store it (0x00BBGGRR) as a pixel: red and blue
// swapped, alpha 255. A negative value names a system colour by its low byte,
// resolved through `SystemColor` first.
uint32_t ToPixel(int32_t color);
// The colour (0x00BBGGRR) of system colour `index` (0 scroll bar ... 15 button
// face ... 30 menu bar), as a desktop with default settings shows it; black for
// an unknown index.
int32_t SystemColor(int index);

inline uint8_t alphaOf(uint32_t p) {
  return uint8_t(p >> 24);
}
inline uint8_t redOf(uint32_t p) {
  return uint8_t(p >> 16);
}
inline uint8_t greenOf(uint32_t p) {
  return uint8_t(p >> 8);
}
inline uint8_t blueOf(uint32_t p) {
  return uint8_t(p);
}
inline uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

}  // namespace fotelle
