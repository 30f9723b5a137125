#pragma once

#include "core/geometry.h"

#include <QSizeF>

#include <cstdint>
#include <vector>

namespace fotelle {

// Lines a moving or resized box lines up with: the page's edges and centre
// lines and the edges and centres of the other layers. Everything here is in
// page pixels; the canvas turns its few screen pixels of reach into page
// pixels through the view scale before it asks.

// The features of a box that may snap, as bits.
struct SnapEdges {
  static constexpr uint8_t Left = 1u << 0;
  static constexpr uint8_t CentreX = 1u << 1;
  static constexpr uint8_t Right = 1u << 2;
  static constexpr uint8_t Top = 1u << 3;
  static constexpr uint8_t CentreY = 1u << 4;
  static constexpr uint8_t Bottom = 1u << 5;
  static constexpr uint8_t All = 0x3F;
};

// A guide shown while a box sits on a line: a vertical line at x = position
// (or a horizontal one at y = position) running from `from` to `to` along
// the other axis.
struct SnapGuide {
  bool vertical = true;
  double position = 0;
  double from = 0, to = 0;
  friend bool operator==(const SnapGuide&, const SnapGuide&) = default;
};

struct SnapResult {
  double dx = 0, dy = 0;  // what to add to the box to put it on its lines
  bool snappedX = false, snappedY = false;
  std::vector<SnapGuide> guides;
};

// The axis-aligned box around `box` turned by `angleDegrees` about its
// centre: rotated layers line up by what they cover.
FloatRect RotatedBounds(const FloatRect& box, double angleDegrees);

// Where `moving` goes to line up, for each axis on its own: the nearest line
// within `threshold` of one of its `edges` wins (the page's lines first on a
// tie). The guides are every line the moved box then touches.
SnapResult SnapBox(const FloatRect& moving, const std::vector<FloatRect>& others, QSizeF page,
                   double threshold, uint8_t edges = SnapEdges::All);

// A box being resized by its `edges` (a side or a corner): each pulled edge
// goes onto the nearest line within reach. `keepAspect` (corners) snaps only
// the nearer of the two edges and takes the other from the box's proportions,
// leaving the opposite corner in place.
struct SnapResize {
  FloatRect box;
  std::vector<SnapGuide> guides;
};
SnapResize SnapResizedBox(const FloatRect& box, uint8_t edges, bool keepAspect,
                          const std::vector<FloatRect>& others, QSizeF page, double threshold);

}  // namespace fotelle
