// What saving the reference scene costs the machine, for the scene's photos with
// their camera JPEGs (copied into a project) and without a source file (as after a
// filter: the pictures are encoded):
//   save_bench DATA FOLDER [RUNS]
// autosave: the processor time (all threads) and wall time of the first recovery
// copy, then of a later copy after one layer moved and after one layer's picture
// changed; Save Project: the scene saved once, then one layer moved and saved
// again, with the page preview the window adds to each save timed apart.
// Medians of RUNS (3) fresh stores and projects under FOLDER.

#include "bench_scene.h"
#include "imaging/parallel.h"
#include "imaging/stderr_prompter.h"
#include "output/export_image.h"
#include "persistence/autosave_store.h"
#include "persistence/project_io.h"
#include "persistence/project_xml.h"
#include "scene_document.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

using bench::Clock;
using bench::median;
using bench::msSince;
using fotelle::Document;

double processorMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Cost {
  double wallMs = 0, processorMs = 0;
};

Cost timed(const std::function<void()>& work) {
  const auto wall = Clock::now();
  const double cpu = processorMs();
  work();
  return {msSince(wall), processorMs() - cpu};
}

// The scene with or without its photos' files; the pictures are decoded once
// and shared by every document made from them.
struct Scene {
  Scene(const QString& data, bool withSources) {
    bench::buildScene(d, data, prompter);
    for (int i = 0; i < d.Layers.count(); ++i) {
      if (fotelle::TNewRotLayer* l = d.Layers.contentAt(i)) {
        sources.push_back(withSources ? l->SourceName : QString());
      }
    }
    reset();
  }
  // A save points the photos at their copies in the project: each run starts
  // from the photos as the scene placed them.
  void reset() {
    for (size_t i = 0; i < sources.size(); ++i) layer(int(i)).SourceName = sources[i];
  }
  fotelle::TNewRotLayer& layer(int n) { return *d.Layers.contentAt(n); }
  void moveOne() {
    fotelle::TNewRotLayer& l = layer(3);
    fotelle::FloatRect at = l.Location;
    at.Left += 40, at.Right += 40;
    l.SetLocation(at);
  }
  // One picture changed as a filter changes it: every pixel written.
  void changeOnePicture() {
    fotelle::TNewRotLayer& l = layer(5);
    l.SourceName.clear();  // as a filter leaves a photo
    fotelle::Bitmap32& b = l.Bitmap;
    uint32_t* p = b.bits();
    for (int64_t i = 0; i < b.pixelCount(); ++i) p[i] ^= 0x00FFFFFFu;
  }

  fotelle::StderrPrompter prompter;
  Document d;
  std::vector<QString> sources;
  fotelle::TFileHead head = fotelle::defaultFileHead();
  QString path;
  const fotelle::Translator english;
  fotelle::ProjectContext c{d, head, path, QString(), prompter, english, QSize(1920, 1080)};
};

void printCost(const char* what, const std::vector<Cost>& costs) {
  std::vector<double> wall, cpu;
  for (const Cost& c : costs) wall.push_back(c.wallMs), cpu.push_back(c.processorMs);
  std::printf("  %-44s processor %7.0f ms (%.0f-%.0f)  wall %7.0f ms (%.0f-%.0f)\n", what,
              median(cpu), *std::min_element(cpu.begin(), cpu.end()),
              *std::max_element(cpu.begin(), cpu.end()), median(wall),
              *std::min_element(wall.begin(), wall.end()),
              *std::max_element(wall.begin(), wall.end()));
}

bool autosave(Scene& scene, const QString& folder, int runs) {
  std::vector<Cost> first, moved, changed;
  for (int run = 0; run < runs; ++run) {
    scene.reset();
    fotelle::AutosaveStore store(folder);
    const auto write = [&] { store.write(store.takeSnapshot(scene.c)); };
    first.push_back(timed(write));
    scene.moveOne();
    moved.push_back(timed(write));
    scene.changeOnePicture();
    changed.push_back(timed(write));
    if (!store.lastError().isEmpty()) {
      std::fprintf(stderr, "autosave failed: %s\n", qPrintable(store.lastError()));
      return false;
    }
    store.discard();
  }
  printCost("autosave, first copy", first);
  printCost("autosave, later copy after a layer moved", moved);
  printCost("autosave, later copy after a picture changed", changed);
  return true;
}

bool saveProject(Scene& scene, const QString& folder, int runs) {
  std::vector<Cost> first, moved, previews;
  for (int run = 0; run < runs; ++run) {
    scene.reset();
    const QString file = QString("%1/scene-%2.fcg").arg(folder).arg(run);
    bool ok = true;
    first.push_back(timed([&] { ok = fotelle::SaveProject(scene.c, file, false); }));
    if (!ok) return false;
    scene.moveOne();
    previews.push_back(timed([&] {
      scene.c.preview = fotelle::PagePreview(scene.d, fotelle::kMaxProjectPreviewBytes);
    }));
    moved.push_back(timed([&] { ok = fotelle::SaveProject(scene.c, file, false); }));
    scene.c.preview.clear();
    if (!ok) return false;
  }
  printCost("Save Project, first save", first);
  printCost("Save Project after a layer moved", moved);
  printCost("  the page preview the window adds to it", previews);
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: save_bench DATA FOLDER [RUNS]\n");
    return 2;
  }
  const QString data = argv[1], folder = argv[2];
  const int runs = argc > 3 ? std::max(1, atoi(argv[3])) : 3;
  std::printf("%d worker threads\n", fotelle::WorkerCount());
  for (const bool withSources : {true, false}) {
    Scene scene(data, withSources);
    std::printf("%s\n", withSources ? "scene, photos with their camera JPEGs:"
                                    : "scene, photos without a source file (encoded):");
    const QString under = folder + (withSources ? "/sources" : "/encoded");
    QDir(under).removeRecursively();
    QDir().mkpath(under);
    if (!autosave(scene, under + "/autosave", runs)) return 1;
    if (!saveProject(scene, under, runs)) return 1;
    QDir(under).removeRecursively();
  }
  return 0;
}
