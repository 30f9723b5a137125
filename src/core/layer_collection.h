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

// What a change touched, as bits of one set: the changes made inside one
// update are told together, once.
struct LayerChange {
  // A content layer added, removed, restacked, or changed in what it shows.
  static constexpr unsigned Layers = 1u << 0;
  // A selection frame added, removed or restacked: which layers are selected,
  // and which of them is the topmost.
  static constexpr unsigned Selection = 1u << 1;
  // The page picture made again (its size, its background).
  static constexpr unsigned Page = 1u << 2;
  // The view transform, or the look of a selection frame: a repaint only.
  static constexpr unsigned View = 1u << 3;
};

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
  // Takes a layer out of the collection and destroys it: handles to it are
  // empty from then on.
  void remove(CanvasLayer* layer);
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

  // The one listener of the collection's changes, told the LayerChange bits
  // of each. The editor's state is the listener and turns the changes into
  // its signals, which everything else connects to; setting a listener
  // replaces the one before (there is no chain to keep). A change made on a
  // worker thread outside an update calls the listener on that thread.
  using ChangeListener = std::function<void(unsigned changes)>;
  void setChangeListener(ChangeListener listener) { listener_ = std::move(listener); }
  void notifyChanged(unsigned changes = LayerChange::Layers) const {
    if (updating_ > 0) {
      pending_.fetch_or(changes, std::memory_order_relaxed);
    } else if (listener_) {
      listener_(changes);
    }
  }
  // Between these, changes are told once, at the end (a command that changes
  // many layers repaints the canvas once).
  void beginUpdate() { ++updating_; }
  void endUpdate();

 private:
  void insert(std::shared_ptr<CanvasLayer> layer, int index);
  static unsigned stackChangeOf(const CanvasLayer& layer);

  // Shared, so that handles can watch the layers (LayerHandle); nothing else
  // holds a shared pointer to a layer.
  std::vector<std::shared_ptr<CanvasLayer>> layers_;
  ViewTransform view_;
  bool viewShown_ = true;
  int updating_ = 0;
  ChangeListener listener_;
  // Layers refreshed on several threads inside one update all add to it.
  mutable std::atomic<unsigned> pending_ = 0;
};

}  // namespace fotelle
