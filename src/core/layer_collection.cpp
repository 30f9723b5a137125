/*
 * Keeps the layers in drawing order and turns each change of the stack or view into a notification
 * carrying change bits. A layer's back pointer to its collection is set on insertion and cut on
 * removal; through it the layer finds its index and reports its own changes.
 */
#include "core/layer_collection.h"

#include "core/new_rot_layer.h"
#include "core/rot_rubberband_layer.h"

#include <algorithm>

namespace fotelle {

int CanvasLayer::index() const {
  return collection_ ? collection_->indexOf(this) : -1;
}

void CanvasLayer::changed() const {
  if (collection_) {
    collection_->notifyChanged(class_ == Class::Content ? LayerChange::Layers : LayerChange::View);
  }
}

LayerCollection::~LayerCollection() {
  clear();
}

int LayerCollection::indexOf(const CanvasLayer* layer) const {
  for (size_t i = 0; i < layers_.size(); ++i) {
    if (layers_[i].get() == layer) return int(i);
  }
  return -1;
}

// This is for entries coming, going or moving; a frame changing in itself reports View through
// changed().
unsigned LayerCollection::stackChangeOf(const CanvasLayer& layer) {
  return layer.layerClass() == CanvasLayer::Class::Content ? LayerChange::Layers
                                                           : LayerChange::Selection;
}

void LayerCollection::insert(std::shared_ptr<CanvasLayer> layer, int index) {
  layer->collection_ = this;
  // Taken before the pointer is moved into the list, which leaves `layer` null.
  const unsigned change = stackChangeOf(*layer);
  // Any index out of range, such as -1, means the top.
  if (index < 0 || index > count()) index = count();
  layers_.insert(layers_.begin() + index, std::move(layer));
  notifyChanged(change);
}

void LayerCollection::remove(CanvasLayer* layer) {
  const int i = indexOf(layer);
  if (i < 0) return;
  // Must be read before the reset below, which may destroy the layer.
  const unsigned change = stackChangeOf(*layer);
  std::shared_ptr<CanvasLayer> gone = std::move(layers_[size_t(i)]);
  layers_.erase(layers_.begin() + i);
  gone->collection_ = nullptr;
  gone.reset();  // the listener finds its handles empty
  notifyChanged(change);
}

void LayerCollection::clear() {
  unsigned change = 0;
  // Frames point at their layers and back; both go, so unlink them first.
  for (auto& layer : layers_) {
    // With the link cut, a layer that calls changed() while being destroyed no longer reaches the
    // half-emptied list.
    layer->collection_ = nullptr;
    change |= stackChangeOf(*layer);
  }
  layers_.clear();
  if (change != 0) notifyChanged(change);
}

void LayerCollection::move(CanvasLayer* layer, int index) {
  const int from = indexOf(layer);
  if (from < 0) return;
  // The index is the final position: moving A to 2 in A, B, C gives B, C, A.
  index = std::clamp(index, 0, count() - 1);
  if (index == from) return;
  std::shared_ptr<CanvasLayer> held = std::move(layers_[size_t(from)]);
  layers_.erase(layers_.begin() + from);
  layers_.insert(layers_.begin() + index, std::move(held));
  notifyChanged(stackChangeOf(*layer));
}

TNewRotLayer* LayerCollection::contentAt(int index) const {
  // Out-of-range indexes give null, so callers may probe one step past either end.
  if (index < 0 || index >= count()) return nullptr;
  CanvasLayer* l = at(index);
  return l->layerClass() == CanvasLayer::Class::Content ? static_cast<TNewRotLayer*>(l) : nullptr;
}

TRotRubberbandLayer* LayerCollection::frameAt(int index) const {
  if (index < 0 || index >= count()) return nullptr;
  CanvasLayer* l = at(index);
  return l->layerClass() == CanvasLayer::Class::SelectionFrame
             ? static_cast<TRotRubberbandLayer*>(l)
             : nullptr;
}

void LayerCollection::endUpdate() {
  if (updating_ > 0) --updating_;
  // Nested updates report only when the outermost ends. The exchange takes and clears the
  // collected bits in one step.
  if (updating_ > 0) return;
  if (const unsigned changes = pending_.exchange(0); changes != 0) notifyChanged(changes);
}

void LayerCollection::setView(const ViewTransform& view) {
  // An equal view sends no notification. A new one does not refresh the layers; FitView does that
  // itself.
  if (view == view_) return;
  view_ = view;
  notifyChanged(LayerChange::View);
}

}  // namespace fotelle
