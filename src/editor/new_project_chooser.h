#pragma once

#include <QDialog>
#include <QString>

namespace fotelle {

class Translator;

// The "NEW PROJECT" chooser: one button per template category (the folders
// of the program folder's template folder, by name) and one for a blank
// project.
class NewProjectChooser : public QDialog {
  Q_OBJECT

 public:
  enum Choice { Closed = 0, Blank = 1, Category = 2 };

  NewProjectChooser(const QString& programDir, const Translator& texts, QWidget* parent = nullptr);

  Choice choice() const { return choice_; }
  // The chosen category's folder (with a trailing separator) and caption.
  const QString& categoryPath() const { return categoryPath_; }
  const QString& categoryCaption() const { return categoryCaption_; }

  // Where the n-th button (0-based) sits: three columns, row by row.
  static QPoint buttonPosition(int n) { return {40 + (n % 3) * 196, 128 + (n / 3) * 50}; }

 private:
  Choice choice_ = Closed;
  QString categoryPath_;
  QString categoryCaption_;
};

}  // namespace fotelle
