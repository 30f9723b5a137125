// Dragging one layer across the reference scene (scene.tsv: a 3000x2400 page,
// twelve 12 MP photos shown 900x675, rotated, half of them masked, all with a
// drop shadow) in the editor's canvas widget at 1920x1080 and 40 %: the time
// from a mouse-move event to the finished repaint of the canvas, median over
// the drag, once without and once with snapping to guides.
//   canvas_drag_bench [DATA]   DATA holds p01.jpg .. p12.jpg and mask.png
//                              (bench/make-data.sh); generated pictures without it
// Prints its figures and the peak resident memory.

#include "bench_pictures.h"
#include "bench_scene.h"
#include "commands/layer_commands.h"
#include "core/document.h"
#include "editor/canvas/canvas_view.h"
#include "editor/editor_state.h"
#include "imaging/picture_file.h"
#include "imaging/stderr_prompter.h"
#include "scene_document.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWindow>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using fotelle::Bitmap32;

using bench::Clock;
using bench::msSince;
using bench::peakRssMb;
using bench::readScene;
using bench::SceneRow;

// A feathered ellipse, like data/mask.png.
Bitmap32 ellipseMask(int w, int h) {
  Bitmap32 mask(w, h, 0xFF000000u);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double dx = (x - w / 2.0) / (w / 2.0), dy = (y - h / 2.0) / (h / 2.0);
      const double d = std::sqrt(dx * dx + dy * dy);
      const int v = d < 0.85 ? 255 : d > 1 ? 0 : int((1 - d) / 0.15 * 255);
      mask.setPixel(x, y, fotelle::argb(255, uint32_t(v), uint32_t(v), uint32_t(v)));
    }
  }
  return mask;
}

// The scene as scene_bench builds it; photos that cannot be read are replaced
// by one generated photo-like picture.
void buildScene(fotelle::Document& d, const QString& data, const QString& sceneFile,
                fotelle::StderrPrompter& prompter, bool& generated) {
  Bitmap32 mask;
  if (!QFileInfo::exists(data + "/mask.png") ||
      !fotelle::LoadPictureFile(data + "/mask.png", mask, prompter)) {
    mask = ellipseMask(900, 675);
  }
  Bitmap32 standIn;
  for (const SceneRow& row : readScene(sceneFile)) {
    Bitmap32 photo;
    const QString file = data + "/" + row.photo;
    if (!QFileInfo::exists(file) || !fotelle::LoadPictureFile(file, photo, prompter)) {
      if (standIn.empty()) standIn = bench::photoLikePicture(4000, 3000);
      photo = standIn;
      generated = true;
    }
    bench::addSceneLayer(d, photo, row, mask, file);
  }
}

void sendMouse(QWidget* target, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
  QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = QApplication::arguments();
  const QString data = args.size() >= 2 ? args[1] : QStringLiteral("data");
  const QString sceneFile = QFileInfo(data + "/../scene.tsv").exists()
                                ? data + "/../scene.tsv"
                                : QStringLiteral(FOTELLE_BENCH_DIR "/scene.tsv");

  fotelle::StderrPrompter prompter;
  // The editor's state over an empty program folder and settings of its own.
  QTemporaryDir program, settings;
  fotelle::EditorState state(program.path(), settings.filePath("cfg.ini"), &prompter);
  fotelle::Document& document = state.document();
  document.Settings.Width = 3000;
  document.Settings.Height = 2400;
  document.RebuildPage(false, QSize(), prompter);

  fotelle::CanvasView canvas(state);
  canvas.resize(1920, 1080);
  canvas.show();
  // Repaints reach the screen only once the window is shown there.
  for (int i = 0; i < 200 && !(canvas.windowHandle() && canvas.windowHandle()->isExposed()); ++i) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  canvas.setViewScale(40);
  bool generated = false;
  buildScene(document, data, sceneFile, prompter, generated);
  if (document.Layers.count() == 0) {
    std::fprintf(stderr, "no scene in %s\n", qPrintable(sceneFile));
    return 2;
  }
  canvas.refreshLayers();
  QWidget* view = canvas.viewport();
  view->repaint();  // the page picture at the view scale is built once

  // Pick the middle photo and drag it from its centre to the right and down,
  // first without snapping, then again with it (the editor's default).
  fotelle::TNewRotLayer* layer = document.Layers.contentAt(document.Layers.count() / 2);
  bool allMoved = true;
  for (const bool snapping : {false, true}) {
    canvas.dragSession().snapping.enabled = snapping;
    const fotelle::FloatRect r = layer->Location;
    const QPointF start = document.Layers.view().pageToView(
        QPointF((r.Left + r.Right) / 2.0, (r.Top + r.Bottom) / 2.0));
    sendMouse(view, QEvent::MouseButtonPress, start, Qt::LeftButton);
    sendMouse(view, QEvent::MouseButtonRelease, start, Qt::NoButton);  // selected now
    view->repaint();
    sendMouse(view, QEvent::MouseButtonPress, start, Qt::LeftButton);
    if (!canvas.dragSession().active()) {
      std::fprintf(stderr, "the press did not start a frame drag\n");
      return 1;
    }

    std::vector<double> times;
    int guided = 0;  // moves that showed guides
    QPointF at = start;
    for (int i = 0; i < 150; ++i) {
      at += QPointF(3, 1);
      const auto t = Clock::now();
      sendMouse(view, QEvent::MouseMove, at, Qt::LeftButton);
      view->repaint();
      times.push_back(msSince(t));
      guided += canvas.dragSession().guides().empty() ? 0 : 1;
    }
    const auto releaseStart = Clock::now();
    sendMouse(view, QEvent::MouseButtonRelease, at, Qt::NoButton);
    view->repaint();
    const double releaseMs = msSince(releaseStart);
    const bool moved = std::abs(layer->Location.Left - r.Left) > 0;
    allMoved = allMoved && moved;

    std::sort(times.begin(), times.end());
    std::printf(
        "canvas drag, 1920x1080 at 40 %%%s, snapping %s: move to repaint median %.2f ms (min "
        "%.2f, max %.2f, %zu moves, %d with guides); release with the undo step %.1f ms; layer "
        "moved: %s; peak RSS %ld MB\n",
        generated ? " (generated photos)" : "", snapping ? "on" : "off", times[times.size() / 2],
        times.front(), times.back(), times.size(), guided, releaseMs, moved ? "yes" : "NO",
        peakRssMb());
  }
  return allMoved ? 0 : 1;
}
