#pragma once

#include "editor/action_set.h"
#include "editor/editor_state.h"
#include "editor/editor_surface.h"

#include <QObject>

namespace fotelle {

// The base of the window's controllers, one per area of the menus (file,
// edit, layer, design, view, output, languages, help). A controller owns its
// actions and their enabled state, and its handlers call the commands on the
// editor state; what it shows goes through the EditorSurface.
class Controller : public QObject {
  Q_OBJECT

 public:
  Controller(EditorState& state, ActionSet& actions, EditorSurface& surface,
             QObject* parent = nullptr)
      : QObject(parent), state_(state), actions_(actions), surface_(surface) {}

 protected:
  EditContext& context() { return state_.context(); }
  Document& document() { return state_.document(); }

  EditorState& state_;
  ActionSet& actions_;
  EditorSurface& surface_;
};

}  // namespace fotelle
