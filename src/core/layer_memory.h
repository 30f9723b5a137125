#pragma once

#include "core/geometry.h"

#include <QSize>

#include <cstdint>

namespace fotelle {

// What a content layer will be built from, as a project's record states it.
struct LayerShape {
  QSize picture;        // the source picture's size
  FloatRect location;   // page pixels
  IntRect crop;         // the part of the picture shown
  float viewScale = 1;  // view pixels per page pixel
  bool fitted = false;  // has a sub-frame or a mask (fitted view pictures)
  bool shadow = false;
  int shadowSoftness = 0;
};

// The bytes of the pictures a layer of that shape keeps besides its source
// picture (what TNewRotLayer::cacheBytes measures once it is built): the
// picture at view scale, the composed view picture and its paint copy, fitted
// sub-frame and mask pictures, and the page-scale shadow with its view copies.
// Saturates instead of overflowing for absurd shapes.
int64_t estimateLayerCacheBytes(const LayerShape& shape);

}  // namespace fotelle
