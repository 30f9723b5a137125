#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

namespace fotelle {

class Translator;

// The "NEW PROJECT" chooser: one button per template category (the folders
// of the program folder's template folder, by name) and one for a blank
// project; below them one button per recent project (a missing one marked
// and disabled).
class NewProjectChooser : public QDialog {
  Q_OBJECT

 public:
  enum Choice { Closed = 0, Blank = 1, Category = 2, Recent = 3 };

  NewProjectChooser(const QString& programDir, const Translator& texts,
                    const QStringList& recentProjects = {}, QWidget* parent = nullptr);

  Choice choice() const { return choice_; }
  // The chosen category's folder (with a trailing separator) and caption.
  const QString& categoryPath() const { return categoryPath_; }
  const QString& categoryCaption() const { return categoryCaption_; }
  // The chosen recent project.
  const QString& recentPath() const { return recentPath_; }

  // Where the n-th button (0-based) sits: three columns, row by row.
  static QPoint buttonPosition(int n) { return {40 + (n % 3) * 196, 128 + (n / 3) * 50}; }

 private:
  Choice choice_ = Closed;
  QString categoryPath_;
  QString categoryCaption_;
  QString recentPath_;
};

}  // namespace fotelle
