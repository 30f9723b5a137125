#pragma once

// What the layout modes share: the box they fill, whole-pixel rounding and
// the crop that keeps a photo unstretched in its frame.

#include "layout/collage_layout.h"

#include <cmath>
#include <optional>
#include <vector>

namespace fotelle::layout::detail {

// The page less its margin: where the photos go.
struct ContentBox {
  int left = 0, top = 0, width = 0, height = 0;
};

// Page positions are rounded half up, always the same way, so two edges a
// whole spacing apart stay exactly that far apart.
inline int toPixel(double v) {
  return int(std::floor(v + 0.5));
}

// The largest part of a photo of `aspect` with the frame's aspect, centred.
inline CropBox centredCrop(const PixelRect& frame, double aspect) {
  CropBox crop;
  const double shown = double(frame.width) / double(frame.height);
  if (shown < aspect) {
    crop.width = shown / aspect;
    crop.left = (1 - crop.width) / 2;
  } else {
    crop.height = aspect / shown;
    crop.top = (1 - crop.height) / 2;
  }
  return crop;
}

// Each mode lays out the photos in the order given and returns their
// placements in that order, or nothing when the photos do not fit the box
// with that spacing (every frame at least a pixel each way).
std::optional<std::vector<Placement>> justifiedRows(const ContentBox& box,
                                                    const std::vector<PhotoShape>& photos,
                                                    int spacing, double maxCrop);
std::optional<std::vector<Placement>> slicingMosaic(const ContentBox& box,
                                                    const std::vector<PhotoShape>& photos,
                                                    int spacing);
std::optional<std::vector<Placement>> cellGrid(const ContentBox& box,
                                               const std::vector<PhotoShape>& photos, int spacing);

}  // namespace fotelle::layout::detail
