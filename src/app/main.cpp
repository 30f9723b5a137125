#include "editor/main_window.h"
#include "editor/program_info.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(fotelle::ProgramTitle));
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  fotelle::MainWindow window;
  window.show();
  return app.exec();
}
