#pragma once

#include "i18n/language.h"
#include "imaging/prompter.h"

#include <QWidget>

namespace fotelle {

// The window's prompter: message boxes and file dialogs over `parent`, texts
// translated into the current language.
class DialogPrompter : public Prompter {
 public:
  DialogPrompter(QWidget* parent, const Translator& texts) : parent_(parent), texts_(texts) {}
  // The window the boxes are shown over (it may be made after the prompter).
  void setParent(QWidget* parent) { parent_ = parent; }

  void error(const QString& text, const QString& detail = {}) override;
  void information(const QString& text, const QString& detail = {}) override;
  bool askYesNo(const QString& text, const QString& detail = {}) override;
  Answer askYesNoCancel(const QString& text, const QString& detail = {}) override;
  QString chooseOpenFile(const QString& title, const QString& filter,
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

 private:
  QString message(const QString& text, const QString& detail) const;
  QString dialogTitle(const QString& title) const;
  QString shownFilter(const QString& filter) const;

  QWidget* parent_;
  const Translator& texts_;
};

}  // namespace fotelle
