/*
 * Owns the canvas layers in stacking order and keeps each layer's back pointer in step with its
 * membership. Changes to the stack, the view or a layer end in notifyChanged, which calls
 * onChanged at once or, during an update, leaves it to endUpdate.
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
  if (collection_) collection_->notifyChanged();
}

// Clearing notifies, so whatever onChanged uses must still be alive here.
LayerCollection::~LayerCollection() {
  clear();
}

int LayerCollection::indexOf(const CanvasLayer* layer) const {
  for (size_t i = 0; i < layers_.size(); ++i) {
    if (layers_[i].get() == layer) return int(i);
  }
  return -1;
}

void LayerCollection::insert(std::unique_ptr<CanvasLayer> layer, int index) {
  layer->collection_ = this;
  // Any index outside 0..count, such as the default -1, means on top.
  if (index < 0 || index > count()) index = count();
  layers_.insert(layers_.begin() + index, std::move(layer));
  notifyChanged();
}

std::unique_ptr<CanvasLayer> LayerCollection::take(CanvasLayer* layer) {
  const int i = indexOf(layer);
  if (i < 0) return nullptr;
  std::unique_ptr<CanvasLayer> out = std::move(layers_[size_t(i)]);
  layers_.erase(layers_.begin() + i);
  // The caller now owns the layer; unlinked, its index() gives -1 and changed() does nothing.
  out->collection_ = nullptr;
  notifyChanged();
  return out;
}

void LayerCollection::clear() {
  // Frames point at their layers and back; both go, so unlink them first.
  for (auto& layer : layers_) layer->collection_ = nullptr;
  layers_.clear();
  notifyChanged();
}

void LayerCollection::move(CanvasLayer* layer, int index) {
  const int from = indexOf(layer);
  if (from < 0) return;
  // A found layer means count() is at least 1, so the clamp range is valid.
  index = std::clamp(index, 0, count() - 1);
  if (index == from) return;
  std::unique_ptr<CanvasLayer> held = std::move(layers_[size_t(from)]);
  layers_.erase(layers_.begin() + from);
  // The index counts positions after the erase: moving A to 2 in A B C D gives B C A D.
  layers_.insert(layers_.begin() + index, std::move(held));
  notifyChanged();
}

TNewRotLayer* LayerCollection::contentAt(int index) const {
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
  if (updating_ == 0 && pending_) {
    // Reset before notifying, so a change made inside the callback is not lost.
    pending_ = false;
    notifyChanged();
  }
}

void LayerCollection::setView(const ViewTransform& view) {
  if (view == view_) return;
  view_ = view;
  notifyChanged();
}

}  // namespace fotelle
