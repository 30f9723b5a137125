// Writes the default asset library into a program folder:
//   fotelle_assetgen PROGRAM_DIR
// Everything is drawn here from fixed seeds, so two runs write the same files.

#include "generators.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>
#include <exception>

int main(int argc, char* argv[]) {
  // Text and templates need fonts, which need a GUI application; the offscreen
  // platform needs no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() != 2) {
    std::fputs("usage: fotelle_assetgen PROGRAM_DIR\n", stderr);
    return 2;
  }
  const QString dir = QDir(args[1]).absolutePath();
  QDir().mkpath(dir);
  QElapsedTimer timer;
  timer.start();
  try {
    struct Step {
      const char* name;
      void (*make)(const QString&);
    } steps[] = {
        {"masks", assetgen::makeMasks},
        {"frames", assetgen::makeFrames},
        {"clip art", assetgen::makeCliparts},
        {"textures", assetgen::makeTextures},
        {"backgrounds", assetgen::makeBackgrounds},
        {"photos", assetgen::makePhotos},
        {"resources", assetgen::makeResources},
        {"languages", assetgen::makeLanguages},
        {"help", assetgen::makeHelp},
        {"templates", assetgen::makeTemplates},
        {"icons", assetgen::makeIcons},
        {"action icons", assetgen::makeActionIcons},
    };
    for (const Step& step : steps) {
      const qint64 start = timer.elapsed();
      step.make(dir);
      std::printf("assetgen: %-12s %6.2f s\n", step.name, (timer.elapsed() - start) / 1000.0);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "assetgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
