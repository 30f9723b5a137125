// Saving and reopening a project of twenty photo layers made from 12 MP camera
// JPEGs, next to the time to decode those twenty JPEGs in the same process.
//   project_bench DATA OUTDIR

#include "core/document.h"
#include "imaging/parallel.h"
#include "imaging/picture_file.h"
#include "imaging/stderr_prompter.h"
#include "persistence/project_io.h"
#include "persistence/protected_text.h"

#include <QDir>
#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: project_bench DATA OUTDIR\n");
    return 2;
  }
  const QString data = argv[1], out = argv[2];
  QDir().mkpath(out);
  QStringList photos;
  for (int i = 0; i < 20; ++i)
    photos << QString("%1/p%2.jpg").arg(data).arg(i % 12 + 1, 2, 10, QChar('0'));
  fotelle::StderrPrompter prompter;

  // The baseline keeps the twenty pictures, as an open project must.
  auto t = Clock::now();
  {
    std::vector<fotelle::Bitmap32> kept(size_t(photos.size()));
    for (int i = 0; i < photos.size(); ++i)
      fotelle::LoadPictureFile(photos[i], kept[size_t(i)], prompter);
  }
  const double decodeMs = msSince(t);

  fotelle::Document d;
  fotelle::TFileHead head = fotelle::defaultFileHead();
  QString path;
  const fotelle::Translator english;
  fotelle::ProjectContext c{
      d, head, path, QCoreApplication::applicationDirPath(), prompter, english, QSize(1920, 1080)};
  d.Settings.Width = 3000;
  d.Settings.Height = 2400;
  d.RebuildPage(true, QSize(1920, 1080), prompter);
  for (int i = 0; i < photos.size(); ++i) {
    fotelle::Bitmap32 b;
    fotelle::LoadPictureFile(photos[i], b, prompter);
    const float x = float(i % 5) * 600, y = float(i / 5) * 600;
    d.addContentLayer(b, fotelle::lkPhoto, {x, y, x + 560, y + 420}, photos[i]);
  }
  const QString file = out + "/bench-project.fcg";
  t = Clock::now();
  const bool saved = fotelle::SaveProject(c, file, false);
  const double saveMs = msSince(t);
  // Each document is let go before the next open, so that every open, like
  // the decoding above, meets memory the process gave back rather than pages
  // the machine has not handed it for a while (dearer on this machine kind).
  d.Layers.clear();

  fotelle::Document opened;
  fotelle::TFileHead head2;
  QString path2;
  fotelle::ProjectContext c2{
      opened,           head2, path2, QCoreApplication::applicationDirPath(), prompter, english,
      QSize(1920, 1080)};
  t = Clock::now();
  const std::clock_t cpu0 = std::clock();
  const bool reopened = fotelle::OpenProject(c2, file, false);
  const double openMs = msSince(t);
  const double openCpuMs = double(std::clock() - cpu0) * 1000 / CLOCKS_PER_SEC;
  opened.Layers.clear();

  // The same open for an export (`fotelle-cli render`): no view pictures.
  fotelle::Document exported;
  fotelle::ProjectContext c3{
      exported,         head2, path2, QCoreApplication::applicationDirPath(), prompter, english,
      QSize(1920, 1080)};
  c3.forExport = true;
  t = Clock::now();
  const bool exportOpened = fotelle::OpenProject(c3, file, false);
  const double exportMs = msSince(t);
  std::printf(
      "20 photo layers (%d threads): save %.0f ms%s, open %.0f ms (processor %.0f ms)%s, open for "
      "export %.0f ms%s; decoding the 20 JPEGs one after another %.0f ms (open / decode = %.2f)\n",
      fotelle::WorkerCount(), saveMs, saved ? "" : " (FAILED)", openMs, openCpuMs,
      reopened ? "" : " (FAILED)", exportMs, exportOpened ? "" : " (FAILED)", decodeMs,
      openMs / decodeMs);
  return saved && reopened && exportOpened ? 0 : 1;
}
