#pragma once

#include "editor/dialog_runner.h"
#include "i18n/language.h"
#include "imaging/prompter.h"

#include <QMessageBox>
#include <QWidget>

class QFileDialog;

namespace fotelle {

// The window's prompter: message boxes and file dialogs over `parent`, texts
// translated into the current language, each run by `runner`. A file dialog
// asked for without a folder starts in the folder of the file last chosen
// (kept in `lastFolder`, the settings' value, when given), else in the
// Pictures folder.
class DialogPrompter : public Prompter {
 public:
  DialogPrompter(QWidget* parent, const Translator& texts, DialogRunner& runner,
                 QString* lastFolder = nullptr)
      : parent_(parent), texts_(texts), runner_(runner), lastFolder_(lastFolder) {}
  // The window the boxes are shown over (it may be made after the prompter).
  void setParent(QWidget* parent) { parent_ = parent; }
  // The program's own folders (its asset library): a file chosen there, a
  // background picture say, does not become where the next dialog starts.
  void setProgramFolder(const QString& folder) { programFolder_ = folder; }

  void error(const QString& text, const QString& detail = {}) override;
  void information(const QString& text, const QString& detail = {}) override;
  bool askYesNo(const QString& text, const QString& detail = {}) override;
  Answer askYesNoCancel(const QString& text, const QString& detail = {}) override;
  QString chooseOpenFile(const QString& title, const QString& filter,
                         const QString& folder) override;
  QStringList chooseOpenFiles(const QString& title, const QString& filter,
                              const QString& folder) override;
  QString chooseSaveFile(const QString& title, const QString& filter,
                         const QString& suggestedPath) override;
  QString chooseFolder(const QString& title, const QString& folder) override;
  QString chooseSaveFileEntry(const QString& title, const QString& filter,
                              const QString& suggestedPath, int& entry) override;
  Answer askYesNoCancelTitled(const QString& title, const QString& text,
                              const QString& detail = {}) override;

  // A filter in the "Name|*.a;*.b|Name|*.c" form as Qt's file dialogs take it
  // ("Name (*.a *.b);;Name (*.c)"); a filter already in Qt's form is kept.
  static QString qtFilter(const QString& filter);

  // `folder`, or where a dialog starts when it is empty.
  QString startIn(const QString& folder) const;
  // Keeps the folder of a chosen file (or a chosen folder) for the next dialog.
  void remember(const QString& chosen, bool isFolder = false);

 private:
  // A message box of `text` and `detail` with `buttons`; gives the one
  // clicked (NoButton when closed).
  QMessageBox::StandardButton ask(QMessageBox::Icon icon, const QString& title, const QString& text,
                                  const QString& detail, QMessageBox::StandardButtons buttons);
  // Runs a file dialog set up as Qt's own static choosers set it up; gives
  // the chosen files (none when cancelled) and the filter entry chosen.
  QStringList runFileDialog(QFileDialog& dialog, QString* selectedFilter = nullptr);
  QString message(const QString& text, const QString& detail) const;
  QString dialogTitle(const QString& title) const;
  bool inProgramFolder(const QString& path) const;
  QString shownFilter(const QString& filter) const;

  QWidget* parent_;
  const Translator& texts_;
  DialogRunner& runner_;
  QString* lastFolder_;
  QString ownLastFolder_;  // without settings: for this run only
  QString programFolder_;
};

}  // namespace fotelle
