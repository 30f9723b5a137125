#include "imaging/resample.h"

#include "support/test_pictures.h"

#include <gtest/gtest.h>

#include <QPointF>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace fotelle {
namespace {

using test::noisePicture;
using test::pictureOf;
using test::pixelsOf;

struct Stretch {
  int sourceWidth, sourceHeight, width, height;
};

// Reductions beyond 2x (area average), small reductions and enlargements
// (bilinear), and both at once.
const Stretch kStretches[] = {
    {40, 30, 9, 7}, {64, 64, 16, 16}, {10, 10, 7, 6}, {3, 2, 17, 11},
    {40, 3, 5, 9},  {1, 1, 4, 3},     {5, 4, 5, 4},   {300, 2, 7, 1},
};

TEST(ResampledTest, SizesAreExact) {
  for (const Stretch& s : kStretches) {
    const Bitmap32 out = resampled(noisePicture(s.sourceWidth, s.sourceHeight), s.width, s.height);
    EXPECT_EQ(out.width(), s.width);
    EXPECT_EQ(out.height(), s.height);
  }
  EXPECT_TRUE(resampled(Bitmap32(), 5, 5).empty());
  EXPECT_TRUE(resampled(Bitmap32(4, 4, 0xFFFFFFFFu), 0, 5).empty());
  EXPECT_TRUE(resampled(Bitmap32(4, 4, 0xFFFFFFFFu), 5, -1).empty());
}

TEST(ResampledTest, ConstantPictureStaysConstant) {
  for (uint32_t colour : {0xFF336699u, 0x80336699u, 0x01FFFFFFu, 0xFF000000u}) {
    for (const Stretch& s : kStretches) {
      const Bitmap32 out =
          resampled(Bitmap32(s.sourceWidth, s.sourceHeight, colour), s.width, s.height);
      for (uint32_t p : pixelsOf(out)) {
        ASSERT_EQ(p, colour) << std::hex << colour << std::dec << " " << s.sourceWidth << "x"
                             << s.sourceHeight << " to " << s.width << "x" << s.height;
      }
    }
  }
  // Fully transparent stays fully transparent.
  for (uint32_t p : pixelsOf(resampled(Bitmap32(20, 20, 0x00336699u), 3, 30))) {
    ASSERT_EQ(alphaOf(p), 0u);
  }
}

TEST(ResampledTest, TransparentPixelsLendNoColour) {
  // Left half transparent black, right half opaque red: wherever a result shows
  // anything it is pure red, and the edge only fades.
  Bitmap32 picture(40, 20);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 40; ++x) picture.setPixel(x, y, x < 20 ? 0x00000000u : 0xFFFF0000u);
  }
  for (const auto& [w, h] :
       {std::pair{10, 5}, std::pair{9, 7}, std::pair{30, 15}, std::pair{97, 31}}) {
    const Bitmap32 out = resampled(picture, w, h);
    bool partlyCovered = false;
    for (uint32_t p : pixelsOf(out)) {
      if (alphaOf(p) > 0) {
        ASSERT_EQ(p & 0x00FFFFFFu, 0x00FF0000u) << w << "x" << h;
      }
      partlyCovered |= alphaOf(p) > 0 && alphaOf(p) < 255;
    }
    EXPECT_EQ(out.pixel(0, 0), 0u);
    EXPECT_EQ(out.pixel(w - 1, h - 1), 0xFFFF0000u);
    if (w == 9) {
      EXPECT_TRUE(partlyCovered) << "a column straddles the edge";
    }
  }
}

TEST(ResampledTest, LargeReductionsAverageInsteadOfSkipping) {
  // A one-pixel checkerboard is mid grey from afar; sampling points would give
  // black and white.
  Bitmap32 board(64, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) board.setPixel(x, y, (x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u);
  }
  for (const auto& [w, h, tolerance] :
       {std::tuple{16, 16, 1}, std::tuple{9, 9, 6}, std::tuple{5, 21, 10}}) {
    for (uint32_t p : pixelsOf(resampled(board, w, h))) {
      ASSERT_EQ(alphaOf(p), 255u);
      ASSERT_NEAR(int(greenOf(p)), 128, tolerance) << w << "x" << h;
    }
  }
}

TEST(ResampledTest, AreaAverageCountsPartlyCoveredPixelsByTheirShare) {
  auto grey = [](uint32_t v) { return argb(255, v, v, v); };
  const Bitmap32 row = pictureOf({{grey(0), grey(30), grey(60), grey(90), grey(120), grey(150)}});
  // Three pixels each.
  EXPECT_EQ(pixelsOf(resampled(row, 2, 1)), (std::vector<uint32_t>{grey(30), grey(120)}));
  // 2.5 pixels each: (0 + 30 + 60 / 2) / 2.5 and (60 / 2 + 90 + 120) / 2.5.
  const Bitmap32 five = pictureOf({{grey(0), grey(30), grey(60), grey(90), grey(120)}});
  EXPECT_EQ(pixelsOf(resampled(five, 2, 1)), (std::vector<uint32_t>{grey(24), grey(96)}));
  // Alpha averages the same way, (255 + 85 + 0) / 3; colour is weighted by alpha:
  // (255 * 40 + 85 * 100) / 340 = 55.
  const Bitmap32 mixed = pictureOf({{0xFF282828u, 0x55646464u, 0x00FFFFFFu}});
  EXPECT_EQ(pixelsOf(resampled(mixed, 1, 1)), (std::vector<uint32_t>{0x71373737u}));
}

TEST(ResampledTest, EnlargementInterpolatesBetweenCentres) {
  // Two pixels doubled: the centres of the outer output pixels clamp to the
  // source centres, the inner ones lie a quarter and three quarters between.
  const Bitmap32 out = resampled(pictureOf({{0xFF000000u, 0xFFC8C8C8u}}), 4, 1);
  EXPECT_EQ(pixelsOf(out),
            (std::vector<uint32_t>{0xFF000000u, 0xFF323232u, 0xFF969696u, 0xFFC8C8C8u}));
}

TEST(ResampleIntoTest, RegionOutsideTheSourceIsTransparent) {
  const Bitmap32 source(4, 4, 0xFFFF0000u);
  Bitmap32 target(10, 6, 0xFF00FF00u);
  // The region's left half lies outside the source; scale 1 copies pixels.
  resampleInto(target, QRect(1, 1, 8, 4), source, QRect(-4, 0, 8, 4));
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 10; ++x) {
      uint32_t expected = 0xFF00FF00u;  // outside the target rectangle
      if (x >= 1 && x < 9 && y >= 1 && y < 5) expected = x < 5 ? 0u : 0xFFFF0000u;
      ASSERT_EQ(target.pixel(x, y), expected) << x << "," << y;
    }
  }
}

TEST(ResampleIntoTest, HugeRegionsReachingOutsideDrawNothing) {
  const Bitmap32 source(4, 4, 0xFFFF0000u);
  struct Case {
    QRect region;
    bool drawn;
  };
  const Case cases[] = {
      {QRect(-1, 0, 20001, 4), false},
      {QRect(0, -5, 4, 20001), false},
      {QRect(-1, 0, 20000, 4), true},
      {QRect(0, 0, 4, 20000), true},
  };
  for (const Case& c : cases) {
    Bitmap32 target(3, 3, 0xFF00FF00u);
    resampleInto(target, QRect(0, 0, 3, 3), source, c.region);
    EXPECT_EQ(target.pixel(1, 1) != 0xFF00FF00u, c.drawn) << c.region.width();
  }
  // Wider than the limit but inside the source: drawn.
  const Bitmap32 wide(20001, 1, 0xFF0000FFu);
  Bitmap32 target(3, 1, 0xFF00FF00u);
  resampleInto(target, QRect(0, 0, 3, 1), wide, QRect(0, 0, 20001, 1));
  EXPECT_EQ(pixelsOf(target), (std::vector<uint32_t>(3, 0xFF0000FFu)));
}

TEST(ResampleIntoTest, ClippingKeepsWhatTheVisiblePartWouldShow) {
  const Bitmap32 source = noisePicture(23, 17, 5);
  const QRect region(2, 3, 19, 11);
  for (const QSize size : {QSize(50, 40), QSize(7, 5), QSize(12, 9)}) {
    // The whole rendering, then the same rectangle half off a small target.
    Bitmap32 whole(size.width(), size.height());
    resampleInto(whole, QRect(0, 0, size.width(), size.height()), source, region);
    Bitmap32 target(size.width() / 2, size.height() / 2, 0xFF00FF00u);
    const QPoint shift(-size.width() / 3, -size.height() / 4);
    resampleInto(target, QRect(shift, size), source, region);
    for (int y = 0; y < target.height(); ++y) {
      for (int x = 0; x < target.width(); ++x) {
        ASSERT_EQ(target.pixel(x, y), whole.pixel(x - shift.x(), y - shift.y()))
            << size.width() << " at " << x << "," << y;
      }
    }
  }
}

TEST(ResampleIntoTest, EmptyRectanglesAndSourcesAreHarmless) {
  Bitmap32 target(4, 4, 0xFF00FF00u);
  resampleInto(target, QRect(), Bitmap32(3, 3, 0xFFFF0000u), QRect(0, 0, 3, 3));
  resampleInto(target, QRect(0, 0, 4, 4), Bitmap32(3, 3, 0xFFFF0000u), QRect());
  resampleInto(target, QRect(10, 10, 4, 4), Bitmap32(3, 3, 0xFFFF0000u), QRect(0, 0, 3, 3));
  EXPECT_EQ(pixelsOf(target), (std::vector<uint32_t>(16, 0xFF00FF00u)));
  // An empty source is all outside: transparent.
  resampleInto(target, QRect(0, 0, 2, 2), Bitmap32(), QRect(0, 0, 5, 5));
  EXPECT_EQ(target.pixel(1, 1), 0u);
  EXPECT_EQ(target.pixel(2, 2), 0xFF00FF00u);
}

TEST(ResampleIntoTest, IntoItself) {
  // The source is read as it was before the call.
  Bitmap32 picture = pictureOf({{0xFF000000u, 0xFFFFFFFFu}, {0xFF0000FFu, 0xFF00FF00u}});
  resampleInto(picture, QRect(0, 0, 2, 2), picture, QRect(1, 0, 1, 2));
  EXPECT_EQ(pixelsOf(picture),
            (std::vector<uint32_t>{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF00FF00u, 0xFF00FF00u}));
}

void expectNear(uint32_t got, uint32_t want, int tolerance, const char* what) {
  for (int shift : {24, 16, 8, 0}) {
    EXPECT_NEAR(int((got >> shift) & 0xFF), int((want >> shift) & 0xFF), tolerance)
        << what << std::hex << ": got " << got << " want " << want;
  }
}

TEST(DrawBlendTest, IdentityOntoTransparentCopies) {
  const Bitmap32 picture =
      pictureOf({{0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu}, {0xFF123456u, 0x80FF8040u, 0x00000000u}});
  Bitmap32 target(3, 2, 0u);
  drawBlend(target, picture, QTransform(), 255, QRect(0, 0, 3, 2));
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(pixelsOf(target)[size_t(i)], pixelsOf(picture)[size_t(i)]) << i;
  }
  expectNear(target.pixel(1, 1), 0x80FF8040u, 1, "half transparent");
  EXPECT_EQ(target.pixel(2, 1), 0u);

  // The premultiplied form.
  QImage canvas(3, 2, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::transparent);
  drawBlend(canvas, picture.image().convertToFormat(QImage::Format_ARGB32_Premultiplied),
            QTransform(), 255, canvas.rect());
  const Bitmap32 back(canvas);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(pixelsOf(back)[size_t(i)], pixelsOf(picture)[size_t(i)]);
  expectNear(back.pixel(1, 1), 0x80FF8040u, 2, "half transparent, premultiplied");
}

TEST(DrawBlendTest, MasterAlphaScalesAlpha) {
  struct Case {
    int masterAlpha;
    uint32_t source, target, expected;
  };
  const Case cases[] = {
      {128, 0xFFFF0000u, 0x00000000u, 0x80FF0000u},
      {128, 0x80FF0000u, 0x00000000u, 0x40FF0000u},
      {0, 0xFFFF0000u, 0xFF00FF00u, 0xFF00FF00u},
      {300, 0xFFFF0000u, 0xFF00FF00u, 0xFFFF0000u},
      // half black over opaque white: half grey, opaque
      {255, 0x80000000u, 0xFFFFFFFFu, 0xFF7F7F7Fu},
      {128, 0xFF000000u, 0xFFFFFFFFu, 0xFF7F7F7Fu},
  };
  for (const Case& c : cases) {
    Bitmap32 target(2, 2, c.target);
    drawBlend(target, Bitmap32(2, 2, c.source), QTransform(), c.masterAlpha, QRect(0, 0, 2, 2));
    for (uint32_t p : pixelsOf(target)) expectNear(p, c.expected, 1, "master alpha");
  }
}

TEST(DrawBlendTest, QuarterTurnAboutTheCentre) {
  // A 2 x 1 picture turned 90 degrees about its centre, which is put at
  // (2.5, 2), so that the result lies on whole pixels.
  const uint32_t left = 0xFFFF0000u;
  const uint32_t right = 0xFF0000FFu;
  QTransform turn;
  turn.translate(2.5, 2);
  turn.rotate(90);
  turn.translate(-1, -0.5);
  Bitmap32 target(5, 4, 0u);
  drawBlend(target, pictureOf({{left, right}}), turn, 255, QRect(0, 0, 5, 4));

  // Where each source pixel's centre goes: a quarter turn in y-down
  // coordinates takes (dx, dy) from the centre to (-dy, dx).
  auto landing = [](double sx, double sy) {
    const double dx = sx - 1;
    const double dy = sy - 0.5;
    return QPoint(int(std::floor(2.5 - dy)), int(std::floor(2 + dx)));
  };
  const QPoint leftAt = landing(0.5, 0.5);
  const QPoint rightAt = landing(1.5, 0.5);
  EXPECT_EQ(leftAt, QPoint(2, 1));
  EXPECT_EQ(rightAt, QPoint(2, 2));
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 5; ++x) {
      uint32_t expected = 0;
      if (QPoint(x, y) == leftAt) expected = left;
      if (QPoint(x, y) == rightAt) expected = right;
      EXPECT_EQ(target.pixel(x, y), expected) << x << "," << y;
    }
  }
}

TEST(DrawBlendTest, ClipIsRespected) {
  const QRect clips[] = {QRect(1, 1, 2, 2), QRect(3, 0, 5, 9), QRect(-3, -3, 2, 2), QRect()};
  for (const QRect& clip : clips) {
    Bitmap32 target(4, 4, 0xFF00FF00u);
    // Scaled up and moved, so that the picture covers the whole target.
    QTransform t;
    t.translate(-1, -1);
    t.scale(3, 3);
    drawBlend(target, noisePicture(3, 3, 9, true), t, 255, clip);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(target.pixel(x, y) != 0xFF00FF00u, clip.contains(x, y)) << x << "," << y;
      }
    }
  }
  // Nothing to draw: the target keeps sharing its pixels with its copies.
  Bitmap32 target(4, 4, 0xFF00FF00u);
  const Bitmap32 copy = target;
  drawBlend(target, noisePicture(3, 3), QTransform(), 255, QRect(5, 5, 2, 2));
  drawBlend(target, noisePicture(3, 3), QTransform(), 0, QRect(0, 0, 4, 4));
  EXPECT_TRUE(target.sharesPixelsWith(copy));
}

}  // namespace
}  // namespace fotelle
