#pragma once

#include "imaging/bitmap32.h"

#include <cstdint>

namespace fotelle {

// Operations on the alpha of layer pictures (masks, shadows, outlines). Each
// changes only the bytes it names and leaves the others as they are. Where two
// pictures take part and their sizes differ, only the area both have (the
// smaller width by the smaller height, from the top left) is worked on; the
// rest of the picture stays as it was.

// Scales each pixel's alpha by the intensity of the mask pixel at the same
// place: alpha = i * alpha / 255 (integer division) with
// i = (61 R + 174 G + 21 B) shr 8. A white mask keeps, a black one removes.
void MaskAlpha(Bitmap32& picture, const Bitmap32& mask);

// alpha = min(255, alpha + the other's alpha).
void AlphaUnion(Bitmap32& picture, const Bitmap32& other);

// Each destination pixel takes the alpha of the source pixel at its place.
void CopyAlpha(Bitmap32& destination, const Bitmap32& source);

// Every pixel takes the red, green and blue of `color` and keeps its alpha.
void Colourise(Bitmap32& picture, uint32_t color);

// Softens the alpha in `s` passes with radius s, s - 1, ..., 1. A pass sets
// each alpha to the mean (shr 2) of the four alphas at (x +- r, y +- r), clamped
// into the picture, going through the rows top to bottom and each row left to
// right in place, so the rows above are already softened when read. Colours
// stay. s <= 0 does nothing; a radius beyond the picture costs at most about
// 256 passes, after which further ones cannot change anything.
void BlurAlpha(Bitmap32& picture, int s);

// Every alpha becomes 0; colours stay.
void ClearAlpha(Bitmap32& picture);

}  // namespace fotelle
