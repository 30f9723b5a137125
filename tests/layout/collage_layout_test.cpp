// The collage layouts: every mode over a table of photo counts and shapes,
// checked for what a user would see as broken (overlaps, photos off the
// page, uneven gaps, stretched or over-cropped photos), and the faults.

#include "layout/collage_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace fotelle::layout {
namespace {

constexpr int kPageWidth = 3600, kPageHeight = 2400;  // 12" x 8" at 300 dpi
// With the margin taken off both sides, frames have 3540 x 2340 pixels to share.
constexpr int kSpacing = 12, kMargin = 30;

// The results become part of test names, where googletest accepts only letters, digits and
// underscores. A new mode needs its own case here, since the fallback is no valid name.
const char* nameOf(Mode m) {
  switch (m) {
    case Mode::Rows:
      return "rows";
    case Mode::Columns:
      return "columns";
    case Mode::Mosaic:
      return "mosaic";
    case Mode::Grid:
      return "grid";
  }
  return "?";
}

// The order matters: tableCaseName uses the value as an index into its list of names.
enum class Shapes { Landscape, Portrait, MixedWithPanorama };

// Builds n photos of weight 1, each given as width divided by height, the same way on every call.
std::vector<PhotoShape> shapesOf(Shapes s, int n) {
  std::vector<PhotoShape> photos;
  for (int i = 0; i < n; ++i) {
    double aspect = s == Shapes::Landscape ? 1.5 : s == Shapes::Portrait ? 2.0 / 3 : 0;
    if (s == Shapes::MixedWithPanorama) {
      const double mixed[] = {1.5, 2.0 / 3, 1.0, 4.0 / 3, 0.75, 16.0 / 9};
      // One 6:1 panorama goes in the middle and the other photos cycle through six common shapes.
      // For n = 7 it is photo 3; for n = 1 it is the only photo.
      aspect = i == n / 2 ? 6.0 : mixed[i % 6];
    }
    photos.push_back({aspect, 1.0});
  }
  return photos;
}

// Right and bottom edges count as the first pixel outside the frame, so frames that merely touch
// do not overlap.
bool overlap(const PixelRect& a, const PixelRect& b) {
  return a.left < b.right() && b.left < a.right() && a.top < b.bottom() && b.top < a.bottom();
}

// The distance to the nearest frame beyond `a`'s right edge that faces it
// (shares some of its height), or -1 when there is none; the same downwards
// with the frames turned.
int gapRight(const std::vector<Placement>& all, const PixelRect& a) {
  int best = -1;
  for (const Placement& p : all) {
    const PixelRect& b = p.frame;
    // Drops frames that begin before a's right edge, which includes a itself, and frames wholly
    // above or below it. With a from 0 to 100 across, a frame starting at 112 at the same height
    // gives a gap of 12.
    if (b.left < a.right() || b.top >= a.bottom() || a.top >= b.bottom()) continue;
    if (best < 0 || b.left - a.right() < best) best = b.left - a.right();
  }
  return best;
}
// Swaps the axes, so what lay below a frame now lies to its right and gapRight can measure
// downward gaps too.
PixelRect turned(const PixelRect& r) {
  return {r.top, r.left, r.height, r.width};
}

// What every layout must hold, whatever its mode.
void expectSound(const Layout& layout, const std::vector<PhotoShape>& photos, const Options& o,
                 int pageWidth, int pageHeight) {
  // Placement i belongs to photo i, in whatever order the frames lie on the page. The counts have
  // to agree before the loop uses one index for both lists.
  ASSERT_EQ(layout.photos.size(), photos.size());
  for (size_t i = 0; i < photos.size(); ++i) {
    const PixelRect& f = layout.photos[i].frame;
    const CropBox& c = layout.photos[i].crop;
    SCOPED_TRACE("photo " + std::to_string(i));
    EXPECT_GE(f.width, 1);
    EXPECT_GE(f.height, 1);
    EXPECT_GE(f.left, o.margin);
    EXPECT_GE(f.top, o.margin);
    EXPECT_LE(f.right(), pageWidth - o.margin);
    EXPECT_LE(f.bottom(), pageHeight - o.margin);
    // The crop box is given in fractions of the photo, from 0 to 1, and the small slack allows for
    // floating-point rounding. A 1.5 photo shown at 0.8 of its width and full height appears as
    // 0.8 * 1.5 = 1.2, which has to be the frame's own width to height.
    EXPECT_GE(c.left, -1e-9);
    EXPECT_GE(c.top, -1e-9);
    EXPECT_LE(c.left + c.width, 1 + 1e-9);
    EXPECT_LE(c.top + c.height, 1 + 1e-9);
    // The part shown has the frame's aspect: no photo is stretched.
    EXPECT_NEAR(c.width * photos[i].aspect / c.height, double(f.width) / f.height, 1e-9 * f.width);
    // Starting at i + 1 compares each pair once and never a frame with itself.
    for (size_t j = i + 1; j < photos.size(); ++j) {
      EXPECT_FALSE(overlap(f, layout.photos[j].frame)) << "photos " << i << " and " << j;
    }
  }
}

// Edges are rounded once and the neighbour starts a whole spacing after
// them, so gaps are exact, not merely within a pixel.
void expectEvenGaps(const Layout& layout, int spacing) {
  // The same placements with their axes swapped and their order kept, so index i means the same
  // photo in both lists.
  std::vector<Placement> flipped = layout.photos;
  for (Placement& p : flipped) p.frame = turned(p.frame);
  for (size_t i = 0; i < layout.photos.size(); ++i) {
    const int across = gapRight(layout.photos, layout.photos[i].frame);
    const int down = gapRight(flipped, flipped[i].frame);
    // A result of -1 means that no frame faces this one on that side, as at the edge of the page,
    // so there is no gap to judge.
    if (across >= 0) {
      EXPECT_EQ(across, spacing) << "right of photo " << i;
    }
    if (down >= 0) {
      EXPECT_EQ(down, spacing) << "below photo " << i;
    }
  }
}

struct TableCase {
  Mode mode;
  Shapes shapes;
  int count;
};

// The fixture holds no state; it only carries the table row that GetParam returns.
class LayoutTable : public testing::TestWithParam<TableCase> {};

TEST_P(LayoutTable, PlacesEveryPhotoOnceWithoutOverlapsAndWithEvenGaps) {
  const TableCase t = GetParam();
  const std::vector<PhotoShape> photos = shapesOf(t.shapes, t.count);
  Options o;
  o.mode = t.mode;
  o.spacing = kSpacing;
  o.margin = kMargin;
  const Layout layout = ComputeLayout(kPageWidth, kPageHeight, photos, o);
  expectSound(layout, photos, o, kPageWidth, kPageHeight);
  expectEvenGaps(layout, kSpacing);

  for (size_t i = 0; i < photos.size(); ++i) {
    const Placement& p = layout.photos[i];
    // The aspect the photo appears with on the page. A mosaic may differ from the photo's own by
    // half a percent at most, while rows and columns may crop up to maxCrop. The grid has no limit
    // here, since equal cells can force a deep crop on a panorama.
    const double shown = double(p.frame.width) / p.frame.height;
    if (t.mode == Mode::Mosaic) {
      EXPECT_NEAR(shown / photos[i].aspect, 1.0, 0.005) << "photo " << i;
    } else if (t.mode != Mode::Grid) {
      // Whole-pixel frames may take up to a pixel more.
      const double pixel = 1.0 / std::min(p.frame.width, p.frame.height);
      // The shorter side decides how much one pixel of rounding weighs. With a maxCrop of 0.2 and
      // a shorter side of 200 pixels, at least 1 - 0.2 - 0.005 = 0.795 of each dimension has to
      // stay visible.
      EXPECT_GE(std::min(p.crop.width, p.crop.height), 1 - o.maxCrop - pixel) << "photo " << i;
    }
  }

  // A seed gives its layout again; another may give another one.
  o.seed = 7;
  const Layout seeded = ComputeLayout(kPageWidth, kPageHeight, photos, o);
  // Compares whole layouts, frames and crops together, so the result may depend on nothing but the
  // arguments.
  EXPECT_EQ(ComputeLayout(kPageWidth, kPageHeight, photos, o), seeded);
  expectSound(seeded, photos, o, kPageWidth, kPageHeight);
  expectEvenGaps(seeded, kSpacing);
}

// Four modes, three shape sets and five counts make 60 cases.
std::vector<TableCase> table() {
  std::vector<TableCase> cases;
  for (Mode m : {Mode::Rows, Mode::Columns, Mode::Mosaic, Mode::Grid})
    for (Shapes s : {Shapes::Landscape, Shapes::Portrait, Shapes::MixedWithPanorama})
      for (int n : {1, 2, 3, 7, 50}) cases.push_back({m, s, n});
  return cases;
}

// Gives names such as rows_Landscape_7. Mode, shapes and count together differ for every row, as
// googletest needs unique names.
std::string tableCaseName(const testing::TestParamInfo<TableCase>& info) {
  const char* shapes[] = {"Landscape", "Portrait", "Mixed"};
  return std::string(nameOf(info.param.mode)) + "_" + shapes[int(info.param.shapes)] + "_" +
         std::to_string(info.param.count);
}

INSTANTIATE_TEST_SUITE_P(AllModes, LayoutTable, testing::ValuesIn(table()), tableCaseName);

// For checks that need one run per mode with photos of their own, instead of the full table.
class LayoutModes : public testing::TestWithParam<Mode> {
 protected:
  Options options() const {
    Options o;
    o.mode = GetParam();
    o.spacing = kSpacing;
    o.margin = kMargin;
    return o;
  }
};

TEST_P(LayoutModes, DifferentSeedsShuffleTheLayout) {
  const std::vector<PhotoShape> photos = shapesOf(Shapes::MixedWithPanorama, 7);
  Options o = options();
  o.seed = 1;
  const Layout first = ComputeLayout(kPageWidth, kPageHeight, photos, o);
  bool differs = false;
  // One seed may happen to give the same arrangement as another, so up to four further seeds are
  // tried and a single difference is enough.
  for (uint64_t seed = 2; seed < 6 && !differs; ++seed) {
    o.seed = seed;
    differs = ComputeLayout(kPageWidth, kPageHeight, photos, o) != first;
  }
  EXPECT_TRUE(differs);
}

TEST_P(LayoutModes, WithoutASeedThePhotosKeepTheUsersOrder) {
  // The skip also returns from the test, so the order check below never sees a mosaic.
  if (GetParam() == Mode::Mosaic) GTEST_SKIP() << "the mosaic puts each photo where it fits";
  const std::vector<PhotoShape> photos = shapesOf(Shapes::Landscape, 7);
  const Layout layout = ComputeLayout(kPageWidth, kPageHeight, photos, options());
  for (size_t i = 1; i < photos.size(); ++i) {
    // Each photo is compared with the one before it. In rows it shares the top edge and lies
    // further right, or starts at or below the previous bottom edge; in columns the same holds
    // with the directions exchanged.
    const PixelRect& a = layout.photos[i - 1].frame;
    const PixelRect& b = layout.photos[i].frame;
    // Reading order: rows left to right and down, columns down and then right.
    const bool next = GetParam() == Mode::Columns
                          ? (b.left == a.left && b.top > a.top) || b.left >= a.right()
                          : (b.top == a.top && b.left > a.left) || b.top >= a.bottom();
    EXPECT_TRUE(next) << "photo " << i;
  }
}

TEST_P(LayoutModes, AHeroPhotoTakesALargerShare) {
  std::vector<PhotoShape> photos = shapesOf(Shapes::Landscape, 7);
  // The other six photos keep weight 1.
  photos[3].weight = 4;
  const Layout layout = ComputeLayout(kPageWidth, kPageHeight, photos, options());
  expectSound(layout, photos, options(), kPageWidth, kPageHeight);
  const auto area = [&](size_t i) {
    return double(layout.photos[i].frame.width) * layout.photos[i].frame.height;
  };
  double others = 0;
  // Each of the other six adds a sixth of its area, so the sum is their mean.
  for (size_t i = 0; i < photos.size(); ++i) others += i == 3 ? 0 : area(i) / 6;
  // Weight steers the size without fixing it: four times the weight has to give more than one and
  // a half times the mean area, not exactly four times.
  EXPECT_GT(area(3), 1.5 * others);
}

// The faults: one photo, a 20:1 panorama alone and among others, 500 photos.
TEST_P(LayoutModes, ExtremeSelectionsGiveSoundLayouts) {
  // The number after each shape is its weight. The last set has its 6:1 panorama at photo 250.
  const std::vector<std::vector<PhotoShape>> selections = {
      {{1.5, 1}},
      {{20.0, 1}},
      {{1.5, 1}, {20.0, 1}, {0.75, 1}},
      shapesOf(Shapes::MixedWithPanorama, 500),
  };
  for (const auto& photos : selections) {
    SCOPED_TRACE(std::to_string(photos.size()) + " photos");
    const Layout layout = ComputeLayout(kPageWidth, kPageHeight, photos, options());
    // Only the basic rules are asked of these selections; gap widths and the crop limit are not
    // checked here.
    expectSound(layout, photos, options(), kPageWidth, kPageHeight);
  }
}

TEST_P(LayoutModes, APageTooSmallForTheSpacingIsRefused) {
  struct Case {
    // In the second case two margins of 50 use up all 100 pixels. In the third, single-pixel
    // frames with single-pixel gaps fit 20 across and 15 down in a grid, 300 places for 500
    // photos.
    int width, height, spacing, margin, photos;
  } cases[] = {
      {100, 100, 100, 0, 3},  // the gaps alone are as wide as the page
      {100, 100, 0, 50, 1},   // the margins leave nothing
      {40, 30, 1, 0, 500},    // no pixel for every photo
  };
  for (const Case& c : cases) {
    Options o = options();
    o.spacing = c.spacing;
    o.margin = c.margin;
    try {
      ComputeLayout(c.width, c.height, shapesOf(Shapes::Landscape, c.photos), o);
      ADD_FAILURE() << c.width << "x" << c.height << " spacing " << c.spacing;
    } catch (const LayoutError& e) {
      // All three cases have to give the same kind of message, so the user learns that the page is
      // the problem.
      EXPECT_NE(std::string(e.what()).find("too small"), std::string::npos) << e.what();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllModes, LayoutModes,
                         testing::Values(Mode::Rows, Mode::Columns, Mode::Mosaic, Mode::Grid),
                         [](const testing::TestParamInfo<Mode>& mode) {
                           return std::string(nameOf(mode.param));
                         });

TEST(LayoutInput, NoPhotosOrUnusableValuesAreRefusedWithAReason) {
  // Every ordered comparison with NaN is false, so a test such as "aspect <= 0" lets it through;
  // it needs a case beside the plain zero.
  const double nan = std::nan("");
  struct Case {
    std::vector<PhotoShape> photos;
    int spacing;
    double maxCrop;
    // Each row spoils one input and leaves the others usable, so the expected words show which
    // check refused it. A maxCrop of 1 would allow the whole photo to be cut away.
    const char* says;
  } cases[] = {
      {{}, 0, 0.2, "no photos"},
      {{{nan, 1}}, 0, 0.2, "width to height"},
      {{{0, 1}}, 0, 0.2, "width to height"},
      {{{1.5, 0}}, 0, 0.2, "weight"},
      {{{1.5, nan}}, 0, 0.2, "weight"},
      {{{1.5, 1}}, -1, 0.2, "spacing"},
      {{{1.5, 1}}, 0, 1.0, "crop"},
  };
  for (const Case& c : cases) {
    Options o;
    o.spacing = c.spacing;
    o.maxCrop = c.maxCrop;
    try {
      ComputeLayout(kPageWidth, kPageHeight, c.photos, o);
      ADD_FAILURE() << c.says;
    } catch (const LayoutError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

TEST(LayoutInput, ModesAreNamedInAnyCase) {
  EXPECT_EQ(ModeNamed("Rows"), Mode::Rows);
  EXPECT_EQ(ModeNamed("COLUMNS"), Mode::Columns);
  EXPECT_EQ(ModeNamed("mosaic"), Mode::Mosaic);
  EXPECT_EQ(ModeNamed("grid"), Mode::Grid);
  // An unknown name gives an empty result and not a default mode, so the caller can tell the two
  // apart.
  EXPECT_EQ(ModeNamed("tiles"), std::nullopt);
}

TEST(LayoutRows, RowsOfLikePhotosFillThePageWithinTheCropLimit) {
  // Nine 3:2 photos on a 3:2 page make three rows of three with a small
  // crop; the rows reach from edge to edge both ways.
  Options o;
  // Mode, margin and seed keep their defaults; the checks below count on rows, no margin and the
  // given order.
  o.spacing = 10;
  const Layout layout = ComputeLayout(3000, 2000, shapesOf(Shapes::Landscape, 9), o);
  int right = 0, bottom = 0;
  for (const Placement& p : layout.photos) {
    right = std::max(right, p.frame.right());
    bottom = std::max(bottom, p.frame.bottom());
    // Two gaps of 10 leave 2980 pixels for three frames, 993.3 each, so whole-pixel widths differ
    // by less than one. Three rows in 1980 pixels are 660 high, which makes the frames 1.505 wide
    // to high against the photos' 1.5.
    EXPECT_NEAR(p.frame.width, (3000 - 20) / 3.0, 1);
  }
  EXPECT_EQ(right, 3000);
  EXPECT_EQ(bottom, 2000);
  // The fourth photo has to open the second row: back at the left edge and below the top.
  EXPECT_EQ(layout.photos[3].frame.left, 0);
  EXPECT_GT(layout.photos[3].frame.top, 0);
}

}  // namespace
}  // namespace fotelle::layout
