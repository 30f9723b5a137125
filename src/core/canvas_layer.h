#pragma once

#include <QPointF>

namespace fotelle {

class LayerCollection;

// One entry of the canvas layer collection: a content layer (TNewRotLayer) or
// a selection frame (TRotRubberbandLayer). Index 0 is drawn first.
class CanvasLayer {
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
  // Tells the collection's listeners that the layer changed (they repaint).
  void changed() const;

 private:
  friend class LayerCollection;
  Class class_;
  LayerCollection* collection_ = nullptr;
};

}  // namespace fotelle
