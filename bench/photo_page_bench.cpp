// Opening a folder in the photo page: the time from choosing the folder until
// every thumbnail of the first screen is loaded and painted, with an empty
// thumbnail cache (cold) and with the cache the cold run filled (warm).
//
//   fotelle_photo_page_bench FOLDER [RUNS]
//
// The grid has the photo page's settings and size (194 x 470 pixels below the
// folder tree); it is painted off screen (QT_QPA_PLATFORM=offscreen is set
// when no platform is given).

#include "browse/widgets/thumb_grid_view.h"
#include "editor/pages/asset_page.h"

#include "bench_scene.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace fotelle;
using bench::median;

namespace {

struct Timing {
  double scan = 0;   // BrowseFolder returned: folder read, sorted, loader started
  double shown = 0;  // the first screen's thumbnails loaded and painted
};

Timing openFolder(const QString& folder, const QString& cache) {
  Timing t;
  ThumbGridView grid(AssetPage::browserSettings(AssetPageKind::Photo, cache));
  grid.resize(194, 470);
  grid.show();
  QCoreApplication::processEvents();
  QElapsedTimer timer;
  timer.start();
  grid.browser().BrowseFolder(folder);
  t.scan = double(timer.nsecsElapsed()) / 1e6;
  const auto firstScreenLoaded = [&] {
    const auto& items = grid.browser().visibleItems();
    if (items.empty()) return false;
    const int rows = grid.viewport()->height() / std::max(1, grid.grid().cellHeight) + 1;
    const int shown = std::min(int(items.size()), rows * grid.grid().columns);
    for (int i = 0; i < shown; ++i) {
      if (!items[size_t(i)]->loaded) return false;
    }
    return true;
  };
  while (!firstScreenLoaded()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (timer.elapsed() > 120000) return {t.scan, -1};
  }
  grid.viewport()->repaint();
  t.shown = double(timer.nsecsElapsed()) / 1e6;
  grid.browser().waitForLoader();  // the rest fills the cache for the warm runs
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 2 || !QFileInfo(QString::fromLocal8Bit(argv[1])).isDir()) {
    std::fprintf(stderr, "usage: %s FOLDER [RUNS]\n", argv[0]);
    return 2;
  }
  const QString folder = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  std::vector<double> cold, warm;
  for (int run = 0; run < runs; ++run) {
    QTemporaryDir cache;
    const Timing c = openFolder(folder, cache.path());
    const Timing w = openFolder(folder, cache.path());
    cold.push_back(c.shown);
    warm.push_back(w.shown);
    std::printf("run %d: cold %.1f ms (scan %.1f), warm %.1f ms (scan %.1f)\n", run + 1, c.shown,
                c.scan, w.shown, w.scan);
  }
  std::printf("first screen of %s: cold median %.1f ms, warm median %.1f ms (%d runs)\n",
              qPrintable(folder), median(cold), median(warm), runs);
  return 0;
}
