#include "editor/dialog_runner.h"

#include <QColorDialog>
#include <QDialog>

namespace fotelle {

int DialogRunner::run(QDialog& dialog) {
  return dialog.exec();
}

QColor DialogRunner::chooseColor(const QColor& initial, QWidget* parent, const QString& title) {
  QColorDialog dialog(initial, parent);
  if (!title.isEmpty()) dialog.setWindowTitle(title);
  if (run(dialog) != QDialog::Accepted) return {};
  return dialog.selectedColor();
}

}  // namespace fotelle
