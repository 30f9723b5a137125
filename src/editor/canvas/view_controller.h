#pragma once

#include "editor/controller.h"

namespace fotelle {

// The View menu: the full-screen preview of the flattened page, and whether
// dragged layers snap to guide lines (a setting kept in the settings file).
class ViewController : public Controller {
  Q_OBJECT

 public:
  ViewController(EditorState& state, ActionSet& actions, EditorSurface& surface,
                 QObject* parent = nullptr);

  // `MenuPreviewClick`.
  void preview();
  // Gives the canvas the snapping setting (once the canvas exists).
  void applySnapping();
};

}  // namespace fotelle
