#include "app/program_info.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStyleFactory>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(fotelle::ProgramTitle);
  QApplication::setStyle(QStyleFactory::create("Fusion"));

  QMainWindow window;
  window.setWindowTitle(QString("%1 %2").arg(fotelle::ProgramTitle, fotelle::VersionText));
  auto* placeholder = new QLabel(QObject::tr("The collage editor is being built."));
  placeholder->setAlignment(Qt::AlignCenter);
  window.setCentralWidget(placeholder);
  window.resize(1024, 700);
  window.show();
  return app.exec();
}
