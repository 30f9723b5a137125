/*
 * Binds the layer commands to their actions. Each handler asks for context() when it runs, not
 * when it is attached.
 */
#include "editor/layers/layer_controller.h"

namespace fotelle {

LayerController::LayerController(EditorState& state, ActionSet& actions, EditorSurface& surface,
                                 QObject* parent)
    : Controller(state, actions, surface, parent) {
  // Builds the handler for one stacking move; the move is captured by value because the handler
  // outlives this call.
  const auto restack = [this](StackMove move) {
    return [this, move] { RestackLayers(context(), move); };
  };
  attach(ActionId::SendToFront, restack(StackMove::SendToFront));
  attach(ActionId::SendToBack, restack(StackMove::SendToBack));
  attach(ActionId::LayerTop, restack(StackMove::LayerTop));
  attach(ActionId::LayerBottom, restack(StackMove::LayerBottom));
  attach(ActionId::Lock, [this] { LockLayers(context(), true); });
  attach(ActionId::Unlock, [this] { LockLayers(context(), false); });
  attach(ActionId::Rotate90, [this] { RotateLayers90(context()); });
}

}  // namespace fotelle
