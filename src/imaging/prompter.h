#pragma once

#include <QString>

namespace fotelle {

// Every message box and question of the program goes through this interface, so
// code below the editor never opens a dialog. The editor shows real boxes; tests
// answer from a script; the command-line tool prints to stderr.
//
// `text` is the system's own English text, which the implementation translates;
// `detail` (a path, a name) is shown after it on a new line, untranslated.
class Prompter {
 public:
  enum class Answer { Yes, No, Cancel };

  virtual ~Prompter() = default;
  virtual void error(const QString& text, const QString& detail = {}) = 0;
  virtual void information(const QString& text, const QString& detail = {}) = 0;
  virtual bool askYesNo(const QString& text, const QString& detail = {}) = 0;
  virtual Answer askYesNoCancel(const QString& text, const QString& detail = {}) = 0;
  // Empty when the user cancels.
  virtual QString chooseOpenFile(const QString& title, const QString& filter,
                                 const QString& folder) = 0;
  virtual QString chooseSaveFile(const QString& title, const QString& filter,
                                 const QString& suggestedPath) = 0;
};

}  // namespace fotelle
