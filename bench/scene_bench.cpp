// The reference scene (scene.tsv: a 3000x2400 page, twelve 12 MP photos shown
// 900x675, rotated, half of them masked, all with a drop shadow) built as a
// Fotelle document, timed the way a user meets it:
//   scene_bench render DATA OUT.jpg   decode, build, FlattenPage, SaveJpegFile
//   scene_bench render DATA OUT.pdf   the same, written as a PDF page (WritePagePdf)
//   scene_bench project DATA OUT.fcg  the scene saved as a project (for fotelle-cli render)
//   scene_bench canvas DATA           repaint a 1920x1080 view at 40 % (with a page frame)
//   scene_bench refresh DATA          Refresh of one 12 MP photo layer at 25 %
//   scene_bench project DATA OUT.fcg  saves the scene as a project, for `fotelle-cli render`
//   scene_bench open-render SCENE.fcg OUT.jpg   what `fotelle-cli render` does: open and draw, save
//                                      (FOTELLE_THREADS=1 for one thread)
// Each prints its figures and the peak resident memory.

#include "bench_scene.h"
#include "commands/project_render.h"
#include "core/document.h"
#include "imaging/parallel.h"
#include "imaging/picture_file.h"
#include "imaging/stderr_prompter.h"
#include "output/flatten.h"
#include "output/pdf_export.h"
#include "output/print_pdf.h"
#include "persistence/autosave_store.h"
#include "persistence/project_io.h"
#include "scene_document.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using fotelle::Bitmap32;
using fotelle::Document;

using bench::buildScene;
using bench::Clock;
using bench::msSince;
using bench::peakRssMb;
using bench::readScene;
using bench::SceneRow;

// A page frame: a wide border with a soft inner edge, transparent inside.
Bitmap32 makeFrame(int w, int h) {
  Bitmap32 frame(w, h, 0);
  for (int y = 0; y < h; ++y) {
    uint32_t* row = frame.row(y);
    for (int x = 0; x < w; ++x) {
      const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
      const int a = edge < 80 ? 255 : edge < 120 ? (120 - edge) * 255 / 40 : 0;
      row[x] = fotelle::argb(uint32_t(a), 120, 80, 40);
    }
  }
  return frame;
}

int render(const QString& data, const QString& out) {
  const auto start = Clock::now();
  fotelle::StderrPrompter prompter;
  Document d;
  const double decodeMs = buildScene(d, data, prompter);
  const double buildMs = msSince(start) - decodeMs;
  const auto flattenStart = Clock::now();
  Bitmap32 page;
  fotelle::FlattenPage(d, page);
  const double flattenMs = msSince(flattenStart);
  const auto saveStart = Clock::now();
  if (out.endsWith(".pdf", Qt::CaseInsensitive)) {
    fotelle::WritePagePdf(out, page);
  } else {
    fotelle::SaveJpegFile(out, page);
  }
  const double saveMs = msSince(saveStart);
  std::printf(
      "render: total %.0f ms (decode %.0f, build %.0f, flatten %.0f, save %.0f), "
      "peak RSS %ld MB\n",
      msSince(start), decodeMs, buildMs, flattenMs, saveMs, peakRssMb());
  return 0;
}

int canvas(const QString& data) {
  fotelle::StderrPrompter prompter;
  Document d;
  buildScene(d, data, prompter);
  d.addContentLayer(makeFrame(3000, 2400), fotelle::lkFrame, {0, 0, 3000, 2400});
  d.RefreshAllLayers();
  QImage view(1920, 1080, QImage::Format_ARGB32_Premultiplied);
  d.paintView(view);  // first paint builds the page picture at view scale
  std::vector<double> times;
  for (int i = 0; i < 60; ++i) {
    const auto t = Clock::now();
    d.paintView(view);
    times.push_back(msSince(t));
  }
  std::sort(times.begin(), times.end());
  view.save("results-local/canvas-scene.png");
  std::printf(
      "canvas repaint 1920x1080 at 40 %%: median %.2f ms (min %.2f, max %.2f), "
      "peak RSS %ld MB\n",
      times[times.size() / 2], times.front(), times.back(), peakRssMb());
  return 0;
}

int refresh(const QString& data) {
  fotelle::StderrPrompter prompter;
  Document d;
  Bitmap32 photo;
  fotelle::LoadPictureFile(data + "/p01.jpg", photo, prompter);
  fotelle::TNewRotLayer* l = d.addContentLayer(photo, fotelle::lkPhoto, {0, 0, 4000, 3000});
  l->SetShadow(true);
  d.setViewScale(0.25f, QSize(1920, 1080));
  std::vector<double> times;
  for (int i = 0; i < 15; ++i) {
    const auto t = Clock::now();
    l->Refresh();
    times.push_back(msSince(t));
  }
  std::sort(times.begin(), times.end());
  std::printf("Refresh of a 12 MP photo layer at 25 %%: median %.1f ms (min %.1f, max %.1f)\n",
              times[times.size() / 2], times.front(), times.back());
  return 0;
}

// The scene as an open project, as autosave and save see it.
struct SceneProject {
  explicit SceneProject(const QString& data) { buildScene(d, data, prompter); }
  fotelle::StderrPrompter prompter;
  Document d;
  fotelle::TFileHead head = fotelle::defaultFileHead();
  QString path;
  const fotelle::Translator english;
  fotelle::ProjectContext c{d, head, path, QString(), prompter, english, QSize(1920, 1080)};
};

// The pause an autosave costs the window (the snapshot, on the interface
// thread) and the write it hands to its worker, for the reference scene.
int autosave(const QString& data, const QString& folder) {
  SceneProject scene(data);
  fotelle::ProjectContext& c = scene.c;
  fotelle::AutosaveStore store(folder);
  std::vector<double> pauses, writes;
  for (int i = 0; i < 7; ++i) {
    const auto t = Clock::now();
    fotelle::AutosaveSnapshot snapshot = store.takeSnapshot(c);
    const bool started = store.writeAsync(std::move(snapshot));
    pauses.push_back(msSince(t));
    store.waitForWrite();
    writes.push_back(msSince(t));
    if (!started || !store.lastError().isEmpty()) {
      std::fprintf(stderr, "autosave failed: %s\n", qPrintable(store.lastError()));
      return 1;
    }
  }
  store.discard();
  std::sort(pauses.begin(), pauses.end());
  std::sort(writes.begin(), writes.end());
  std::printf(
      "autosave of the scene: window pause median %.2f ms (max %.2f), background write median "
      "%.0f ms\n",
      pauses[pauses.size() / 2], pauses.back(), writes[writes.size() / 2]);
  return 0;
}

// The scene saved as a project, for timing `fotelle-cli render` on it.
int project(const QString& data, const QString& file) {
  SceneProject scene(data);
  return fotelle::SaveProject(scene.c, file, false) ? 0 : 1;
}

// `fotelle-cli render` of the scene's project, by phase: the open for export
// with each layer drawn as it is built (decoding on the workers, building and
// drawing here), then SaveJpegFile.
int renderProject(const QString& file, const QString& out) {
  const auto start = Clock::now();
  fotelle::StderrPrompter prompter;
  Document d;
  fotelle::TFileHead head;
  QString path;
  const fotelle::Translator english;
  fotelle::ProjectContext c{d, head, path, QString(), prompter, english, QSize(1280, 800)};
  Bitmap32 page;
  if (!fotelle::RenderProject(c, file, page)) return 1;
  const double openMs = msSince(start);
  const auto saveStart = Clock::now();
  fotelle::SaveJpegFile(out, page);
  std::printf(
      "render of the project (%d threads): total %.0f ms (open and draw %.0f, save %.0f), "
      "peak RSS %ld MB\n",
      fotelle::WorkerCount(), msSince(start), openMs, msSince(saveStart), peakRssMb());
  return 0;
}

// The scene's page written for print, each writer timed on the same
// flattened page (median of `runs`), with file sizes:
//   JPEG q90 (SaveJpegFile), the print PDF with a JPEG picture (WritePrintPdf,
//   its defaults), the print PDF without loss, and the Qt-written lossless
//   page (WritePagePdf); then both print PDFs in CMYK through a printer profile
//   (FOTELLE_BENCH_CMYK_PROFILE, else libgs-common's SWOP profile; skipped
//   when neither is there). The render before them (decode, build, flatten) is
//   timed once and added for the ratios; img2pdf's PDF of the same JPEG is
//   compared by bench/run.sh pdf.
int pdf(const QString& data, const QString& folder, int runs) {
  fotelle::StderrPrompter prompter;
  const auto start = Clock::now();
  Document d;
  buildScene(d, data, prompter);
  Bitmap32 page;
  fotelle::FlattenPage(d, page);
  const double renderMs = msSince(start);
  const auto median = [&](const std::function<void()>& write) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
      const auto t = Clock::now();
      write();
      times.push_back(msSince(t));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
  };
  const QString jpeg = folder + "/scene.jpg", printPdf = folder + "/scene-print.pdf",
                lossless = folder + "/scene-lossless.pdf", qtPdf = folder + "/scene-qt.pdf";
  const double jpegMs = median([&] { fotelle::SaveJpegFile(jpeg, page); });
  fotelle::PrintPdfOptions print;
  print.title = "scene";
  const double printMs = median([&] { fotelle::WritePrintPdf(printPdf, page, print); });
  fotelle::PrintPdfOptions noLoss = print;
  noLoss.pictures = fotelle::PdfPictures::Lossless;
  const double losslessMs = median([&] { fotelle::WritePrintPdf(lossless, page, noLoss); });
  const double qtMs = median([&] { fotelle::WritePagePdf(qtPdf, page); });
  const auto kb = [](const QString& f) { return double(QFileInfo(f).size()) / 1024; };
  std::printf("render (decode, build, flatten): %.0f ms\n", renderMs);
  std::printf("JPEG q90:           write %6.0f ms  %7.0f KiB\n", jpegMs, kb(jpeg));
  std::printf("print PDF (JPEG):   write %6.0f ms  %7.0f KiB  render+write / render+JPEG %.2f\n",
              printMs, kb(printPdf), (renderMs + printMs) / (renderMs + jpegMs));
  std::printf("print PDF lossless: write %6.0f ms  %7.0f KiB\n", losslessMs, kb(lossless));
  std::printf("Qt lossless PDF:    write %6.0f ms  %7.0f KiB  lossless speed-up %.2f\n", qtMs,
              kb(qtPdf), qtMs / losslessMs);
  QString profile = qEnvironmentVariable("FOTELLE_BENCH_CMYK_PROFILE");
  if (profile.isEmpty()) profile = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
  if (QFileInfo(profile).isFile()) {
    const QString cmykPdf = folder + "/scene-cmyk.pdf",
                  cmykLossless = folder + "/scene-cmyk-lossless.pdf";
    fotelle::PrintPdfOptions cmyk = print;
    cmyk.colours = fotelle::PdfColours::Cmyk;
    cmyk.cmykProfile = profile;
    const double cmykMs = median([&] { fotelle::WritePrintPdf(cmykPdf, page, cmyk); });
    fotelle::PrintPdfOptions cmykNoLoss = cmyk;
    cmykNoLoss.pictures = fotelle::PdfPictures::Lossless;
    const double cmykLosslessMs =
        median([&] { fotelle::WritePrintPdf(cmykLossless, page, cmykNoLoss); });
    std::printf(
        "CMYK PDF (JPEG):    write %6.0f ms  %7.0f KiB  against the RGB JPEG PDF: "
        "write %.2fx, size %.2fx, render+write %.2fx\n",
        cmykMs, kb(cmykPdf), cmykMs / printMs, kb(cmykPdf) / kb(printPdf),
        (renderMs + cmykMs) / (renderMs + printMs));
    std::printf(
        "CMYK PDF lossless:  write %6.0f ms  %7.0f KiB  against the RGB lossless PDF: "
        "write %.2fx\n",
        cmykLosslessMs, kb(cmykLossless), cmykLosslessMs / losslessMs);
  } else {
    std::printf("CMYK PDF: no printer profile at %s\n", qPrintable(profile));
  }
  std::printf("peak RSS %ld MB\n", peakRssMb());
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Fonts for the placeholder hints need a GUI application, not a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = QGuiApplication::arguments();
  if (args.size() >= 4 && args[1] == "render") return render(args[2], args[3]);
  if (args.size() >= 3 && args[1] == "canvas") return canvas(args[2]);
  if (args.size() >= 3 && args[1] == "refresh") return refresh(args[2]);
  if (args.size() >= 4 && args[1] == "autosave") return autosave(args[2], args[3]);
  if (args.size() >= 4 && args[1] == "project") return project(args[2], args[3]);
  if (args.size() >= 4 && args[1] == "open-render") return renderProject(args[2], args[3]);
  if (args.size() >= 4 && args[1] == "pdf") {
    return pdf(args[2], args[3], args.size() >= 5 ? args[4].toInt() : 5);
  }
  std::fprintf(stderr,
               "usage: scene_bench render DATA OUT.jpg|OUT.pdf | canvas DATA | refresh DATA | "
               "autosave DATA FOLDER | project DATA OUT.fcg | open-render SCENE.fcg OUT.jpg | "
               "pdf DATA FOLDER [RUNS]\n");
  return 2;
}
