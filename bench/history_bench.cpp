// Memory of the undo history: a document of twelve 12 MP photo layers, then 24
// recorded steps of moves, crops, flips and deletes. Prints the resident and
// peak resident memory before and after the steps, and how much of the growth
// the steps hold in pictures of their own.
//   history_bench DATA

#include "commands/layer_commands.h"
#include "core/selection.h"
#include "imaging/picture_file.h"
#include "imaging/stderr_prompter.h"

#include <QGuiApplication>

#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Reads the second field of statm, which counts resident pages, and scales it by the page size:
// with 4096-byte pages, 25600 pages give 100 MiB. If the file can't be read, the result is 0.
double residentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// The kernel's high-water mark never falls, so the figure after the steps also covers the peak
// reached while the photos were loaded.
double peakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024;  // kilobytes on Linux
}

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: history_bench DATA\n");
    return 2;
  }
  using namespace fotelle;
  StderrPrompter prompter;
  Document d;
  d.RebuildPage(true, QSize(1920, 1080), prompter);
  for (int i = 0; i < 12; ++i) {
    Bitmap32 photo;
    // Two digits padded with zero, counted from 1: i = 0 gives p01.jpg, i = 11 gives p12.jpg.
    const QString file = QString("%1/p%2.jpg").arg(argv[1]).arg(i + 1, 2, 10, QChar('0'));
    if (!LoadPictureFile(file, photo, prompter)) return 1;
    // Four overlapping columns by three rows: i = 5 lands at x = 200, y = 300.
    const float x = float(200 * (i % 4)), y = float(300 * (i / 4));
    d.addContentLayer(photo, lkPhoto, {x, y, x + 900, y + 675}, file);
  }
  // Taken once all the photos are in the document, so later growth comes from the steps and not
  // from loading.
  const double residentBefore = residentMiB(), peakBefore = peakMiB();

  TUnReDo history;
  EditorHooks hooks;
  EditContext c{d, history, hooks, prompter, {}, QSize(1920, 1080)};
  int steps = 0;
  // The round picks both the operation (modulo 4) and the layer (modulo 3): round 5 crops content
  // index 2. 24 rounds run each operation six times.
  for (int round = 0; steps < 24; ++round) {
    TNewRotLayer* layer = nullptr;
    // Only tells whether a content layer is left; the steps pick their own layer.
    for (int i = d.Layers.count() - 1; i >= 0 && !layer; --i) layer = d.Layers.contentAt(i);
    if (layer == nullptr) break;
    DeselectAll(d);
    SelectLayer(d, d.Layers.contentAt(round % 3));
    switch (round % 4) {
      case 0: {  // a move of the selected layer
        TNewRotLayer* l = d.Layers.contentAt(round % 3);
        // Before and after values start out equal; only the location after the move is then
        // changed.
        GeometryNode node{l->index(), l->Location,           l->Location,           l->Angle,
                          l->Angle,   TextPlacement::of(*l), TextPlacement::of(*l), l->CropRect,
                          l->CropRect};
        // Both edges shift by 10, so the width stays the same.
        node.LocationAfter.Left += 10;
        node.LocationAfter.Right += 10;
        c.record(ukGeometry).append(node);
        l->SetLocation(node.LocationAfter);
        break;
      }
      case 1: {  // a crop
        TNewRotLayer* l = d.Layers.contentAt(round % 3);
        const IntRect crop{l->CropRect.Left + 40, l->CropRect.Top + 30, l->CropRect.Right - 40,
                           l->CropRect.Bottom - 30};
        // Recorded before SetCropRect, while the layer still holds the old rectangle.
        c.record(ukCrop).append(CropNode{l->index(), l->CropRect, crop});
        l->SetCropRect(crop);
        l->Refresh();
        break;
      }
      case 2:
        // Takes no layer, as DeleteLayers below: both rely on the selection made before the
        // switch.
        FlipLayers(c, false);
        break;
      default:
        DeleteLayers(c);
        break;
    }
    ++steps;
  }
  std::printf("steps recorded: %d, content layers left: %d\n", steps, [&] {
    int n = 0;
    for (int i = 0; i < d.Layers.count(); ++i) n += d.Layers.contentAt(i) != nullptr;
    return n;
  }());
  std::printf("resident before the steps: %.0f MiB (peak %.0f MiB)\n", residentBefore, peakBefore);
  // The history is still in scope here, so what its steps hold is counted.
  std::printf("resident after the steps:  %.0f MiB (peak %.0f MiB)\n", residentMiB(), peakMiB());
  // A yardstick for the growth: 48,000,000 bytes, printed as 46 MiB.
  std::printf("one 12 MP picture: %.0f MiB\n", 4000.0 * 3000 * 4 / (1 << 20));
  return 0;
}
