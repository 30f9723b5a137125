#pragma once

#include "commands/edit_context.h"
#include "commands/text_render.h"

namespace fotelle {

// Re-renders a text layer whose Location was resized (by the selection frame,
// the layer scale slider or a zoom step) from `oldLocation` to
// `newLocation`: the font size follows the height ratio, the picture is drawn
// again with the Text page's fill and outline, and TextScaleX follows the new
// width. Nothing happens when the size did not change or the layer has no
// text style. The Location itself is the caller's.
void RerenderAfterResize(EditContext& context, TNewRotLayer& layer, const FloatRect& oldLocation,
                         const FloatRect& newLocation);

}  // namespace fotelle
