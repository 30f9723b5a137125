/*
 * Runs modal dialogs and counts the nested ones, so that the focus target gets the keyboard when
 * the outermost one ends, not while another is still open.
 */
#include "editor/dialog_runner.h"

#include <QColorDialog>
#include <QDialog>

namespace fotelle {

int DialogRunner::run(QDialog& dialog) {
  ++open_;
  const int result = answer(dialog);
  // The QPointer reads null once the target is destroyed.
  if (--open_ == 0 && focusTarget_ != nullptr && focusTarget_->isVisible())
    focusTarget_->setFocus(Qt::OtherFocusReason);
  return result;
}

int DialogRunner::answer(QDialog& dialog) {
  return dialog.exec();
}

QColor DialogRunner::chooseColor(const QColor& initial, QWidget* parent, const QString& title) {
  QColorDialog dialog(initial, parent);
  if (!title.isEmpty()) dialog.setWindowTitle(title);
  if (run(dialog) != QDialog::Accepted) return {};
  return dialog.selectedColor();
}

}  // namespace fotelle
