#include "editor/pages/text_box.h"

#include <QMimeData>

namespace fotelle {

bool TextBox::canInsertFromMimeData(const QMimeData* source) const {
  return source != nullptr && source->hasText();
}

void TextBox::insertFromMimeData(const QMimeData* source) {
  // Never handed to the toolkit's own insert, which is where it crashes.
  if (!canInsertFromMimeData(source)) return;
  insertPlainText(source->text().left(kMaxPasted));
}

}  // namespace fotelle
