/*
 * Drives a TRotRubberbandLayer through press, move and release and checks what the pointer hits,
 * how rectangle and angle change, which callbacks run and which pixels Paint leaves. A press picks
 * the part under the pointer, moves work from the rectangle held at the press, and the release
 * ends the gesture. Location is stored unturned and the angle turns it about its own centre, so
 * turned() is used to find where a part shows. A frame stands alone, with view and page
 * coordinates equal, unless a test adds it to a LayerCollection.
 */
#include "core/layer_collection.h"
#include "core/new_rot_layer.h"
#include "core/rot_rubberband_layer.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace fotelle {
namespace {

constexpr FloatRect kFrame{100, 100, 300, 200};  // 200 x 100, view centre (200, 150)

// Where a point of an unturned frame appears on screen once the frame is turned
// by `degrees` about `centre` (counter-clockwise on screen, y downwards).
QPointF turned(QPointF p, QPointF centre, double degrees) {
  // For example, (100, 149) about (200, 150) by 90 degrees has dx = -100 and dy = -1. That gives x
  // = 200 - 1 = 199 and y = 150 + 100 = 250, so a point on the left ends up below the centre.
  const double a = degrees * std::numbers::pi / 180;
  const double dx = p.x() - centre.x(), dy = p.y() - centre.y();
  return {centre.x() + dx * std::cos(a) + dy * std::sin(a),
          centre.y() - dx * std::sin(a) + dy * std::cos(a)};
}

QPointF centreOf(const FloatRect& r) {
  return {(r.Left + r.Right) / 2.0, (r.Top + r.Bottom) / 2.0};
}

std::unique_ptr<TRotRubberbandLayer> makeFrame(FloatRect location = kFrame, float angle = 0) {
  auto frame = std::make_unique<TRotRubberbandLayer>();
  // Location is written directly, while the angle goes through its setter, which brings it into
  // the range from 0 to below 360.
  frame->Location = location;
  frame->SetFrameAngle(angle);
  return frame;
}

// A drag from one view point to another, released at the end.
void drag(TRotRubberbandLayer& frame, QPointF from, QPointF to) {
  // One press, one move and one release, so a gesture made here reports at most one drag step. The
  // release is at the point of the move.
  frame.press(float(from.x()), float(from.y()));
  frame.move(float(to.x()), float(to.y()));
  frame.release(float(to.x()), float(to.y()));
}

// --- hit test ---------------------------------------------------------------------

struct HitCase {
  const char* what;
  // FrameOptions bits. Some switch a part on, while the No... bits take a single handle away from
  // a group that is on.
  uint16_t options;
  float x, y;
  uint8_t expected;
};

// Each row probes one point under one set of options. Reach is measured along each axis on its
// own: (206, 74) is 6 away from the rotation handle both ways and still hits.
TEST(FrameHitTest, PartsOfAnUnturnedFrame) {
  // Right edge pixel 299, bottom 199, middles 199 and 149, handles reach 5 pixels
  // and the rotation handle sits at (200, 80) with a reach of 6.
  constexpr uint16_t kAll = FrameOptions::Default;
  // The inside takes in the left and top edge pixels but not the last column and row, 299 and 199.
  // That is why the rows without a right or bottom handle probe at 297 rather than on the edge,
  // where the answer would be None instead of Move.
  const HitCase cases[] = {
      {"bottom-right", kAll, 299, 199, FrameDrag::BottomRight},
      {"bottom-left", kAll, 100, 199, FrameDrag::BottomLeft},
      {"top-right", kAll, 299, 100, FrameDrag::TopRight},
      {"top-left", kAll, 100, 100, FrameDrag::TopLeft},
      {"right", kAll, 299, 149, FrameDrag::Right},
      {"bottom", kAll, 199, 199, FrameDrag::Bottom},
      {"left", kAll, 100, 149, FrameDrag::Left},
      {"top", kAll, 199, 100, FrameDrag::Top},
      {"right, edge of reach", kAll, 304, 149, FrameDrag::Right},
      {"right, beyond reach", kAll, 305, 149, FrameDrag::None},
      {"corner reach outside", kAll, 95, 95, FrameDrag::TopLeft},
      {"inside", kAll, 150, 150, FrameDrag::Move},
      {"rotation handle", kAll, 200, 80, FrameDrag::Rotate},
      {"rotation handle, edge of reach", kAll, 206, 74, FrameDrag::Rotate},
      {"rotation handle, beyond reach", kAll, 207, 80, FrameDrag::None},
      {"outside", kAll, 50, 50, FrameDrag::None},
      {"no corners: corner pixel is not inside", kAll & ~FrameOptions::CornerHandles, 299, 199,
       FrameDrag::None},
      {"no corners: near a corner moves", kAll & ~FrameOptions::CornerHandles, 296, 196,
       FrameDrag::Move},
      {"near a corner", kAll, 296, 196, FrameDrag::BottomRight},
      {"no bottom-right handle", kAll | FrameOptions::NoBottomRightHandle, 296, 196,
       FrameDrag::Move},
      {"no top-left handle", kAll | FrameOptions::NoTopLeftHandle, 102, 102, FrameDrag::Move},
      {"no top-right handle", kAll | FrameOptions::NoTopRightHandle, 297, 102, FrameDrag::Move},
      {"no bottom-left handle", kAll | FrameOptions::NoBottomLeftHandle, 102, 197, FrameDrag::Move},
      {"no left handle", kAll | FrameOptions::NoLeftHandle, 100, 149, FrameDrag::Move},
      {"no right handle", kAll | FrameOptions::NoRightHandle, 297, 149, FrameDrag::Move},
      {"no top handle", kAll | FrameOptions::NoTopHandle, 199, 100, FrameDrag::Move},
      {"no bottom handle", kAll | FrameOptions::NoBottomHandle, 199, 197, FrameDrag::Move},
      {"no side handles", kAll & ~FrameOptions::SideHandles, 100, 149, FrameDrag::Move},
      {"inside does not move", kAll & ~FrameOptions::MoveInside, 150, 150, FrameDrag::None},
      {"rotation handle needs no option", 0, 200, 80, FrameDrag::Rotate},
  };
  for (const HitCase& c : cases) {
    auto frame = makeFrame();
    frame->Options = c.options;
    EXPECT_EQ(frame->dragStateAt(c.x, c.y), c.expected) << c.what;
    // The plain hit test has to agree with the drag state: a point belongs to the frame exactly
    // when some part is found there.
    EXPECT_EQ(frame->hitTest(QPointF(c.x, c.y)), c.expected != FrameDrag::None) << c.what;
  }
}

TEST(FrameHitTest, CornersComeBeforeSidesOnASmallFrame) {
  // On a 10 x 10 frame the right-middle handle overlaps both right corners.
  auto frame = makeFrame({100, 100, 110, 110});
  // The far edge pixel is 109, so the bottom-right corner reaches up to y = 104 and the top-right
  // one down to 105. Both claim y = 104 and the bottom-right wins; at 103 it is out of reach and
  // the top-right gets the hit.
  EXPECT_EQ(frame->dragStateAt(109, 104), FrameDrag::BottomRight);
  EXPECT_EQ(frame->dragStateAt(109, 103), FrameDrag::TopRight);
}

TEST(FrameHitTest, PanMarkIsHitOnlyWhenShownAndNoGestureRuns) {
  auto frame = makeFrame();
  // The mark is centred on the frame and its size decides the area that is hit, so 210 is one
  // pixel past it.
  frame->PanMark = Bitmap32(20, 20, 0xFF808080u);  // covers 190..209 x 140..159
  EXPECT_EQ(frame->dragStateAt(195, 145), FrameDrag::Move);
  frame->Options |= FrameOptions::PanMark;
  EXPECT_EQ(frame->dragStateAt(190, 140), FrameDrag::Pan);
  EXPECT_EQ(frame->dragStateAt(209, 159), FrameDrag::Pan);
  EXPECT_EQ(frame->dragStateAt(210, 159), FrameDrag::Move);
  EXPECT_EQ(frame->dragStateAt(100, 100), FrameDrag::TopLeft);  // handles still come first
  // Set by hand to stand for a running gesture. The mark then no longer counts and the same point
  // is plain inside.
  frame->IsDragging = true;
  EXPECT_EQ(frame->dragStateAt(195, 145), FrameDrag::Move);
}

TEST(FrameHitTest, FollowsTheTurnedFrame) {
  auto frame = makeFrame(kFrame, 90);
  const QPointF c = centreOf(kFrame);
  // Unturned, the left handle is at (100, 149); turned by 90 degrees it shows
  // below the centre.
  const QPointF left = turned({100, 149}, c, 90);
  EXPECT_EQ(frame->dragStateAt(float(left.x()), float(left.y())), FrameDrag::Left);
  // Turned upright, the frame covers 150 to 250 across, so the place where the left handle used to
  // be is now outside.
  EXPECT_EQ(frame->dragStateAt(100, 149), FrameDrag::None);
  const QPointF handle = turned({200, 80}, c, 90);  // the rotation handle now on the left
  EXPECT_EQ(frame->dragStateAt(float(handle.x()), float(handle.y())), FrameDrag::Rotate);
}

// --- cursors --------------------------------------------------------------------------

struct CursorCase {
  float angle;
  // Kept in unturned coordinates so that rows with different angles name the same part; the test
  // turns the point before it uses it.
  QPointF unturned;  // where the part is on the unturned frame
  FrameCursor expected;
};

TEST(FrameCursorTest, ResizeArrowsFollowTheTurn) {
  // Arrows look the same after half a turn, so four shapes serve all angles. For 350 degrees, 350
  // / 22.5 = 15.6 rounds to 16, which is a whole turn, and the arrow is the one for 0.
  const CursorCase cases[] = {
      {0, {100, 149}, FrameCursor::SizeHorizontal},   // left
      {0, {199, 100}, FrameCursor::SizeVertical},     // top
      {0, {299, 100}, FrameCursor::SizeNESW},         // top-right
      {0, {100, 100}, FrameCursor::SizeNWSE},         // top-left
      {90, {100, 149}, FrameCursor::SizeVertical},    // left
      {90, {299, 149}, FrameCursor::SizeVertical},    // right
      {90, {199, 100}, FrameCursor::SizeHorizontal},  // top
      {45, {299, 149}, FrameCursor::SizeNESW},        // right
      {30, {299, 149}, FrameCursor::SizeNESW},        // 30/22.5 rounds to 1
      {10, {299, 149}, FrameCursor::SizeHorizontal},  // 10/22.5 rounds to 0
      {350, {299, 149}, FrameCursor::SizeHorizontal},
      {0, {150, 150}, FrameCursor::Default},  // inside
      {0, {200, 80}, FrameCursor::Rotate},
      {0, {20, 20}, FrameCursor::Unchanged},  // outside
  };
  for (const CursorCase& c : cases) {
    auto frame = makeFrame(kFrame, c.angle);
    const QPointF p = turned(c.unturned, centreOf(kFrame), c.angle);
    // A move without a press is hovering, and that alone must update the requested cursor.
    frame->move(float(p.x()), float(p.y()));
    EXPECT_EQ(frame->requestedCursor(), c.expected)
        << "angle " << c.angle << " at " << c.unturned.x() << "," << c.unturned.y();
  }
}

// --- angle -----------------------------------------------------------------------------

TEST(FrameAngleTest, NormalisesIntoOneTurn) {
  const struct {
    float in, out;
  } cases[] = {
      {0, 0},    {45.5f, 45.5f}, {359.5f, 359.5f},  {360, 0},         {725, 5}, {-90, 270},
      {-720, 0}, {-360, 0},      {-0.25f, 359.75f}, {719.7f, 359.7f},  // the whole turns come from
                                                                       // the rounded angle
  };
  for (const auto& c : cases) {
    // A fresh frame for each row, so that no angle builds on the one before.
    auto frame = makeFrame();
    frame->SetFrameAngle(c.in);
    EXPECT_NEAR(frame->FrameAngle, c.out, 1e-3) << c.in;
  }
  for (float extreme : {1e30f, -1e30f, std::numeric_limits<float>::infinity(),
                        std::numeric_limits<float>::quiet_NaN()}) {
    const float a = TRotRubberbandLayer::normalizeAngle(extreme);
    // A NaN fails both comparisons, so the check also demands that NaN and infinity come out as an
    // ordinary angle.
    EXPECT_TRUE(a >= 0 && a < 360) << extreme;
  }
}

// The angle is the direction from the centre to the pointer, with straight up as 0 and counting
// counter-clockwise. For (150, 200) the pointer is 50 left and 50 below, halfway between left at
// 90 and below at 180, so 135.
TEST(FrameAngleTest, RotationHandleTurnsTowardsThePointer) {
  const struct {
    QPointF to;
    float angle;
  } cases[] = {
      {{200, 0}, 0},      // straight above the centre (200, 150)
      {{300, 150}, 270},  // right
      {{200, 300}, 180},  // below
      {{100, 150}, 90},   // left
      {{250, 100}, 315},  // above right: turned clockwise by 45
      {{150, 200}, 135},
  };
  for (const auto& c : cases) {
    auto frame = makeFrame();
    drag(*frame, {200, 80}, c.to);
    EXPECT_NEAR(frame->FrameAngle, c.angle, 1e-3) << c.to.x() << "," << c.to.y();
    // Turning must leave the stored rectangle untouched, because it is kept unturned.
    EXPECT_EQ(frame->Location, kFrame);
  }
}

// --- resizing and moving -------------------------------------------------------------------

TEST(FrameResizeTest, CornerKeepsProportionsAndTheOppositeCornerOnScreen) {
  // When a turned frame grows, its centre moves and with it the point it turns about. Location
  // therefore has to shift so that the opposite corner stays put on screen, which is what is
  // compared here, not Location's own corner.
  for (float angle : {0.0f, 30.0f, 90.0f, 200.0f}) {
    auto frame = makeFrame(kFrame, angle);
    const QPointF oldCentre = centreOf(kFrame);
    const QPointF topLeftBefore = turned({100, 100}, oldCentre, angle);
    // Pull the bottom-right handle to where (400, 250) of the unturned frame shows.
    drag(*frame, turned({299, 199}, oldCentre, angle), turned({400, 250}, oldCentre, angle));
    const FloatRect& n = frame->Location;
    // The edge goes to the pointer itself, without the offset of the grab: from 299 to 400 gives a
    // width of 400 - 100 = 300, not 301. The height follows from the proportions, 300 * 100 / 200
    // = 150.
    EXPECT_NEAR(n.width(), 300, 1e-3) << angle;
    EXPECT_NEAR(n.height(), 150, 1e-3) << angle;
    const QPointF topLeftAfter = turned({n.Left, n.Top}, centreOf(n), angle);
    EXPECT_NEAR(topLeftAfter.x(), topLeftBefore.x(), 1e-3) << angle;
    EXPECT_NEAR(topLeftAfter.y(), topLeftBefore.y(), 1e-3) << angle;
    EXPECT_EQ(frame->FrameAngle, TRotRubberbandLayer::normalizeAngle(angle));
  }
}

TEST(FrameResizeTest, TopLeftCornerKeepsTheBottomRightCorner) {
  auto frame = makeFrame();
  // Width 300 at two to one gives height 150, so the top lands at 200 - 150 = 50 and not at the
  // pointer's 37.
  drag(*frame, {100, 100}, {0, 37});  // 300 wide: the pointer's height is ignored
  EXPECT_EQ(frame->Location, (FloatRect{0, 50, 300, 200}));
}

TEST(FrameResizeTest, SidesStopAtTheLimits) {
  const struct {
    const char* what;
    // A maximum of 0 sets no limit, and a maximum below the minimum is ignored as well.
    int minWidth, maxWidth;
    QPointF from, to;
    FloatRect expected;
  } cases[] = {
      {"left past the right side", 10, 0, {100, 149}, {400, 149}, {290, 100, 300, 200}},
      {"left within limits", 10, 0, {100, 149}, {150, 170}, {150, 100, 300, 200}},
      {"left beyond the maximum", 10, 250, {100, 149}, {0, 149}, {50, 100, 300, 200}},
      {"maximum below the minimum counts not", 10, 5, {100, 149}, {0, 149}, {0, 100, 300, 200}},
      {"right past the left side", 10, 0, {299, 149}, {20, 149}, {100, 100, 110, 200}},
  };
  for (const auto& c : cases) {
    auto frame = makeFrame();
    frame->MinWidth = c.minWidth;
    frame->MaxWidth = c.maxWidth;
    drag(*frame, c.from, c.to);
    EXPECT_EQ(frame->Location, c.expected) << c.what;
  }
}

TEST(FrameResizeTest, HeightLimitsApplyToTopAndBottom) {
  auto frame = makeFrame();
  frame->MinHeight = 40;
  frame->MaxHeight = 120;
  // The pointer would leave a height of 10; the minimum of 40 holds the top at 200 - 40 = 160.
  drag(*frame, {199, 100}, {199, 190});
  EXPECT_EQ(frame->Location, (FloatRect{100, 160, 300, 200}));
  // Back to the starting rectangle, so that the second drag is limited from a height of 100 and
  // not from the 40 just reached.
  frame->Location = kFrame;
  drag(*frame, {199, 199}, {199, 400});
  EXPECT_EQ(frame->Location, (FloatRect{100, 100, 300, 220}));
}

TEST(FrameResizeTest, ConstrainMayChangeTheNewRectangle) {
  auto frame = makeFrame();
  // The callback gets the rectangle from the press and the proposed one by reference. What it
  // writes there is what the frame takes: the drag asks for a right edge of 350 and 250 is kept.
  frame->OnConstrain = [](const FloatRect& oldRect, FloatRect& newRect, uint8_t state) {
    EXPECT_EQ(oldRect, kFrame);
    EXPECT_EQ(state, FrameDrag::Right);
    newRect.Right = 250;
  };
  drag(*frame, {299, 149}, {350, 149});
  EXPECT_EQ(frame->Location, (FloatRect{100, 100, 250, 200}));
}

TEST(FrameMoveTest, InsideDragMovesAndKeepsTheSize) {
  auto frame = makeFrame();
  frame->press(150, 150);
  frame->move(170, 120);
  // From the press this is 10.5 right and 40 up, so the left side is at 110.5. Adding it to the
  // step before, which moved 20 right, would give 130.5.
  frame->move(160.5f, 110);  // each step from the press, not the last step
  frame->release(160.5f, 110);
  EXPECT_EQ(frame->Location, (FloatRect{110.5f, 60, 310.5f, 160}));
}

// --- locking -----------------------------------------------------------------------------

TEST(FrameLockTest, OnlyThePanMarkDragsALockedFrame) {
  const struct {
    const char* what;
    QPointF from, to;
    bool steps;
  } cases[] = {
      {"move", {150, 150}, {180, 180}, false},
      {"resize", {299, 199}, {350, 250}, false},
      {"rotate", {200, 80}, {300, 150}, false},
      {"pan", {200, 150}, {240, 170}, true},
  };
  for (const auto& c : cases) {
    auto frame = makeFrame();
    // The option alone is not enough for a pan; the mark needs a picture too, since its size gives
    // the area to hit.
    frame->Options |= FrameOptions::PanMark;
    frame->PanMark = Bitmap32(20, 20, 0xFF808080u);
    frame->SetLocked(true);
    int steps = 0, changes = 0;
    frame->OnDragStep = [&](TRotRubberbandLayer&, uint8_t, float, float) { ++steps; };
    frame->OnUserChange = [&](TRotRubberbandLayer&) { ++changes; };
    drag(*frame, c.from, c.to);
    EXPECT_EQ(steps, c.steps ? 1 : 0) << c.what;
    // A pan counts as a drag step but not as a change by the user, because it leaves the frame's
    // rectangle and angle as they were.
    EXPECT_EQ(changes, 0) << c.what;
    EXPECT_EQ(frame->Location, kFrame) << c.what;
    EXPECT_EQ(frame->FrameAngle, 0) << c.what;
  }
}

TEST(FrameLockTest, LockedFrameAsksOnlyForMoveAndPanCursors) {
  const struct {
    QPointF at;
    // The pan mark covers 190 to 209 by 140 to 159, so the first point is plain inside and the
    // second is on the mark. Handles of a locked frame leave the cursor as it is.
    FrameCursor expected;
  } cases[] = {
      {{150, 150}, FrameCursor::Default},   {{200, 150}, FrameCursor::FourWay},
      {{299, 199}, FrameCursor::Unchanged}, {{100, 149}, FrameCursor::Unchanged},
      {{200, 80}, FrameCursor::Unchanged},
  };
  for (const auto& c : cases) {
    auto frame = makeFrame();
    frame->Options |= FrameOptions::PanMark;
    frame->PanMark = Bitmap32(20, 20, 0xFF808080u);
    frame->SetLocked(true);
    frame->move(float(c.at.x()), float(c.at.y()));
    EXPECT_EQ(frame->requestedCursor(), c.expected) << c.at.x() << "," << c.at.y();
  }
}

// --- events -----------------------------------------------------------------------------

struct EventLog {
  // Callbacks in the order they ran, written as "name:state" where a drag state is passed and as
  // the bare name otherwise.
  std::vector<std::string> entries;

  // The callbacks hold a pointer to this log, so it must stay at its address and alive for as long
  // as the frame may call them.
  void connect(TRotRubberbandLayer& frame) {
    const auto record = [this](const char* name) {
      return [this, name](TRotRubberbandLayer&, uint8_t state, float, float) {
        entries.push_back(std::string(name) + ":" + std::to_string(state));
      };
    };
    frame.OnPress = record("press");
    frame.OnDragStep = record("step");
    frame.OnRelease = record("release");
    frame.OnUserChange = [this](TRotRubberbandLayer&) { entries.push_back("change"); };
    frame.OnDblClick = [this](TRotRubberbandLayer&) { entries.push_back("double"); };
  }
};

TEST(FrameEventTest, GestureReportsPressStepsChangeAndRelease) {
  auto frame = makeFrame();
  EventLog log;
  log.connect(*frame);
  frame->move(150, 150);  // hovering reports the part under the pointer
  frame->press(150, 150);
  frame->move(160, 150);
  frame->move(170, 150);
  frame->release(170, 150);
  frame->doubleClick();
  // State 1 is what an inside drag reports. The change comes before the release, and the release
  // at the point of the last move adds no further step.
  const std::vector<std::string> expected{"step:1", "press:1",   "step:1", "step:1",
                                          "change", "release:1", "double"};
  EXPECT_EQ(log.entries, expected);
}

TEST(FrameEventTest, UserChangeOnlyWhenTheGestureChangedTheFrame) {
  const struct {
    const char* what;
    std::vector<QPointF> path;  // press, moves, release at the last point
    bool changed;
  } cases[] = {
      {"click inside", {{150, 150}}, false},
      {"moved and back", {{150, 150}, {190, 170}, {150, 150}}, false},
      {"moved", {{150, 150}, {190, 170}}, true},
      {"resized", {{299, 149}, {350, 149}}, true},
      {"resized to the same edge", {{300, 149}, {330, 149}, {300, 149}}, false},
      {"rotated", {{200, 80}, {300, 150}}, true},
      {"press outside", {{20, 20}, {60, 60}}, false},
  };
  for (const auto& c : cases) {
    auto frame = makeFrame();
    int changes = 0;
    frame->OnUserChange = [&](TRotRubberbandLayer&) { ++changes; };
    frame->press(float(c.path.front().x()), float(c.path.front().y()));
    // Starts at the second point, because the first was the press. A path of one point is a click
    // without any move.
    for (size_t i = 1; i < c.path.size(); ++i)
      frame->move(float(c.path[i].x()), float(c.path[i].y()));
    frame->release(float(c.path.back().x()), float(c.path.back().y()));
    EXPECT_EQ(changes, c.changed ? 1 : 0) << c.what;
  }
}

TEST(FrameEventTest, ReleaseWithoutAGestureChangesNothing) {
  // A frame moved by the program after an earlier gesture must not report the
  // difference as the user's.
  auto frame = makeFrame();
  drag(*frame, {150, 150}, {160, 150});
  int changes = 0;
  frame->OnUserChange = [&](TRotRubberbandLayer&) { ++changes; };
  // The rectangle now differs from the one kept from the finished drag, which is what a stray
  // release could mistake for a user's change.
  frame->SetLocation({0, 0, 50, 50});
  frame->release(10, 10);
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(frame->IsDragging);
}

TEST(FrameEventTest, PressDuringAGestureIsIgnored) {
  auto frame = makeFrame();
  frame->press(299, 199);
  frame->press(150, 150);
  // The second press falls inside the frame and would have started a move, so the kept state shows
  // that it had no effect.
  EXPECT_EQ(frame->DragState, FrameDrag::BottomRight);
  EXPECT_EQ(frame->OldLocation, kFrame);
}

TEST(FrameEventTest, SettersNotifyTheCollection) {
  LayerCollection layers;
  auto* frame = layers.add(makeFrame());
  int notified = 0;
  // Set after the frame was added, so that the count starts with the setters below.
  layers.setChangeListener([&](unsigned) { ++notified; });
  frame->SetLocked(true);
  frame->SetLocked(true);  // unchanged: no repaint
  frame->SetOptions(frame->Options);
  EXPECT_EQ(notified, 1);
  frame->SetOptions(FrameOptions::Default | FrameOptions::PanMark);
  frame->SetFrameAngle(10);
  frame->SetLocation({1, 2, 3, 4});
  // Three more calls with new values, so three more notices: options, angle and location report
  // separately.
  EXPECT_EQ(notified, 4);
}

// --- view -------------------------------------------------------------------------------

TEST(FrameViewTest, FollowsTheCollectionsScaleAndShift) {
  LayerCollection layers;
  // A view coordinate is page times scale plus shift: 100 * 0.5 + 10 = 60 across and 100 * 0.5 +
  // 20 = 70 down.
  layers.setView({0.5f, 0.5f, 10, 20});
  // kFrame shows at (60, 70) - (160, 120), its rotation handle at (110, 50).
  const struct {
    float x, y;
    uint8_t expected;
  } hits[] = {
      {159, 119, FrameDrag::BottomRight}, {60, 70, FrameDrag::TopLeft}, {100, 90, FrameDrag::Move},
      {110, 50, FrameDrag::Rotate},       {299, 199, FrameDrag::None},
  };
  auto* frame = layers.add(makeFrame());
  for (const auto& h : hits) EXPECT_EQ(frame->dragStateAt(h.x, h.y), h.expected) << h.x;

  drag(*frame, {100, 90}, {120, 100});  // 20 and 10 view pixels are 40 and 20 page pixels
  EXPECT_EQ(frame->Location, (FloatRect{140, 120, 340, 220}));

  frame->Location = kFrame;
  // Going back to the page, (210 - 10) / 0.5 = 400. The width becomes 300, and the corner drag
  // keeps the proportions, so the height becomes 150 and the bottom 250.
  drag(*frame, {159, 119}, {210, 119});  // view x 210 is page x 400
  EXPECT_EQ(frame->Location, (FloatRect{100, 100, 400, 250}));
}

// --- drawing -----------------------------------------------------------------------------

constexpr uint32_t kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u, kLime = 0xFF00FF00u,
                   kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu;

QImage blankView() {
  QImage image(300, 300, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels. Filled with 0, a pixel that still reads 0 after Paint is
  // one the frame did not draw on.
  image.fill(0);
  return image;
}

TEST(FramePaintTest, DrawsHandlesOutlineAndRotationHandle) {
  auto frame = makeFrame({100, 100, 250, 200});
  QImage view = blankView();
  frame->Paint(view);
  EXPECT_EQ(view.pixel(101, 101), kWhite);  // inside the top-left handle
  EXPECT_EQ(view.pixel(96, 101), kBlack);   // its border, HandleSize to the left
  EXPECT_EQ(view.pixel(250, 200), kWhite);  // bottom-right handle
  EXPECT_EQ(view.pixel(175, 101), kWhite);  // top-middle handle
  EXPECT_EQ(view.pixel(101, 150), kWhite);  // left-middle handle
  EXPECT_EQ(view.pixel(175, 150), 0u);      // the layer shows through the middle
  EXPECT_EQ(view.pixel(175, 80), kLime);    // rotation handle, 20 above the top
  // The outline runs white, white, black, black from the top-left corner on.
  EXPECT_EQ(view.pixel(108, 100), kWhite);
  EXPECT_EQ(view.pixel(110, 100), kBlack);
}

TEST(FramePaintTest, TurnedFrameIsDrawnWhereItIsHit) {
  auto frame = makeFrame({100, 100, 250, 200}, 90);
  QImage view = blankView();
  frame->Paint(view);
  // Turned about (175, 150), the top-left corner shows at (125, 225) and the
  // rotation handle at (105, 150).
  EXPECT_EQ(view.pixel(126, 226), kWhite);
  EXPECT_EQ(view.pixel(105, 150), kLime);
  EXPECT_EQ(frame->dragStateAt(105, 150), FrameDrag::Rotate);
  EXPECT_EQ(frame->dragStateAt(126, 226), FrameDrag::TopLeft);
  // Nothing may be left at the place where the corner would be without the turn.
  EXPECT_EQ(view.pixel(101, 101), 0u);
}

TEST(FramePaintTest, OptionsAndLockChooseWhatIsDrawn) {
  const struct {
    const char* what;
    uint16_t options;
    bool locked, lockMark, panDragged;
    QPoint at;
    uint32_t expected;
  } cases[] = {
      {"top-left handle left out",
       FrameOptions::Default | FrameOptions::NoTopLeftHandle,
       false,
       false,
       false,
       {101, 101},
       0},
      {"no outline",
       FrameOptions::Default & ~FrameOptions::Outline,
       false,
       false,
       false,
       {140, 100},
       0},
      {"no outline keeps the rotation handle",
       FrameOptions::Default & ~FrameOptions::Outline,
       false,
       false,
       false,
       {175, 80},
       kLime},
      {"locked: lock mark for handles", FrameOptions::Default, true, true, false, {101, 101}, kRed},
      {"locked: lock mark on side handles",
       FrameOptions::Default,
       true,
       true,
       false,
       {175, 101},
       kRed},
      {"locked without a lock picture: squares",
       FrameOptions::Default,
       true,
       false,
       false,
       {101, 101},
       kWhite},
      {"locked: no rotation handle", FrameOptions::Default, true, true, false, {175, 80}, 0},
      {"locked: no outline", FrameOptions::Default, true, true, false, {140, 100}, 0},
      {"pan mark",
       FrameOptions::Default | FrameOptions::PanMark,
       false,
       false,
       false,
       {175, 150},
       kBlue},
      {"pan mark hidden while panning",
       FrameOptions::Default | FrameOptions::PanMark,
       false,
       false,
       true,
       {175, 150},
       0},
  };
  for (const auto& c : cases) {
    auto frame = makeFrame({100, 100, 250, 200});
    frame->Options = c.options;
    frame->Locked = c.locked;
    // Without this picture a locked frame draws its ordinary square handles.
    if (c.lockMark) frame->LockMark = Bitmap32(9, 9, kRed);
    frame->PanMark = Bitmap32(20, 20, kBlue);
    // Has to follow the options and the mark, because the press looks up the part under the
    // pointer. At the centre it finds the mark and starts a pan, and the mark is then not drawn.
    if (c.panDragged) frame->press(175, 150);
    QImage view = blankView();
    frame->Paint(view);
    EXPECT_EQ(view.pixel(c.at), c.expected) << c.what;
  }
}

// --- low-resolution warning -----------------------------------------------------------------

TEST(FrameWarningTest, WarnsWhenTheLayerShowsFewerSourcePixelsThanPagePixels) {
  const struct {
    const char* what;
    uint8_t kind;
    IntRect crop;
    FloatRect location;
    bool showWarning;
    bool expected;
  } cases[] = {
      {"800 source pixels on 1200", lkPhoto, {0, 0, 800, 600}, {0, 0, 1200, 900}, true, true},
      {"800 source pixels on 600", lkPhoto, {0, 0, 800, 600}, {0, 0, 600, 450}, true, false},
      {"one pixel of slack", lkPhoto, {0, 0, 800, 600}, {0, 0, 801, 601}, true, false},
      {"too few rows only", lkPhoto, {0, 0, 800, 300}, {0, 0, 600, 450}, true, true},
      {"clip art", lkClipart, {0, 0, 800, 600}, {0, 0, 1200, 900}, true, true},
      {"text never", lkText, {0, 0, 800, 600}, {0, 0, 1200, 900}, true, false},
      {"placeholder never", lkPlaceholder, {0, 0, 800, 600}, {0, 0, 1200, 900}, true, false},
      {"switched off", lkPhoto, {0, 0, 800, 600}, {0, 0, 1200, 900}, false, false},
  };
  for (const auto& c : cases) {
    // Declared before the frame, so it is destroyed after it and the frame's pointer to its layer
    // stays valid.
    TNewRotLayer layer;
    layer.Kind = c.kind;
    layer.CropRect = c.crop;
    auto frame = makeFrame(c.location);
    frame->ShowWarning = c.showWarning;
    EXPECT_FALSE(frame->showsLowResolutionWarning()) << "no layer yet: " << c.what;
    frame->SetChildLayer(&layer);
    EXPECT_EQ(frame->showsLowResolutionWarning(), c.expected) << c.what;
  }
}

TEST(FrameWarningTest, MarkSitsInTheBottomLeftCorner) {
  TNewRotLayer layer;
  // 10 by 10 source pixels on a frame of 150 by 100 are far too few, so the warning is certain to
  // show.
  layer.CropRect = {0, 0, 10, 10};
  auto frame = makeFrame({100, 100, 250, 200});
  frame->SetChildLayer(&layer);
  frame->ShowWarning = true;
  frame->WarningMark = Bitmap32(10, 10, kRed);
  QImage view = blankView();
  frame->Paint(view);
  // Centred 5 pixels in from the left and bottom edges: (110, 190).
  EXPECT_EQ(view.pixel(105, 185), kRed);
  EXPECT_EQ(view.pixel(114, 194), kRed);
  EXPECT_EQ(view.pixel(115, 190), 0u);
}

}  // namespace
}  // namespace fotelle
