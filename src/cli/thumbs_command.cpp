/*
 * Runs the thumbnail loader over one folder without a window, then prints its counts and timing.
 * The arguments are folded into a settings object that already holds defaults, the folder is
 * checked, and a local event loop then waits for the browser's finished signal. The exit code is 2
 * for bad arguments, 1 for a missing folder and 0 once loading ends, even if some pictures were
 * unreadable.
 */
#include "cli/thumbs_command.h"

#include "browse/thumbs_browser.h"
#include "persistence/settings_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>

#include <cstdio>

namespace fotelle::cli {

namespace {

constexpr const char* kThumbsUsage =
    "usage: fotelle-cli thumbs DIR [--filter PATTERN] [--db FOLDER] [--size N] [--threads N]\n";

}  // namespace

int runThumbs(const QStringList& args) {
  QString folder;
  // The photo browser's settings as the editor gives them.
  TThumbsSettings settings;
  settings.ThumbSize = 79;
  settings.Buffer_ThumbSize = 500;
  settings.ThumbsFrameSize = 2;
  settings.ThumbsSpacing = 2;
  settings.ShowCaptions = true;
  settings.ThumbCaption_Settings = cap_ShowFileName | cap_ShowFileExt;
  settings.DBActive = true;
  settings.DBTableName = "Thumb_photo";
  const QString envDb = qEnvironmentVariable("FOTELLE_THUMBDB_DIR");
  settings.DBLocation =
      envDb.isEmpty() ? userCacheFolder() + "/thumbdb/photodb1" : envDb + "/photodb1";
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    // An option in last place has no value, so it falls through to the final else and prints the
    // usage: "DIR --size" returns 2.
    const bool hasValue = i + 1 < args.size();
    bool ok = true;
    if (a == "--filter" && hasValue) {
      settings.Filter = args[++i];
    } else if (a == "--db" && hasValue) {
      // Replaces the whole location; unlike the environment folder, it gets no "/photodb1"
      // appended.
      settings.DBLocation = args[++i];
    } else if (a == "--size" && hasValue) {
      // toInt clears ok on text that is not a number; zero and negatives are refused next.
      settings.Buffer_ThumbSize = args[++i].toInt(&ok);
      ok = ok && settings.Buffer_ThumbSize > 0;
    } else if (a == "--threads" && hasValue) {
      settings.LoaderThreads = args[++i].toInt(&ok);
      ok = ok && settings.LoaderThreads > 0;
    } else if (!a.startsWith("--") && folder.isEmpty()) {
      folder = a;
    } else {
      ok = false;
    }
    if (!ok) {
      std::fputs(kThumbsUsage, stderr);
      return 2;
    }
  }
  if (folder.isEmpty()) {
    std::fputs(kThumbsUsage, stderr);
    return 2;
  }
  if (!QFileInfo(folder).isDir()) {
    std::fprintf(stderr, "Error: the folder does not exist.\n%s\n", qPrintable(folder));
    return 1;
  }

  QElapsedTimer timer;
  timer.start();
  TThumbsBrowser browser(settings);
  QEventLoop loop;
  // The signal may arrive inside BrowseFolder, before the loop runs, and quit() has no effect on a
  // loop that is not running. The flag keeps exec() from then waiting for a signal that has
  // already passed.
  bool finished = false;
  QObject::connect(&browser, &TThumbsBrowser::OnfinishedLoading, [&] {
    finished = true;
    loop.quit();
  });
  browser.BrowseFolder(folder);
  if (!finished && browser.isLoading()) loop.exec();
  const double seconds = double(timer.nsecsElapsed()) / 1e9;

  int fromCache = 0, failed = 0;
  for (const auto& item : browser.items()) {
    fromCache += item->fromCache;
    failed += item->failed;
  }
  const int count = int(browser.visibleItems().size());
  std::printf("%d thumbnails, %d from the cache, %d unreadable, %.3f s", count, fromCache, failed,
              seconds);
  if (seconds > 0 && count > 0) std::printf(" (%.0f per second)", count / seconds);
  std::printf("\n");
  return 0;
}

}  // namespace fotelle::cli
