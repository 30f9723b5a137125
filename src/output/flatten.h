#pragma once

#include "core/document.h"
#include "imaging/bitmap32.h"

namespace fotelle {

// The page with every content layer drawn at page scale from its full-size
// pictures, at the page's own pixel size whatever the zoom. Selection frames
// are left out.
void FlattenPage(Document& document, Bitmap32& target);

}  // namespace fotelle
