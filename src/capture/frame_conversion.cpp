/*
 * Turns raw YUYV or MJPEG camera frames into 32-bit pictures. convertFrame() checks the size, then
 * picks the converter by format code; bad frames give false instead of an exception.
 */
#include "capture/frame_conversion.h"

#include "imaging/jpeg_codec.h"
#include "imaging/picture_error.h"

#include <algorithm>

namespace fotelle {

namespace {

inline uint32_t clampByte(int v) {
  return uint32_t(std::clamp(v, 0, 255));
}

// ITU-R BT.601 with the studio range of cameras (Y 16..235), in integers.
inline uint32_t yuvToPixel(int y, int u, int v) {
  // The 128 rounds the later shift by 8. Y = 235 without colour gives 65390 >> 8 = 255, and Y = 16
  // gives 0.
  const int c = 298 * (y - 16) + 128;
  const int d = u - 128;
  const int e = v - 128;
  return argb(255, clampByte((c + 409 * e) >> 8), clampByte((c - 100 * d - 208 * e) >> 8),
              clampByte((c + 516 * d) >> 8));
}

bool convertYuyv(const RawFrame& f, Bitmap32& target) {
  // Two pixels share four bytes (Y0 U Y1 V); an odd width still takes a pair.
  const int64_t rowBytes = (int64_t(f.width) + 1) / 2 * 4;
  if (f.bytesPerLine < rowBytes) return false;
  // The last row may lack its padding: width 5, height 3 and 16 bytes per line need 2 * 16 + 12 =
  // 44 bytes. Checked before setSize(), so a rejected frame leaves the target untouched.
  if (int64_t(f.data.size()) < int64_t(f.bytesPerLine) * (f.height - 1) + rowBytes) return false;
  target.setSize(f.width, f.height);
  for (int y = 0; y < f.height; ++y) {
    const uint8_t* in = f.data.data() + int64_t(y) * f.bytesPerLine;
    uint32_t* out = target.row(y);
    for (int x = 0; x < f.width; x += 2, in += 4) {
      out[x] = yuvToPixel(in[0], in[1], in[3]);
      if (x + 1 < f.width) out[x + 1] = yuvToPixel(in[2], in[1], in[3]);
    }
  }
  return true;
}

bool convertMjpeg(const RawFrame& f, Bitmap32& target) {
  try {
    decodeJpeg(f.data, target);
  } catch (const PictureError&) {
    return false;
  }
  return !target.empty();
}

}  // namespace

bool canConvert(uint32_t code) {
  return code == kFourCcYuyv || code == kFourCcMjpeg;
}

// The test for positive sizes comes first because convertYuyv() relies on at least one row.
bool convertFrame(const RawFrame& frame, Bitmap32& target) {
  if (frame.width <= 0 || frame.height <= 0 || frame.data.empty()) return false;
  try {
    checkPictureSize(frame.width, frame.height);
  } catch (const PictureError&) {
    return false;
  }
  switch (frame.fourCc) {
    case kFourCcYuyv:
      return convertYuyv(frame, target);
    case kFourCcMjpeg:
      return convertMjpeg(frame, target);
    default:
      return false;
  }
}

}  // namespace fotelle
