// The photo browser's loader over a folder, in process, as the editor runs it
// (Buffer_ThumbSize 500, cache on):
//   thumbs_bench FOLDER [RUNS]
// cold: an empty cache, every picture decoded and stored; warm: the same
// folder again with a new browser over the filled cache. Prints thumbnails per
// second for each run and the median.

#include "browse/thumbs_browser.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using fotelle::TThumbsBrowser;
using fotelle::TThumbsSettings;

struct Run {
  double seconds;
  int count;
  int fromCache;
};

Run browseOnce(const TThumbsSettings& settings, const QString& folder) {
  QElapsedTimer timer;
  timer.start();
  TThumbsBrowser browser(settings);
  browser.BrowseFolder(folder);
  browser.waitForLoader();
  Run run{double(timer.nsecsElapsed()) / 1e9, int(browser.items().size()), 0};
  for (const auto& item : browser.items()) run.fromCache += item->fromCache;
  return run;
}

void report(const char* what, std::vector<Run> runs) {
  for (const Run& r : runs) {
    std::printf("%s: %d thumbnails (%d from the cache) in %.3f s = %.0f per second\n", what,
                r.count, r.fromCache, r.seconds, r.count / r.seconds);
  }
  std::sort(runs.begin(), runs.end(),
            [](const Run& a, const Run& b) { return a.seconds < b.seconds; });
  const Run& median = runs[runs.size() / 2];
  std::printf("%s median: %.0f thumbnails per second\n", what, median.count / median.seconds);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: thumbs_bench FOLDER [RUNS]\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
  TThumbsSettings settings;
  settings.ThumbSize = 79;
  settings.Buffer_ThumbSize = 500;
  settings.DBActive = true;
  settings.DBTableName = "Thumb_photo";

  std::vector<Run> cold, warm;
  for (int i = 0; i < runs; ++i) {
    QTemporaryDir db;
    settings.DBLocation = db.path();
    cold.push_back(browseOnce(settings, folder));
    if (i == runs - 1) {
      for (int j = 0; j < runs * 3; ++j) warm.push_back(browseOnce(settings, folder));
    }
  }
  report("cold", cold);
  report("warm", warm);
  return 0;
}
