// Automatic collages:
//   Layout/<mode>: ComputeLayout of 100 photos of mixed shapes (a 6:1
//     panorama among them) on a 12 x 8 inch page, each mode.
//   Batch/jobs:<N>: `fotelle-cli batch` of a manifest of 24 collages (six
//     of twelve 3000x2000 camera-sized JPEGs each, a 12 x 8 inch mosaic
//     written as JPEG) with -j N, each run from no outputs, as a whole process.
// Compare -j 1 and -j 2 on two cores: taskset -c 0,1 build/bench/fotelle_collage_bench

#include "imaging/bitmap32.h"
#include "imaging/picture_file.h"
#include "layout/collage_layout.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using fotelle::layout::Mode;

std::vector<fotelle::layout::PhotoShape> mixedShapes(int n) {
  const double aspects[] = {1.5, 2.0 / 3, 1.0, 4.0 / 3, 0.75, 16.0 / 9};
  std::vector<fotelle::layout::PhotoShape> photos;
  for (int i = 0; i < n; ++i) photos.push_back({i == n / 2 ? 6.0 : aspects[i % 6], 1.0});
  return photos;
}

void Layout(benchmark::State& state) {
  fotelle::layout::Options o;
  o.mode = Mode(state.range(0));
  o.spacing = 12;
  o.margin = 30;
  o.seed = 1;
  const auto photos = mixedShapes(100);
  for (auto _ : state) {
    benchmark::DoNotOptimize(fotelle::layout::ComputeLayout(3600, 2400, photos, o));
  }
}
BENCHMARK(Layout)->ArgName("mode")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// Twelve photos of a camera's shape, smooth enough to encode like photos.
QString makePhotos(const QTemporaryDir& dir) {
  const QString folder = dir.filePath("photos");
  QDir().mkpath(folder);
  for (int p = 0; p < 12; ++p) {
    const bool portrait = p % 4 == 3;
    const int w = portrait ? 2000 : 3000, h = portrait ? 3000 : 2000;
    fotelle::Bitmap32 picture(w, h, 0xFF000000u);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const uint32_t r = uint32_t((x * 255 / w + p * 20) & 255);
        const uint32_t g = uint32_t((y * 255 / h) & 255), b = uint32_t(((x ^ y) >> 4) & 255);
        picture.setPixel(x, y, 0xFF000000u | (r << 16) | (g << 8) | b);
      }
    }
    fotelle::SaveJpegFile(QString("%1/p%2.jpg").arg(folder).arg(p, 2, 10, QChar('0')), picture);
  }
  return folder;
}

void Batch(benchmark::State& state) {
  static QTemporaryDir dir;
  static const QString photos = makePhotos(dir);
  QString manifest = "output,photos,mode,size,seed\n";
  for (int row = 0; row < 24; ++row) {
    QStringList six;
    for (int i = 0; i < 6; ++i)
      six << QString("%1/p%2.jpg").arg(photos).arg((row + i) % 12, 2, 10, QChar('0'));
    manifest += QString("out/c%1.jpg,%2,mosaic,12x8in,%3\n").arg(row).arg(six.join(';')).arg(row);
  }
  QFile file(dir.filePath("m.csv"));
  if (!file.open(QIODevice::WriteOnly)) std::abort();
  file.write(manifest.toUtf8());
  file.close();
  for (auto _ : state) {
    state.PauseTiming();
    QDir(dir.filePath("out")).removeRecursively();
    QDir().mkpath(dir.filePath("out"));
    state.ResumeTiming();
    QProcess p;
    p.start(FOTELLE_CLI, {"batch", file.fileName(), "-j", QString::number(state.range(0))});
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
      state.SkipWithError(p.readAllStandardError().constData());
      break;
    }
  }
  state.counters["rows/s"] =
      benchmark::Counter(24.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(Batch)->ArgName("jobs")->Arg(1)->Arg(2)->Iterations(3)->UseRealTime()->Unit(
    benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
