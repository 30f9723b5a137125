#pragma once

#include "imaging/bitmap32.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace fotelle {

// What the pixels a profile describes look like when they reach the conversion.
enum class ProfilePixels {
  Rgb,          // Bitmap32 words (grey pictures arrive as R = G = B)
  Cmyk,         // 4 bytes a pixel, 0 = no ink
  CmykInverted  // 4 bytes a pixel, 0 = full ink (Adobe's CMYK JPEGs)
};

// Turns a decoded picture's colours from the colour space its file states into
// sRGB, the space the program draws, exports and prints in. Made once per
// picture from the embedded profile; cheap to copy and safe to use from
// several threads at once.
//
// Matrix-shaper profiles (Display P3, Adobe RGB, ProPhoto, camera and phone
// profiles, grey gamma profiles), which are nearly all that photos carry, are
// turned into three linearising tables, a 3x3 matrix and one encoding table:
// a 12 MP photo then costs a few milliseconds. Other profiles (lookup-table
// RGB profiles, CMYK) go through Little CMS itself.
class SrgbConversion {
 public:
  // None when the profile is sRGB already (nothing to do), cannot be read, or
  // does not describe pixels of that kind: a broken profile never fails the
  // picture, it is drawn as if sRGB.
  static std::optional<SrgbConversion> fromIcc(std::span<const uint8_t> icc,
                                               ProfilePixels pixels = ProfilePixels::Rgb);
  // From the colour primaries code of H.273 (the nclx colour box of HEIF and
  // AVIF) with the sRGB transfer curve: none for BT.709 (sRGB's primaries),
  // unspecified and unknown codes.
  static std::optional<SrgbConversion> fromPrimaries(int colourPrimaries);

  // Converts an RGB picture in place; alpha is kept. Large pictures are
  // converted in bands on the worker threads.
  void apply(Bitmap32& picture) const;
  // Converts `width` CMYK pixels into opaque words (CMYK conversions only).
  void applyCmykRow(const uint8_t* cmyk, uint32_t* out, int width) const;

  bool takesCmyk() const;

  struct Impl;

 private:
  friend class RowConversion;
  explicit SrgbConversion(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}
  std::shared_ptr<const Impl> impl_;
};

// Converts the rows of a picture while its decoder is still filling the rows
// below them: a helper thread takes each band once the decoder says it is
// final, so a JPEG's conversion costs its decode little more than the last
// band instead of a pass of its own. At the end the calling thread helps
// with what is left. Small pictures are converted by finish() alone.
class RowConversion {
 public:
  RowConversion(const SrgbConversion& conversion, Bitmap32& picture);
  // Stops the helper (a decode that failed); unconverted rows stay as they are.
  ~RowConversion();
  RowConversion(const RowConversion&) = delete;
  RowConversion& operator=(const RowConversion&) = delete;

  // Rows [0, rows) are decoded and will not change.
  void rowsDone(int rows);
  // Every row is decoded: converts the rest and waits for the helper.
  void finish();

  struct State;

 private:
  std::unique_ptr<State> state_;
};

// Converts `picture` in place when `icc` is a usable profile of another space
// than sRGB; an empty or broken profile leaves it as it is.
void convertToSrgb(std::span<const uint8_t> icc, Bitmap32& picture);

}  // namespace fotelle
