#pragma once

#include "editor/controller.h"

#include <QUrl>

#include <functional>

class QTextBrowser;

class QUrl;

namespace fotelle {

// Opens a web page in the desktop's browser; a desktop that cannot is told.
void OpenWebPage(EditorState& state, const QUrl& page);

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
