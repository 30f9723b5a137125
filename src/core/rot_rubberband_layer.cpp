/*
 * Lets the user move, resize, turn and pan through a frame that may be rotated, and draws that
 * frame. Location is kept upright in page pixels; a mouse point is turned back about the frame's
 * centre before it is tested, and corners are turned forward before they are drawn. A gesture runs
 * press, move, release: press picks the drag state and saves the old place and angle, each move
 * works from those saved values, and release reports a change if the result differs. Callbacks
 * tell the owner about each stage.
 */
#include "core/rot_rubberband_layer.h"

#include "core/layer_collection.h"
#include "core/new_rot_layer.h"

#include <QColor>
#include <QPainter>
#include <QPoint>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace fotelle {

namespace {

// A turn by `degrees` about a centre. Positive angles turn counter-clockwise on
// screen (y grows downwards): x' = cx + dx cos a + dy sin a,
// y' = cy - dx sin a + dy cos a.
struct Rotation {
  // The defaults are the identity, which is what a turn by 0 degrees keeps.
  double cx = 0, cy = 0, c = 1, s = 0;

  Rotation(QPointF centre, double degrees) : cx(centre.x()), cy(centre.y()) {
    // Quarter turns are exact, so a frame turned by 90 degrees hit-tests and
    // draws on whole pixels.
    if (degrees == 0) return;
    if (degrees == 90) {
      c = 0, s = 1;
    } else if (degrees == 180) {
      c = -1, s = 0;
    } else if (degrees == 270) {
      c = 0, s = -1;
    } else {
      const double a = degrees * std::numbers::pi / 180;
      c = std::cos(a), s = std::sin(a);
    }
  }

  QPointF forward(QPointF p) const {
    const double dx = p.x() - cx, dy = p.y() - cy;
    return {cx + dx * c + dy * s, cy - dx * s + dy * c};
  }
  // The inverse of forward(): only the sign of s differs. It brings a mouse point into the upright
  // frame, where plain rectangle tests work.
  QPointF back(QPointF p) const {
    const double dx = p.x() - cx, dy = p.y() - cy;
    return {cx + dx * c - dy * s, cy + dx * s + dy * c};
  }
  // The same mapping as forward(). QTransform computes x' = m11 x + m21 y + dx, so the s of x' is
  // the third argument, and the last two keep the centre in place.
  QTransform transform() const {
    return QTransform(c, -s, s, c, cx - cx * c - cy * s, cy + cx * s - cy * c);
  }
};

QPointF centreOf(const IntRect& r) {
  return {(r.Left + r.Right) / 2.0, (r.Top + r.Bottom) / 2.0};
}

QPointF centreOf(const FloatRect& r) {
  return {(double(r.Left) + r.Right) / 2, (double(r.Top) + r.Bottom) / 2};
}

QPoint roundedPoint(QPointF p) {
  return {roundEven(p.x()), roundEven(p.y())};
}

// The middle of two pixels, truncated like the corners' integer halves.
QPoint middleOf(QPoint a, QPoint b) {
  return {(a.x() + b.x()) / 2, (a.y() + b.y()) / 2};
}

// Relies on the eight handle states being consecutive, Left first and BottomRight last;
// resizeCursor() indexes its table by the same order.
bool isResizeState(uint8_t s) {
  return s >= FrameDrag::Left && s <= FrameDrag::BottomRight;
}

// The two-way arrow closest to a handle's direction on screen. Directions are
// counted in sixteenths of a turn so that the arrows switch halfway between
// their own directions.
FrameCursor resizeCursor(float frameAngle, uint8_t state) {
  // Degrees, counter-clockwise from pointing right, each handle pulls in on an
  // unturned frame (Left, Top, Right, Bottom, TopLeft, TopRight, BottomLeft,
  // BottomRight).
  static constexpr int kDirection[8] = {180, 90, 0, 270, 135, 45, 225, 315};
  using enum FrameCursor;
  static constexpr FrameCursor kArrow[16] = {SizeHorizontal, SizeNESW, SizeNESW, SizeVertical,
                                             SizeVertical,   SizeNWSE, SizeNWSE, SizeHorizontal,
                                             SizeHorizontal, SizeNESW, SizeNESW, SizeVertical,
                                             SizeVertical,   SizeNWSE, SizeNWSE, SizeHorizontal};
  const double direction = double(frameAngle) + kDirection[state - FrameDrag::Left];
  // The top handle of a frame at 30 degrees points to 120; 120 / 22.5 rounds to 5, a SizeNWSE
  // arrow. Adding 16 before the second remainder keeps the index in range for negative directions.
  return kArrow[(roundEven(direction / 22.5) % 16 + 16) % 16];
}

FrameCursor cursorFor(uint8_t state, float frameAngle) {
  switch (state) {
    case FrameDrag::None:
      return FrameCursor::Unchanged;
    case FrameDrag::Move:
      return FrameCursor::Default;
    case FrameDrag::Rotate:
      return FrameCursor::Rotate;
    case FrameDrag::Pan:
      return FrameCursor::FourWay;
    // Only the eight handle states may arrive here, since any other value would index outside the
    // direction table.
    default:
      return resizeCursor(frameAngle, state);
  }
}

// Draws pixel lines in a repeating colour pattern, one entry per pixel, the
// pattern running on from line to line.
class StipplePen {
 public:
  // The pattern is held by reference and must outlive the pen. A step of 0.5 spreads each entry
  // over two pixels.
  StipplePen(QPainter& painter, const std::vector<uint32_t>& pattern, float start, float step)
      : painter_(painter), pattern_(pattern), counter_(start), step_(step) {}

  // From a up to b, b itself left to the next line so shared corners are
  // drawn once.
  void line(QPoint a, QPoint b) {
    // next() needs at least one entry to index.
    if (pattern_.empty()) return;
    const int dx = b.x() - a.x(), dy = b.y() - a.y();
    // One pixel per step along the longer axis leaves no gaps: (0,0) to (4,2) takes four steps,
    // with y at 0, 0.5, 1 and 1.5 before rounding. Equal ends give no steps, so n is never a zero
    // divisor.
    const int n = std::max(std::abs(dx), std::abs(dy));
    for (int i = 0; i < n; ++i) {
      const int x = a.x() + roundEven(double(i) * dx / n);
      const int y = a.y() + roundEven(double(i) * dy / n);
      painter_.fillRect(QRect(x, y, 1, 1), QColor::fromRgba(next()));
    }
  }

 private:
  uint32_t next() {
    const double len = double(pattern_.size());
    if (!std::isfinite(counter_)) counter_ = 0;
    // fmod keeps the sign of the counter, so -1 in a pattern of 8 becomes 7. Storing the wrapped
    // value keeps the counter from growing over a long outline.
    double at = std::fmod(counter_, len);
    if (at < 0) at += len;
    counter_ = at + step_;
    // A tiny negative remainder plus the length can round to the length itself, so the index is
    // held to the last entry.
    return pattern_[std::min(size_t(at), pattern_.size() - 1)];
  }

  QPainter& painter_;
  const std::vector<uint32_t>& pattern_;
  double counter_;
  double step_;
};

void drawCentred(QPainter& painter, const Bitmap32& mark, QPoint centre) {
  painter.drawImage(QPoint(centre.x() - mark.width() / 2, centre.y() - mark.height() / 2),
                    mark.image());
}

}  // namespace

// --- setters ---------------------------------------------------------------------

void TRotRubberbandLayer::SetOptions(uint16_t options) {
  if (options == Options) return;
  Options = options;
  changed();
}

float TRotRubberbandLayer::normalizeAngle(float angle) {
  if (!std::isfinite(angle)) return 0;
  // Whole turns are counted on the rounded angle, which can take off a fraction
  // too much or too little (719.7 gives -0.3, -360 gives 360); the steps after
  // bring such a result back into the turn.
  const auto turns = [](float v) { return std::trunc(std::nearbyint(double(v)) / 360); };
  float a = angle;
  if (a >= 360) {
    a = float(a - 360 * turns(a));
  } else if (a < 0) {
    // -30 counts no whole turn and becomes 330; -450 counts one and becomes 270.
    a = float(a - 360 * turns(a) + 360);
  }
  // Here 719.7, left at -0.3 by the step above, ends at 359.7.
  if (a >= 360) a -= 360;
  if (a < 0) a += 360;
  if (!(a >= 0 && a < 360)) a = 0;  // only for angles beyond float precision
  return a;
}

void TRotRubberbandLayer::SetFrameAngle(float angle) {
  FrameAngle = normalizeAngle(angle);
  changed();
}

void TRotRubberbandLayer::SetLocked(bool locked) {
  if (locked == Locked) return;
  Locked = locked;
  changed();
}

void TRotRubberbandLayer::SetLocation(const FloatRect& rect) {
  Location = rect;
  changed();
}

// --- geometry ----------------------------------------------------------------------

ViewTransform TRotRubberbandLayer::view() const {
  return collection() ? collection()->view() : ViewTransform{};
}

// Hit testing and painting share these rounded edges, so the handles react where they are drawn.
IntRect TRotRubberbandLayer::roundedViewRect() const {
  const FloatRect v = view().pageToView(Location);
  return {roundEven(v.Left), roundEven(v.Top), roundEven(v.Right), roundEven(v.Bottom)};
}

// The order of the tests is the priority: corners, sides, pan mark, inside, rotate handle. Locked
// is not consulted here; move() deals with it.
uint8_t TRotRubberbandLayer::dragStateAt(float x, float y) const {
  const IntRect R = roundedViewRect();
  const QPoint p = roundedPoint(Rotation(centreOf(R), FrameAngle).back(QPointF(x, y)));
  const int px = p.x(), py = p.y();
  // Right and Bottom lie one past the last pixel, hence the - 1. A handle reacts within HandleSize
  // + 1 pixels of its centre on both axes.
  const int r = R.Right - 1, b = R.Bottom - 1, n = HandleSize + 1;
  const bool nearRight = std::abs(r - px) <= n;
  const bool nearBottom = std::abs(b - py) <= n;
  const bool nearLeft = std::abs(R.Left - px) <= n;
  const bool nearTop = std::abs(R.Top - py) <= n;
  const bool nearVMiddle = std::abs((R.Top + b) / 2 - py) <= n;
  const bool nearHMiddle = std::abs((R.Left + r) / 2 - px) <= n;
  const auto has = [this](uint16_t bit) { return (Options & bit) != 0; };
  const bool corners = has(FrameOptions::CornerHandles);
  const bool sides = has(FrameOptions::SideHandles);

  // On a small frame the reach of several handles overlaps; corners are asked first, so they win
  // over sides.
  if (nearRight && nearBottom && corners && !has(FrameOptions::NoBottomRightHandle))
    return FrameDrag::BottomRight;
  if (nearLeft && nearBottom && corners && !has(FrameOptions::NoBottomLeftHandle))
    return FrameDrag::BottomLeft;
  if (nearRight && nearTop && corners && !has(FrameOptions::NoTopRightHandle))
    return FrameDrag::TopRight;
  if (nearLeft && nearTop && corners && !has(FrameOptions::NoTopLeftHandle))
    return FrameDrag::TopLeft;
  if (nearRight && nearVMiddle && sides && !has(FrameOptions::NoRightHandle))
    return FrameDrag::Right;
  if (nearBottom && nearHMiddle && sides && !has(FrameOptions::NoBottomHandle))
    return FrameDrag::Bottom;
  if (nearLeft && nearVMiddle && sides && !has(FrameOptions::NoLeftHandle)) return FrameDrag::Left;
  if (nearTop && nearHMiddle && sides && !has(FrameOptions::NoTopHandle)) return FrameDrag::Top;

  // During a drag the pan mark does not catch the mouse, and a point on it falls through to the
  // tests below.
  if (has(FrameOptions::PanMark) && !IsDragging) {
    const int w = PanMark.width(), h = PanMark.height();
    const int left = (R.Left + R.Right - w) / 2, top = (R.Top + R.Bottom - h) / 2;
    if (px >= left && px < left + w && py >= top && py < top + h) return FrameDrag::Pan;
  }
  if (has(FrameOptions::MoveInside) && px >= R.Left && px < r && py >= R.Top && py < b)
    return FrameDrag::Move;

  // The round handle is tested as a square around its centre, RotateHandleOffset above the upright
  // top edge.
  const int reach = RotateHandleRadius + 1;
  if (std::abs(px - roundEven((R.Left + R.Right) / 2.0)) <= reach &&
      std::abs(py - (R.Top - RotateHandleOffset)) <= reach)
    return FrameDrag::Rotate;
  return FrameDrag::None;
}

bool TRotRubberbandLayer::hitTest(QPointF viewPoint) const {
  return dragStateAt(float(viewPoint.x()), float(viewPoint.y())) != FrameDrag::None;
}

// --- gestures -------------------------------------------------------------------------

void TRotRubberbandLayer::press(float x, float y, bool moveOnly) {
  // A second press during a drag must not replace the saved start values, so it is ignored and not
  // reported either.
  if (IsDragging) return;
  DragState = dragStateAt(x, y);
  if (moveOnly && DragState == FrameDrag::Pan) DragState = FrameDrag::Move;
  IsDragging = DragState != FrameDrag::None;
  if (IsDragging) {
    // These stay fixed until the next drag starts: resizing, turning and the comparison in
    // release() all refer to them.
    OldLocation = Location;
    OldAngle = FrameAngle;
    if (DragState == FrameDrag::Move) {
      const FloatRect v = view().pageToView(Location);
      // The distance from the frame's upright top left corner, in view pixels, keeps the frame
      // from jumping to the mouse: with the corner at 100 and a press at 130, moving to 180 puts
      // the corner at 150.
      MouseShift = QPointF(x - v.Left, y - v.Top);
    } else {
      MouseShift = QPointF(0, 0);
    }
  }
  // Called even when the press hit nothing, with the state None.
  if (OnPress) OnPress(*this, DragState, x, y);
}

// Starts from OldLocation at every step, not from the last result, so rounding does not build up
// during a drag.
FloatRect TRotRubberbandLayer::resizedLocation(float x, float y) const {
  const ViewTransform vt = view();
  const FloatRect old = OldLocation;
  const QPointF viewCentre = centreOf(vt.pageToView(old));
  const Rotation turn(viewCentre, FrameAngle);
  // The mouse is turned back about the old centre, which gives the dragged edge in upright page
  // coordinates.
  const QPointF m = vt.viewToPage(turn.back(QPointF(x, y)));
  const float mx = float(m.x()), my = float(m.y());
  const uint8_t s = DragState;

  FloatRect n = old;
  if (FrameDrag::movesLeft(s)) {
    n.Left = mx;
    // The limits move only the dragged edge; the opposite one stays.
    if (n.Right - n.Left < MinWidth) n.Left = n.Right - MinWidth;
    // A maximum below the minimum is ignored, so it cannot undo the line above.
    if (MinWidth <= MaxWidth && n.Right - n.Left > MaxWidth) n.Left = n.Right - MaxWidth;
  }
  if (FrameDrag::movesRight(s)) {
    n.Right = mx;
    if (n.Right - n.Left < MinWidth) n.Right = n.Left + MinWidth;
    if (MinWidth <= MaxWidth && n.Right - n.Left > MaxWidth) n.Right = n.Left + MaxWidth;
  }
  if (FrameDrag::movesTop(s)) {
    n.Top = my;
    if (n.Bottom - n.Top < MinHeight) n.Top = n.Bottom - MinHeight;
    if (MinHeight <= MaxHeight && n.Bottom - n.Top > MaxHeight) n.Top = n.Bottom - MaxHeight;
  }
  if (FrameDrag::movesBottom(s)) {
    n.Bottom = my;
    if (n.Bottom - n.Top < MinHeight) n.Bottom = n.Top + MinHeight;
    if (MinHeight <= MaxHeight && n.Bottom - n.Top > MaxHeight) n.Bottom = n.Top + MaxHeight;
  }

  // Corners keep the frame's proportions, in whole pixels as the layer's
  // pictures are sized.
  const bool corner = s >= FrameDrag::TopLeft;
  // A frame whose width rounds to zero has no proportion to keep and would divide by zero.
  const long long oldW = std::llrint(double(old.width()));
  if (corner && oldW != 0) {
    const double newW = double(n.Right) - n.Left;
    // The width decides and the height reached by the mouse is replaced: 300 x 200 dragged to a
    // width of 450 gets a height of 300.
    const long long h = std::llrint(double(old.height()) * newW) / oldW;
    if (FrameDrag::movesTop(s)) {
      n.Top = float(double(n.Bottom) - double(h));
    } else {
      n.Bottom = float(double(n.Top) + double(h));
    }
  }

  // The side (or corner) opposite the handle stays where it is on screen: the
  // point of the old frame that becomes the new centre is turned with the frame,
  // in view pixels, since that is where the turn is seen.
  const double nw = double(n.Right) - n.Left, nh = double(n.Bottom) - n.Top;
  // The anchor is the new centre as seen in the old, unturned frame. For a side handle one
  // coordinate stays that of the old centre.
  QPointF anchor = centreOf(old);
  if (FrameDrag::movesLeft(s)) anchor.setX(old.Right - nw / 2);
  if (FrameDrag::movesRight(s)) anchor.setX(old.Left + nw / 2);
  if (FrameDrag::movesTop(s)) anchor.setY(old.Bottom - nh / 2);
  if (FrameDrag::movesBottom(s)) anchor.setY(old.Top + nh / 2);
  // Take a frame 100 x 50 at the origin, turned by 90 degrees, with page and view equal. Dragging
  // Right to 140 gives the anchor (70, 25), which turns to (50, 5). The new frame is shifted by
  // -20 both ways, and its left side stays where it was on screen. Without a turn the shift is 0.
  const QPointF centre = vt.viewToPage(turn.forward(vt.pageToView(anchor)));
  const QPointF current = centreOf(n);
  const float dx = float(centre.x() - current.x()), dy = float(centre.y() - current.y());
  n.Left += dx;
  n.Right += dx;
  n.Top += dy;
  n.Bottom += dy;
  return n;
}

void TRotRubberbandLayer::move(float x, float y) {
  // With no button gesture open, a move only updates the state and the cursor under the mouse and
  // reports them.
  if (!IsDragging) {
    DragState = dragStateAt(x, y);
    // A locked frame offers no handles, so it asks for no arrows over them.
    const bool offered = !Locked || DragState == FrameDrag::Pan || DragState == FrameDrag::Move;
    cursor_ = offered ? cursorFor(DragState, FrameAngle) : FrameCursor::Unchanged;
    if (OnDragStep) OnDragStep(*this, DragState, x, y);
    return;
  }
  // A locked layer keeps its place, size and angle; only its picture may be
  // panned inside it.
  if (Locked && DragState != FrameDrag::Pan) return;

  if (DragState == FrameDrag::Rotate) {
    const QPointF c = centreOf(view().pageToView(OldLocation));
    const double f = x - c.x(), g = y - c.y();
    double angle;
    // Level with the centre the division below would fail. A mouse to the right means a quarter
    // turn clockwise, -90, which SetFrameAngle() stores as 270.
    if (std::abs(g) <= 0.001) {
      angle = f >= 0 ? -90 : 90;
    } else {
      // The handle points at the mouse: straight above the centre gives 0, and f = 10, g = -10
      // gives -45, stored as 315. atan covers only half a turn, so points below the centre add
      // 180: f = 10, g = 10 gives 225.
      angle = std::atan(f / g) * 180 / std::numbers::pi;
      if (g >= 0) angle += 180;
    }
    SetFrameAngle(float(angle));
  } else if (DragState == FrameDrag::Move || isResizeState(DragState)) {
    FloatRect n;
    if (DragState == FrameDrag::Move) {
      const QPointF topLeft = view().viewToPage(QPointF(x - MouseShift.x(), y - MouseShift.y()));
      n.Left = float(topLeft.x());
      n.Top = float(topLeft.y());
      // The size comes from the start of the drag, so a move cannot slowly change it.
      n.Right = n.Left + OldLocation.width();
      n.Bottom = n.Top + OldLocation.height();
    } else {
      n = resizedLocation(x, y);
    }
    // Runs before the comparison and before anything is stored, for moves and resizes but not for
    // turns.
    if (OnConstrain) OnConstrain(OldLocation, n, DragState);
    if (!(n == Location)) SetLocation(n);
  }
  // Panning takes neither branch above: the frame stays as it is and the owner learns of the step
  // here.
  if (OnDragStep) OnDragStep(*this, DragState, x, y);
}

void TRotRubberbandLayer::release(float x, float y) {
  const bool wasDragging = IsDragging;
  // Cleared before the callbacks, so they already see the drag as finished; wasDragging keeps the
  // answer for the test below.
  IsDragging = false;
  if (Options & FrameOptions::PanMark) changed();  // the pan mark shows again
  // Only a gesture of this press can have changed the frame; Old* may be left
  // from an earlier one.
  if (wasDragging && (!(Location == OldLocation) || FrameAngle != OldAngle) && OnUserChange)
    OnUserChange(*this);
  if (OnRelease) OnRelease(*this, DragState, x, y);
}

void TRotRubberbandLayer::doubleClick() {
  if (OnDblClick) OnDblClick(*this);
}

// --- drawing ----------------------------------------------------------------------------

bool TRotRubberbandLayer::showsLowResolutionWarning() const {
  if (!ShowWarning || !ChildLayer) return false;
  if (ChildLayer->Kind == lkText || ChildLayer->Kind == lkPlaceholder) return false;
  const IntRect& crop = ChildLayer->CropRect;
  // One missing pixel is tolerated: a crop 299 wide in a frame 300 wide gives no warning, 298
  // does.
  return crop.width() + 1 < Location.width() || crop.height() + 1 < Location.height();
}

void TRotRubberbandLayer::Paint(QImage& target) {
  const IntRect R = roundedViewRect();
  const Rotation turn(centreOf(R), FrameAngle);
  HitTransformation = turn.transform();
  // Each corner is turned first and rounded last, so rounding errors do not grow with the size of
  // the frame.
  const auto at = [&turn](double x, double y) { return roundedPoint(turn.forward({x, y})); };
  const QPoint c1 = at(R.Left, R.Top), c2 = at(R.Right, R.Top);
  const QPoint c3 = at(R.Right, R.Bottom), c4 = at(R.Left, R.Bottom);
  const auto has = [this](uint16_t bit) { return (Options & bit) != 0; };

  QPainter painter(&target);
  painter.setRenderHint(QPainter::Antialiasing, false);

  if (!Locked) {
    // One pen draws the outline and the line to the rotate handle, so the pattern runs through all
    // of them.
    StipplePen pen(painter, StipplePattern, StippleCounter, StippleStep);
    if (has(FrameOptions::Outline)) {
      pen.line(c1, c2);
      pen.line(c2, c3);
      pen.line(c3, c4);
      pen.line(c4, c1);
    }
    const QPoint handle =
        at(roundEven((R.Left + R.Right) / 2.0), double(R.Top) - RotateHandleOffset);
    pen.line(middleOf(c1, c2), handle);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(0xFF00FF00u));
    // Pixel (x, y) covers [x, x + 1), so its middle is the circle's centre.
    painter.drawEllipse(QPointF(handle.x() + 0.5, handle.y() + 0.5), RotateHandleRadius,
                        RotateHandleRadius);
    painter.setRenderHint(QPainter::Antialiasing, false);
  }

  // The mark is hidden only while panning; a move or resize keeps drawing it.
  const bool panDragged = IsDragging && DragState == FrameDrag::Pan;
  if (has(FrameOptions::PanMark) && !panDragged && !PanMark.empty()) {
    painter.drawImage(
        QPoint((R.Left + R.Right - PanMark.width()) / 2, (R.Top + R.Bottom - PanMark.height()) / 2),
        PanMark.image());
  }

  const auto drawHandle = [&](QPoint p) {
    // Without a lock picture a locked frame falls back to the ordinary squares.
    if (Locked && !LockMark.empty()) {
      drawCentred(painter, LockMark, p);
      return;
    }
    // The squares stay upright on a turned frame. The second fill is one pixel smaller on each
    // side and leaves the first as a border.
    const int side = 2 * HandleSize;
    const QRect square(p.x() - HandleSize, p.y() - HandleSize, side, side);
    painter.fillRect(square, QColor::fromRgba(HandleFrameColor));
    painter.fillRect(square.adjusted(1, 1, -1, -1), QColor::fromRgba(HandleFillColor));
  };
  if (has(FrameOptions::CornerHandles)) {
    if (!has(FrameOptions::NoTopLeftHandle)) drawHandle(c1);
    if (!has(FrameOptions::NoTopRightHandle)) drawHandle(c2);
    if (!has(FrameOptions::NoBottomLeftHandle)) drawHandle(c4);
    if (!has(FrameOptions::NoBottomRightHandle)) drawHandle(c3);
  }
  if (has(FrameOptions::SideHandles)) {
    if (!has(FrameOptions::NoTopHandle)) drawHandle(middleOf(c1, c2));
    if (!has(FrameOptions::NoLeftHandle)) drawHandle(middleOf(c1, c4));
    if (!has(FrameOptions::NoRightHandle)) drawHandle(middleOf(c2, c3));
    if (!has(FrameOptions::NoBottomHandle)) drawHandle(middleOf(c3, c4));
  }

  if (!WarningMark.empty() && showsLowResolutionWarning()) {
    // The mark sits 5 pixels inside the bottom left corner. Its position turns with the frame, but
    // the picture is drawn upright.
    const QPoint centre = at(roundEven(R.Left + WarningMark.width() / 2.0 + 5),
                             roundEven(R.Bottom - WarningMark.height() / 2.0 - 5));
    drawCentred(painter, WarningMark, centre);
  }
}

}  // namespace fotelle
