// The filter panel's pauses, as the user meets them with a 12-megapixel photo:
//
//   tiles    selecting the photo until the thirteen tiles show their previews
//            (the 80 x 60 copy, thirteen filters, the tiles painted)
//   slider   one track bar step on the parameter page: the filter on the
//            180 x 180 preview source, shown in the preview frame
//   canvas   one step of the canvas preview of a layer shown 900 x 675: the
//            filter on the view-size crop, the layer's view picture rebuilt
//            and a 1000 x 800 canvas repainted
//   apply    Apply on the 12 MP layer (ApplyFilter: the undo copy, the filter,
//            Refresh and the undo step), with the work copy made then
//            ("copied") and made beforehand as the panel does ("prepared"),
//            next to the filter alone on a mapped buffer (as
//            fotelle_filter_bench times it) and Refresh alone, of the same
//            picture and of a new one as after a filter; the budget is
//            1.5 x the filter + Refresh
//
//   fotelle_filter_panel_bench [PHOTO] [RUNS]
//
// PHOTO defaults to data/p01.jpg (bench/make-data.sh); without it a synthetic
// 4000 x 3000 picture is used. Times are wall-clock medians of RUNS (default
// 15) with their range: page faults of fresh pictures count, as they do for
// the user. The widgets are painted off screen (QT_QPA_PLATFORM=offscreen
// unless a platform is given).

#include "bench_pictures.h"
#include "commands/filter_commands.h"
#include "core/selection.h"
#include "editor/filters/filter_list.h"
#include "editor/filters/filter_parameter_page.h"
#include "editor/language/captions.h"
#include "i18n/language.h"
#include "imaging/picture_file.h"
#include "imaging/stderr_prompter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

using namespace fotelle;

namespace {

struct Figure {
  double median, low, high;
};

// Runs `body` `runs` times after `prepare` (untimed) and gives the median.
Figure timeRuns(int runs, const std::function<void()>& prepare, const std::function<void()>& body) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    if (prepare) prepare();
    QElapsedTimer timer;
    timer.start();
    body();
    ms.push_back(double(timer.nsecsElapsed()) / 1e6);
  }
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms.front(), ms.back()};
}

void print(const char* what, const char* name, const Figure& f) {
  std::printf("%-8s %-26s %8.2f ms  (%.2f-%.2f)\n", what, name, f.median, f.low, f.high);
}

Bitmap32 loadPhoto(const QString& path) {
  if (QFileInfo::exists(path)) {
    StderrPrompter prompter;
    Bitmap32 photo;
    if (LoadPictureFile(path, photo, prompter)) return photo;
  }
  std::fprintf(stderr, "no photo at %s: using a synthetic 4000x3000 picture\n", qPrintable(path));
  return bench::photoLikePicture(4000, 3000);
}

// The block each parameter filter opens with.
FilterParams startBlock(const FilterInfo& filter) {
  const FilterPageSetup setup = ParameterPageSetup(filter);
  std::array<int, 3> positions{};
  for (size_t n = 0; n < 3; ++n) {
    if (setup.tracks[n]) positions[n] = setup.tracks[n]->start;
  }
  return ParameterPageParams(setup.number, positions, setup.checkBox);
}

struct NoHooks : EditorHooks {};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString("data/p01.jpg");
  const int runs = argc > 2 ? std::max(3, std::atoi(argv[2])) : 15;
  const Bitmap32 photo = loadPhoto(path);
  std::printf("photo %dx%d, %d runs\n", photo.width(), photo.height(), runs);

  // --- the thirteen tiles of a newly selected photo ---------------------------
  FilterList list;
  list.resize(188, 700);
  for (const FilterInfo& filter : filterTable()) list.AddFilter(filter, filter.name);
  list.show();
  QCoreApplication::processEvents();
  print("tiles", "80x60 copy", timeRuns(runs, {}, [&] { (void)FilterTileSource(photo); }));
  print("tiles", "all shown", timeRuns(runs, {}, [&] {
          list.setSourceBmp(photo);
          list.widget()->repaint();
        }));

  // --- a track bar step on the 180 x 180 preview ------------------------------
  Translator texts;
  Captions captions(texts);
  FilterParameterPage page(texts, captions);
  page.show();
  const Bitmap32 previewSource = FilterPreviewSource(photo, FilterParameterPage::previewBox());
  for (const FilterInfo& filter : filterTable()) {
    if (FilterAppliesAtOnce(filter)) continue;
    const FilterParams block = startBlock(filter);
    print("slider", filter.name, timeRuns(runs, {}, [&] {
            page.showPreview(FilteredPreview(previewSource, filter, block));
            page.preview()->repaint();
          }));
  }

  // --- the canvas preview of a layer shown 900 x 675 ---------------------------
  Document canvas;
  canvas.Settings.Width = 3000;
  canvas.Settings.Height = 2400;
  canvas.Page = Bitmap32(3000, 2400, 0xFFFFFFFFu);
  canvas.setViewScale(0.3f, QSize(1000, 800));
  TNewRotLayer* shown = canvas.addContentLayer(photo, lkPhoto, {0, 0, 3000, 2250});
  const Bitmap32 crop = shown->ViewCrop();
  const double viewScale = double(crop.width()) / photo.width();
  std::printf("canvas layer view picture %dx%d\n", crop.width(), crop.height());
  QImage view(1000, 800, QImage::Format_ARGB32_Premultiplied);
  for (const FilterInfo& filter : filterTable()) {
    if (FilterAppliesAtOnce(filter)) continue;
    const FilterParams block = ViewScaledParams(filter, startBlock(filter), viewScale);
    print("canvas", filter.name, timeRuns(runs, {}, [&] {
            shown->ShowFilterPreview(FilteredPreview(crop, filter, block));
            canvas.paintView(view);
          }));
  }
  shown->ShowFilterPreview(Bitmap32());

  // --- Apply on the 12 MP layer ----------------------------------------------
  Document d;
  d.Settings.Width = 3000;
  d.Settings.Height = 2400;
  d.Page = Bitmap32(3000, 2400, 0xFFFFFFFFu);
  d.setViewScale(0.3f, QSize(1000, 800));
  TUnReDo history;
  NoHooks hooks;
  StderrPrompter prompter;
  EditContext context{d, history, hooks, prompter, QString(), QSize(1000, 800)};
  TNewRotLayer* layer = d.addContentLayer(photo, lkPhoto, {0, 0, 3000, 2250});
  SelectLayer(d, layer);
  const Figure refresh = timeRuns(runs, {}, [&] { layer->Refresh(); });
  print("apply", "Refresh alone", refresh);
  Bitmap32 fresh(photo.width(), photo.height());
  print("apply", "Refresh, new picture",
        timeRuns(
            runs,
            [&] {
              fresh = Bitmap32(photo.width(), photo.height());
              std::memcpy(fresh.bits(), photo.constBits(), size_t(photo.pixelCount()) * 4);
              layer->Bitmap = fresh;
            },
            [&] { layer->Refresh(); }));
  layer->Bitmap = photo;
  Bitmap32 work(photo.width(), photo.height());
  const size_t bytes = size_t(photo.pixelCount()) * 4;
  FilterWorkCopy workCopy;
  Bitmap32 prepared;
  std::printf("%-8s %-26s %8s %8s %8s %8s %8s\n", "", "filter", "copied", "prepared", "filter",
              "budget", "ratio");
  for (const FilterInfo& filter : filterTable()) {
    // Each filter's defaults, as fotelle_filter_bench runs them.
    const FilterParams block{};
    const Figure alone = timeRuns(
        runs, [&] { std::memcpy(work.bits(), photo.constBits(), bytes); },
        [&] { filter.apply(work, block); });
    const Figure apply = timeRuns(
        runs,
        [&] {
          history.Clear();
          layer->Bitmap = photo;
        },
        [&] { ApplyFilter(context, filter, block); });
    // As the panel applies: with the copy made while the user chose.
    const Figure applyPrepared = timeRuns(
        runs,
        [&] {
          history.Clear();
          layer->Bitmap = photo;
          workCopy.prepare(layer->Bitmap);
          prepared = workCopy.take(layer->Bitmap);
        },
        [&] { ApplyFilter(context, filter, block, std::move(prepared)); });
    const double budget = 1.5 * alone.median + refresh.median;
    std::printf("%-8s %-26s %8.2f %8.2f %8.2f %8.2f %8.2f\n", "apply", filter.name, apply.median,
                applyPrepared.median, alone.median, budget, applyPrepared.median / budget);
  }
  return 0;
}
