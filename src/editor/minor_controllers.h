#pragma once

#include "editor/controller.h"

class QMenu;

namespace fotelle {

// The View menu: the full-screen preview (it comes with printing).
class ViewController : public Controller {
  Q_OBJECT

 public:
  ViewController(EditorState& state, ActionSet& actions, EditorSurface& surface,
                 QObject* parent = nullptr);
};

// Printing: Paper Settings, Print Preview, Print and the tool column's Print
// Setup (they come with their pages).
class OutputController : public Controller {
  Q_OBJECT

 public:
  OutputController(EditorState& state, ActionSet& actions, EditorSurface& surface,
                   QObject* parent = nullptr);
};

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

// The Help menu: the help page, the template download page, About.
class HelpController : public Controller {
  Q_OBJECT

 public:
  HelpController(EditorState& state, ActionSet& actions, EditorSurface& surface,
                 QObject* parent = nullptr);

  void helpContents();
  void about();
};

}  // namespace fotelle
