// Make Collage of the twelve camera photos in the editor's window: the time
// from the command to the first layout shown on the canvas (every photo's
// place, before any picture is decoded), to all twelve pictures shown at the
// view's scale, and, apart, to OK's collage (the full 12 MP pictures decoded
// and placed as layers).
//
//   fotelle_make_collage_bench DATA [RUNS]
//
// DATA holds p01.jpg .. p12.jpg (bench/make-data.sh). The window is the
// editor's at 1280 x 800, painted off screen (QT_QPA_PLATFORM=offscreen is set
// when no platform is given); the twelve photos are chosen in its photo page,
// their thumbnails loaded, before the clock starts. Between runs the collage
// is undone and the preview cancelled, so each run starts from the same page.

#include "browse/widgets/thumb_grid_view.h"
#include "editor/canvas/canvas_view.h"
#include "editor/design/collage_controller.h"
#include "editor/design/collage_page.h"
#include "editor/design/collage_preview.h"
#include "editor/main_window.h"
#include "editor/pages/asset_pages.h"
#include "editor/pages/photo_page.h"
#include "imaging/parallel.h"

#include "bench_scene.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>
#include <vector>

using namespace fotelle;
using bench::Clock;
using bench::median;
using bench::msSince;

namespace {

// Runs the event loop until `done`, at most a minute; false on a timeout.
bool waitUntil(const std::function<bool()>& done) {
  const Clock::time_point start = Clock::now();
  while (!done()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    if (msSince(start) > 60000) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QDir data(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  QTemporaryDir program, settings, photos;
  QStringList files;
  for (int i = 1; i <= 12; ++i) {
    const QString name = QString("p%1.jpg").arg(i, 2, 10, QChar('0'));
    if (!QFile::link(data.absoluteFilePath(name), photos.filePath(name)) ||
        !QFileInfo(data.filePath(name)).isFile()) {
      std::fprintf(stderr, "usage: %s DATA [RUNS] (DATA/p01.jpg .. p12.jpg: bench/make-data.sh)\n",
                   argv[0]);
      return 2;
    }
    files << photos.filePath(name);
  }
  qputenv("FOTELLE_CACHE_DIR", QDir(settings.path()).filePath("cache").toUtf8());
  qputenv("FOTELLE_DATA_DIR", QDir(settings.path()).filePath("data").toUtf8());

  MainWindow window(program.path(), settings.filePath("cfg.ini"));
  window.show();
  QCoreApplication::processEvents();
  PhotoPage& page = *window.findChild<AssetPages*>()->photoPage();
  page.choosePhotoFolder(photos.path());
  ThumbGridView& grid = *page.grid();
  grid.browser().waitForLoader();
  QCoreApplication::processEvents();
  grid.setFocus();
  QTest::keyClick(&grid, Qt::Key_A, Qt::ControlModifier);  // all twelve
  CollageController& collage = window.collage();
  CollagePreview& preview = collage.preview();
  QAction* makeCollage = window.action(ActionId::MakeCollage);
  if (page.chosenPhotos().size() != 12 || !makeCollage->isEnabled()) {
    std::fprintf(stderr, "the twelve photos are not chosen\n");
    return 1;
  }

  std::vector<double> firstLayout, pictures, made;
  for (int run = 0; run < runs; ++run) {
    const Clock::time_point start = Clock::now();
    makeCollage->trigger();
    if (!waitUntil([&] { return preview.layout().has_value(); })) return 1;
    window.canvas().viewport()->repaint();
    firstLayout.push_back(msSince(start));
    if (!waitUntil([&] { return preview.picturesReady() == 12; })) return 1;
    window.canvas().viewport()->repaint();
    pictures.push_back(msSince(start));

    const Clock::time_point ok = Clock::now();
    collage.page()->okButton()->click();
    window.canvas().viewport()->repaint();
    made.push_back(msSince(ok));
    window.action(ActionId::Undo)->trigger();
    QCoreApplication::processEvents();
    std::printf("run %d: first layout %.1f ms, pictures shown %.1f ms, OK %.0f ms\n", run + 1,
                firstLayout.back(), pictures.back(), made.back());
  }
  std::printf(
      "Make Collage of 12 camera photos (%d worker threads): first layout on the canvas median "
      "%.1f ms, all pictures shown %.1f ms, OK's collage %.0f ms (%d runs)\n",
      WorkerCount(), median(firstLayout), median(pictures), median(made), runs);
  window.state().SetModified(false);
  return 0;
}
