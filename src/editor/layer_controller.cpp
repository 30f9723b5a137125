/*
 * Registers the layer commands with the action set in the constructor, which is all the code the
 * class has. The handlers ask for context() when an action runs, not when it is registered.
 */
#include "editor/layer_controller.h"

namespace fotelle {

LayerController::LayerController(EditorState& state, ActionSet& actions, EditorSurface& surface,
                                 QObject* parent)
    : Controller(state, actions, surface, parent) {
  // Makes a handler for one stacking move; the move is captured by value, because the parameter is
  // gone when the action runs.
  const auto restack = [this](StackMove move) {
    return [this, move] { RestackLayers(context(), move); };
  };
  actions_.add("SendToFront", "Send to &Front", {}, restack(StackMove::SendToFront),
               "Send to Front");
  actions_.add("SendToBack", "Send to &Back", {}, restack(StackMove::SendToBack), "Send to Back");
  actions_.add("LayerTop", "Layer &Top", {}, restack(StackMove::LayerTop), "Layer Top");
  actions_.add("LayerBottom", "Layer B&ottom", {}, restack(StackMove::LayerBottom), "Layer Bottom");
  actions_.add(
      "Lock", "Lock", {}, [this] { LockLayers(context(), true); }, "Lock");
  actions_.add(
      "Unlock", "UnLock", {}, [this] { LockLayers(context(), false); }, "UnLock");
  actions_.add(
      "Rotate90", "Rotate90", {}, [this] { RotateLayers90(context()); }, "Rotate90");
}

}  // namespace fotelle
