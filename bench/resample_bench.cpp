// Speed of resampling and of drawing through a transform, next to what Qt does
// with the same pictures:
//   a 12 MP photo reduced to 1000x750 and to 900x675: resampled() (a new bitmap
//   each time, as callers use it), resampleInto() a reused bitmap (pixel work
//   only), and QImage::scaled(SmoothTransformation) on a premultiplied copy,
//   with the conversions as QImage makes them (fresh buffers), with them done
//   in reused buffers, and without them;
//   a 900x675 layer shown at view scale 0.4 (360x270), turned 10 degrees with a
//   master alpha, onto a 1920x1080 premultiplied screen picture: drawBlend()
//   and the Bitmap32 form onto a non-premultiplied target.
// Qt spreads smooth scaling and some painting over a thread pool, so the CPU
// column is the whole process's CPU time: the work one core would do. Wall
// times on one core: `taskset -c 1 fotelle_resample_bench`.
//
//   cd bench && ../build/bench/fotelle_resample_bench [google benchmark flags]

#include "bench_pictures.h"
#include "imaging/bitmap32.h"
#include "imaging/file_io.h"
#include "imaging/jpeg_codec.h"
#include "imaging/resample.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTransform>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using fotelle::Bitmap32;

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// The benchmark photo of bench/make-data.sh when it is there (FOTELLE_BENCH_PHOTO
// or data/p01.jpg from the bench folder), else the synthetic picture.
const Bitmap32& photo() {
  static const Bitmap32 picture = [] {
    const char* env = std::getenv("FOTELLE_BENCH_PHOTO");
    const QString path = env != nullptr ? QString::fromLocal8Bit(env) : QString("data/p01.jpg");
    if (QFileInfo::exists(path)) {
      fotelle::FileBytes file(path);
      Bitmap32 decoded;
      fotelle::decodeJpeg(file.bytes(), decoded);
      if (decoded.width() == kWidth && decoded.height() == kHeight) return decoded;
    }
    std::fprintf(stderr, "no 4000x3000 photo at %s: using a synthetic picture\n", qPrintable(path));
    return bench::photoLikePicture(kWidth, kHeight);
  }();
  return picture;
}

const QImage& premultipliedPhoto() {
  static const QImage image = photo().image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return image;
}

void setPixelCounters(benchmark::State& state, int64_t sourcePixels) {
  // Seconds per source pixel, printed with an SI prefix (n = nanoseconds).
  state.counters["per_source_pixel"] =
      benchmark::Counter(double(sourcePixels), benchmark::Counter::kIsIterationInvariantRate |
                                                   benchmark::Counter::kInvert);
}

void BM_Resampled(benchmark::State& state) {
  const int w = int(state.range(0));
  const int h = int(state.range(1));
  photo();
  for (auto _ : state) {
    Bitmap32 out = fotelle::resampled(photo(), w, h);
    benchmark::DoNotOptimize(out.constBits());
  }
  setPixelCounters(state, int64_t(kWidth) * kHeight);
}

void BM_ResampleIntoReused(benchmark::State& state) {
  const int w = int(state.range(0));
  const int h = int(state.range(1));
  Bitmap32 out(w, h, 0);
  photo();
  for (auto _ : state) {
    fotelle::resampleInto(out, QRect(0, 0, w, h), photo(), QRect(0, 0, kWidth, kHeight));
    benchmark::DoNotOptimize(out.constBits());
  }
  setPixelCounters(state, int64_t(kWidth) * kHeight);
}

// What a caller holding a Bitmap32 pays with Qt: premultiply, scale, convert back.
void BM_QtScaledWithConversions(benchmark::State& state) {
  const int w = int(state.range(0));
  const int h = int(state.range(1));
  photo();
  for (auto _ : state) {
    const QImage scaled = photo()
                              .image()
                              .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                              .scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_ARGB32);
    benchmark::DoNotOptimize(scaled.constBits());
  }
  setPixelCounters(state, int64_t(kWidth) * kHeight);
}

// The cheapest way to the same result with Qt: the pixels copied into a buffer
// kept from run to run and premultiplied in place, scaled, and the small result
// converted back in place.
void BM_QtScaledReusedBuffer(benchmark::State& state) {
  const int w = int(state.range(0));
  const int h = int(state.range(1));
  QImage work(kWidth, kHeight, QImage::Format_ARGB32);
  work.fill(0);
  const size_t bytes = size_t(kWidth) * kHeight * 4;
  for (auto _ : state) {
    work.reinterpretAsFormat(QImage::Format_ARGB32);
    std::memcpy(work.bits(), photo().constBits(), bytes);
    work.convertTo(QImage::Format_ARGB32_Premultiplied);
    QImage scaled = work.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.convertTo(QImage::Format_ARGB32);
    benchmark::DoNotOptimize(scaled.constBits());
  }
  setPixelCounters(state, int64_t(kWidth) * kHeight);
}

// Qt's scaling alone, from a premultiplied picture made beforehand.
void BM_QtScaledOnly(benchmark::State& state) {
  const int w = int(state.range(0));
  const int h = int(state.range(1));
  premultipliedPhoto();
  for (auto _ : state) {
    const QImage scaled =
        premultipliedPhoto().scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    benchmark::DoNotOptimize(scaled.constBits());
  }
  setPixelCounters(state, int64_t(kWidth) * kHeight);
}

// The layer as the canvas caches it: 900x675 at view scale 0.4.
const Bitmap32& viewLayer() {
  static const Bitmap32 layer = fotelle::resampled(fotelle::resampled(photo(), 900, 675), 360, 270);
  return layer;
}

// Turned 10 degrees about its centre, which sits in the middle of the screen.
QTransform layerPlacement() {
  QTransform t;
  t.translate(960, 540);
  t.rotate(10);
  t.translate(-180, -135);
  return t;
}

void BM_DrawBlendPremultiplied(benchmark::State& state) {
  const QImage layer = viewLayer().image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QImage screen(1920, 1080, QImage::Format_ARGB32_Premultiplied);
  screen.fill(0xFFFFFFFFu);
  const QTransform placement = layerPlacement();
  for (auto _ : state) {
    fotelle::drawBlend(screen, layer, placement, 200, screen.rect());
    benchmark::DoNotOptimize(screen.constBits());
  }
}

// The same drawing with QPainter directly, edges aliased, as a reference for
// what the antialiased edges cost.
void BM_QPainterAliasedEdges(benchmark::State& state) {
  const QImage layer = viewLayer().image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QImage screen(1920, 1080, QImage::Format_ARGB32_Premultiplied);
  screen.fill(0xFFFFFFFFu);
  const QTransform placement = layerPlacement();
  for (auto _ : state) {
    QPainter painter(&screen);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(200 / 255.0);
    painter.setTransform(placement);
    painter.drawImage(QPointF(0, 0), layer);
    painter.end();
    benchmark::DoNotOptimize(screen.constBits());
  }
}

void BM_DrawBlendBitmap32(benchmark::State& state) {
  const Bitmap32& layer = viewLayer();
  Bitmap32 page(1920, 1080, 0xFFFFFFFFu);
  const QTransform placement = layerPlacement();
  for (auto _ : state) {
    fotelle::drawBlend(page, layer, placement, 200, QRect(0, 0, 1920, 1080));
    benchmark::DoNotOptimize(page.constBits());
  }
}

void sizes(benchmark::internal::Benchmark* b) {
  b->Args({1000, 750})->Args({900, 675})->Unit(benchmark::kMillisecond)->MinTime(1.0);
  b->MeasureProcessCPUTime();
}

BENCHMARK(BM_Resampled)->Apply(sizes);
BENCHMARK(BM_ResampleIntoReused)->Apply(sizes);
BENCHMARK(BM_QtScaledWithConversions)->Apply(sizes);
BENCHMARK(BM_QtScaledReusedBuffer)->Apply(sizes);
BENCHMARK(BM_QtScaledOnly)->Apply(sizes);
BENCHMARK(BM_DrawBlendPremultiplied)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_QPainterAliasedEdges)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_DrawBlendBitmap32)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0)
    ->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
