#pragma once

#include "history/un_re_do.h"

namespace fotelle {

// The states the undo steps of a layer's size and place keep, taken from the
// layer as it is.

// A text layer's picture, place, font size and placement (a resize step).
TextResizeState textResizeStateOf(const TNewRotLayer& layer);

// A geometry node with the layer's current values on both sides; the caller
// fills the "after" side once the layer has changed.
GeometryNode geometryBefore(const TNewRotLayer& layer);
void fillGeometryAfter(GeometryNode& node, const TNewRotLayer& layer);

}  // namespace fotelle
