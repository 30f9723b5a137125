/*
 * Lets printing tests learn when a job has landed as a PDF and where its ink lies. A caller notes
 * the files before printing, then polls until lpstat shows an empty queue and a file outside that
 * list exists.
 */
#include "output/print_system.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

namespace fotelle::test {

namespace {

QString outFolder() {
  return qEnvironmentVariable("FOTELLE_TEST_CUPS_OUT");
}

// Whether the queue still holds a job that is not finished.
bool jobsPending() {
  QProcess lpstat;
  lpstat.start("lpstat", {"-o", printQueue()});
  // An lpstat that hangs or cannot start counts as a pending job, so the caller keeps waiting
  // until its own limit.
  if (!lpstat.waitForFinished(10000)) return true;
  return !lpstat.readAllStandardOutput().trimmed().isEmpty();
}

}  // namespace

bool havePrintSystem() {
  const QString server = qEnvironmentVariable("CUPS_SERVER");
  return !server.isEmpty() && QFileInfo::exists(server) && !outFolder().isEmpty();
}

QString printQueue() {
  return qEnvironmentVariable("FOTELLE_TEST_QUEUE", "FotelleTestPDF");
}

QStringList printedFiles() {
  QStringList files;
  for (const QFileInfo& f : QDir(outFolder()).entryInfoList({"*.pdf"}, QDir::Files)) {
    files << f.absoluteFilePath();
  }
  return files;
}

QString waitForPrintedFile(const QStringList& before, int limitMs) {
  const QDeadlineTimer deadline(limitMs);
  while (!deadline.hasExpired()) {
    if (!jobsPending()) {
      for (const QString& file : printedFiles()) {
        if (!before.contains(file)) return file;
      }
    }
    QThread::msleep(100);
  }
  return {};
}

QRect inkBounds(const QImage& page) {
  QRect bounds;
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) {
      const QRgb c = page.pixel(x, y);
      // One channel below 250 makes ink, so near-white such as 252 counts as paper. A page without
      // ink leaves the rectangle null.
      if (qRed(c) < 250 || qGreen(c) < 250 || qBlue(c) < 250) bounds |= QRect(x, y, 1, 1);
    }
  }
  return bounds;
}

}  // namespace fotelle::test
