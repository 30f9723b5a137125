#pragma once

// A dialog runner for window tests: each dialog the window opens is shown,
// checked against the question the script expects next and answered by the
// script's own clicks and keys. A dialog nobody expected fails the test with
// its question; an expected one that never came fails it too.

#include "editor/dialog_runner.h"

#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

class QFileDialog;

namespace fotelle::test {

class ScriptedDialogs : public DialogRunner {
 public:
  // Acts on the shown dialog as a user would; the dialog's result is what
  // the click or key left (a dialog still open afterwards is rejected).
  using Answer = std::function<void(QDialog&)>;

  ~ScriptedDialogs() override;

  // The next dialog must ask `question` (its text starts with it, see
  // questionOf) and is answered by `answer`.
  ScriptedDialogs& expect(const QString& question, Answer reply);

  // Every question asked, in order, expected or not.
  QStringList asked;
  // How many scripted answers are still waiting for their dialog.
  size_t pending() const { return script_.size(); }

 protected:
  int answer(QDialog& dialog) override;

 private:
  struct Step {
    QString question;
    Answer answer;
  };
  std::deque<Step> script_;
};

// What a dialog asks: a message box's text, else the dialog's title, else
// (a dialog without one) its class name.
QString questionOf(const QDialog& dialog);

// Ready answers.
ScriptedDialogs::Answer accept();
ScriptedDialogs::Answer reject();
// Clicks a message box's button.
ScriptedDialogs::Answer click(QMessageBox::StandardButton button);
// Types `path` into a file dialog's name box and clicks its Open or Save
// button; `seen`, when given, gets the folder the dialog showed first.
ScriptedDialogs::Answer chooseFile(const QString& path, QString* seen = nullptr);
// Cancels a file dialog; `seen`, when given, gets the folder it showed.
ScriptedDialogs::Answer cancelFile(QString* seen = nullptr);
// Runs `inside` on the dialog as a T (failing the test when it is not one).
template <class T>
ScriptedDialogs::Answer as(std::function<void(T&)> inside) {
  return [inside](QDialog& dialog) {
    T* typed = qobject_cast<T*>(&dialog);
    if (typed == nullptr) {
      ADD_FAILURE() << "the dialog \"" << questionOf(dialog).toStdString() << "\" is a "
                    << dialog.metaObject()->className() << ", not a "
                    << T::staticMetaObject.className();
      dialog.reject();
      return;
    }
    inside(*typed);
  };
}

}  // namespace fotelle::test
