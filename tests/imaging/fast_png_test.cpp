#include "imaging/fast_png.h"
#include "imaging/picture_error.h"
#include "imaging/picture_file.h"
#include "imaging/png_codec.h"
#include "support/test_pictures.h"

#include <gtest/gtest.h>

#include <functional>

namespace fotelle {
namespace {

using test::pixelsOf;

Bitmap32 drawn(int width, int height, const std::function<uint32_t(int, int)>& pixel) {
  Bitmap32 b(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) b.setPixel(x, y, pixel(x, y));
  }
  return b;
}

// What the program's own reader makes of the bytes, with its transparency rules.
Bitmap32 readBack(const QByteArray& png) {
  Bitmap32 back;
  PngToBitmap32(back,
                decodePng({reinterpret_cast<const uint8_t*>(png.constData()), size_t(png.size())}));
  return back;
}

// Every kind of content the writer codes differently: literals only (noise),
// long runs within and across rows and bands (flat areas, transparent
// margins), runs just below and above the shortest one coded as a run and
// around the longest match, and pictures of one pixel and of many bands.
TEST(FastPngTest, EveryPictureReadsBackExactly) {
  struct Case {
    const char* name;
    Bitmap32 picture;
    int colourType;  // 2 RGB when every pixel is opaque, 6 RGBA
  } cases[] = {
      {"noise with every alpha", test::noisePicture(37, 23, 7), 6},
      {"opaque noise", test::noisePicture(64, 48, 3, true), 2},
      {"one opaque pixel", Bitmap32(1, 1, 0xFF102030u), 2},
      {"one transparent pixel", Bitmap32(1, 1, 0x00000000u), 6},
      {"one colour, several bands", Bitmap32(300, 1200, 0xFFC08040u), 2},
      {"text on a transparent ground",
       drawn(211, 97,
             [](int x, int y) { return (x / 7 + y / 5) % 9 == 0 ? 0xFF000000u | x * 977u : 0u; }),
       6},
      {"runs of every length up to 600",
       drawn(2000, 3,
             [](int x, int y) {
               // Run lengths 1, 2, 3, ... in bytes of the filtered row.
               int run = 1, at = x;
               while (at >= run) at -= run, ++run;
               return 0xFF000000u | uint32_t((run + y) % 2) * 0x00FFFFFFu;
             }),
       2},
      {"tall and narrow", drawn(3, 40000, [](int x, int y) { return 0xFF000000u | (y / 3 + x); }),
       2},
      {"opaque noise over two bands", test::noisePicture(700, 200, 11, true), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QByteArray png = encodeFastPng(c.picture, 300);
    ASSERT_GT(png.size(), 33);
    EXPECT_EQ(png.mid(12, 4), QByteArray("IHDR"));
    EXPECT_EQ(uint8_t(png[25]), c.colourType);
    EXPECT_EQ(pixelsOf(readBack(png)), pixelsOf(c.picture));
  }
}

TEST(FastPngTest, RunsAreCodedShortAndTheResolutionIsStated) {
  const QByteArray flat = encodeFastPng(Bitmap32(1000, 1000, 0xFFFFFFFFu), 300);
  EXPECT_LT(flat.size(), 20000) << "3 MB of one colour";
  const qsizetype phys = flat.indexOf("pHYs");
  ASSERT_GT(phys, 0);
  // 300 dots per inch in pixels per metre, both ways, unit metre.
  EXPECT_EQ(flat.mid(phys + 4, 9), QByteArray::fromHex("00002e2300002e2301"));
  EXPECT_EQ(encodeFastPng(Bitmap32(2, 2, 0xFF000000u)).indexOf("pHYs"), -1);
}

TEST(FastPngTest, AnEmptyPictureIsRefused) {
  EXPECT_THROW(encodeFastPng(Bitmap32()), PictureError);
}

}  // namespace
}  // namespace fotelle
