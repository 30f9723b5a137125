/*
 * Checks two size calculations and a per-pixel tint against small tables of worked results. The
 * size functions take the box as two int references and overwrite it with the answer, so both
 * parameterised tests copy the box out of the case first. The tint tests change a Bitmap32 in
 * place and look at its pixels.
 */
#include "imaging/picture_geometry.h"
#include "support/test_pictures.h"

#include <gtest/gtest.h>

namespace fotelle {
namespace {

// One row for either size function: picture, box, expected result. Both functions give 0 x 0 when
// a side is 0.
struct SizeCase {
  int w, h, boxW, boxH, wantW, wantH;
};

class FitWithinTest : public testing::TestWithParam<SizeCase> {};

TEST_P(FitWithinTest, FitsKeepingAspectWithoutEnlarging) {
  const SizeCase c = GetParam();
  int bw = c.boxW, bh = c.boxH;
  FitWithin(c.w, c.h, bw, bh);
  EXPECT_EQ(bw, c.wantW);
  EXPECT_EQ(bh, c.wantH);
}

// For 1000 x 333 in a 100 box the height is 100 * 333 / 1000 = 33. In the 60000 x 40000 row,
// products such as 60000 * 50000 = 3000000000 exceed a 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    Cases, FitWithinTest,
    testing::Values(SizeCase{400, 300, 200, 200, 200, 150},              // wide: width limits
                    SizeCase{100, 50, 200, 200, 100, 50},                // smaller: never enlarged
                    SizeCase{300, 400, 200, 200, 150, 200},              // tall: height limits
                    SizeCase{200, 200, 200, 200, 200, 200},              // exact fit
                    SizeCase{1000, 333, 100, 100, 100, 33},              // truncating division
                    SizeCase{60000, 40000, 50000, 50000, 50000, 33333},  // no 32-bit overflow
                    SizeCase{0, 300, 200, 200, 0, 0},  // empty sides give an empty size
                    SizeCase{400, 300, 0, 200, 0, 0}));

class AspectCropTest : public testing::TestWithParam<SizeCase> {};

// The box counts only as a ratio, so the result can be larger than it. For 300 x 600 and a 200 x
// 100 box the full width is used and the height is 300 * 100 / 200 = 150.
TEST_P(AspectCropTest, LargestRectangleOfTheBoxAspect) {
  const SizeCase c = GetParam();
  int bw = c.boxW, bh = c.boxH;
  AspectCrop(c.w, c.h, bw, bh);
  EXPECT_EQ(bw, c.wantW);
  EXPECT_EQ(bh, c.wantH);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AspectCropTest,
    testing::Values(SizeCase{400, 300, 100, 100, 300, 300}, SizeCase{300, 600, 200, 100, 300, 150},
                    SizeCase{300, 600, 100, 200, 300, 600}, SizeCase{1000, 1000, 3, 2, 1000, 666},
                    SizeCase{0, 10, 1, 1, 0, 0}, SizeCase{10, 10, 1, 0, 0, 0}));

// In the rows below, b is 255 minus the mask's red. They fit one rule: a pixel changes only if its
// alpha is below b, and its alpha then becomes b.
TEST(TintByMaskTest, Cases) {
  const uint32_t white = 0xFFFFFFFFu, black = 0xFF000000u;
  struct Case {
    const char* name;
    uint32_t picture, mask, color, want;
  } cases[] = {
      {"white mask changes nothing", 0x00112233u, white, 0xFFFF0000u, 0x00112233u},
      {"black mask makes the colour opaque", 0x00112233u, black, white, white},
      {"opaque pixel keeps its colour", 0xFF112233u, black, white, 0xFF112233u},
      // m = 0x40: b = 191; each channel (191 * c + 64 * old) div 255.
      {"grey mask blends in proportion", 0x00000000u, 0xFF404040u, 0xFFFF8000u,
       argb(191, 191, (191 * 128) / 255, 0)},
      {"alpha equal to b is left alone", 0xBF000000u, 0xFF404040u, white, 0xBF000000u},
      {"only the mask's red counts", 0x00000000u, 0xFFFF0000u, white, 0x00000000u},
  };
  for (const Case& c : cases) {
    Bitmap32 picture = test::pictureOf({{c.picture}});
    TintByMask(picture, test::pictureOf({{c.mask}}), c.color);
    EXPECT_EQ(picture.pixel(0, 0), c.want) << c.name;
  }
}

TEST(TintByMaskTest, PairsPixelsByIndexOverTheCommonArea) {
  Bitmap32 picture(3, 2, 0);
  Bitmap32 mask(2, 2, 0xFF000000u);  // 4 pixels: indices 0..3 of the picture
  TintByMask(picture, mask, 0xFFFFFFFFu);
  const auto p = test::pixelsOf(picture);
  EXPECT_EQ(std::count(p.begin(), p.end(), 0xFFFFFFFFu), 4);
  // Mask pixel (1, 1) is index 3, which is (0, 1) in the wider picture. Pairing by coordinates
  // would have tinted index 4 instead.
  EXPECT_EQ(p[4], 0u);
  EXPECT_EQ(p[5], 0u);
  Bitmap32 small(1, 1, 0);
  TintByMask(small, Bitmap32(5, 5, 0xFF000000u), 0xFFFFFFFFu);  // larger mask: no overrun
  EXPECT_EQ(small.pixel(0, 0), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace fotelle
