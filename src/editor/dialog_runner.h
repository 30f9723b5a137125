#pragma once

#include <QColor>
#include <QPointer>
#include <QString>

class QDialog;
class QWidget;

namespace fotelle {

// Every modal dialog of the window runs through a runner: code builds the
// dialog, hands it over, then reads the answer from the dialog. The window's
// runner shows it and waits for the user; tests give one that answers from a
// script and checks what was asked, so nothing races a dialog with a timer.
class DialogRunner {
 public:
  virtual ~DialogRunner() = default;
  // Runs `dialog` until it is answered and gives its result code (Accepted or
  // Rejected; a message box gives the button's code). Once the last open
  // dialog is answered, the keyboard focus goes to the focus target.
  int run(QDialog& dialog);

  // Where the keyboard focus goes after a dialog (the window's canvas, so its
  // keys such as Ctrl+Z work at once); none by default.
  void setFocusTarget(QWidget* target) { focusTarget_ = target; }

  // Qt's colour chooser, starting at `initial`; invalid when cancelled.
  QColor chooseColor(const QColor& initial, QWidget* parent, const QString& title = {});

 protected:
  // Shows the dialog and waits for its answer.
  virtual int answer(QDialog& dialog);

 private:
  QPointer<QWidget> focusTarget_;
  int open_ = 0;  // dialogs running, nested ones included
};

}  // namespace fotelle
