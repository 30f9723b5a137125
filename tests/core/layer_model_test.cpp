// The page and the layer model: page size and label, placement and crop rules,
// shadow settings, flips and the stacking of the page frame.

#include "core/document.h"
#include "core/page_settings.h"
#include "core/rot_rubberband_layer.h"
#include "core/selection.h"
#include "imaging/picture_file.h"
#include "support/recording_prompter.h"
#include "support/test_pictures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace fotelle {
namespace {

// The larger dimension runs across at orientation 0 and down at orientation 1, whichever of Width
// and Height holds it, so a page stored as 2400 x 3000 still comes out 3000 wide at 0.
TEST(PageSettingsTest, OrientationDecidesWhichDimensionRunsAcross) {
  PageSettings s;
  s.Width = 3000;
  s.Height = 2400;
  EXPECT_EQ(pageSize(s), QSize(3000, 2400));
  s.Orientation = 1;
  EXPECT_EQ(pageSize(s), QSize(2400, 3000));
  s.Width = 2400;
  s.Height = 3000;
  s.Orientation = 0;
  EXPECT_EQ(pageSize(s), QSize(3000, 2400));
}

// Inches are pixels divided by 300. Whole results drop their decimals and others keep two: 3150
// gives 10.50 and 1000 gives 3.33. The optional second argument replaces the leading word.
TEST(PageSettingsTest, SizeLabel) {
  EXPECT_EQ(pageSizeLabel(QSize(3000, 2400)), "Size: 10\" X 8\" / 300dpi");
  EXPECT_EQ(pageSizeLabel(QSize(3150, 2400)), "Size: 10.50\" X 8\" / 300dpi");
  EXPECT_EQ(pageSizeLabel(QSize(1000, 2400), "Größe"), "Größe: 3.33\" X 8\" / 300dpi");
}

TEST(PageSettingsTest, FitScale) {
  // The tighter axis decides: 1200/3000 is 40% and 1200/2400 is 50%, so 40 wins. In the next check
  // the height wins with 600/2400.
  EXPECT_EQ(fitScalePercent(QSize(3000, 2400), QSize(1200, 1200)), 40);
  EXPECT_EQ(fitScalePercent(QSize(3000, 2400), QSize(1000, 600)), 25);
  EXPECT_EQ(fitScalePercent(QSize(300, 200), QSize(1000, 1000)), 100);  // never enlarged
  // Each axis is settled on its own: 1292 is the available 1300 less 8, as the scaled page needs
  // only 1200, while 960 is 2400 x 0.4, which exceeds the available 900.
  EXPECT_EQ(viewControlSize(QSize(1300, 900), QSize(3000, 2400), 0.4f), QSize(1292, 960));
}

TNewRotLayer* photo(Document& d, int w, int h, const FloatRect& at, uint8_t kind = lkPhoto) {
  return d.addContentLayer(Bitmap32(w, h, 0xFF808080u), kind, at);
}

TEST(LayerTest, CreationSetsCropCentreAndCaches) {
  Document d;
  TNewRotLayer* l = photo(d, 400, 300, {10, 20, 410, 320});
  EXPECT_EQ(l->CropRect, (IntRect{0, 0, 400, 300}));
  // The centre is in the picture's own pixels, 400/2 and 300/2. On the page the middle of this
  // layer would be (210, 170).
  EXPECT_EQ(l->BitmapCenter, QPointF(200, 150));
  EXPECT_EQ(l->ComposedBitmap.width(), 400);
  EXPECT_FLOAT_EQ(l->ScaleX, 1.0f);
}

// A photo is cropped to the new proportions instead of being distorted. At 800 x 300 the crop
// keeps its width of 400 and its height becomes 400 x 300/800 = 150; at 400 x 600 it keeps its
// height of 300 and narrows to 200. Clip art keeps its whole picture and is stretched.
TEST(LayerTest, PhotoCropFollowsNewProportions) {
  struct Case {
    const char* name;
    uint8_t kind;
    FloatRect to;
    IntRect crop;
  } cases[] = {
      {"wider photo keeps crop width", lkPhoto, {0, 0, 800, 300}, {0, 0, 400, 150}},
      {"taller photo keeps crop height", lkPhoto, {0, 0, 400, 600}, {0, 0, 200, 300}},
      {"moved photo keeps crop", lkPhoto, {50, 70, 450, 370}, {0, 0, 400, 300}},
      {"below 1/65536 is no change", lkPhoto, {0, 0, 400.000001f, 300}, {0, 0, 400, 300}},
      {"clip art stretches", lkClipart, {0, 0, 800, 300}, {0, 0, 400, 300}},
  };
  for (const Case& c : cases) {
    // A fresh document for each case, since SetLocation changes the crop and the next case must
    // start from the full 400 x 300.
    Document d;
    TNewRotLayer* l = photo(d, 400, 300, {0, 0, 400, 300}, c.kind);
    l->SetLocation(c.to);
    EXPECT_EQ(l->CropRect, c.crop) << c.name;
    EXPECT_EQ(l->Location, c.to) << c.name;
  }
}

TEST(LayerTest, ShadowOpacityIsClamped) {
  Document d;
  TNewRotLayer* l = photo(d, 10, 10, {0, 0, 10, 10});
  l->SetShadowOpacity(150);
  EXPECT_EQ(l->ShadowOpacity, 100);
  // Starting from 100, this tells clamping from ignoring: a setter that dropped bad values would
  // leave 100 here.
  l->SetShadowOpacity(-5);
  EXPECT_EQ(l->ShadowOpacity, 0);
}

TEST(LayerTest, FlipsMirrorPictureAndCrop) {
  Document d;
  Bitmap32 picture(200, 50, 0xFF000000u);
  // One red corner pixel in a black picture shows where each flip carries the content.
  picture.setPixel(0, 0, 0xFFFF0000u);
  TNewRotLayer* l = d.addContentLayer(picture, lkPhoto, {0, 0, 100, 50});
  l->SetCropRect({10, 0, 110, 50});
  l->FlipHorizontal(true);
  // The crop is mirrored within the 200 pixel width, so it still shows the same content: 200 - 110
  // = 90 and 200 - 10 = 190.
  EXPECT_EQ(l->CropRect, (IntRect{90, 0, 190, 50}));
  EXPECT_EQ(l->Bitmap.pixel(199, 0), 0xFFFF0000u);
  l->FlipHorizontal(true);  // same flag: nothing happens
  EXPECT_EQ(l->Bitmap.pixel(199, 0), 0xFFFF0000u);
  l->FlipVertical(true);
  // The crop spans the full height of 50, so mirroring it vertically maps it onto itself.
  EXPECT_EQ(l->CropRect, (IntRect{90, 0, 190, 50}));
  EXPECT_EQ(l->Bitmap.pixel(199, 49), 0xFFFF0000u);
}

TEST(LayerTest, ShadowPictureSizeGrowsWithSoftness) {
  Document d;
  TNewRotLayer* l = photo(d, 100, 50, {0, 0, 100, 50});
  // Softness is set to zero first so that the size below does not depend on the default. The
  // shadow then measures 20 more than the layer each way, and softness 3 adds another 12 to the
  // width.
  l->SetShadowSoftness(0);
  l->SetShadow(true);
  EXPECT_EQ(l->ShadowBitmap.width(), 120);
  EXPECT_EQ(l->ShadowBitmap.height(), 70);
  l->SetShadowSoftness(3);
  EXPECT_EQ(l->ShadowBitmap.width(), 132);
}

TEST(DocumentTest, KeepFrameOnTopMovesTheFrameAboveLayersBelowSelectionFrames) {
  Document d;
  TNewRotLayer* a = photo(d, 8, 8, {0, 0, 8, 8});
  TNewRotLayer* frame = photo(d, 8, 8, {0, 0, 8, 8}, lkFrame);
  TNewRotLayer* b = photo(d, 8, 8, {0, 0, 8, 8});
  TNewRotLayer* c = photo(d, 8, 8, {0, 0, 8, 8});
  // The collection takes ownership, and the raw pointer stays usable while the layer is in it. The
  // stack is now a, frame, b, c, selection.
  auto* selection = d.Layers.add(std::make_unique<TRotRubberbandLayer>());
  selection->ChildLayer = b;
  ASSERT_EQ(d.FrameLayer, frame);
  d.KeepFrameOnTop();
  // The frame leaves index 1, so b and c each move down one and the frame lands just under the
  // selection: a, b, c, frame, selection.
  EXPECT_EQ(frame->index(), 3);
  EXPECT_EQ(selection->index(), 4);
  EXPECT_EQ(a->index(), 0);
  EXPECT_EQ(c->index(), 2);
  // A selection frame right below the frame ends up above it.
  d.Layers.move(selection, 3);
  ASSERT_EQ(frame->index(), 4);
  d.KeepFrameOnTop();
  EXPECT_EQ(d.Layers.at(d.Layers.count() - 1), selection);
  // The selected layer is found through the selection frame's ChildLayer. Asking for a kind that b
  // does not have gives null.
  EXPECT_EQ(d.SelectedLayer(), b);
  EXPECT_EQ(d.SelectedLayer(lkClipart), nullptr);
}

// What the collection tells its listener: once per update, with the bits of
// everything the update touched.
TEST(DocumentTest, ChangesAreToldOncePerUpdateWithWhatTheyTouched) {
  using Change = LayerChange;
  struct Case {
    const char* name;
    std::function<void(Document&, TNewRotLayer&)> change;
    unsigned told;  // 0: nothing is told
  };
  const Case cases[] = {
      {"add",
       [](Document& d, TNewRotLayer&) {
         photo(d, 8, 8, {0, 0, 8, 8});
       },
       Change::Layers},
      {"select", [](Document& d, TNewRotLayer& l) { SelectLayer(d, &l); },
       Change::Selection | Change::View},
      {"add and select",
       [](Document& d, TNewRotLayer&) {
         SelectLayer(d, photo(d, 8, 8, {0, 0, 8, 8}));
       },
       Change::Layers | Change::Selection | Change::View},
      {"restack", [](Document& d, TNewRotLayer& l) { d.Layers.move(&l, 1); }, Change::Layers},
      {"a layer shows something else", [](Document&, TNewRotLayer& l) { l.FlipHorizontal(true); },
       Change::Layers},
      {"delete a selected layer",
       [](Document& d, TNewRotLayer& l) {
         // Selecting first makes the deletion take the selection away as well. Both steps fall in
         // one update, so their bits arrive merged in a single call.
         SelectLayer(d, &l);
         DestroyLayer(d, &l);
       },
       Change::Layers | Change::Selection | Change::View},
      {"scroll", [](Document& d, TNewRotLayer&) { d.setViewScale(0.5f, QSize(100, 100)); },
       Change::View},
      {"page",
       [](Document& d, TNewRotLayer&) {
         test::RecordingPrompter prompter;
         d.RebuildPage(false, QSize(), prompter);
       },
       Change::Page},
      {"nothing", [](Document&, TNewRotLayer&) {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<unsigned> told;  // outlives the document, whose end is told too
    Document d;
    TNewRotLayer* l = photo(d, 8, 8, {0, 0, 8, 8});
    // A second layer gives the restack case an index 1 to move to.
    photo(d, 8, 8, {0, 0, 8, 8});
    // The listener is attached after the set-up, so adding the two layers above is not recorded.
    d.Layers.setChangeListener([&](unsigned changes) { told.push_back(changes); });
    d.Layers.beginUpdate();
    c.change(d, *l);
    EXPECT_TRUE(told.empty()) << "nothing is told before the update ends";
    d.Layers.endUpdate();
    // Zero stands for no call at all, so it is compared with an empty list and not with a list
    // holding 0.
    EXPECT_EQ(told, c.told ? std::vector<unsigned>{c.told} : std::vector<unsigned>{});
  }
}

TEST(DocumentTest, RebuildPageBackgrounds) {
  QTemporaryDir dir;
  // The picture is two pixels wide, red then green, so page pixel 2 shows red again only if the
  // tiling wraps.
  SavePngFile(dir.filePath("bg.png"), test::pictureOf({{0xFFFF0000u, 0xFF00FF00u}}));
  struct Case {
    const char* name;
    uint8_t type;
    QString file;
    uint8_t fill;
    uint32_t at00, at10, at20;
    bool fitted;
  } cases[] = {
      {"transparent", 0, {}, 0, 0x00FFFFFFu, 0x00FFFFFFu, 0x00FFFFFFu, true},
      {"colour", 1, {}, 0, 0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu, true},
      {"tiled picture", 2, dir.filePath("bg.png"), 0, 0xFFFF0000u, 0xFF00FF00u, 0xFFFF0000u, true},
      {"missing picture: white, no fit", 2, dir.filePath("none.png"), 0, 0xFFFFFFFFu, 0xFFFFFFFFu,
       0xFFFFFFFFu, false},
  };
  for (const Case& c : cases) {
    Document d;
    d.Settings.Width = 30;
    d.Settings.Height = 20;
    d.Settings.BKType = c.type;
    // Red and blue trade places on the way to the page, where this reads back as 0xFF0000FF.
    d.Settings.BKColor = 0xFF0000;  // blue as 0x00BBGGRR
    d.Settings.BKImageFile = c.file;
    d.Settings.BKImageFillType = c.fill;
    test::RecordingPrompter prompter;
    const auto build = d.RebuildPage(true, QSize(200, 200), prompter);
    EXPECT_EQ(d.Page.width(), 30) << c.name;
    EXPECT_EQ(d.Page.pixel(0, 0), c.at00) << c.name;
    EXPECT_EQ(d.Page.pixel(1, 0), c.at10) << c.name;
    EXPECT_EQ(d.Page.pixel(2, 0), c.at20) << c.name;
    // No fit percentage is returned when the background picture cannot be loaded, yet the page is
    // still built, in white.
    EXPECT_EQ(build.fitPercent.has_value(), c.fitted) << c.name;
    // 30/300 is 0.10 and 20/300 rounds to 0.07. The label is filled in even for the missing
    // picture.
    EXPECT_EQ(build.sizeLabel, "Size: 0.10\" X 0.07\" / 300dpi") << c.name;
  }
}

}  // namespace
}  // namespace fotelle
