#pragma once

#include "core/document.h"
#include "core/new_rot_layer.h"
#include "imaging/bitmap32.h"

#include <QImage>

namespace fotelle {

// The page with every content layer drawn at page scale from its full-size
// pictures, at the page's own pixel size whatever the zoom. Selection frames
// are left out.
void FlattenPage(Document& document, Bitmap32& target);

// Draws layers onto a copy of a page one at a time, bottom first: what
// FlattenPage does, for a caller that has the layers one by one (an export
// that draws each layer as soon as it is built). Drawing every content layer
// of a document in its order gives FlattenPage's page exactly.
class PageFlattener {
 public:
  explicit PageFlattener(const Bitmap32& page);
  void draw(TNewRotLayer& layer) { draw(layer, layer.PreparePagePaint()); }
  // `paint` is the layer's PreparePagePaint(), made by the caller (perhaps on
  // another thread while the layer below was drawn).
  void draw(TNewRotLayer& layer, const TNewRotLayer::PagePaint& paint);
  // The page with the layers drawn; the flattener is spent.
  Bitmap32 finish();

 private:
  QImage page_;  // premultiplied, as QPainter blends
  uchar* pixels_;
  int bands_;
};

}  // namespace fotelle
