// Writes the default asset library into a program folder:
//   fotelle_assetgen [--calendar-year YEAR] PROGRAM_DIR
// or only the month pages of one year into a library written before:
//   fotelle_assetgen --calendar YEAR PROGRAM_DIR
// Everything is drawn here from fixed seeds, so two runs write the same files.

#include "generators.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>
#include <exception>
#include <functional>

namespace {

// The calendar a run draws without --calendar-year. The build passes its own
// (FOTELLE_CALENDAR_YEAR); neither looks at the clock, so two runs draw the
// same pages.
constexpr int kDefaultCalendarYear = 2027;

int usage() {
  std::fputs(
      "usage: fotelle_assetgen [--calendar-year YEAR] PROGRAM_DIR\n"
      "       fotelle_assetgen --calendar YEAR PROGRAM_DIR   (the month pages of YEAR only)\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Text and templates need fonts, which need a GUI application; the offscreen
  // platform needs no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QStringList args = QCoreApplication::arguments().mid(1);
  int year = kDefaultCalendarYear;
  bool calendarOnly = false;
  if (args.size() == 3 && (args[0] == "--calendar" || args[0] == "--calendar-year")) {
    bool ok = false;
    year = args[1].toInt(&ok);
    // QDate and the weekday rules hold for any year the Gregorian calendar
    // has; a calendar for the year 0 or 10000 is a typing mistake.
    if (!ok || year < 1583 || year > 9999) {
      std::fprintf(stderr, "assetgen: not a year: %s\n", qPrintable(args[1]));
      return 2;
    }
    calendarOnly = args[0] == "--calendar";
    args = args.mid(2);
  }
  if (args.size() != 1) return usage();
  const QString dir = QDir(args[0]).absolutePath();
  if (calendarOnly && !QDir(dir + "/template").exists()) {
    std::fprintf(stderr, "assetgen: %s holds no template library to add a calendar to\n",
                 qPrintable(dir));
    return 1;
  }
  QDir().mkpath(dir);
  QElapsedTimer timer;
  timer.start();
  try {
    struct Step {
      const char* name;
      std::function<void(const QString&)> make;
    };
    std::vector<Step> steps;
    if (calendarOnly) {
      steps = {{"calendar", [year](const QString& d) { assetgen::makeCalendar(d, year); }}};
    } else {
      steps = {
          {"masks", assetgen::makeMasks},
          {"frames", assetgen::makeFrames},
          {"clip art", assetgen::makeCliparts},
          {"textures", assetgen::makeTextures},
          {"backgrounds", assetgen::makeBackgrounds},
          {"photos", assetgen::makePhotos},
          {"resources", assetgen::makeResources},
          {"languages", assetgen::makeLanguages},
          {"help", assetgen::makeHelp},
          {"templates", [year](const QString& d) { assetgen::makeTemplates(d, year); }},
          {"icons", assetgen::makeIcons},
          {"action icons", assetgen::makeActionIcons},
      };
    }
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
