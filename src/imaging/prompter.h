#pragma once

#include <QString>
#include <QStringList>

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
  // An open dialog that takes several files at once ("Add..." of the user's
  // own clip art); none when the user cancels. Every prompter answers it
  // itself: a prompter that wraps another must hand it on, or the user would
  // get a single-file chooser.
  virtual QStringList chooseOpenFiles(const QString& title, const QString& filter,
                                      const QString& folder) = 0;

  // A folder chooser; empty when the user cancels (and where no real dialog
  // can be shown).
  virtual QString chooseFolder(const QString& /*title*/, const QString& /*folder*/) { return {}; }

  // A save dialog that also tells which entry (1-based) of `filter` the user
  // chose; `entry` comes in as the one to offer first. Without a real dialog
  // the entry stays as it came.
  virtual QString chooseSaveFileEntry(const QString& title, const QString& filter,
                                      const QString& suggestedPath, int& /*entry*/) {
    return chooseSaveFile(title, filter, suggestedPath);
  }
  // Yes, No or Cancel under a caption of the caller's (the save question is
  // captioned "Save Project"); without a real box the caption is not shown.
  virtual Answer askYesNoCancelTitled(const QString& /*title*/, const QString& text,
                                      const QString& detail = {}) {
    return askYesNoCancel(text, detail);
  }
};

}  // namespace fotelle
