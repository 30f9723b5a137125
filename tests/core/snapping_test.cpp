/*
 * Checks the geometry that pulls a box onto nearby lines: the page's edges and centre lines, and
 * the edges and centres of other boxes. Moving is tested through SnapBox, which returns an offset
 * per axis plus guides, and resizing through SnapResizedBox, which returns a changed box plus
 * guides. RotatedBounds is tested alone and then as the input to SnapBox, which is how a turned
 * box gets snapped. The table tests feed rows to one shared body each, so a new case is normally a
 * new row with hand-worked numbers.
 */
#include "core/snapping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fotelle {
namespace {

// The expected numbers in the tables depend on this size. A different width or height moves the
// centre lines and the far edges, and rows such as CentreOnPageCentre no longer hold.
constexpr QSizeF kPage(3000, 2000);

struct MoveCase {
  // Becomes the suffix of the test's name, so googletest needs it unique within the table and made
  // of letters, digits or underscores.
  std::string name;
  FloatRect moving;
  std::vector<FloatRect> others;
  // The reach in page units, limit included: a centre at 1494 is 6 from 1500 and snaps with 6,
  // while one at 1493 does not. Zero turns snapping off, even with a line near.
  double threshold;
  // Which parts of the box may snap. With Right alone, a box whose centre is 4 from the page
  // centre stays put, because its right edge at 1596 is 96 away.
  uint8_t edges;
  // Line minus box position, so positive means right or down: a centre at x 1496 gives dx 4, and a
  // bottom at 2002 gives dy -2. An axis that does not snap expects 0.
  double dx, dy;
  bool snappedX, snappedY;
};

class SnapMoveTest : public testing::TestWithParam<MoveCase> {};

TEST_P(SnapMoveTest, OffsetPutsTheBoxOnTheNearestLine) {
  const MoveCase& c = GetParam();
  // Both axes are decided in one call but independently, so a row can snap in y and leave x alone.
  const SnapResult r = SnapBox(c.moving, c.others, kPage, c.threshold, c.edges);
  EXPECT_EQ(r.snappedX, c.snappedX);
  EXPECT_EQ(r.snappedY, c.snappedY);
  EXPECT_NEAR(r.dx, c.dx, 1e-6);
  EXPECT_NEAR(r.dy, c.dy, 1e-6);
  // A guide stands exactly where the box snapped, one per snapped axis at least.
  EXPECT_EQ(r.guides.empty(), !c.snappedX && !c.snappedY);
}

// Boxes are 200 x 100 unless said otherwise; the page is 3000 x 2000 with
// centre lines at x 1500 and y 1000.
INSTANTIATE_TEST_SUITE_P(
    Table, SnapMoveTest,
    testing::Values(
        MoveCase{
            "CentreOnPageCentre", {1396, 947, 1596, 1047}, {}, 6, SnapEdges::All, 4, 3, true, true},
        MoveCase{
            "JustOutOfReach", {1393, 500, 1593, 600}, {}, 6, SnapEdges::All, 0, 0, false, false},
        MoveCase{
            "ReachIsInclusive", {1394, 500, 1594, 600}, {}, 6, SnapEdges::All, 6, 0, true, false},
        MoveCase{
            "LeftEdgeToPageEdge", {-5, 500, 195, 600}, {}, 6, SnapEdges::All, 5, 0, true, false},
        MoveCase{"BottomToPageBottom",
                 {700, 1902, 900, 2002},
                 {},
                 6,
                 SnapEdges::All,
                 0,
                 -2,
                 false,
                 true},
        MoveCase{"NearerLineWins",
                 {503, 700, 703, 800},
                 {{0, 0, 500, 300}, {508, 1500, 600, 1600}},
                 6,
                 SnapEdges::All,
                 -3,
                 0,
                 true,
                 false},
        MoveCase{"CentreToOtherCentre",
                 {1003, 300, 1203, 400},
                 {{1000, 900, 1210, 1000}},
                 6,
                 SnapEdges::All,
                 2,
                 0,
                 true,
                 false},
        MoveCase{"RightToOtherLeft",
                 {795, 300, 995, 400},
                 {{1000, 900, 1100, 1000}},
                 6,
                 SnapEdges::All,
                 5,
                 0,
                 true,
                 false},
        MoveCase{"TinyThresholdAtLowZoom",
                 {1396, 947, 1596, 1047},
                 {},
                 2,
                 SnapEdges::All,
                 0,
                 0,
                 false,
                 false},
        MoveCase{"LargeThresholdAtHighZoomOut",
                 {1380, 930, 1580, 1030},
                 {},
                 30,
                 SnapEdges::All,
                 20,
                 20,
                 true,
                 true},
        MoveCase{"OnlyTheRightEdgeResizes",
                 {1396, 947, 1596, 1047},
                 {},
                 6,
                 SnapEdges::Right,
                 0,
                 0,
                 false,
                 false},
        MoveCase{"RightEdgeToPageCentre",
                 {1300, 947, 1497, 1047},
                 {},
                 6,
                 SnapEdges::Right,
                 3,
                 0,
                 true,
                 false},
        MoveCase{"NoThresholdNoSnap",
                 {1396, 947, 1596, 1047},
                 {},
                 0,
                 SnapEdges::All,
                 0,
                 0,
                 false,
                 false}),
    [](const testing::TestParamInfo<MoveCase>& param) { return param.param.name; });

TEST(SnapGuides, SpanBothBoxesAndMergeAtOnePosition) {
  // The moving box's left edge meets the other's right edge and its centre
  // meets the page centre line: two vertical guides.
  const FloatRect other{1000, 100, 1400, 300};
  // One shift of -2 satisfies two lines at once: the left edge goes from 1402 to 1400 and the
  // centre from 1502 to 1500.
  const SnapResult r = SnapBox({1402, 1200, 1602, 1300}, {other}, kPage, 6, SnapEdges::All);
  ASSERT_TRUE(r.snappedX);
  EXPECT_NEAR(r.dx, -2, 1e-6);
  std::vector<SnapGuide> vertical;
  for (const SnapGuide& g : r.guides)
    if (g.vertical) vertical.push_back(g);
  // Fatal on a mismatch, because the lines below index the vector. They also fix the order,
  // smaller x first.
  ASSERT_EQ(vertical.size(), 2u);
  // The span runs from the other box's top, 100, to the moving box's bottom, 1300.
  EXPECT_EQ(vertical[0], (SnapGuide{true, 1400, 100, 1300}));  // over both boxes
  EXPECT_EQ(vertical[1], (SnapGuide{true, 1500, 0, 2000}));    // the page's centre line
}

struct RotatedCase {
  // In degrees; a full turn must give the box back.
  double angle;
  FloatRect expected;
};

class RotatedBoundsTest : public testing::TestWithParam<RotatedCase> {};

TEST_P(RotatedBoundsTest, BoundingBoxAroundTheTurnedBox) {
  // The box turns about its centre, (200, 150). At 45 degrees both half extents become (100 + 50)
  // * 0.7071 = 106.066, so the left edge is 200 - 106.066 = 93.934.
  const FloatRect b = RotatedBounds({100, 100, 300, 200}, GetParam().angle);
  EXPECT_NEAR(b.Left, GetParam().expected.Left, 1e-3);
  EXPECT_NEAR(b.Top, GetParam().expected.Top, 1e-3);
  EXPECT_NEAR(b.Right, GetParam().expected.Right, 1e-3);
  EXPECT_NEAR(b.Bottom, GetParam().expected.Bottom, 1e-3);
}

// No name generator is given, so googletest numbers these cases by their position in the list.
INSTANTIATE_TEST_SUITE_P(
    Table, RotatedBoundsTest,
    testing::Values(RotatedCase{0, {100, 100, 300, 200}}, RotatedCase{360, {100, 100, 300, 200}},
                    RotatedCase{90, {150, 50, 250, 250}}, RotatedCase{180, {100, 100, 300, 200}},
                    RotatedCase{45, {93.9340f, 43.9340f, 306.0660f, 256.0660f}}));

TEST(SnapRotated, ATurnedBoxSnapsByItsBoundingBox) {
  // 200 x 100 turned a quarter: it covers 100 x 200, whose left edge is 5
  // from the page's left edge although the unturned box is 55 away.
  const FloatRect location{-45, 500, 155, 600};
  // The centre stays at x 55 and the turned width is 100, so the bounds start at x 5, within the
  // reach of 6.
  const SnapResult r = SnapBox(RotatedBounds(location, 90), {}, kPage, 6, SnapEdges::All);
  ASSERT_TRUE(r.snappedX);
  EXPECT_NEAR(r.dx, -5, 1e-4);
}

struct ResizeCase {
  std::string name;
  FloatRect box;
  // The edges being pulled; the opposite ones must stay. In TopLeftCornerMovesItsOwnEdges the
  // right edge at 2003 is 3 from the neighbour's left edge, yet it keeps its place.
  uint8_t edges;
  // When set, one axis snaps and the other follows the ratio. Moving the left edge from 1503 to
  // 1500 makes the width 503 and the height 251.5, so the top becomes 748 - 251.5 = 496.5.
  bool keepAspect;
  FloatRect expected;
};

class SnapResizeTest : public testing::TestWithParam<ResizeCase> {};

TEST_P(SnapResizeTest, PulledEdgesGoOntoLines) {
  const ResizeCase& c = GetParam();
  // Each row shares this one neighbour, which adds lines at x 2000, 2200 and 2400 and at y 0, 200
  // and 400.
  const SnapResize r =
      SnapResizedBox(c.box, c.edges, c.keepAspect, {{2000, 0, 2400, 400}}, kPage, 6);
  EXPECT_NEAR(r.box.Left, c.expected.Left, 1e-3);
  EXPECT_NEAR(r.box.Top, c.expected.Top, 1e-3);
  EXPECT_NEAR(r.box.Right, c.expected.Right, 1e-3);
  EXPECT_NEAR(r.box.Bottom, c.expected.Bottom, 1e-3);
  // An exact comparison: without a snap the box must come back unchanged, not merely close. It
  // also equates a guide with a changed box, so the rows start with their pulled edges off the
  // lines.
  EXPECT_EQ(r.guides.empty(), r.box == c.box);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SnapResizeTest,
    testing::Values(ResizeCase{"RightSideToPageCentre",
                               {1000, 500, 1497, 700},
                               SnapEdges::Right,
                               false,
                               {1000, 500, 1500, 700}},
                    ResizeCase{"LeftSideToOtherRight",
                               {2404, 500, 2600, 700},
                               SnapEdges::Left,
                               false,
                               {2400, 500, 2600, 700}},
                    ResizeCase{"SideOutOfReachStays",
                               {1000, 500, 1480, 700},
                               SnapEdges::Right,
                               false,
                               {1000, 500, 1480, 700}},
                    // The bottom-right corner: x is 3 off the centre line, y 4.5 off the
                    // page centre; the nearer (x) snaps and the height follows 2:1.
                    ResizeCase{"CornerKeepsProportions",
                               {1000, 747, 1497, 995.5f},
                               SnapEdges::Right | SnapEdges::Bottom,
                               true,
                               {1000, 747, 1500, 997}},
                    ResizeCase{"TopLeftCornerMovesItsOwnEdges",
                               {1503, 498, 2003, 748},
                               SnapEdges::Left | SnapEdges::Top,
                               true,
                               {1500, 496.5f, 2003, 748}}),
    [](const testing::TestParamInfo<ResizeCase>& param) { return param.param.name; });

}  // namespace
}  // namespace fotelle
