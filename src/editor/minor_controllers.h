#pragma once

#include "editor/controller.h"

#include <QUrl>

#include <functional>

class QTextBrowser;

class QMenu;
class QUrl;

namespace fotelle {

// Opens a web page in the desktop's browser; a desktop that cannot is told.
void OpenWebPage(EditorState& state, const QUrl& page);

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

// The Help menu: the help page, the template download page and packs, About.
class HelpController : public Controller {
  Q_OBJECT

 public:
  HelpController(EditorState& state, ActionSet& actions, EditorSurface& surface,
                 QObject* parent = nullptr);

  // Opens the help in the desktop's browser, or in a window of the program's
  // own when the desktop cannot show it.
  void helpContents();
  void about();
  // Opens the template download page, then asks for a downloaded pack and
  // adds its templates to the user's own (New Project's MY TEMPLATES).
  void downloadTemplates();

  // Hands a page to the desktop; false when it cannot show it (replaceable,
  // for tests).
  std::function<bool(const QUrl&)> openOnDesktop;
  // The program's own help window, once it was needed.
  QTextBrowser* helpWindow() const { return helpWindow_; }

 private:
  QTextBrowser* helpWindow_ = nullptr;
};

}  // namespace fotelle
