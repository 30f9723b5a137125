/*
 * Checks the picture filters against slow references that are written straight from the formulas,
 * and against small cases with known results. A test makes a picture, usually noise from a fixed
 * seed so that it can be made again, applies a filter in place and compares pixel by pixel. Tests
 * that loop over filterTable cover what the filters share: alpha, empty pictures, shared copies
 * and odd parameters. FilterCanvas draws at random, so its exact results are tested through
 * detail::canvasWithSeed with a fixed seed. No test depends on another.
 */
#include "imaging/bmp_filter.h"

#include "imaging/detail/filter_canvas.h"
#include "support/test_pictures.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

namespace fotelle {
namespace {

using test::noisePicture;
using test::pictureOf;
using test::pixelsOf;

// All zero, and a first value of 0 means that no parameters are given, so each filter uses its own
// defaults.
constexpr FilterParams kDefaults{};

// Any nonzero first value marks the parameters as given; these tests use -1. Without it p1 to p3
// would be ignored.
FilterParams given(float p1, float p2 = 0.0f, float p3 = 0.0f) {
  return FilterParams{-1.0f, p1, p2, p3};
}

// Takes alpha last so that it can default to opaque, while argb takes it first.
uint32_t rgb(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255) {
  return argb(a, r, g, b);
}
uint32_t greyPixel(uint32_t v, uint32_t a = 255) {
  return argb(a, v, v, v);
}

// The references below are written from the definitions in the most direct
// way: plain long double, pixel by pixel through the public accessors. rint in
// the default rounding mode rounds to nearest, ties to even.
long double roundNearestEven(long double v) {
  return std::rint(v);
}

// The conversion cuts off any fraction, so callers round first. Clamping before it keeps negative
// and huge values within the range of uint32_t.
uint32_t clamp255(long double v) {
  return uint32_t(std::clamp<long double>(v, 0, 255));
}

// The order of the additions is kept as in the definition. Halves go to the even level: 100, 150,
// 200 gives 30 + 88.5 + 22 = 140.5 and so 140.
uint32_t referenceGrey(uint32_t r, uint32_t g, uint32_t b) {
  return uint32_t(roundNearestEven((0.3L * r + 0.59L * g) + 0.11L * b));
}

// One in-place pass, reading the bitmap as it stands at every pixel.
void referenceBlurPass(Bitmap32& b, int a) {
  const int w = b.width();
  const int h = b.height();
  // Positions outside the picture take the nearest edge pixel, so there are four samples
  // everywhere and the division by 4 holds at the borders too.
  auto cx = [&](int x) { return std::clamp(x, 0, w - 1); };
  auto cy = [&](int y) { return std::clamp(y, 0, h - 1); };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t s[4] = {b.pixel(cx(x + a), cy(y + a)), b.pixel(cx(x + a), cy(y - a)),
                             b.pixel(cx(x - a), cy(y + a)), b.pixel(cx(x - a), cy(y - a))};
      uint32_t sum[3] = {0, 0, 0};
      for (uint32_t p : s) {
        sum[0] += redOf(p);
        sum[1] += greenOf(p);
        sum[2] += blueOf(p);
      }
      // The division drops the fraction, so a sum of 7 gives 1. Alpha comes from the pixel itself
      // and is not averaged.
      b.setPixel(x, y, argb(alphaOf(b.pixel(x, y)), sum[0] / 4, sum[1] / 4, sum[2] / 4));
    }
  }
}

uint32_t referenceDodge(uint32_t x, uint32_t d) {
  // Would divide by zero below. The result is white even for x = 0.
  if (d == 255) return 255;
  // For x = 100 and d = 55 this is 25500 / 200 = 127.5, which rounds to the even 128. Results
  // above 255 are clamped.
  return clamp255(roundNearestEven(static_cast<long double>(x) * 255 / (255 - d)));
}

std::vector<uint8_t> alphasOf(const Bitmap32& b) {
  std::vector<uint8_t> out;
  for (uint32_t p : pixelsOf(b)) out.push_back(alphaOf(p));
  return out;
}

// A picture with every value 0..255 in each channel: R = v, G = 255 - v, B = 37v mod 256.
Bitmap32 allLevelsPicture() {
  Bitmap32 b(256, 1);
  // 37 is odd, so multiplying by it modulo 256 reaches each blue level exactly once. The three
  // channels differ in most pixels, which shows when a filter mixes them up.
  for (uint32_t v = 0; v < 256; ++v) b.setPixel(int(v), 0, rgb(v, 255 - v, (v * 37) & 0xFF));
  return b;
}

// ---------------------------------------------------------------------------
// The table and what every filter shares

TEST(FilterTable, ListsTheFiltersInPanelOrder) {
  const char* expected[] = {
      "Gray",         "Brightness and Contrast",
      "Carve",        "Relievo",
      "Canvas",       "Equalization",
      "Mosaic",       "Line",
      "Sketch",       "Inverse",
      "Blur",         "Saturation",
      "Color Matrix",
  };
  // Has to hold before the loop, which indexes both lists with the same i.
  ASSERT_EQ(filterTable().size(), std::size(expected));
  for (size_t i = 0; i < filterTable().size(); ++i) {
    EXPECT_STREQ(filterTable()[i].name, expected[i]);
  }
  // The names alone would not notice a wrong function behind an entry; the first and the last
  // entry are checked for that.
  EXPECT_EQ(filterTable()[0].apply, &FilterGray);
  EXPECT_EQ(filterTable()[12].apply, &FilterColorMatrix);
}

TEST(FilterTable, FindsNamesWithoutCase) {
  const struct {
    const char* query;
    const char* found;  // null when nothing should match
  } cases[] = {
      {"Gray", "Gray"},
      {"gray", "Gray"},
      {"COLOR MATRIX", "Color Matrix"},
      {"brightness AND contrast", "Brightness and Contrast"},
      {"Grey", nullptr},
      {"Gray ", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    // The whole name must match apart from case: the query with a trailing space and the empty
    // query find nothing.
    const FilterInfo* info = findFilter(QString::fromUtf8(c.query));
    if (c.found == nullptr) {
      EXPECT_EQ(info, nullptr) << c.query;
    } else {
      ASSERT_NE(info, nullptr) << c.query;
      EXPECT_STREQ(info->name, c.found);
    }
  }
}

TEST(Filters, LeaveAnEmptyBitmapEmpty) {
  for (const FilterInfo& info : filterTable()) {
    for (const FilterParams& params : {kDefaults, given(3, 2, 1)}) {
      Bitmap32 b;
      info.apply(b, params);
      EXPECT_TRUE(b.empty()) << info.name;
      EXPECT_EQ(b.width(), 0) << info.name;
    }
  }
  Bitmap32 b;
  BlurPass(b, 2);
  ColorDodge(b, noisePicture(3, 3));
  EXPECT_TRUE(b.empty());
  Bitmap32 base = noisePicture(3, 3);
  const auto before = pixelsOf(base);
  // An empty blend picture overlaps the base nowhere, so the base stays as it was.
  ColorDodge(base, Bitmap32());
  EXPECT_EQ(pixelsOf(base), before);
}

TEST(Filters, KeepAlphaAndLeaveSharedCopiesAlone) {
  const Bitmap32 original = noisePicture(37, 23, 5);
  for (const FilterInfo& info : filterTable()) {
    for (const FilterParams& params : {kDefaults, given(3, 0.7f, 100)}) {
      // The bitmap b still shares its pixels with the original here, so a filter has to detach
      // before it writes.
      Bitmap32 b = original;
      info.apply(b, params);
      // Compares with a freshly made picture from the same seed, since comparing the original with
      // itself would prove nothing.
      EXPECT_EQ(pixelsOf(original), pixelsOf(noisePicture(37, 23, 5))) << info.name;
      if (info.apply == &FilterMosaic) continue;  // moves whole pixels, checked on its own
      EXPECT_EQ(alphasOf(b), alphasOf(original)) << info.name;
    }
  }
}

TEST(Filters, SurviveNonsenseParameters) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // NaN, infinities and numbers beyond the range of int, such as 3e9, have no defined conversion
  // to an integer, so a filter must bound them first. One block has NaN as the given mark itself.
  // The test asks only that size and alpha survive, not for particular colours.
  const FilterParams blocks[] = {
      {-1.0f, kNaN, kNaN, kNaN},   {kNaN, 2.0f, 1.0f, 0.0f},     {-1.0f, kInf, -kInf, kInf},
      {-1.0f, -kInf, kInf, -kInf}, {-1.0f, 1e30f, -1e30f, 3e9f}, {-1.0f, -3e9f, 1e-30f, -1e30f},
  };
  const Bitmap32 original = noisePicture(9, 6, 8);
  for (const FilterInfo& info : filterTable()) {
    for (const FilterParams& params : blocks) {
      Bitmap32 b = original;
      info.apply(b, params);
      ASSERT_EQ(b.width(), 9) << info.name;
      if (info.apply != &FilterMosaic) {
        EXPECT_EQ(alphasOf(b), alphasOf(original)) << info.name;
      }
    }
  }
}

TEST(Filters, IgnoreParametersUnlessGiven) {
  // Each filter with a zero `given` and junk parameters must match the filter
  // with its defaults spelt out.
  const struct {
    FilterFunction apply;
    FilterParams spelt;
  } cases[] = {
      {FilterBrightnessContrast, given(50, 1.0f)},
      {FilterMosaic, given(4)},
      {FilterBlur, given(2)},
      {FilterSketch, given(1)},
      {FilterSaturation, given(80)},
      {FilterColorMatrix, given(255, 255, 255)},
  };
  const Bitmap32 original = noisePicture(23, 17, 3);
  for (const auto& c : cases) {
    Bitmap32 junk = original;
    // The first value 0 says not given, so 7, -3 and 19 must have no effect.
    c.apply(junk, FilterParams{0.0f, 7.0f, -3.0f, 19.0f});
    Bitmap32 spelt = original;
    c.apply(spelt, c.spelt);
    EXPECT_EQ(pixelsOf(junk), pixelsOf(spelt));
  }
}

// ---------------------------------------------------------------------------
// Point filters

TEST(FilterGray, KnownColours) {
  const struct {
    // Several values sit on or near a half: pure red gives 76.5 and goes to the even 76, and 100,
    // 150, 200 gives 140.5 and goes to 140. Pure green gives 150.45 and pure blue 28.05.
    uint32_t in;
    uint32_t grey;
  } cases[] = {
      {rgb(255, 0, 0), 76},      {rgb(0, 255, 0), 150},     {rgb(0, 0, 255), 28},
      {rgb(100, 150, 200), 140}, {rgb(255, 255, 255), 255}, {rgb(0, 0, 0), 0},
  };
  for (const auto& c : cases) {
    // The same colour twice, opaque and with alpha 0x12, to show that alpha neither changes nor
    // affects the grey.
    Bitmap32 b = pictureOf({{c.in | 0xFF000000u, (c.in & 0x00FFFFFFu) | 0x12000000u}});
    FilterGray(b, kDefaults);
    EXPECT_EQ(b.pixel(0, 0), greyPixel(c.grey)) << std::hex << c.in;
    EXPECT_EQ(b.pixel(1, 0), greyPixel(c.grey, 0x12)) << std::hex << c.in;
  }
}

TEST(FilterGray, MatchesTheExtendedFormulaForEveryColour) {
  // All 2^24 colours in one picture, so the real pixel loop (vector path and the
  // halfway fallback) is what gets checked.
  Bitmap32 b(4096, 4096);
  uint32_t* p = b.bits();
  // 4096 x 4096 is exactly 2^24, so the pixel index serves as the colour. The multiplication
  // scatters the alpha values over the picture, so that neighbouring pixels differ in alpha as
  // well.
  for (uint32_t c = 0; c < (1u << 24); ++c) p[c] = ((c * 2654435761u) & 0xFF000000u) | c;
  FilterGray(b, kDefaults);
  const uint32_t* out = b.constBits();
  int64_t wrong = 0;
  uint32_t firstWrong = 0;
  for (uint32_t c = 0; c < (1u << 24); ++c) {
    const uint32_t expected = ((c * 2654435761u) & 0xFF000000u) |
                              referenceGrey(c >> 16, (c >> 8) & 0xFF, c & 0xFF) * 0x010101u;
    // The count goes up for each wrong pixel, while the colour is kept for the first one. One
    // check at the end replaces 16 million, and a broken filter does not flood the log.
    if (out[c] != expected && wrong++ == 0) firstWrong = c;
  }
  EXPECT_EQ(wrong, 0) << "first wrong colour " << std::hex << firstWrong;
}

TEST(FilterInverse, MapsByTwoHundredFiftyFourMinus) {
  const struct {
    uint32_t in;
    // The result is 254 - in, held at 0: for 255 it would be -1. Level 127 maps to itself.
    uint32_t out;
  } cases[] = {{0, 254}, {1, 253}, {127, 127}, {254, 0}, {255, 0}};
  for (const auto& c : cases) {
    Bitmap32 b = pictureOf({{rgb(c.in, c.in, c.in, 0x40)}});
    FilterInverse(b, kDefaults);
    EXPECT_EQ(b.pixel(0, 0), greyPixel(c.out, 0x40)) << c.in;
  }
}

TEST(FilterBrightnessContrast, DefaultsAddFiftyUpToWhite) {
  Bitmap32 b = allLevelsPicture();
  const Bitmap32 original = allLevelsPicture();
  FilterBrightnessContrast(b, kDefaults);
  for (int x = 0; x < 256; ++x) {
    const uint32_t p = original.pixel(x, 0);
    // A channel of 205 reaches 255 exactly, and higher ones stop there instead of wrapping. The
    // default contrast of 1 adds nothing else.
    EXPECT_EQ(b.pixel(x, 0), rgb(std::min(redOf(p) + 50, 255), std::min(greenOf(p) + 50, 255),
                                 std::min(blueOf(p) + 50, 255)));
  }
}

TEST(FilterBrightnessContrast, MatchesTheExtendedFormula) {
  // Contrasts of 0.5 and 1.5 put half the levels exactly halfway.
  const std::pair<float, float> settings[] = {
      {0, 1.0f},    {-30, 1.5f},    {20, 0.5f},      {0, -1.0f},   {100, 2.5f},
      {-255, 0.1f}, {12.5f, 0.37f}, {13.5f, -0.25f}, {300, 1e-8f}, {-40, 17.0f},
  };
  for (const auto& [brightness, contrast] : settings) {
    Bitmap32 b = allLevelsPicture();
    FilterBrightnessContrast(b, given(brightness, contrast));
    // Widens the float as it is stored, so a contrast of 0.1f is compared with its real binary
    // value and not with the decimal 0.1.
    const long double k = contrast;
    // Rounds twice, the brightness first and then the whole offset. For brightness 20 and contrast
    // 0.5 the offset is 20 - 63.5 + 127 = 83.5, which becomes 84; level 1 then gives 84.5 and so
    // 84, level 3 gives 85.5 and so 86.
    const long double f = roundNearestEven(roundNearestEven(brightness) - 127 * k + 127);
    for (int x = 0; x < 256; ++x) {
      const uint32_t in = allLevelsPicture().pixel(x, 0);
      auto level = [&](uint32_t v) { return clamp255(roundNearestEven(v * k + f)); };
      EXPECT_EQ(b.pixel(x, 0), rgb(level(redOf(in)), level(greenOf(in)), level(blueOf(in))))
          << brightness << " " << contrast << " at " << x;
    }
  }
}

TEST(FilterColorMatrix, ScalesEachChannel) {
  const std::array<float, 3> factors[] = {
      {255, 0, 255}, {255, 255, 255}, {128, 1, 510}, {-20, 127.5f, 128.5f}, {1e9f, 3, 254}};
  for (const auto& f : factors) {
    Bitmap32 b = allLevelsPicture();
    FilterColorMatrix(b, given(f[0], f[1], f[2]));
    for (int x = 0; x < 256; ++x) {
      const uint32_t in = allLevelsPicture().pixel(x, 0);
      auto scaled = [](float factor, uint32_t v) {
        // The factor is rounded before it is used: 127.5 and 128.5 both become 128. Then 100 * 128
        // / 255 = 50.2 gives 50. A factor of 255 changes nothing, and a negative one gives 0.
        return clamp255(roundNearestEven(roundNearestEven(factor) * v / 255));
      };
      EXPECT_EQ(b.pixel(x, 0),
                rgb(scaled(f[0], redOf(in)), scaled(f[1], greenOf(in)), scaled(f[2], blueOf(in))))
          << f[0] << " " << f[1] << " " << f[2] << " at " << x;
    }
  }
  Bitmap32 b = pictureOf({{rgb(10, 200, 30), rgb(255, 255, 255)}});
  FilterColorMatrix(b, given(255, 0, 255));
  EXPECT_EQ(pixelsOf(b), (std::vector<uint32_t>{rgb(10, 0, 30), rgb(255, 0, 255)}));
}

TEST(FilterSaturation, MatchesTheTableDefinition) {
  for (int s : {80, 0, 256, 1555, 255, 257, -40, 100000, -100000}) {
    // The channel's own share, i * s / 256, kept to 16 bits.
    uint16_t t1[256];
    // Indexed by the sum of the three channels, at most 765. Each mean level takes three places,
    // which saves a division by 3 per pixel.
    int t2[768];
    for (int i = 0; i < 256; ++i) {
      // Widened to 64 bits so that i * s cannot overflow, then cut to 32 and 16 bits. For a
      // negative s the value wraps to a large positive one, and the filter has to reproduce that
      // wrap.
      t1[i] = uint16_t(uint32_t(int64_t(i) * s) >> 8);
      t2[3 * i] = t2[3 * i + 1] = t2[3 * i + 2] = i - t1[i];
    }
    // The added million keeps the seed positive for s = -100000, and each s gets a picture of its
    // own.
    Bitmap32 b = noisePicture(64, 40, uint32_t(s + 1000000));
    const Bitmap32 original = noisePicture(64, 40, uint32_t(s + 1000000));
    FilterSaturation(b, given(float(s)));
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 64; ++x) {
        const uint32_t p = original.pixel(x, y);
        // Worked for s = 80 and the pixel 100, 150, 200: the sum 450 gives the mean 150, and t =
        // 150 - 46 = 104. Red becomes 104 + 31 = 135, green 104 + 46 = 150 and blue 104 + 62 =
        // 166.
        const int t = t2[redOf(p) + greenOf(p) + blueOf(p)];
        auto level = [&](uint32_t v) { return uint32_t(std::clamp(t + t1[v], 0, 255)); };
        ASSERT_EQ(b.pixel(x, y),
                  argb(alphaOf(p), level(redOf(p)), level(greenOf(p)), level(blueOf(p))))
            << "s=" << s << " at " << x << "," << y;
      }
    }
  }
}

TEST(FilterSaturation, EndPoints) {
  const Bitmap32 original = noisePicture(31, 7, 4);
  Bitmap32 same = original;
  // At 256 each channel's share is the channel itself and the grey part is 0.
  FilterSaturation(same, given(256));
  EXPECT_EQ(pixelsOf(same), pixelsOf(original));

  Bitmap32 flat = original;
  // At 0 the shares vanish and what remains is the mean of the three channels without its
  // fraction.
  FilterSaturation(flat, given(0));
  for (size_t i = 0; i < pixelsOf(flat).size(); ++i) {
    const uint32_t p = pixelsOf(original)[i];
    EXPECT_EQ(pixelsOf(flat)[i], greyPixel((redOf(p) + greenOf(p) + blueOf(p)) / 3, alphaOf(p)));
  }
}

TEST(FilterEqualization, SpreadsLevelsByTheirShare) {
  const struct {
    Bitmap32 in;
    std::vector<uint32_t> out;
  } cases[] = {
      // One value per channel: every pixel is at or below it.
      {pictureOf({{rgb(10, 200, 77), rgb(10, 200, 77)}, {rgb(10, 200, 77), rgb(10, 200, 77)}}),
       {rgb(255, 255, 255), rgb(255, 255, 255), rgb(255, 255, 255), rgb(255, 255, 255)}},
      // Half the pixels: 127.5 rounds to the even 128.
      {pictureOf({{rgb(0, 5, 5, 9), rgb(100, 5, 6, 7)}}),
       {rgb(128, 255, 128, 9), rgb(255, 255, 255, 7)}},
      // A quarter: 63.75.
      {pictureOf({{rgb(0, 0, 0), rgb(1, 1, 1)}, {rgb(1, 1, 1), rgb(1, 1, 1)}}),
       {rgb(64, 64, 64), rgb(255, 255, 255), rgb(255, 255, 255), rgb(255, 255, 255)}},
  };
  for (const auto& c : cases) {
    Bitmap32 b = c.in;
    FilterEqualization(b, kDefaults);
    EXPECT_EQ(pixelsOf(b), c.out);
  }
}

TEST(FilterEqualization, MatchesCountsOnNoise) {
  for (auto [w, h] : {std::pair{13, 7}, std::pair{1, 1}, std::pair{300, 211}}) {
    const Bitmap32 original = noisePicture(w, h, 9);
    int64_t counts[3][256] = {};
    for (uint32_t p : pixelsOf(original)) {
      ++counts[0][redOf(p)];
      ++counts[1][greenOf(p)];
      ++counts[2][blueOf(p)];
    }
    uint32_t table[3][256];
    for (int c = 0; c < 3; ++c) {
      int64_t below = 0;
      for (int v = 0; v < 256; ++v) {
        below += counts[c][v];
        // The running count includes v itself, so the highest value that occurs maps to 255. For a
        // single pixel each channel becomes 255, whatever it was.
        table[c][v] = uint32_t(roundNearestEven(static_cast<long double>(below) * 255 / w / h));
      }
    }
    Bitmap32 b = original;
    FilterEqualization(b, kDefaults);
    const auto in = pixelsOf(original);
    const auto out = pixelsOf(b);
    for (size_t i = 0; i < in.size(); ++i) {
      ASSERT_EQ(out[i], argb(alphaOf(in[i]), table[0][redOf(in[i])], table[1][greenOf(in[i])],
                             table[2][blueOf(in[i])]))
          << w << "x" << h << " pixel " << i;
    }
  }
}

// ---------------------------------------------------------------------------
// Emboss and outline

TEST(EmbossFilters, OneColourGivesMidGreyInsideTheBorder) {
  const struct {
    const char* name;
    FilterFunction apply;
    // Names the side where the filter has no row to compare with. Those pixels, and the first
    // column, show the plain grey.
    bool greyTopRow;  // otherwise the bottom row stays grey
  } cases[] = {
      {"Carve", FilterCarve, true}, {"Relievo", FilterRelievo, false}, {"Line", FilterLine, false}};
  const uint32_t colour = rgb(100, 150, 200, 0x80);
  for (const auto& c : cases) {
    Bitmap32 b(6, 5, colour);
    c.apply(b, kDefaults);
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 6; ++x) {
        const bool border = x == 0 || y == (c.greyTopRow ? 0 : 4);
        // The grey of 100, 150, 200 is 140. Inside the border equal neighbours differ by 0, and 0
        // + 128 is mid grey.
        EXPECT_EQ(b.pixel(x, y), greyPixel(border ? 140 : 128, 0x80))
            << c.name << " at " << x << "," << y;
      }
    }
  }
}

TEST(EmbossFilters, DifferencesAtTheExtremes) {
  // Two grey levels on the diagonal the filter compares: `here` at the output
  // pixel, `there` one column left and one row up (Carve) or down (the others).
  const struct {
    const char* name;
    FilterFunction apply;
    // The level is here - there + 128, with the size of the difference for Line. Above 255 it
    // stops at 255, but below 0 it wraps: 0 - 255 + 128 = -127 becomes 129, and 0 - 129 + 128 = -1
    // becomes 255.
    uint32_t here, there, expected;
  } cases[] = {
      {"Carve", FilterCarve, 0, 255, 129},     {"Carve", FilterCarve, 255, 0, 255},
      {"Carve", FilterCarve, 20, 30, 118},     {"Carve", FilterCarve, 0, 129, 255},
      {"Relievo", FilterRelievo, 0, 255, 129}, {"Relievo", FilterRelievo, 255, 0, 255},
      {"Relievo", FilterRelievo, 90, 91, 127}, {"Relievo", FilterRelievo, 0, 128, 0},
      {"Line", FilterLine, 0, 255, 255},       {"Line", FilterLine, 255, 0, 255},
      {"Line", FilterLine, 20, 30, 138},       {"Line", FilterLine, 30, 20, 138},
      {"Line", FilterLine, 77, 77, 128},
  };
  for (const auto& c : cases) {
    const bool up = c.apply == &FilterCarve;
    // Output pixel at (1, 1) of a 2x3 picture, the compared one at (0, 0 or 2).
    Bitmap32 b(2, 3, greyPixel(0));
    // Set before the other pixel and at another place, so both greys are in the picture when the
    // filter runs. They are grey already, so the grey step leaves them alone.
    b.setPixel(1, 1, greyPixel(c.here));
    b.setPixel(0, up ? 0 : 2, greyPixel(c.there));
    c.apply(b, kDefaults);
    EXPECT_EQ(b.pixel(1, 1), greyPixel(c.expected)) << c.name << " " << c.here << " " << c.there;
  }
}

TEST(EmbossFilters, CompareWithTheUnchangedGreyPicture) {
  // Walking in the wrong direction would compare with already embossed rows.
  const struct {
    const char* name;
    FilterFunction apply;
    int dy;
    bool absolute;
  } cases[] = {{"Carve", FilterCarve, -1, false},
               {"Relievo", FilterRelievo, 1, false},
               {"Line", FilterLine, 1, true}};
  for (const auto& c : cases) {
    // The narrow sizes matter: with one column or one row there is nothing to compare with, and
    // the whole picture must come out as plain grey.
    for (auto [w, h] : {std::pair{17, 11}, std::pair{1, 4}, std::pair{5, 1}, std::pair{2, 2}}) {
      Bitmap32 grey = noisePicture(w, h, 21);
      FilterGray(grey, kDefaults);
      Bitmap32 b = noisePicture(w, h, 21);
      c.apply(b, kDefaults);
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          // Stays at the plain grey where the compared pixel would lie outside the picture.
          uint32_t expected = grey.pixel(x, y);
          if (x >= 1 && y + c.dy >= 0 && y + c.dy < h) {
            // Any channel would do, since the three are equal in a grey picture.
            int level = int(blueOf(grey.pixel(x, y))) - int(blueOf(grey.pixel(x - 1, y + c.dy)));
            level = (c.absolute ? std::abs(level) : level) + 128;
            // The level is at least -127, so adding 256 makes it positive before the cast and the
            // modulo gives the wrapped value.
            const uint32_t v = level > 255 ? 255 : uint32_t(level + 256) % 256;
            expected = greyPixel(v, alphaOf(expected));
          }
          ASSERT_EQ(b.pixel(x, y), expected)
              << c.name << " " << w << "x" << h << " at " << x << "," << y;
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Mosaic

TEST(FilterMosaic, BlockSizesThatChangeNothing) {
  const Bitmap32 original = noisePicture(10, 7, 2);
  // 1.4 rounds to 1. A block of one pixel, and sizes of zero or less, leave the picture alone.
  for (float n : {1.0f, 0.0f, -5.0f, 1.4f}) {
    Bitmap32 b = original;
    FilterMosaic(b, given(n));
    EXPECT_EQ(pixelsOf(b), pixelsOf(original)) << n;
  }
}

TEST(FilterMosaic, BlocksTakeTheirTopLeftPixelWithAlpha) {
  const struct {
    int w, h;
    float n;
    // The size after rounding: 3.5 gives blocks of 4. Sizes that do not divide the picture leave
    // smaller blocks at the right and bottom, and 1000 makes the whole picture one block.
    int block;
  } cases[] = {{10, 10, 4, 4},     {10, 10, 3.5f, 4}, {7, 3, 2, 2},
               {5, 9, 1000, 1000}, {1, 6, 4, 4},      {6, 1, 4, 4}};
  for (const auto& c : cases) {
    const Bitmap32 original = noisePicture(c.w, c.h, 6);
    Bitmap32 b = original;
    FilterMosaic(b, given(c.n));
    for (int y = 0; y < c.h; ++y) {
      for (int x = 0; x < c.w; ++x) {
        // The integer division finds the block's first column and row: for x = 9 and blocks of 4
        // it is 9 / 4 * 4 = 8. The whole pixel is copied, alpha included, unlike in the other
        // filters.
        ASSERT_EQ(b.pixel(x, y), original.pixel(x / c.block * c.block, y / c.block * c.block))
            << c.w << "x" << c.h << " n=" << c.n << " at " << x << "," << y;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Canvas

// A picture whose colour names its place: red = x, green = y, blue = 7.
Bitmap32 placePicture(int w, int h) {
  Bitmap32 b(w, h);
  for (int y = 0; y < h; ++y) {
    // Red and green hold the place without loss as long as both sides are at most 256. Alpha
    // changes with the place as well, so a moved alpha can be told from a kept one.
    for (int x = 0; x < w; ++x) b.setPixel(x, y, argb(uint32_t(x * 13 + y) & 0xFF, x, y, 7));
  }
  return b;
}

TEST(FilterCanvas, SamplesNearbyButNeverTheLastColumn) {
  const struct {
    int w, h, range;
  } cases[] = {{40, 30, 2}, {9, 1, 3}, {1, 5, 2}, {1, 1, 0}, {6, 5, 0}, {4, 3, 50}, {2, 2, 1}};
  for (const auto& c : cases) {
    for (uint64_t seed : {1u, 2u, 99u}) {
      Bitmap32 b = placePicture(c.w, c.h);
      detail::canvasWithSeed(b, c.range, seed);
      // The last column never serves as a source. For a width of 9 the sources end at column 7;
      // for a width of 1 the only column has to do.
      const int lastSource = std::max(c.w - 2, 0);
      for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
          const uint32_t p = b.pixel(x, y);
          // Reads back from the colour which pixel was copied here.
          const int sx = redOf(p);
          const int sy = greenOf(p);
          SCOPED_TRACE(testing::Message()
                       << c.w << "x" << c.h << " r=" << c.range << " at " << x << "," << y);
          EXPECT_EQ(alphaOf(p), alphaOf(placePicture(c.w, c.h).pixel(x, y)));
          EXPECT_EQ(blueOf(p), 7u);
          EXPECT_LE(sx, lastSource);
          // The bounds are clamped like the sources: in the last column of a picture 9 wide, with
          // range 3, x = 8 allows the columns 5 to 7.
          EXPECT_GE(sx, std::clamp(x - c.range, 0, lastSource));
          EXPECT_LE(sx, std::clamp(x + c.range, 0, lastSource));
          EXPECT_LE(std::abs(sy - y), c.range);
        }
      }
    }
  }
}

TEST(FilterCanvas, MatchesAPlainScatterWithTheSameDraws) {
  // The same draws applied pixel by pixel to a plain copy of the picture.
  const struct {
    int w, h, range;
  } cases[] = {{40, 30, 2}, {7, 11, 3}, {5, 4, 10}, {1, 6, 2}, {9, 1, 3}, {13, 9, 0}, {8, 8, 7}};
  for (const auto& c : cases) {
    const Bitmap32 original = noisePicture(c.w, c.h, uint32_t(c.range + 40));
    const uint64_t seed = 0x0123456789ABCDEFu + uint64_t(c.w);
    Bitmap32 b = original;
    detail::canvasWithSeed(b, c.range, seed);
    const detail::ScatterKey key = detail::scatterKey(seed);
    const uint32_t choices = uint32_t(2 * c.range + 1);
    for (int y = 0; y < c.h; ++y) {
      for (int x = 0; x < c.w; ++x) {
        // Each pixel owns two draws, numbered 2n for the row and 2n + 1 for the column. A pixel's
        // draws therefore depend on the seed and its place, not on the order in which pixels are
        // handled. Swapping the two numbers would change the picture.
        const uint32_t n = uint32_t(y * c.w + x);
        // A draw runs from 0 to 2 * range, so for range 2 the offsets go from 2 down to -2.
        const int dy = c.range - detail::drawBelow(detail::scatterWord(2 * n, key), choices);
        const int dx = c.range - detail::drawBelow(detail::scatterWord(2 * n + 1, key), choices);
        const int sy = std::clamp(y + dy, 0, c.h - 1);
        const int sx = std::clamp(x + dx, 0, std::max(c.w - 2, 0));
        // Colour comes from the source and alpha stays with the place. The source is read from the
        // untouched original; reading pixels that were already scattered would give another
        // picture.
        const uint32_t expected =
            (original.pixel(x, y) & 0xFF000000u) | (original.pixel(sx, sy) & 0x00FFFFFFu);
        ASSERT_EQ(b.pixel(x, y), expected)
            << c.w << "x" << c.h << " r=" << c.range << " at " << x << "," << y;
      }
    }
  }
}

TEST(FilterCanvas, DrawsEveryOffsetOfTheRange) {
  const int range = 3;
  Bitmap32 b = placePicture(60, 60);
  detail::canvasWithSeed(b, range, 12345);
  std::array<int, 2 * range + 1> dxSeen{};
  std::array<int, 2 * range + 1> dySeen{};
  for (int y = range; y < 60 - range; ++y) {
    // Stays far enough from the edges that no source is clamped, since clamping would hide the
    // drawn offset. Columns end one earlier because the last one is no source: 55 + 3 = 58 = 60 -
    // 2.
    for (int x = range; x < 60 - range - 1; ++x) {
      ++dxSeen[redOf(b.pixel(x, y)) - x + range];
      ++dySeen[greenOf(b.pixel(x, y)) - y + range];
    }
  }
  // 54 rows of 53 columns give 2862 pixels, or about 409 for each of the 7 offsets.
  for (int i = 0; i <= 2 * range; ++i) {
    // About 400 each; a skewed draw would starve the ends.
    EXPECT_GT(dxSeen[i], 300) << "dx " << i - range;
    EXPECT_GT(dySeen[i], 300) << "dy " << i - range;
  }
}

TEST(FilterCanvas, RangeTwoUnlessGiven) {
  const struct {
    FilterParams params;
    int range;
  } cases[] = {{kDefaults, 2}, {FilterParams{0.0f, 9.0f, 0.0f, 0.0f}, 2}, {given(5), 5}};
  for (const auto& c : cases) {
    Bitmap32 b = placePicture(30, 30);
    // The seed is not fixed here, so the test rests on chance. With 870 pixels and two draws each,
    // missing the largest offset altogether is practically impossible.
    FilterCanvas(b, c.params);
    int farthest = 0;
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 29; ++x) {
        farthest = std::max({farthest, std::abs(int(redOf(b.pixel(x, y))) - x),
                             std::abs(int(greenOf(b.pixel(x, y))) - y)});
      }
    }
    // Equality checks both directions: nothing is taken from farther away, and the full range is
    // used.
    EXPECT_EQ(farthest, c.range) << c.params[0] << " " << c.params[1];
  }
}

TEST(FilterCanvas, SeedsFromTheClock) {
  Bitmap32 first = placePicture(40, 40);
  Bitmap32 second = placePicture(40, 40);
  FilterCanvas(first, kDefaults);
  FilterCanvas(second, kDefaults);
  // The two calls follow each other at once, so the seed has to change even over that short time.
  EXPECT_NE(pixelsOf(first), pixelsOf(second));

  Bitmap32 a = placePicture(40, 40);
  Bitmap32 b = placePicture(40, 40);
  detail::canvasWithSeed(a, 2, 7);
  detail::canvasWithSeed(b, 2, 7);
  EXPECT_EQ(pixelsOf(a), pixelsOf(b));
}

// ---------------------------------------------------------------------------
// Blur

TEST(BlurPass, MatchesThePlainInPlaceReference) {
  const std::pair<int, int> sizes[] = {{1, 1}, {1, 7},  {7, 1},  {2, 2},  {3, 5},
                                       {5, 3}, {16, 9}, {33, 4}, {4, 33}, {64, 48}};
  for (auto [w, h] : sizes) {
    // The list covers offsets wider than the picture, a negative one, which works like its
    // positive value, and 0, where the four samples are the pixel itself. The smallest int has no
    // positive counterpart in int.
    for (int a : {1, 2, 3, 4, 6, 40, -2, 0, std::numeric_limits<int>::min()}) {
      Bitmap32 fast = noisePicture(w, h, uint32_t(w * 100 + h));
      Bitmap32 plain = fast;
      BlurPass(fast, a);
      // Widening to 64 bits first makes the absolute value valid for the smallest int. The limit
      // of 1000 exceeds the sides used here, so it reaches the same edge pixels as a larger
      // offset, and x + a cannot overflow in the reference.
      referenceBlurPass(plain, int(std::clamp<int64_t>(std::abs(int64_t(a)), 0, 1000)));
      ASSERT_EQ(pixelsOf(fast), pixelsOf(plain)) << w << "x" << h << " offset " << a;
    }
  }
}

TEST(FilterBlur, RunsPassesFromTheRadiusDown) {
  const struct {
    int w, h;
    float radius;
  } cases[] = {{20, 15, 2}, {20, 15, 3}, {20, 15, 2.5f}, {5, 3, 40}, {1, 9, 12}, {8, 8, 1}};
  for (const auto& c : cases) {
    Bitmap32 fast = noisePicture(c.w, c.h, 31);
    Bitmap32 plain = fast;
    FilterBlur(fast, given(c.radius));
    // One pass for each offset, the widest first: radius 3 runs 3, 2, 1. As each pass works on the
    // result of the one before, another order would give other pixels. A radius of 2.5 rounds to
    // the even 2.
    for (int a = int(std::nearbyint(c.radius)); a >= 1; --a) referenceBlurPass(plain, a);
    EXPECT_EQ(pixelsOf(fast), pixelsOf(plain)) << c.w << "x" << c.h << " r=" << c.radius;
  }

  Bitmap32 twice = noisePicture(11, 13, 4);
  Bitmap32 once = twice;
  BlurPass(twice, 2);
  BlurPass(twice, 1);
  // The default radius is 2, hence the two passes above.
  FilterBlur(once, kDefaults);
  EXPECT_EQ(pixelsOf(once), pixelsOf(twice));
}

TEST(FilterBlur, NoRadiusChangesNothing) {
  const Bitmap32 original = noisePicture(9, 9, 2);
  // 0.4 rounds to 0, which like a negative radius means no pass at all.
  for (float r : {0.0f, -3.0f, 0.4f}) {
    Bitmap32 b = original;
    FilterBlur(b, given(r));
    EXPECT_EQ(pixelsOf(b), pixelsOf(original)) << r;
  }
}

TEST(FilterBlur, HugeRadiusSettlesOnOneColour) {
  // Passes wider than the picture sample only the corners; they settle within
  // a few hundred, so a radius of a billion ends like one of a few hundred.
  for (auto [w, h] : {std::pair{6, 4}, std::pair{3, 1}, std::pair{2, 9}}) {
    Bitmap32 fast = noisePicture(w, h, 17);
    Bitmap32 plain = fast;
    // A billion real passes would not end in reasonable time, so the filter must cut them short
    // without changing the result.
    FilterBlur(fast, given(1e9f));
    // The 300 extra passes are all wider than the picture and let the corners settle; after them
    // come the narrower ones, which must still run down to 1.
    for (int a = std::max(w, h) + 300; a >= 1; --a) referenceBlurPass(plain, a);
    EXPECT_EQ(pixelsOf(fast), pixelsOf(plain)) << w << "x" << h;
    for (uint32_t p : pixelsOf(fast)) {
      // Compares the colour only, because each pixel keeps its own alpha.
      EXPECT_EQ(p & 0xFFFFFFu, fast.pixel(0, 0) & 0xFFFFFFu);
    }
  }
}

// ---------------------------------------------------------------------------
// Colour dodge and Sketch

TEST(ColorDodge, MatchesTheExtendedFormulaForEveryPair) {
  // Base level x and blend level d over all pairs, in a different channel order
  // per colour so each channel sees every pair.
  Bitmap32 base(256, 256);
  Bitmap32 blend(256, 256);
  for (uint32_t d = 0; d < 256; ++d) {
    for (uint32_t x = 0; x < 256; ++x) {
      // Red pairs x with d, green their complements, and blue x ^ d with d ^ 0x5A. For a fixed d,
      // x ^ d still takes all 256 values, so blue sees each pair too. The base has alpha d and the
      // blend alpha x; the result must have d, so the blend's alpha plays no part.
      base.setPixel(int(x), int(d), argb(d, x, 255 - x, x ^ d));
      blend.setPixel(int(x), int(d), argb(x, d, 255 - d, d ^ 0x5A));
    }
  }
  ColorDodge(base, blend);
  for (uint32_t d = 0; d < 256; ++d) {
    for (uint32_t x = 0; x < 256; ++x) {
      ASSERT_EQ(base.pixel(int(x), int(d)),
                argb(d, referenceDodge(x, d), referenceDodge(255 - x, 255 - d),
                     referenceDodge(x ^ d, d ^ 0x5A)))
          << "x=" << x << " d=" << d;
    }
  }
}

TEST(ColorDodge, OnlyWhereBothPicturesHavePixels) {
  const struct {
    int baseW, baseH, blendW, blendH;
  } cases[] = {{3, 4, 5, 2}, {5, 2, 3, 4}, {4, 4, 4, 4}, {1, 3, 2, 1}};
  for (const auto& c : cases) {
    const Bitmap32 original = noisePicture(c.baseW, c.baseH, 1);
    const Bitmap32 blend = noisePicture(c.blendW, c.blendH, 2);
    Bitmap32 base = original;
    ColorDodge(base, blend);
    for (int y = 0; y < c.baseH; ++y) {
      for (int x = 0; x < c.baseW; ++x) {
        const uint32_t p = original.pixel(x, y);
        // Outside the common area the base pixel stays. The sizes include a blend that is wider
        // but lower than the base, and the reverse.
        uint32_t expected = p;
        if (x < c.blendW && y < c.blendH) {
          const uint32_t d = blend.pixel(x, y);
          expected =
              argb(alphaOf(p), referenceDodge(redOf(p), redOf(d)),
                   referenceDodge(greenOf(p), greenOf(d)), referenceDodge(blueOf(p), blueOf(d)));
        }
        EXPECT_EQ(base.pixel(x, y), expected) << x << "," << y;
      }
    }
  }
}

TEST(ColorDodge, WithItselfOrASharedCopy) {
  const Bitmap32 original = noisePicture(7, 5, 3);
  std::vector<uint32_t> expected;
  for (uint32_t p : pixelsOf(original)) {
    expected.push_back(argb(alphaOf(p), referenceDodge(redOf(p), redOf(p)),
                            referenceDodge(greenOf(p), greenOf(p)),
                            referenceDodge(blueOf(p), blueOf(p))));
  }
  Bitmap32 self = original;
  // Base and blend are the same object here, so each pixel must be read as the blend before its
  // result is written.
  ColorDodge(self, self);
  EXPECT_EQ(pixelsOf(self), expected);

  Bitmap32 base = original;
  const Bitmap32 shared = base;
  // Starts on the same pixels as base. Writing the base must give it pixels of its own and leave
  // this copy as it was.
  ColorDodge(base, shared);
  EXPECT_EQ(pixelsOf(base), expected);
  EXPECT_EQ(pixelsOf(shared), pixelsOf(original));
}

TEST(FilterSketch, OneColourTurnsLight) {
  // A flat grey g dodged by its blurred inverse 254 - g: g * 255 / (g + 1).
  const struct {
    uint32_t colour;
    // The colour becomes grey first: 100, 150, 200 is 140, and 140 * 255 / 141 = 253.2 gives 253.
    // Level 1 gives 127.5 and so 128. White is the exception to the formula above, because its
    // inverse is held at 0 and 255 * 255 / 255 stays 255.
    uint32_t level;
  } cases[] = {{rgb(0, 0, 0), 0},
               {rgb(100, 150, 200), 253},
               {rgb(1, 1, 1), 128},
               {rgb(255, 255, 255), 255},
               {rgb(3, 3, 3), 191}};
  for (const auto& c : cases) {
    Bitmap32 b(9, 7, c.colour);
    FilterSketch(b, kDefaults);
    for (uint32_t p : pixelsOf(b)) EXPECT_EQ(p, greyPixel(c.level)) << std::hex << c.colour;
  }
}

TEST(FilterSketch, GreySwitch) {
  const Bitmap32 original = noisePicture(30, 20, 8, true);
  const struct {
    // The switch is rounded before it is tested: 0.4 counts as 0 and keeps the colours, while -2
    // is not 0 and gives grey.
    FilterParams params;
    bool grey;
  } cases[] = {{kDefaults, true},
               {given(1), true},
               {given(0), false},
               {given(0.4f), false},
               {given(-2), true}};
  for (const auto& c : cases) {
    Bitmap32 b = original;
    FilterSketch(b, c.params);
    bool allGrey = true;
    for (uint32_t p : pixelsOf(b))
      allGrey = allGrey && redOf(p) == greenOf(p) && greenOf(p) == blueOf(p);
    EXPECT_EQ(allGrey, c.grey) << c.params[1];
  }
  // Without grey the dodge works on the colours themselves.
  Bitmap32 colour = original;
  FilterSketch(colour, given(0));
  Bitmap32 blend = original;
  FilterInverse(blend, kDefaults);
  // Sketch uses a blur of radius 3, so the passes 3, 2 and 1 run on the inverted copy before the
  // dodge. The inverse comes first; since the blur drops fractions, swapping the two steps could
  // change levels.
  FilterBlur(blend, given(3));
  Bitmap32 expected = original;
  ColorDodge(expected, blend);
  EXPECT_EQ(pixelsOf(colour), pixelsOf(expected));
}

}  // namespace
}  // namespace fotelle
