// Opening a template category of 200 templates in the template browser: the
// time from asking for the browser until the first screen of tiles shows its
// thumbnails (painted), and until every tile has its thumbnail.
//
//   fotelle_template_browser_bench [RUNS]
//
// The category is made in a temporary folder: 200 templates, each a project
// file beside a 135 x 92 JPEG thumbnail (the browser reads only thumbnails
// until a template is opened). Painted off screen (QT_QPA_PLATFORM=offscreen
// is set when no platform is given).

#include "editor/project/template_browser_dialog.h"
#include "i18n/language.h"
#include "imaging/bitmap32.h"
#include "imaging/picture_file.h"
#include "imaging/stderr_prompter.h"

#include "bench_scene.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollArea>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace fotelle;
using bench::median;

namespace {

constexpr int kTemplates = 200;

void makeCategory(const QString& folder) {
  for (int i = 0; i < kTemplates; ++i) {
    // Each thumbnail its own picture, so no decode is a repeat of another.
    Bitmap32 thumb(135, 92, 0xFF000000u);
    for (int y = 0; y < 92; ++y)
      for (int x = 0; x < 135; ++x)
        thumb.setPixel(x, y,
                       0xFF000000u | uint32_t((x * 2 + i) & 255) << 16 |
                           uint32_t((y * 3 + i * 7) & 255) << 8 | uint32_t((x ^ y) & 255));
    const QString base = QDir(folder).filePath(QString("layout %1").arg(i, 3, 10, QChar('0')));
    SaveJpegFile(base + ".jpg", thumb);
    QFile project(base + ".fcg");
    project.open(QIODevice::WriteOnly);
  }
}

struct Timing {
  double built = -1;  // the browser made: folder listed, tiles placed, thumbnails asked for
  double firstScreen = -1;
  double all = -1;
};

Timing openCategory(const QString& folder) {
  StderrPrompter prompter;
  const Translator english;
  QElapsedTimer timer;
  timer.start();
  TemplateBrowserDialog form(folder, "LAYOUTS", english, prompter, {});
  Timing t;
  t.built = double(timer.nsecsElapsed()) / 1e6;
  form.show();
  const int rows = form.tileArea()->viewport()->height() / 149 + 1;
  const int firstScreen = std::min(form.tileCount(), rows * 3);
  const auto loaded = [&form](int count) {
    for (int i = 0; i < count; ++i)
      if (!form.tile(i)->hasPicture()) return false;
    return true;
  };
  while (!loaded(firstScreen)) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (timer.elapsed() > 60000) return t;
  }
  form.tileArea()->viewport()->repaint();
  t.firstScreen = double(timer.nsecsElapsed()) / 1e6;
  while (!loaded(form.tileCount())) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (timer.elapsed() > 60000) return t;
  }
  t.all = double(timer.nsecsElapsed()) / 1e6;
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  QTemporaryDir library;
  makeCategory(library.path());
  std::vector<double> built, first, all;
  for (int run = 0; run < runs; ++run) {
    const Timing t = openCategory(library.path());
    built.push_back(t.built);
    first.push_back(t.firstScreen);
    all.push_back(t.all);
    std::printf("run %d: browser built %.1f ms, first screen %.1f ms, all %d tiles %.1f ms\n",
                run + 1, t.built, t.firstScreen, kTemplates, t.all);
  }
  std::printf(
      "category of %d templates: first screen median %.1f ms, all tiles median %.1f ms "
      "(%d runs)\n",
      kTemplates, median(first), median(all), runs);
  return 0;
}
