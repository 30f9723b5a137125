#pragma once

#include "commands/edit_context.h"
#include "core/canvas_layer.h"

#include <QHash>
#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

namespace fotelle {

class TNewRotLayer;

// One line of the layers panel: a content layer of the page, top of the stack
// first. The page frame is no line: it always covers the page and cannot be
// selected or restacked by hand.
struct LayerRow {
  LayerHandle<TNewRotLayer> layer;  // null once the layer is gone
  int index = 0;                    // position in the layer collection
  uint8_t kind = 0;
  QString name;  // the picture's file name or the text's first line; may be empty
  bool selected = false, locked = false;
  qint64 pictureKey = 0;  // changes when the thumbnail has to be drawn again
  friend bool operator==(const LayerRow&, const LayerRow&) = default;
};

// The rows of the panel, top first.
std::vector<LayerRow> LayerRows(const Document& document);

// The language key of a layer kind's name ("Photo", "Clip Art", ...).
QString LayerKindKey(uint8_t kind);

// Small pictures of the layers, at most `side` pixels a side, made once per
// picture the layer shows and kept while the layer shows it.
class LayerThumbnails {
 public:
  explicit LayerThumbnails(int side) : side_(side) {}
  QImage of(const TNewRotLayer& layer, qint64 pictureKey);
  // Forgets the thumbnails of layers no longer in `rows`.
  void keepOnly(const std::vector<LayerRow>& rows);

 private:
  struct Entry {
    qint64 key = 0;
    QImage picture;
  };
  int side_;
  QHash<const TNewRotLayer*, Entry> cache_;
};

// A click on a row: selects the layer alone, or with `adding` (Ctrl) adds it
// to the selection or takes it out again. The page frame is never selected.
void SelectFromList(Document& document, TNewRotLayer* layer, bool adding);

// Locks or unlocks one layer (selected or not) as one undo step.
void SetLayerLocked(EditContext& context, TNewRotLayer& layer, bool locked);

// Moves a layer to the stack position another layer has now (a drag in the
// panel), as one undo step of the stacking kind. Selection frames stay on top;
// a locked layer stays where it is. False when nothing moved.
bool MoveLayerInStack(EditContext& context, TNewRotLayer& layer, int toIndex);

}  // namespace fotelle
