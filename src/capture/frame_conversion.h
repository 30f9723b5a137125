#pragma once

#include "imaging/bitmap32.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace fotelle {

// A pixel format code as video devices name them: four characters, the first
// in the lowest byte.
constexpr uint32_t fourCc(char a, char b, char c, char d) {
  return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 |
         uint32_t(uint8_t(d)) << 24;
}
inline constexpr uint32_t kFourCcYuyv = fourCc('Y', 'U', 'Y', 'V');
inline constexpr uint32_t kFourCcMjpeg = fourCc('M', 'J', 'P', 'G');

// One frame as a device hands it over.
struct RawFrame {
  uint32_t fourCc = 0;
  int width = 0;
  int height = 0;
  int bytesPerLine = 0;  // YUYV rows; ignored for MJPEG
  std::span<const uint8_t> data;
};

// True for the formats convertFrame reads: packed YUYV 4:2:2 and Motion JPEG.
bool canConvert(uint32_t fourCc);

// Turns a frame into an opaque picture, reusing the target's buffer when it has
// the right size. False when the frame is not convertible: an unknown format,
// a size beyond the picture limit, fewer bytes than the size needs, or a
// damaged JPEG; the target is then unspecified. A camera may send a damaged
// frame now and then, so this is no reason to stop streaming.
bool convertFrame(const RawFrame& frame, Bitmap32& target);

}  // namespace fotelle
