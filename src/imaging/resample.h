#pragma once

#include "imaging/bitmap32.h"

#include <QImage>
#include <QRect>
#include <QTransform>

namespace fotelle {

// Stretching pictures and drawing them through affine transforms.
//
// Resampling works per axis: where an axis is reduced by more than 2x, each
// output pixel is the area average (box filter) of the source pixels it covers,
// partly covered ones by their share; otherwise it is a bilinear sample taken
// at the output pixel's centre. Colours are averaged weighted by their alpha
// (in premultiplied terms), so transparent pixels lend no colour to their
// neighbours; results are ordinary, non-premultiplied pixels.

// A region of a source that reaches outside the source picture is not drawn at
// all when it is wider or higher than this.
constexpr int kMaxOutsideRegionSide = 20000;

// The whole of `source` stretched to width x height, with the source's draw
// settings. An empty source or a side of 0 or less gives an empty bitmap.
// Throws PictureError when the size is beyond the picture limit.
Bitmap32 resampled(const Bitmap32& source, int width, int height);

// Stretches the `sourceRect` region of `source` onto `targetRect` of `target`,
// replacing the target's pixels there (no blending); parts of targetRect outside
// the target are left out. The parts of the region outside the source picture
// are transparent (alpha 0), and a region that reaches outside the source and is
// more than kMaxOutsideRegionSide pixels wide or high draws nothing. Bilinear
// samples stay within the region: at its edges they repeat its edge pixels.
void resampleInto(Bitmap32& target, QRect targetRect, const Bitmap32& source, QRect sourceRect);

// Draws `source` onto `target` through `transform` (source coordinates to
// target coordinates), with bilinear sampling, antialiased edges and
// source-over blending, the source's alpha scaled by masterAlpha / 255
// (clamped to 0..255). Only target pixels inside `clip` change. Coordinates are
// continuous: pixel (x, y) covers [x, x + 1) x [y, y + 1), its centre is at
// (x + 0.5, y + 0.5), and each target pixel takes the source at the place its
// centre maps back to; the identity transform therefore puts source pixel
// (x, y) onto target pixel (x, y). Both bitmaps are non-premultiplied; a
// transparent target receives the source's own colours.
void drawBlend(Bitmap32& target, const Bitmap32& source, const QTransform& transform,
               int masterAlpha, const QRect& clip);

// The same onto a QImage, for the canvas that keeps premultiplied caches: with
// Format_ARGB32_Premultiplied on both sides the drawing needs no conversions
// (other formats QPainter can paint on work too, more slowly).
void drawBlend(QImage& premultipliedTarget, const QImage& premultipliedSource,
               const QTransform& transform, int masterAlpha, const QRect& clip);

}  // namespace fotelle
