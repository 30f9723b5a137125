/*
 * Finds the small shift that lines a box up with the page or with other boxes, and the guides that
 * show the match. Each axis is handled alone: linesOf collects the candidate lines, nearestOffset
 * picks one shift, and addGuides then tests the shifted box against the same lines. SnapResizedBox
 * builds on SnapBox but applies the shift to the pulled edges instead of the whole box. Nothing is
 * kept between calls.
 */
#include "core/snapping.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace fotelle {

namespace {

// A box as doubles, so offsets computed from it land exactly.
struct Box {
  double left, top, right, bottom;
  explicit Box(const FloatRect& r) : left(r.Left), top(r.Top), right(r.Right), bottom(r.Bottom) {}
  Box(double l, double t, double r, double b) : left(l), top(t), right(r), bottom(b) {}
  // Feature 0 is left or top, 1 the centre and 2 right or bottom, the same order as the bits from
  // featureBits.
  double at(bool vertical, int feature) const {
    const double a = vertical ? left : top, b = vertical ? right : bottom;
    return feature == 0 ? a : feature == 1 ? (a + b) / 2 : b;
  }
  // The extent along the guide's run (the other axis).
  double runFrom(bool vertical) const { return vertical ? top : left; }
  double runTo(bool vertical) const { return vertical ? bottom : right; }
};

// A line a box can snap to, with the box it belongs to (for the guide's run).
struct Line {
  double position;
  Box owner;
};

std::vector<Line> linesOf(bool vertical, const std::vector<FloatRect>& others, QSizeF page) {
  const Box pageBox(0, 0, page.width(), page.height());
  std::vector<Line> lines;
  lines.reserve(3 * (others.size() + 1));
  // The page's three lines go in first, because nearestOffset keeps the earlier of two equally
  // near lines.
  for (int f = 0; f < 3; ++f) lines.push_back({pageBox.at(vertical, f), pageBox});
  for (const FloatRect& r : others) {
    const Box b(r);
    for (int f = 0; f < 3; ++f) lines.push_back({b.at(vertical, f), b});
  }
  return lines;
}

// The three feature bits of an axis: left/top, centre, right/bottom.
std::array<uint8_t, 3> featureBits(bool vertical) {
  if (vertical) return {SnapEdges::Left, SnapEdges::CentreX, SnapEdges::Right};
  return {SnapEdges::Top, SnapEdges::CentreY, SnapEdges::Bottom};
}

// The nearest line to one of the box's chosen features, as the offset that
// puts the feature on it; none beyond the threshold.
bool nearestOffset(const Box& box, bool vertical, uint8_t edges, const std::vector<Line>& lines,
                   double threshold, double& offset) {
  const std::array<uint8_t, 3> bits = featureBits(vertical);
  // Starting at the threshold makes the strict comparison below reject lines farther away. Its
  // second clause admits a first line exactly at the threshold: with a threshold of 5 and a
  // feature at 100, a line at 105 gives 5, then one at 97 replaces it with -3. On equal distances
  // the earlier feature wins, then the earlier line.
  double best = threshold;
  bool found = false;
  for (int f = 0; f < 3; ++f) {
    if (!(edges & bits[size_t(f)])) continue;
    const double m = box.at(vertical, f);
    for (const Line& line : lines) {
      const double d = line.position - m;
      if (std::abs(d) < std::abs(best) || (!found && std::abs(d) <= threshold)) {
        best = d;
        found = true;
      }
    }
  }
  if (found) offset = best;
  return found;
}

// Guides for every line one of the box's chosen features lies on; lines at
// one position merge into one guide over both boxes.
void addGuides(const Box& box, bool vertical, uint8_t edges, const std::vector<Line>& lines,
               std::vector<SnapGuide>& guides) {
  constexpr double kOn = 1e-3;  // float noise of the stored Location
  const std::array<uint8_t, 3> bits = featureBits(vertical);
  for (int f = 0; f < 3; ++f) {
    if (!(edges & bits[size_t(f)])) continue;
    const double m = box.at(vertical, f);
    for (const Line& line : lines) {
      if (std::abs(line.position - m) > kOn) continue;
      // The guide spans both boxes: a box running from 100 to 200 and an owner from 400 to 500
      // give 100 to 500.
      const double from = std::min(box.runFrom(vertical), line.owner.runFrom(vertical));
      const double to = std::max(box.runTo(vertical), line.owner.runTo(vertical));
      auto same = std::find_if(guides.begin(), guides.end(), [&](const SnapGuide& g) {
        return g.vertical == vertical && std::abs(g.position - line.position) <= kOn;
      });
      if (same == guides.end()) {
        guides.push_back({vertical, line.position, from, to});
      } else {
        same->from = std::min(same->from, from);
        same->to = std::max(same->to, to);
      }
    }
  }
}

}  // namespace

FloatRect RotatedBounds(const FloatRect& box, double angleDegrees) {
  const double turns = angleDegrees / 360;
  // Whole turns such as 0, 360 or -720 return the box untouched, free of rounding from the sine
  // and cosine; an angle that is not finite does the same.
  if (!std::isfinite(angleDegrees) || turns == std::floor(turns)) return box;
  const double a = angleDegrees * std::numbers::pi / 180;
  const double c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
  const double w = double(box.Right) - box.Left, h = double(box.Bottom) - box.Top;
  const double cx = (double(box.Left) + box.Right) / 2, cy = (double(box.Top) + box.Bottom) / 2;
  // Half the width and height of the turned box. A 100 by 50 box at 90 degrees gives 25 and 50, so
  // it covers 50 by 100 about the same centre.
  const double hw = (w * c + h * s) / 2, hh = (w * s + h * c) / 2;
  return {float(cx - hw), float(cy - hh), float(cx + hw), float(cy + hh)};
}

SnapResult SnapBox(const FloatRect& moving, const std::vector<FloatRect>& others, QSizeF page,
                   double threshold, uint8_t edges) {
  SnapResult result;
  // Written as a negation so that a NaN threshold is refused along with zero and negative ones.
  if (!(threshold > 0)) return result;
  const Box box(moving);
  const std::vector<Line> columns = linesOf(true, others, page);
  const std::vector<Line> rows = linesOf(false, others, page);
  result.snappedX = nearestOffset(box, true, edges, columns, threshold, result.dx);
  result.snappedY = nearestOffset(box, false, edges, rows, threshold, result.dy);
  // Guides are taken from the shifted box, so they also show other chosen features that happen to
  // land on a line, not just the one that decided the shift.
  const Box moved(box.left + result.dx, box.top + result.dy, box.right + result.dx,
                  box.bottom + result.dy);
  if (result.snappedX) addGuides(moved, true, edges, columns, result.guides);
  if (result.snappedY) addGuides(moved, false, edges, rows, result.guides);
  return result;
}

SnapResize SnapResizedBox(const FloatRect& box, uint8_t edges, bool keepAspect,
                          const std::vector<FloatRect>& others, QSizeF page, double threshold) {
  SnapResize out{box, {}};
  SnapResult snap = SnapBox(box, others, page, threshold, edges);
  if (!snap.snappedX && !snap.snappedY) return out;
  double l = box.Left, t = box.Top, r = box.Right, b = box.Bottom;
  const double w = r - l, h = b - t;
  bool useX = snap.snappedX, useY = snap.snappedY;
  // With fixed proportions one edge determines the other, so just the smaller shift is kept, the
  // horizontal one on a tie.
  if (keepAspect && useX && useY) {
    useX = std::abs(snap.dx) <= std::abs(snap.dy);
    useY = !useX;
  }
  if (useX) (edges & SnapEdges::Left) ? l += snap.dx : r += snap.dx;
  if (useY) (edges & SnapEdges::Top) ? t += snap.dy : b += snap.dy;
  // w and h are the sizes before snapping. A 200 by 100 box whose right edge moves by 10 becomes
  // 210 wide and 105 high. A zero side has no proportions to follow, so then just the snapped edge
  // moves.
  if (keepAspect && w != 0 && h != 0) {
    // The other edge follows the proportions; the opposite corner stays.
    if (useX) {
      const double nh = (r - l) * h / w;
      (edges & SnapEdges::Top) ? t = b - nh : b = t + nh;
    } else {
      const double nw = (b - t) * w / h;
      (edges & SnapEdges::Left) ? l = r - nw : r = l + nw;
    }
  }
  out.box = {float(l), float(t), float(r), float(b)};
  // The first snap's guides may belong to an axis that was dropped, so they are looked up again
  // for the final box, with a tiny threshold and just the pulled edges of the axes used.
  const uint8_t shown = uint8_t(edges & ((useX ? SnapEdges::Left | SnapEdges::Right : 0) |
                                         (useY ? SnapEdges::Top | SnapEdges::Bottom : 0)));
  out.guides = SnapBox(out.box, others, page, 1e-3, shown).guides;
  return out;
}

}  // namespace fotelle
