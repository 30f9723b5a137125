#pragma once

// A real portrait for the framing tests: NASA's public-domain photo of an
// astronaut (512 x 512), as Debian's python3-imageio ships it, and where her
// face and head are in it.

#include "imaging/bitmap32.h"

#include <QPoint>
#include <QRect>
#include <QSize>

namespace fotelle::test {

// Her face as a face detector finds it, and her head with the hair.
inline constexpr QRect kPortraitFace{177, 66, 97, 97};
inline constexpr QRect kPortraitHead{158, 20, 135, 143};

// The portrait; a failed assertion (naming the package) when it is missing.
Bitmap32 portrait();
// The portrait enlarged `scale` times with its top-left at `at` on a grey
// canvas.
Bitmap32 portraitOnCanvas(QSize canvas, QPoint at, int scale);
// A rectangle of the portrait where it lies on such a canvas.
QRect onCanvas(const QRect& inPortrait, QPoint at, int scale);

}  // namespace fotelle::test
