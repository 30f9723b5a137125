#pragma once

// Choosing a slot's crop from what a picture shows: a pure function of the
// subjects found (detections in, rectangle out), kept apart from the
// detection so it is tested with made-up detections.

#include "framing/subjects.h"

#include <QPoint>
#include <QRect>
#include <QSize>

namespace fotelle::framing {

// The room kept round a face so that the head is in view, in face heights
// above and below it and in face widths to either side: a detected face runs
// from the brows to the chin, the hair and the top of the head lie above it.
inline constexpr double kHeadroomAbove = 0.5;
inline constexpr double kRoomBelow = 0.25;
inline constexpr double kRoomBeside = 0.2;
// Where the faces' middle goes in a window that has room to spare above and
// below them: a little above its middle, as portraits are framed.
inline constexpr double kFaceLine = 0.4;

// Where a crop of `window` pixels goes in a picture of `picture` pixels: its
// top-left corner. The crop always lies inside the picture (a window larger
// than the picture on one axis starts at 0 there).
//   - Faces: every face with its headroom when they all fit; else the largest
//     group of faces that fits (ties: the larger faces, then the group nearer
//     the picture's middle); a face larger than the window keeps its middle
//     in view.
//   - No faces: the salient region, in the middle of the crop as far as the
//     picture allows.
//   - Neither: the middle of the picture, exactly as a centred crop is cut
//     ((picture - window) / 2, rounded down).
QPoint PlaceCrop(const Subjects& subjects, QSize picture, QSize window);

// The largest crop of the slot's aspect (width / height) inside the picture,
// placed by PlaceCrop. An empty picture or an aspect that is no positive
// number gives an empty rectangle.
QRect ChooseCrop(const Subjects& subjects, QSize picture, double aspect);

}  // namespace fotelle::framing
