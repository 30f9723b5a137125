#pragma once

#include "editor/controller.h"

namespace fotelle {

// The Layer menu: the stacking order, lock and unlock, and the quarter turn
// of the canvas's pop-up menu.
class LayerController : public Controller {
  Q_OBJECT

 public:
  LayerController(EditorState& state, ActionSet& actions, EditorSurface& surface,
                  QObject* parent = nullptr);
};

}  // namespace fotelle
