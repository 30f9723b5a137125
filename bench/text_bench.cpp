// Re-rendering a text layer, as the Text page does on every change while "live"
// is on: three lines at 200 px with an outline (10 px) and a 256x256 texture
// read from a file (made here). Prints the median of 50 renders after a warm-up
// render (which fills Qt's font caches).
//
//   build/bench/fotelle_text_bench [RUNS]

#include "bench_pictures.h"
#include "commands/text_render.h"
#include "imaging/picture_file.h"

#include <QGuiApplication>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = QGuiApplication::arguments();
  const int runs = args.size() >= 2 ? std::max(1, args[1].toInt()) : 50;

  QTemporaryDir dir;
  if (!dir.isValid()) {
    std::fprintf(stderr, "no temporary folder\n");
    return 1;
  }
  const QString texture = dir.filePath("tile.png");
  fotelle::SavePngFile(texture, bench::photoLikePicture(256, 256));

  fotelle::TextPageState page;
  page.text = QStringLiteral("Summer holidays\r\nat the seaside\r\n2026");
  page.fontFamily = QStringLiteral("DejaVu Sans");
  page.color = 0x0000C0FF;
  page.outlineOn = true;
  page.outlineColor = 0x00000000;
  page.outlineWidth = 10;
  page.textureOn = true;
  page.textureFile = texture;
  const fotelle::TextRenderInput input =
      fotelle::RerenderInput(page, page.fontFamily, 0, 200, 1, false, false);

  const fotelle::Bitmap32 first = fotelle::RenderText(input);
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    const fotelle::Bitmap32 picture = fotelle::RenderText(input);
    times.push_back(msSince(start));
    if (picture.width() != first.width()) return 1;
  }
  std::sort(times.begin(), times.end());
  std::printf(
      "text re-render, 3 lines at 200 px, outline 10, 256x256 texture (%dx%d): "
      "median %.2f ms (min %.2f, max %.2f) over %d runs\n",
      first.width(), first.height(), times[times.size() / 2], times.front(), times.back(), runs);
  return 0;
}
