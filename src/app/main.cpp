/*
 * Starts the editor and runs it until its event loop ends. The application object comes first,
 * since the pixmaps, icon and windows below need it. The splash is painted before the main window
 * is built, because building it blocks the event loop. The window then replaces the splash,
 * receives the command-line arguments and takes over control.
 */
#include "editor/main_window.h"
#include "editor/program_info.h"
#include "persistence/settings_file.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QIcon>
#include <QPainter>
#include <QSplashScreen>
#include <QStyleFactory>

#include <memory>

namespace {

// The splash: resource/start.png with "LOADING..." over it; nothing without
// the picture.
std::unique_ptr<QSplashScreen> showSplash(const QString& programDir) {
  const QString file = QDir(programDir).filePath("resource/start.png");
  QPixmap picture;
  if (!QFileInfo::exists(file) || !picture.load(file)) return nullptr;
  {
    // The inner scope ends the painter before the splash takes the picture.
    QPainter p(&picture);
    QFont font("Arial");
    font.setPointSize(16);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(170, 125, 270, 375), Qt::AlignLeft | Qt::AlignTop, "LOADING...");
  }
  auto splash = std::make_unique<QSplashScreen>(picture, Qt::WindowStaysOnTopHint);
  splash->show();
  // No event loop runs yet, so this gives the splash its chance to be drawn.
  QApplication::processEvents();
  return splash;
}

// The desktop's installed icon when there is one, else the bundled pictures.
QIcon programIcon(const QString& libraryDir) {
  QIcon bundled;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    bundled.addFile(QDir(libraryDir).filePath(QString("icons/fotelle-%1.png").arg(size)),
                    QSize(size, size));
  }
  // The bundled sizes serve as the fallback when the theme has no such icon.
  return QIcon::fromTheme("fotelle", bundled);
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(fotelle::ProgramTitle));
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  const QString programDir = fotelle::libraryFolderFor(QCoreApplication::applicationDirPath());
  QApplication::setWindowIcon(programIcon(programDir));
  QGuiApplication::setDesktopFileName("fotelle");
  const QStringList arguments = app.arguments().mid(1);
  QElapsedTimer shown;
  // Started before the window is built, so that building time counts towards the splash's second:
  // 700 ms of it leaves about 300 ms to wait.
  shown.start();
  std::unique_ptr<QSplashScreen> splash = showSplash(programDir);
  fotelle::MainWindow window(programDir, fotelle::settingsFilePath());
  // Without a project to open the splash stays for about a second.
  while (splash && arguments.isEmpty() && shown.elapsed() < 1000) {
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  window.showMaximized();
  if (splash) splash->finish(&window);
  window.start(arguments);
  return app.exec();
}
