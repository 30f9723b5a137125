#pragma once

#include "editor/controller.h"

namespace fotelle {

// The Edit menu: undo and redo, the copy list, delete, select all, the flips
// and the image settings dialog.
class EditController : public Controller {
  Q_OBJECT

 public:
  EditController(EditorState& state, ActionSet& actions, EditorSurface& surface,
                 QObject* parent = nullptr);

  void undo();
  void redo();
  void imageSettings();

 signals:
  // An undo or redo step was applied: controls that show a layer follow it.
  void stepApplied();
};

}  // namespace fotelle
