/*
 * Checks the in-place alpha operations, the recolouring and the alpha blur on whole bitmaps.
 * Single results come from tables of worked values, and the product of alpha and grey level is
 * tried for every pair. Behaviour over an area is compared with something slower and simpler: the
 * same operation on 1 x 1 bitmaps, or a plain blur written out here. Most comparisons are exact
 * down to the last bit, so a change in rounding shows up as a failure.
 */
#include "imaging/pixel_ops.h"

#include "support/test_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <string>

namespace fotelle {
namespace {

using test::noisePicture;
using test::pixelsOf;

// Wide enough that the vector loops run whole blocks and a scalar tail.
constexpr int kRowWidth = 130;

struct MaskCase {
  const char* name;
  uint32_t pixel;
  uint32_t mask;
  uint32_t expected;
};

// The weights 61, 174 and 21 in the worked rows add up to 256, so a grey mask of level g has
// intensity exactly g: (128 * 256) shr 8 = 128.
TEST(MaskAlphaTest, ScalesAlphaByMaskIntensity) {
  const MaskCase cases[] = {
      {"white keeps", 0x80123456u, 0xFFFFFFFFu, 0x80123456u},
      {"black removes", 0xFF123456u, 0xFF000000u, 0x00123456u},
      {"grey 128 halves", 0xFF123456u, 0xFF808080u, 0x80123456u},
      // red: i = (255 * 61) shr 8 = 60; 60 * 200 / 255 = 47
      {"red mask", 0xC8123456u, 0xFFFF0000u, 0x2F123456u},
      // green: i = (255 * 174) shr 8 = 173; the mask's own alpha plays no part
      {"green mask", 0xFF123456u, 0x0000FF00u, 0xAD123456u},
      // blue: i = (255 * 21) shr 8 = 20; 20 * 100 / 255 = 7
      {"blue mask", 0x64123456u, 0x000000FFu, 0x07123456u},
      // i = (16 * 61 + 32 * 174 + 48 * 21) shr 8 = 29; 29 * 153 / 255 = 17
      {"mixed colour", 0x99ABCDEFu, 0x00102030u, 0x11ABCDEFu},
      {"transparent pixel stays", 0x00ABCDEFu, 0xFFFFFFFFu, 0x00ABCDEFu},
  };
  for (const MaskCase& c : cases) {
    Bitmap32 picture(kRowWidth, 2, c.pixel);
    MaskAlpha(picture, Bitmap32(kRowWidth, 2, c.mask));
    for (uint32_t p : pixelsOf(picture)) {
      ASSERT_EQ(p, c.expected) << c.name;
    }
  }
}

TEST(MaskAlphaTest, EveryAlphaWithEveryGreyLevel) {
  // A grey mask of level g has intensity g, so pixel (a, g) must get a * g / 255.
  Bitmap32 picture(256, 256);
  Bitmap32 mask(256, 256);
  for (int g = 0; g < 256; ++g) {
    // Each pair is tried because the division truncates: alpha 200 under grey 99 gives 19800 / 255
    // = 77, where rounding to nearest would give 78.
    for (int a = 0; a < 256; ++a) {
      picture.setPixel(a, g, argb(uint32_t(a), 0x12, 0x34, 0x56));
      mask.setPixel(a, g, argb(255, uint32_t(g), uint32_t(g), uint32_t(g)));
    }
  }
  MaskAlpha(picture, mask);
  for (int g = 0; g < 256; ++g) {
    for (int a = 0; a < 256; ++a) {
      ASSERT_EQ(picture.pixel(a, g), argb(uint32_t(a * g / 255), 0x12, 0x34, 0x56))
          << "alpha " << a << " grey " << g;
    }
  }
}

struct PairCase {
  const char* name;
  std::function<void(Bitmap32&, const Bitmap32&)> apply;
  uint32_t pixel;
  uint32_t other;
  uint32_t expected;
};

TEST(AlphaOpsTest, PixelResults) {
  // Colourise takes a colour and ClearAlpha no second argument, so these wrappers give them the
  // signature the table needs. The other bitmap is filled with one value, so its pixel (0, 0)
  // stands for the whole.
  const auto colourise = [](Bitmap32& p, const Bitmap32& o) { Colourise(p, o.pixel(0, 0)); };
  const auto clearAlpha = [](Bitmap32& p, const Bitmap32&) { ClearAlpha(p); };
  const PairCase cases[] = {
      {"union adds", AlphaUnion, 0x10ABCDEFu, 0x20123456u, 0x30ABCDEFu},
      {"union to 255", AlphaUnion, 0x7FABCDEFu, 0x80123456u, 0xFFABCDEFu},
      {"union saturates", AlphaUnion, 0x80ABCDEFu, 0x80123456u, 0xFFABCDEFu},
      {"union of full", AlphaUnion, 0xFFABCDEFu, 0xFF123456u, 0xFFABCDEFu},
      {"union of none", AlphaUnion, 0x00ABCDEFu, 0x00123456u, 0x00ABCDEFu},
      {"copy lowers", CopyAlpha, 0xFFABCDEFu, 0x40123456u, 0x40ABCDEFu},
      {"copy raises", CopyAlpha, 0x00ABCDEFu, 0xFF123456u, 0xFFABCDEFu},
      {"colourise keeps alpha", colourise, 0x80ABCDEFu, 0xFF123456u, 0x80123456u},
      {"colourise ignores colour alpha", colourise, 0xFFABCDEFu, 0x00123456u, 0xFF123456u},
      {"colourise transparent", colourise, 0x00ABCDEFu, 0xFF123456u, 0x00123456u},
      {"clear alpha", clearAlpha, 0xC3ABCDEFu, 0u, 0x00ABCDEFu},
  };
  for (const PairCase& c : cases) {
    // Alphas 0x7F and 0x80 add up to exactly 255; 0x80 and 0x80 make 256, which has to stop at
    // 255, since a plain byte would wrap to 0.
    Bitmap32 picture(kRowWidth, 3, c.pixel);
    c.apply(picture, Bitmap32(kRowWidth, 3, c.other));
    for (uint32_t p : pixelsOf(picture)) {
      ASSERT_EQ(p, c.expected) << c.name;
    }
  }
}

TEST(AlphaOpsTest, DifferentSizesWorkOnTheCommonAreaOnly) {
  const std::pair<const char*, std::function<void(Bitmap32&, const Bitmap32&)>> ops[] = {
      {"MaskAlpha", MaskAlpha}, {"AlphaUnion", AlphaUnion}, {"CopyAlpha", CopyAlpha}};
  struct Sizes {
    int pictureWidth, pictureHeight, otherWidth, otherHeight;
  };
  // In the first row the common area is 67 x 4, with the picture wider and the other higher; the
  // second row turns this round. An other of 0 x 0 leaves no common area, so the picture must stay
  // as it is.
  const Sizes sizes[] = {{70, 4, 67, 9}, {67, 9, 70, 4}, {5, 5, 0, 0}, {3, 2, 3, 7}};
  for (const auto& [name, apply] : ops) {
    for (const Sizes& s : sizes) {
      Bitmap32 picture = noisePicture(s.pictureWidth, s.pictureHeight, 3);
      const Bitmap32 original = picture;
      const Bitmap32 other = noisePicture(s.otherWidth, s.otherHeight, 4);
      apply(picture, other);
      // Each pixel of the common area as the same operation on equal sizes gives it.
      const int w = std::min(s.pictureWidth, s.otherWidth);
      const int h = std::min(s.pictureHeight, s.otherHeight);
      for (int y = 0; y < s.pictureHeight; ++y) {
        for (int x = 0; x < s.pictureWidth; ++x) {
          uint32_t expected = original.pixel(x, y);
          if (x < w && y < h) {
            Bitmap32 one(1, 1, expected);
            // The expected value comes from the operation itself on a 1 x 1 pair, so this test
            // checks only which pixels are paired, by coordinates. The values are checked by the
            // tests above.
            apply(one, Bitmap32(1, 1, other.pixel(x, y)));
            expected = one.pixel(0, 0);
          }
          ASSERT_EQ(picture.pixel(x, y), expected) << name << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST(AlphaOpsTest, PictureWithItself) {
  Bitmap32 picture = test::pictureOf({{0x10ABCDEFu, 0x90123456u}});
  // Source and target are the same object, and each alpha is doubled: 0x10 to 0x20, and 0x90 to
  // 0x120, capped at 0xFF.
  AlphaUnion(picture, picture);
  EXPECT_EQ(pixelsOf(picture), (std::vector<uint32_t>{0x20ABCDEFu, 0xFF123456u}));

  // A copy shares its pixels until written; the copy must keep its alpha.
  Bitmap32 copy = picture;
  // Writing to picture gives it pixels of its own, so copy still has the alphas for CopyAlpha to
  // bring back.
  ClearAlpha(picture);
  CopyAlpha(picture, copy);
  EXPECT_EQ(pixelsOf(picture), pixelsOf(copy));
}

TEST(AlphaOpsTest, EmptyPicturesAreLeftAlone) {
  Bitmap32 empty;
  MaskAlpha(empty, Bitmap32(2, 2, 0xFFFFFFFFu));
  Colourise(empty, 0xFF00FF00u);
  ClearAlpha(empty);
  BlurAlpha(empty, 3);
  EXPECT_TRUE(empty.empty());
}

// The definition, one pixel at a time in place.
void referenceBlurAlpha(Bitmap32& picture, int s) {
  const int w = picture.width();
  const int h = picture.height();
  for (int r = s; r >= 1; --r) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // Corners beyond the edge are moved onto it, so each pixel has four samples, even in a 1 x
        // 1 picture.
        const int left = std::max(x - r, 0);
        const int right = std::min(x + r, w - 1);
        const int up = std::max(y - r, 0);
        const int down = std::min(y + r, h - 1);
        const uint32_t sum = alphaOf(picture.pixel(right, down)) +
                             alphaOf(picture.pixel(right, up)) +
                             alphaOf(picture.pixel(left, down)) + alphaOf(picture.pixel(left, up));
        // The sum is at most 4 * 255 = 1020, so a quarter of it fits the alpha byte; the shift
        // drops the remainder, as in 1019 shr 2 = 254.
        picture.setPixel(x, y, (picture.pixel(x, y) & 0x00FFFFFFu) | ((sum >> 2) << 24));
      }
    }
  }
}

TEST(BlurAlphaTest, MatchesThePlainDefinition) {
  struct Case {
    int width, height, s;
  };
  const Case cases[] = {
      {1, 1, 3},    {1, 7, 2},   {7, 1, 2},  {2, 2, 1},  {5, 3, 2},   {70, 9, 2}, {130, 40, 3},
      {130, 40, 5}, {200, 3, 4}, {3, 4, 10}, {9, 6, 40}, {64, 64, 1}, {5, 3, 0},  {5, 3, -4},
  };
  uint32_t seed = 10;
  for (const Case& c : cases) {
    const Bitmap32 original = noisePicture(c.width, c.height, ++seed);
    Bitmap32 picture = original;
    Bitmap32 expected = original;
    BlurAlpha(picture, c.s);
    // A radius of 0 or less must leave the picture as it is, so expected stays equal to original.
    if (c.s > 0) referenceBlurAlpha(expected, c.s);
    const auto got = pixelsOf(picture);
    const auto want = pixelsOf(expected);
    const auto before = pixelsOf(original);
    for (size_t i = 0; i < got.size(); ++i) {
      ASSERT_EQ(got[i], want[i]) << c.width << "x" << c.height << " s " << c.s << " pixel " << i;
      ASSERT_EQ(got[i] & 0x00FFFFFFu, before[i] & 0x00FFFFFFu) << "colour changed at " << i;
    }
  }
}

TEST(BlurAlphaTest, HugeRadiusSettles) {
  // Once the corners agree, further passes change nothing: the largest radius
  // gives what 100000 passes of the plain definition give.
  for (const auto& [w, h] : {std::pair{5, 3}, std::pair{1, 6}, std::pair{17, 2}}) {
    const Bitmap32 original = noisePicture(w, h, 77);
    Bitmap32 picture = original;
    Bitmap32 expected = original;
    BlurAlpha(picture, INT_MAX);
    // With INT_MAX, x + r would overflow an int, so the reference gets a smaller radius. From the
    // longer side minus one upwards, each pixel reads the same four corners of the picture, which
    // is why the alphas can settle.
    referenceBlurAlpha(expected, 100000);
    EXPECT_EQ(pixelsOf(picture), pixelsOf(expected)) << w << "x" << h;
  }
}

}  // namespace
}  // namespace fotelle
