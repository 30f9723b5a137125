#pragma once

#include "editor/controller.h"

class QMenu;

namespace fotelle {

// The Languages menu: English, one item per language file, More Languages.
// Choosing one switches every text of the editor at once.
class LanguagesController : public Controller {
  Q_OBJECT

 public:
  LanguagesController(EditorState& state, ActionSet& actions, EditorSurface& surface,
                      QObject* parent = nullptr);

  // Fills the menu with the language items.
  void fillMenu(QMenu* menu);
  void applyLanguage(int index);
};

}  // namespace fotelle
