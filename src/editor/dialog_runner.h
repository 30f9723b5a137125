#pragma once

#include <QColor>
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
  // Rejected; a message box gives the button's code).
  virtual int run(QDialog& dialog);

  // Qt's colour chooser, starting at `initial`; invalid when cancelled.
  QColor chooseColor(const QColor& initial, QWidget* parent, const QString& title = {});
};

}  // namespace fotelle
