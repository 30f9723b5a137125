#pragma once

#include "editor/actions/action_set.h"
#include "editor/editor_state.h"
#include "editor/editor_surface.h"

#include <QObject>

#include <functional>

namespace fotelle {

// The base of the window's controllers, one per area of the menus (file,
// edit, layer, design, view, output, languages, help). A controller attaches
// the handlers of the actions the action table gives it and keeps their
// enabled state; its handlers call the commands on the editor state, and what
// it shows goes through the EditorSurface.
class Controller : public QObject {
  Q_OBJECT

 public:
  Controller(EditorState& state, ActionSet& actions, EditorSurface& surface,
             QObject* parent = nullptr)
      : QObject(parent), state_(state), actions_(actions), surface_(surface) {}

 protected:
  // The handler of `id`, which runs while this controller lives.
  void attach(ActionId id, std::function<void()> handler) {
    actions_.attach(id, this, std::move(handler));
  }
  QAction* action(ActionId id) const { return actions_.action(id); }
  EditContext& context() { return state_.context(); }
  Document& document() { return state_.document(); }

  EditorState& state_;
  ActionSet& actions_;
  EditorSurface& surface_;
};

}  // namespace fotelle
