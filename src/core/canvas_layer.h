#pragma once

#include <QPointF>

#include <memory>

namespace fotelle {

class LayerCollection;

// One entry of the canvas layer collection: a content layer (TNewRotLayer) or
// a selection frame (TRotRubberbandLayer). Index 0 is drawn first.
//
// The collection owns its layers through shared pointers and hands out no
// owning pointer of its own, so a layer taken out of it is gone; weak
// pointers (LayerHandle) tell when that has happened.
class CanvasLayer : public std::enable_shared_from_this<CanvasLayer> {
 public:
  enum class Class { Content, SelectionFrame };

  virtual ~CanvasLayer() = default;
  CanvasLayer(const CanvasLayer&) = delete;
  CanvasLayer& operator=(const CanvasLayer&) = delete;

  Class layerClass() const { return class_; }
  // The collection the layer belongs to; null while it belongs to none.
  LayerCollection* collection() const { return collection_; }
  // Position in the collection, -1 when it belongs to none.
  int index() const;

  // Whether a view point hits the layer.
  virtual bool hitTest(QPointF viewPoint) const = 0;

  // Layer options: every layer is visible; content layers and frames receive
  // pointer events.
  bool visible = true;
  bool receivesMouse = true;

 protected:
  explicit CanvasLayer(Class layerClass) : class_(layerClass) {}
  // Tells the collection's listener that the layer changed: a content layer's
  // change is a change of the layers, a frame's one of what the view shows.
  void changed() const;

 private:
  friend class LayerCollection;
  Class class_;
  LayerCollection* collection_ = nullptr;
};

// A reference to a layer that may be destroyed before the reference is (the
// frame a gesture holds, the layer a preview is shown on, a line of the
// layers panel): it answers null once its layer is gone, without looking
// through the collection, and never keeps the layer alive. An undo that
// brings a deleted layer back makes a new layer, so a handle to the deleted
// one stays empty. A handle of a layer that no collection ever owned (one
// made on the stack) is empty from the start.
template <typename Layer>
class LayerHandle {
 public:
  LayerHandle() = default;
  // Not explicit: a handle is taken wherever its layer is at hand.
  LayerHandle(Layer* layer) {
    if (layer != nullptr) life_ = layer->weak_from_this();
    if (!life_.expired()) layer_ = layer;
  }

  // The layer, or null once it is gone.
  Layer* get() const { return life_.expired() ? nullptr : layer_; }
  Layer* operator->() const { return get(); }
  Layer& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { *this = LayerHandle(); }

  // Whether the handle names `layer`, which must be alive (a gone layer's
  // address may be another layer's by now).
  friend bool operator==(const LayerHandle& handle, const Layer* layer) {
    return handle.get() == layer;
  }
  // Two handles are equal while they name the same layer, or both none.
  friend bool operator==(const LayerHandle& a, const LayerHandle& b) { return a.get() == b.get(); }

 private:
  std::weak_ptr<const CanvasLayer> life_;
  Layer* layer_ = nullptr;
};

}  // namespace fotelle
