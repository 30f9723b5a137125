#pragma once

#include "imaging/bitmap32.h"

namespace fotelle {

// Shrinks a width x height picture into the box keeping its aspect ratio, never
// enlarging it; the fitted size replaces the box. A zero or negative side gives
// an empty (0 x 0) result.
void FitWithin(int width, int height, int& boxWidth, int& boxHeight);

// The largest rectangle with the box's aspect ratio inside a width x height
// picture; it replaces the box. A zero or negative side gives 0 x 0.
void AspectCrop(int width, int height, int& boxWidth, int& boxHeight);

// Fills the dark area of a frame's mask with `color` (a pixel): where the
// mask's red value m is low, the picture's pixel becomes at least 255 - m
// opaque, blended towards the colour. Pixels are paired by index over the area
// both bitmaps have.
void TintByMask(Bitmap32& picture, const Bitmap32& mask, uint32_t color);

}  // namespace fotelle
