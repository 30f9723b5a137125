// Flattening and exporting the page: formats by filter entry, the small
// image, the resolution written into the files, and a rendered scene kept in
// the test output for a person to look at.

#include "core/document.h"
#include "core/rot_rubberband_layer.h"
#include "imaging/picture_file.h"
#include "output/export_image.h"
#include "output/flatten.h"
#include "support/recording_prompter.h"
#include "support/test_pictures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace fotelle {
namespace {

// The size reaches the page through Settings, so both values must be set before RebuildPage runs.
void makePage(Document& d, int w, int h) {
  d.Settings.Width = w;
  d.Settings.Height = h;
  test::RecordingPrompter prompter;
  d.RebuildPage(false, QSize(), prompter);
}

// A photo-like picture: colour gradients with a diagonal stripe.
Bitmap32 gradient(int w, int h, uint32_t tint) {
  Bitmap32 b(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // The stripe adds 40 to red in every second diagonal band of 12 pixels. The mask below wraps
      // the sum: at x 790, y 0 of a width of 800 it is 251 + 40 = 291, which becomes 35.
      const uint32_t stripe = ((x + y) / 12) % 2 ? 40 : 0;
      b.setPixel(x, y,
                 argb(255, (x * 255 / w + stripe) & 0xFF, (y * 255 / h) ^ (tint & 0xFF),
                      (tint >> 8) & 0xFF));
    }
  }
  return b;
}

TEST(ExportTest, FormatFollowsTheFilterEntryNotTheExtension) {
  QTemporaryDir dir;
  Document d;
  makePage(d, 60, 40);
  // Each extension belongs to another format than the entry, so a writer that went by the name
  // would produce the wrong leading bytes.
  struct Case {
    int entry;
    const char* name;
    QByteArray magic;
  } cases[] = {
      {1, "a.png", QByteArray("\xFF\xD8\xFF", 3)},
      {2, "b.jpg", QByteArray("BM")},
      {3, "c.jpg", QByteArray("GIF8")},
      {4, "d.bmp", QByteArray("\x89PNG", 4)},
  };
  for (const Case& c : cases) {
    SaveAsImage(d, dir.filePath(c.name), exportFormatOfEntry(c.entry));
    EXPECT_TRUE(test::readFile(dir.filePath(c.name)).startsWith(c.magic)) << c.name;
  }
  // The order of the filter parts must match the entry numbers above, which count from 1. The
  // lambda stands in for translation and returns the text unchanged.
  EXPECT_EQ(exportFilter([](const QString& s) { return s; }),
            "JPG Format (small file size)|*.jpg|BMP Format (high quality)|*.bmp|"
            "GIF Format (for web)|*.gif|Png Format(*.png)|*.png");
}

TEST(ExportTest, FilesSayThreeHundredPixelsPerInch) {
  QTemporaryDir dir;
  Document d;
  makePage(d, 30, 20);
  SaveAsImage(d, dir.filePath("p.jpg"), ExportFormat::Jpeg);
  SaveAsImage(d, dir.filePath("p.png"), ExportFormat::Png);
  const QByteArray jpeg = test::readFile(dir.filePath("p.jpg"));
  // JFIF: units 1 (dots per inch), then X and Y density, big-endian.
  const int jfif = int(jpeg.indexOf("JFIF"));
  ASSERT_GT(jfif, 0);
  EXPECT_EQ(uint8_t(jpeg[jfif + 7]), 1);
  EXPECT_EQ((uint8_t(jpeg[jfif + 8]) << 8) | uint8_t(jpeg[jfif + 9]), 300);
  const QByteArray png = test::readFile(dir.filePath("p.png"));
  const int phys = int(png.indexOf("pHYs"));
  ASSERT_GT(phys, 0);
  const auto be32 = [&](int at) {
    // Each byte goes through uint8_t first, since a plain char may be signed and would spread its
    // sign bit over the higher bytes.
    return (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
           (uint32_t(uint8_t(png[at + 2])) << 8) | uint32_t(uint8_t(png[at + 3]));
  };
  // PNG stores pixels per metre: 300 / 0.0254 is 11811.02, rounded to 11811. The X value follows
  // the four letters of the chunk type, then come Y and, at offset 12, the unit.
  EXPECT_EQ(be32(phys + 4), 11811u);
  EXPECT_EQ(uint8_t(png[phys + 12]), 1);  // metre
}

TEST(ExportTest, SmallImageFitsIntoOneTwentyFiveByNinety) {
  QTemporaryDir dir;
  struct Case {
    int w, h, wantW, wantH;
  } cases[] = {{1200, 1800, 60, 90}, {100, 50, 100, 50}, {3000, 2400, 112, 90}};
  for (const Case& c : cases) {
    Document d;
    makePage(d, c.w, c.h);
    // A page taller than wide goes with orientation 1. The page is then built again so that
    // RebuildPage runs with it set.
    d.Settings.Orientation = c.h > c.w ? 1 : 0;
    makePage(d, c.w, c.h);
    SaveAsSmallImage(d, dir.filePath("s.png"), ExportFormat::Png);
    Bitmap32 small;
    test::RecordingPrompter prompter;
    ASSERT_TRUE(LoadPictureFile(dir.filePath("s.png"), small, prompter));
    EXPECT_EQ(small.width(), c.wantW) << c.w << "x" << c.h;
    EXPECT_EQ(small.height(), c.wantH) << c.w << "x" << c.h;
  }
}

TEST(ExportTest, PageAtFullSizeWithoutSelectionMarks) {
  Document d;
  makePage(d, 300, 200);
  // A reduced view must not affect the result: the flattened page still has to be 300 wide.
  d.setViewScale(0.25f, QSize(100, 100));
  TNewRotLayer* l =
      d.addContentLayer(Bitmap32(100, 100, 0xFF0000FFu), lkClipart, {50, 50, 150, 150});
  auto* frame = d.Layers.add(std::make_unique<TRotRubberbandLayer>());
  // Layer and frame point at each other, as for a selected layer, so there is a frame that
  // flattening has to leave out.
  frame->ChildLayer = l;
  l->Rubberband = frame;
  frame->SetLocation(l->Location);
  Bitmap32 page;
  FlattenPage(d, page);
  ASSERT_EQ(page.width(), 300);
  // Inside the layer, next to its corner, where a handle would be drawn: blue.
  EXPECT_EQ(page.pixel(52, 52), 0xFF0000FFu);
  EXPECT_EQ(page.pixel(148, 148), 0xFF0000FFu);
  EXPECT_EQ(page.pixel(20, 20), 0xFFFFFFFFu);
}

TEST(ExportTest, PlaceholderHintLinesAreCentred) {
  Document d;
  makePage(d, 400, 300);
  TNewRotLayer* l =
      d.addContentLayer(Bitmap32(200, 100, 0xFFFFFFFFu), lkPlaceholder, {100, 100, 300, 200});
  l->HintLine1 = "Double Click or";
  l->HintLine2 = "Drag Photo Here.";
  Bitmap32 page;
  FlattenPage(d, page);
  // Dark text pixels, found in two bands, each centred on x = 200.
  int top = 300, bottom = 0, left = 400, right = 0;
  for (int y = 100; y < 200; ++y) {
    for (int x = 100; x < 300; ++x) {
      if (redOf(page.pixel(x, y)) < 128) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  ASSERT_LT(top, bottom) << "the hint is drawn";
  EXPECT_NEAR((left + right) / 2.0, 200, 3);
  EXPECT_NEAR((top + bottom) / 2.0, 150, 4);
}

TEST(ExportTest, RenderedSceneForAPersonToLookAt) {
  Document d;
  makePage(d, 1200, 900);
  Bitmap32 mask(300, 225, 0xFF000000u);
  for (int y = 0; y < 225; ++y) {
    for (int x = 0; x < 300; ++x) {
      const double dx = (x - 150) / 140.0, dy = (y - 112) / 100.0;
      const double r = std::sqrt(dx * dx + dy * dy);
      // The mask is full up to 0.8 of the ellipse's radius and falls linearly to nothing at its
      // edge: r = 0.9 gives 127.
      const uint32_t v = r < 0.8 ? 255 : r > 1 ? 0 : uint32_t((1 - r) / 0.2 * 255);
      mask.setPixel(x, y, argb(255, v, v, v));
    }
  }
  const struct {
    float cx, cy, angle;
    int opacity;
    bool masked;
  } layers[] = {{250, 220, 8, 255, false},  {600, 230, -5, 230, true},  {950, 220, 3, 255, false},
                {250, 650, -10, 217, true}, {600, 660, 11, 255, false}, {950, 650, -4, 230, true}};
  int i = 0;
  for (const auto& s : layers) {
    // The growing factor gives each photo its own tint. The rectangle is 300 by 225, the size of
    // the mask and the same 4:3 shape as the photo.
    TNewRotLayer* l = d.addContentLayer(gradient(800, 600, 0x3070u * uint32_t(++i)), lkPhoto,
                                        {s.cx - 150, s.cy - 112, s.cx + 150, s.cy + 113});
    l->SetAngle(s.angle);
    l->Opacity = s.opacity;
    if (s.masked) l->SetMask(mask);
    l->ShadowOffsetX = l->ShadowOffsetY = 8;
    l->SetShadow(true);
  }
  Bitmap32 page;
  FlattenPage(d, page);
  const QString out = QStringLiteral(FOTELLE_TEST_OUTPUT);
  QDir().mkpath(out);
  SavePngFile(out + "/rendered-scene.png", page);
  EXPECT_TRUE(QFile::exists(out + "/rendered-scene.png"));
  // Beyond the file's existence only this corner, which no layer reaches, is checked; the rest is
  // left to the eye.
  EXPECT_EQ(page.pixel(5, 5), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace fotelle
