#include "output/flatten.h"

#include "core/new_rot_layer.h"

#include <QImage>

namespace fotelle {

void FlattenPage(Document& document, Bitmap32& target) {
  // Layers draw through QPainter, which blends premultiplied pixels; the page
  // goes over once and comes back once.
  QImage page = document.Page.image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  for (int i = 0; i < document.Layers.count(); ++i) {
    if (TNewRotLayer* layer = document.Layers.contentAt(i)) layer->PaintToPage(page);
  }
  page.convertTo(QImage::Format_ARGB32);  // in place: no second page of memory
  target = Bitmap32(page);
}

}  // namespace fotelle
