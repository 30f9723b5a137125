#include "editor/main_window.h"

#include "editor/program_info.h"

#include <QLabel>

namespace fotelle {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(baseCaption());
  auto* placeholder = new QLabel(tr("The collage editor is being built."), this);
  placeholder->setAlignment(Qt::AlignCenter);
  setCentralWidget(placeholder);
  resize(1024, 700);
}

QString MainWindow::baseCaption() {
  return QString("%1 %2").arg(QString::fromUtf8(ProgramTitle), QString::fromUtf8(VersionText));
}

}  // namespace fotelle
