#pragma once

#include "core/canvas_layer.h"
#include "core/geometry.h"

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace fotelle {

class TNewRotLayer;
class TRotRubberbandLayer;

// The ordered layers of the canvas (content layers and selection frames in one
// list, index 0 at the bottom) and the view transform they are drawn with.
class LayerCollection {
 public:
  LayerCollection() = default;
  LayerCollection(const LayerCollection&) = delete;
  LayerCollection& operator=(const LayerCollection&) = delete;
  ~LayerCollection();

  int count() const { return int(layers_.size()); }
  CanvasLayer* at(int index) const { return layers_[size_t(index)].get(); }
  int indexOf(const CanvasLayer* layer) const;

  // Adds on top (or at `index`) and returns the layer.
  template <typename Layer>
  Layer* add(std::unique_ptr<Layer> layer, int index = -1) {
    Layer* raw = layer.get();
    insert(std::move(layer), index);
    return raw;
  }
  // Takes a layer out of the collection and hands it to the caller.
  std::unique_ptr<CanvasLayer> take(CanvasLayer* layer);
  void remove(CanvasLayer* layer) { take(layer); }
  void clear();
  // Moves the layer to position `index` (the others close up).
  void move(CanvasLayer* layer, int index);

  // The content layer at `index`, null when that entry is a selection frame.
  TNewRotLayer* contentAt(int index) const;
  TRotRubberbandLayer* frameAt(int index) const;

  const ViewTransform& view() const { return view_; }
  void setView(const ViewTransform& view);

  // Whether a screen shows the layers. When none does (an export), content
  // layers keep no pictures at the view scale: nothing is resampled for it.
  bool viewShown() const { return viewShown_; }
  void setViewShown(bool shown) { viewShown_ = shown; }

  // Called whenever a layer changed or the stack changed (the canvas repaints).
  std::function<void()> onChanged;
  void notifyChanged() const {
    if (updating_ > 0) {
      pending_ = true;
    } else if (onChanged) {
      onChanged();
    }
  }
  // Between these, changes are told once, at the end (a command that changes
  // many layers repaints the canvas once).
  void beginUpdate() { ++updating_; }
  void endUpdate();

 private:
  void insert(std::unique_ptr<CanvasLayer> layer, int index);

  std::vector<std::unique_ptr<CanvasLayer>> layers_;
  ViewTransform view_;
  bool viewShown_ = true;
  int updating_ = 0;
  // Layers refreshed on several threads inside one update all set it.
  mutable std::atomic<bool> pending_ = false;
};

}  // namespace fotelle
