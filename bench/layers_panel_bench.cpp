// The layers panel on a page of 50 layers in the editor's window: after a
// stacking command (Send to Front of one selected layer, and its Undo), the
// time until the panel shows the new order (refreshed and repainted), apart
// from the command and the canvas's repaint.
//   layers_panel_bench
// Photos are generated 1600x1200 pictures, each its own, so every line has
// its own thumbnail. Prints medians over 40 commands of each kind.

#include "bench_pictures.h"
#include "bench_scene.h"
#include "commands/layer_commands.h"
#include "core/selection.h"
#include "editor/canvas/canvas_view.h"
#include "editor/layers/layers_panel.h"
#include "editor/layers/layers_panel_controller.h"
#include "editor/main_window.h"
#include "imaging/stderr_prompter.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <utility>
#include <vector>

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir program, settings;
  fotelle::StderrPrompter prompter;
  fotelle::MainWindow window(program.path(), settings.filePath("cfg.ini"), &prompter);
  window.resize(1920, 1080);
  window.show();
  QApplication::processEvents();
  fotelle::Document& d = window.document();
  const fotelle::Bitmap32 photo = bench::photoLikePicture(1600, 1200);
  for (int i = 0; i < 50; ++i) {
    fotelle::Bitmap32 own = photo;
    own.setPixel(i, 0, 0xFF000000u);  // its own pixels, so its own thumbnail
    const float x = float(50 * (i % 10)), y = float(200 * (i / 10));
    d.addContentLayer(own, fotelle::lkPhoto, {x, y, x + 1600, y + 1200},
                      QString("/photos/p%1.jpg").arg(i));
  }
  window.canvas().refreshLayers();
  fotelle::LayersPanelController& panel = window.layersPanel();
  auto t0 = bench::Clock::now();
  panel.refresh();
  const double firstMs = bench::msSince(t0);
  if (panel.panel()->count() != 50) {
    std::fprintf(stderr, "the panel shows %d lines\n", panel.panel()->count());
    return 1;
  }
  {
    fotelle::CanvasUpdate update(d);
    fotelle::SelectLayer(d, d.Layers.contentAt(20));
  }
  QApplication::processEvents();

  // Each command is timed in three parts: the command itself, the canvas's
  // repaint (which a repaint of the panel would otherwise include: a window
  // paints all its pending regions at once) and the panel brought up to date
  // and repainted.
  struct Times {
    std::vector<double> command, canvas, panel;
  };
  Times front, undo;
  QAction* frontAction = window.action(fotelle::ActionId::SendToFront);
  QAction* undoAction = window.action(fotelle::ActionId::Undo);
  bool followed = true;
  for (int i = 0; i < 40; ++i) {
    for (auto [action, times] : {std::pair{frontAction, &front}, std::pair{undoAction, &undo}}) {
      auto t = bench::Clock::now();
      action->trigger();
      times->command.push_back(bench::msSince(t));
      t = bench::Clock::now();
      window.canvas().viewport()->repaint();
      times->canvas.push_back(bench::msSince(t));
      t = bench::Clock::now();
      panel.refresh();  // what the event loop's next turn runs
      panel.panel()->viewport()->repaint();
      times->panel.push_back(bench::msSince(t));
      followed = followed && panel.rows() == fotelle::LayerRows(d);
      QApplication::processEvents();
    }
  }
  for (auto [name, times] : {std::pair{"Send to Front", &front}, std::pair{"Undo", &undo}}) {
    std::printf(
        "layers panel, 50 layers, %s: panel refreshed and repainted median %.3f ms; the "
        "command %.3f ms, the canvas repaint %.3f ms\n",
        name, bench::median(times->panel), bench::median(times->command),
        bench::median(times->canvas));
  }
  std::printf("first fill of the panel %.1f ms (50 thumbnails); peak RSS %ld MB\n", firstMs,
              bench::peakRssMb());
  return followed ? 0 : 1;
}
