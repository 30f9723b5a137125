#pragma once

#include <QMainWindow>

namespace fotelle {

// The editor's main window. It only assembles the areas of the editor; each
// area's actions and logic live in their own controllers and modules.
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);

  // The title without a project name: the program title and its version.
  static QString baseCaption();
};

}  // namespace fotelle
