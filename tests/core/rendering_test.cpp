// Layer rendering checked against independent computations: where each page
// pixel should come from under the layer's rotation, mask, shadow and opacity.

#include "core/document.h"
#include "output/flatten.h"
#include "support/test_pictures.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

namespace fotelle {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Where a page point falls in the layer's own Location-sized picture, by the
// definition: the picture turns counter-clockwise by Angle about its centre,
// which sits at the centre of Location.
QPointF toLayer(const TNewRotLayer& l, QPointF page) {
  const double a = l.Angle * kPi / 180, c = std::cos(a), s = std::sin(a);
  const double w = std::round(l.Location.width()), h = std::round(l.Location.height());
  const QPointF pivot(l.Location.Left + w / 2, l.Location.Top + h / 2);
  const double dx = page.x() - pivot.x(), dy = page.y() - pivot.y();
  // Inverse of x' = c dx + s dy, y' = -s dx + c dy.
  return {w / 2 + c * dx - s * dy, h / 2 + s * dx + c * dy};
}

// Distance of a point from the border of [0,w) x [0,h); negative outside.
double insideBy(QPointF p, double w, double h) {
  return std::min({p.x(), p.y(), w - p.x(), h - p.y()});
}

void makeTransparentPage(Document& d, int w, int h) {
  d.Settings.Width = w;
  d.Settings.Height = h;
  d.Settings.BKType = 0;
  d.Page = Bitmap32(w, h, 0x00FFFFFFu);
}

TEST(PaintToPageTest, RotatedMaskedLayerMatchesThePointByPointMapping) {
  Document d;
  makeTransparentPage(d, 300, 240);
  TNewRotLayer* l = d.addContentLayer(Bitmap32(40, 20, 0xFFFF0000u), lkPhoto, {100, 60, 180, 100});
  l->SetAngle(30);
  // A mask that removes the left half of the picture.
  Bitmap32 mask(40, 20, 0xFFFFFFFFu);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) mask.setPixel(x, y, 0xFF000000u);
  }
  l->SetMask(mask);
  Bitmap32 out;
  FlattenPage(d, out);
  ASSERT_EQ(out.width(), 300);
  int checked = 0;
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 300; ++x) {
      const QPointF p = toLayer(*l, QPointF(x + 0.5, y + 0.5));
      const double margin = insideBy(p, 80, 40);
      const double fromMaskEdge = std::abs(p.x() - 40);
      if (std::abs(margin) < 2 || fromMaskEdge < 2) continue;  // antialiased edges
      const uint32_t px = out.pixel(x, y);
      const bool visible = margin > 0 && p.x() > 40;
      if (visible) {
        EXPECT_EQ(alphaOf(px), 255) << x << "," << y;
        EXPECT_GE(redOf(px), 250) << x << "," << y;
      } else {
        EXPECT_EQ(alphaOf(px), 0) << x << "," << y;
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 60000);
}

// The share of page pixel (x, y) the turned layer covers, from 16 x 16 points.
double coverageOf(const TNewRotLayer& l, int x, int y) {
  const double w = std::round(l.Location.width()), h = std::round(l.Location.height());
  int inside = 0;
  for (int j = 0; j < 16; ++j) {
    for (int i = 0; i < 16; ++i) {
      if (insideBy(toLayer(l, QPointF(x + (i + 0.5) / 16, y + (j + 0.5) / 16)), w, h) > 0) ++inside;
    }
  }
  return inside / 256.0;
}

// Whether a page point lies within `reach` of one of the layer's corners.
bool nearCorner(const TNewRotLayer& l, QPointF page, double reach) {
  const double w = std::round(l.Location.width()), h = std::round(l.Location.height());
  const QPointF p = toLayer(l, page);
  for (const QPointF corner : {QPointF(0, 0), QPointF(w, 0), QPointF(0, h), QPointF(w, h)}) {
    if (std::hypot(p.x() - corner.x(), p.y() - corner.y()) < reach) return true;
  }
  return false;
}

// Edge pixels of a turned opaque layer carry the share of the pixel it covers,
// on the exported page and on the canvas alike; the inside stays opaque.
TEST(SmoothEdgesTest, TurnedEdgesCarryTheirCoverage) {
  for (const double angle : {3.0, 17.0, 30.0, 45.0, 72.5, 135.0, 251.0}) {
    SCOPED_TRACE(angle);
    Document d;
    makeTransparentPage(d, 200, 200);
    TNewRotLayer* l =
        d.addContentLayer(Bitmap32(80, 50, 0xFFFFFFFFu), lkClipart, {60, 75, 140, 125});
    l->SetAngle(angle);
    Bitmap32 page;
    FlattenPage(d, page);
    // The canvas at view scale 1 over an opaque black page: red is the coverage.
    d.Page = Bitmap32(200, 200, 0xFF000000u);
    d.setViewScale(1.0f, QSize(240, 240));
    d.RefreshAllLayers();
    QImage view(240, 240, QImage::Format_ARGB32_Premultiplied);
    d.paintView(view);
    const QPoint shift = d.pageViewRect().topLeft() + QPoint(1, 1);

    int edges = 0;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 200; ++x) {
        const QPointF centre(x + 0.5, y + 0.5);
        if (nearCorner(*l, centre, 2.0)) continue;
        // A pixel reaches at most 0.71 from its centre.
        const double margin = insideBy(toLayer(*l, centre), 80, 50);
        const double expected = margin > 0.75 ? 1.0 : margin < -0.75 ? 0.0 : coverageOf(*l, x, y);
        const double exported = alphaOf(page.pixel(x, y)) / 255.0;
        const double shown = qRed(view.pixel(x + shift.x(), y + shift.y())) / 255.0;
        if (expected > 0 && expected < 1) ++edges;
        // Linear resampling against the pixel's true share differs by at most
        // about 0.05 (at 45 degrees); an aliased edge is off by up to 0.5.
        ASSERT_NEAR(exported, expected, 0.1) << "exported " << x << "," << y;
        ASSERT_NEAR(shown, expected, 0.1) << "shown " << x << "," << y;
      }
    }
    EXPECT_GT(edges, 200);
  }
}

TEST(PaintToPageTest, ShadowAndOpacityTakeTheirMasterAlpha) {
  Document d;
  makeTransparentPage(d, 400, 300);
  TNewRotLayer* l = d.addContentLayer(Bitmap32(100, 60, 0xFF00FF00u), lkPhoto, {50, 50, 150, 110});
  l->Opacity = 128;
  l->SetShadowSoftness(0);
  l->SetShadow(true);  // offset 35, 35, opacity 62, black
  Bitmap32 out;
  FlattenPage(d, out);
  // Inside the picture: green at master alpha 128.
  const uint32_t picture = out.pixel(70, 70);
  EXPECT_NEAR(alphaOf(picture), 128, 2);
  EXPECT_EQ(redOf(picture), 0);
  // Only the shadow (right of and below the picture): black at round(0.62 x 128) = 79.
  const uint32_t shadow = out.pixel(170, 130);
  EXPECT_NEAR(alphaOf(shadow), 79, 2);
  EXPECT_LE(greenOf(shadow), 2);
  // Beyond the shadow: untouched.
  EXPECT_EQ(alphaOf(out.pixel(195, 160)), 0);
}

TEST(PaintToPageTest, QuarterTurnSwapsTheFootprintAroundTheSameCentre) {
  Document d;
  makeTransparentPage(d, 400, 400);
  TNewRotLayer* l =
      d.addContentLayer(Bitmap32(200, 100, 0xFF0000FFu), lkClipart, {100, 150, 300, 250});
  l->SetAngle(90);
  Bitmap32 out;
  FlattenPage(d, out);
  // Centre (200, 200); 100 wide and 200 high now.
  EXPECT_EQ(alphaOf(out.pixel(155, 105)), 255);
  EXPECT_EQ(alphaOf(out.pixel(244, 294)), 255);
  EXPECT_EQ(alphaOf(out.pixel(145, 200)), 0);
  EXPECT_EQ(alphaOf(out.pixel(200, 95)), 0);
  EXPECT_EQ(alphaOf(out.pixel(255, 200)), 0);
}

TEST(PaintToPageTest, EmptyTransparentPageExportsTransparent) {
  Document d;
  makeTransparentPage(d, 30, 20);
  Bitmap32 out;
  FlattenPage(d, out);
  EXPECT_EQ(out.width(), 30);
  for (uint32_t p : test::pixelsOf(out)) ASSERT_EQ(alphaOf(p), 0);
}

TEST(ViewPaintTest, LayersAreClippedToThePageAndHitByAlpha) {
  Document d;
  d.Settings.Width = 200;
  d.Settings.Height = 100;
  d.Page = Bitmap32(200, 100, 0xFFFFFFFFu);
  d.setViewScale(0.5f, QSize(200, 100));  // page 100 x 50 at (50, 25)
  Bitmap32 picture(100, 100, 0xFFFF0000u);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 25; ++x) picture.setPixel(x, y, 0x00000000u);  // left quarter transparent
  }
  TNewRotLayer* l =
      d.addContentLayer(picture, lkClipart, {150, 0, 250, 100});  // past the right edge
  QImage view(200, 100, QImage::Format_ARGB32_Premultiplied);
  d.paintView(view);
  const QRect page = d.pageViewRect();
  EXPECT_EQ(view.pixel(page.left(), page.top() + 10), qRgb(0, 0, 255)) << "blue outline";
  EXPECT_EQ(view.pixel(10, 10), qRgb(128, 128, 128)) << "grey outside the page";
  // The layer spans view x 125..175; its first quarter (to 137.5) is transparent
  // and the page ends at 150.
  EXPECT_EQ(qRed(view.pixel(145, 40)), 255) << "red part of the layer inside the page";
  EXPECT_EQ(qGreen(view.pixel(145, 40)), 0);
  EXPECT_EQ(view.pixel(130, 40), qRgb(255, 255, 255)) << "the page under the clear part";
  EXPECT_EQ(view.pixel(160, 40), qRgb(128, 128, 128)) << "not drawn outside the page";
  EXPECT_TRUE(l->hitTest(QPointF(145, 40)));
  EXPECT_FALSE(l->hitTest(QPointF(130, 40)));
  EXPECT_EQ(d.PickLayerAt(QPointF(145, 40)), l);
  EXPECT_EQ(d.PickLayerAt(QPointF(145, 40), lkPhoto), nullptr);
  l->Kind = lkFrame;
  EXPECT_FALSE(l->hitTest(QPointF(145, 40))) << "a page frame is never hit";
}

TEST(ViewPaintTest, PlaceholderHintStopsAtThePageEdge) {
  for (const bool zoomPreview : {false, true}) {
    SCOPED_TRACE(zoomPreview ? "stretched caches" : "caches at view scale");
    Document d;
    d.Settings.Width = 200;
    d.Settings.Height = 100;
    d.Page = Bitmap32(200, 100, 0xFFFFFFFFu);
    d.setViewScale(1.0f, QSize(300, 200));  // page 200 x 100 at (50, 50)
    // Centred on the page's right edge, so both hint lines straddle it.
    TNewRotLayer* l =
        d.addContentLayer(Bitmap32(10, 10, 0xFFFFFFFFu), lkPlaceholder, {100, 0, 300, 100});
    l->ZoomPreview = zoomPreview;
    QImage plain(300, 200, QImage::Format_ARGB32_Premultiplied);
    d.paintView(plain);
    l->HintLine1 = "Double Click or";
    l->HintLine2 = "Drag Photo Here.";
    QImage hinted(300, 200, QImage::Format_ARGB32_Premultiplied);
    d.paintView(hinted);

    const QRect page = d.pageViewRect();
    int inside = 0, outside = 0;
    for (int y = 0; y < hinted.height(); ++y) {
      for (int x = 0; x < hinted.width(); ++x) {
        if (hinted.pixel(x, y) == plain.pixel(x, y)) continue;
        ++(page.adjusted(1, 1, -1, -1).contains(x, y) ? inside : outside);
      }
    }
    EXPECT_GT(inside, 0) << "the hint shows on the page";
    EXPECT_EQ(outside, 0) << "nothing of it beyond the page";
  }
}

TEST(ViewPaintTest, CheckerboardBehindATransparentPage) {
  Document d;
  d.Settings.BKType = 0;
  d.Page = Bitmap32(260, 130, 0x00FFFFFFu);
  d.setViewScale(1.0f, QSize(300, 200));
  QImage view(300, 200, QImage::Format_ARGB32_Premultiplied);
  d.paintView(view);
  const QRect r = d.pageViewRect();
  EXPECT_EQ(view.pixel(r.left() + 3, r.top() + 3), qRgb(176, 176, 176));
  EXPECT_EQ(view.pixel(r.left() + 16, r.top() + 3), qRgb(255, 255, 255));
  EXPECT_EQ(view.pixel(r.left() + 16, r.top() + 16), qRgb(176, 176, 176));
}

}  // namespace
}  // namespace fotelle

namespace fotelle {
namespace {

TEST(LayerMaskTest, BlackHalfHidesPhotoSubFrameShadowAndClicks) {
  Document d;
  makeTransparentPage(d, 400, 300);
  TNewRotLayer* l =
      d.addContentLayer(Bitmap32(100, 60, 0xFFFF0000u), lkPhoto, {100, 100, 200, 160});
  // A sub-frame: an opaque green border 10 pixels wide, clear inside.
  Bitmap32 subFrame(100, 60, 0);
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 100; ++x) {
      if (x < 10 || y < 10 || x >= 90 || y >= 50) subFrame.setPixel(x, y, 0xFF00FF00u);
    }
  }
  l->SetSubFrame(subFrame, Bitmap32());
  Bitmap32 mask(100, 60, 0xFFFFFFFFu);
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 50; ++x) mask.setPixel(x, y, 0xFF000000u);
  }
  l->SetMask(mask);
  l->SetShadowSoftness(0);
  l->SetShadow(true);  // offset 35, 35
  Bitmap32 out;
  FlattenPage(d, out);
  EXPECT_EQ(alphaOf(out.pixel(103, 130)), 0) << "sub-frame border, masked half";
  EXPECT_EQ(out.pixel(196, 130), 0xFF00FF00u) << "sub-frame border, visible half";
  EXPECT_EQ(out.pixel(170, 130), 0xFFFF0000u) << "photo, visible half";
  EXPECT_EQ(alphaOf(out.pixel(120, 130)), 0) << "photo, masked half";
  EXPECT_EQ(alphaOf(out.pixel(140, 180)), 0) << "shadow of the masked half";
  EXPECT_GT(alphaOf(out.pixel(215, 180)), 100) << "shadow of the visible half";
  d.setViewScale(1.0f, QSize(400, 300));
  d.RefreshAllLayers();
  EXPECT_TRUE(l->hitTest(QPointF(170, 130)));
  EXPECT_FALSE(l->hitTest(QPointF(120, 130)));
  l->ClearMask();
  EXPECT_TRUE(l->hitTest(QPointF(120, 130)));
  EXPECT_TRUE(l->MaskName.isEmpty());
}

TEST(ZoomPreviewTest, StretchesTheOldCachesUntilRefreshed) {
  Document d;
  d.Settings.Width = 400;
  d.Settings.Height = 300;
  d.Page = Bitmap32(400, 300, 0xFFFFFFFFu);
  d.setViewScale(1.0f, QSize(400, 300));
  TNewRotLayer* l =
      d.addContentLayer(Bitmap32(100, 100, 0xFF0000FFu), lkClipart, {100, 100, 200, 200});
  const QSize before = l->ComposedBitmap.image().size();
  d.setViewScale(0.5f, QSize(400, 300));  // page at (100, 75), 200 x 150
  l->ZoomPreview = true;
  QImage view(400, 300, QImage::Format_ARGB32_Premultiplied);
  d.paintView(view);
  EXPECT_EQ(l->ComposedBitmap.image().size(), before) << "caches untouched while previewing";
  // The layer now covers view (150, 125) to (200, 175).
  EXPECT_EQ(view.pixel(175, 150), qRgb(0, 0, 255));
  EXPECT_EQ(view.pixel(210, 150), qRgb(255, 255, 255));
  d.RefreshAllLayers();
  EXPECT_FALSE(l->ZoomPreview);
  EXPECT_EQ(l->ComposedBitmap.width(), 50);
}

TEST(FilterPreviewTest, ShowsInPlaceOfTheCropUnderTheMaskUntilRefreshed) {
  Document d;
  makeTransparentPage(d, 400, 300);
  d.setViewScale(0.5f, QSize(400, 300));
  TNewRotLayer* l =
      d.addContentLayer(Bitmap32(100, 60, 0xFFFF0000u), lkPhoto, {100, 100, 200, 160});
  Bitmap32 mask(100, 60, 0xFFFFFFFFu);
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 50; ++x) mask.setPixel(x, y, 0xFF000000u);
  }
  l->SetMask(mask);
  const Bitmap32 crop = l->ViewCrop();
  ASSERT_EQ(QSize(crop.width(), crop.height()), QSize(50, 30)) << "the layer's view size";
  EXPECT_EQ(crop.pixel(10, 10), 0xFFFF0000u) << "before the mask";

  l->ShowFilterPreview(Bitmap32(50, 30, 0xFF0000FFu));
  EXPECT_TRUE(l->showsFilterPreview());
  EXPECT_EQ(l->ComposedBitmap.pixel(40, 10), 0xFF0000FFu);
  EXPECT_EQ(alphaOf(l->ComposedBitmap.pixel(10, 10)), 0) << "the mask still applies";
  Bitmap32 page;
  FlattenPage(d, page);
  EXPECT_EQ(page.pixel(180, 130), 0xFFFF0000u) << "the page never shows a preview";

  // A preview of another size (the view changed meanwhile) is not shown.
  l->ShowFilterPreview(Bitmap32(20, 20, 0xFF0000FFu));
  EXPECT_EQ(l->ComposedBitmap.pixel(40, 10), 0xFFFF0000u);
  l->ShowFilterPreview(Bitmap32(50, 30, 0xFF0000FFu));
  l->Refresh();
  EXPECT_FALSE(l->showsFilterPreview());
  EXPECT_EQ(l->ComposedBitmap.pixel(40, 10), 0xFFFF0000u);
}

}  // namespace
}  // namespace fotelle
