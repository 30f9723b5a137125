// Speed of the thirteen photo filters on a 12-megapixel picture, next to two
// baselines: a plain memcpy of the picture and one read-modify-write pass over
// it. Every run starts from the same pixels: the work picture is restored from
// the source before each iteration, outside the timed part, and both buffers
// are allocated once so their page faults stay out of the figures; a filter
// that needs a picture of its own (Sketch) pays for it, as it does in use. The
// time taken is the thread's CPU time, which keeps the figures steady on a
// machine shared with builds.

#include "bench_pictures.h"
#include "imaging/bmp_filter.h"
#include "imaging/file_io.h"
#include "imaging/jpeg_codec.h"

#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <time.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using fotelle::Bitmap32;

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int64_t kPixels = int64_t(kWidth) * kHeight;
constexpr size_t kBytes = size_t(kPixels) * sizeof(uint32_t);

// The benchmark photo of bench/make-data.sh when it is there (FOTELLE_BENCH_PHOTO
// or data/p01.jpg from the bench folder), else the synthetic picture.
Bitmap32 loadSource() {
  const char* env = std::getenv("FOTELLE_BENCH_PHOTO");
  const QString path = env != nullptr ? QString::fromLocal8Bit(env) : QString("data/p01.jpg");
  if (QFileInfo::exists(path)) {
    fotelle::FileBytes file(path);
    Bitmap32 photo;
    fotelle::decodeJpeg(file.bytes(), photo);
    if (photo.width() == kWidth && photo.height() == kHeight) return photo;
  }
  std::fprintf(stderr, "no 4000x3000 photo at %s: using a synthetic picture\n", qPrintable(path));
  return bench::photoLikePicture(kWidth, kHeight);
}

const Bitmap32& source() {
  static const Bitmap32 picture = loadSource();
  return picture;
}

// Its own buffer, never shared with the source, so writing does not detach.
Bitmap32& work() {
  static Bitmap32 picture = [] {
    Bitmap32 b(kWidth, kHeight);
    std::memcpy(b.bits(), source().constBits(), kBytes);
    return b;
  }();
  return picture;
}

double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Runs `body` once per iteration on freshly restored pixels, timing only the body.
template <typename Body>
void timeOnWorkPicture(benchmark::State& state, Body body) {
  Bitmap32& picture = work();
  double totalSeconds = 0;
  for (auto _ : state) {
    std::memcpy(picture.bits(), source().constBits(), kBytes);
    const double start = threadSeconds();
    body(picture);
    const double seconds = threadSeconds() - start;
    state.SetIterationTime(seconds);
    totalSeconds += seconds;
    benchmark::DoNotOptimize(picture.constBits());
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_pixel"] =
      totalSeconds * 1e9 / (double(state.iterations()) * double(kPixels));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}

void BM_Memcpy(benchmark::State& state) {
  timeOnWorkPicture(
      state, [](Bitmap32& picture) { std::memcpy(picture.bits(), source().constBits(), kBytes); });
}

void BM_PlainPass(benchmark::State& state) {
  timeOnWorkPicture(state, [](Bitmap32& picture) {
    uint32_t* p = picture.bits();
    for (int64_t i = 0; i < kPixels; ++i) p[i] ^= 0x00FFFFFFu;
  });
}

void BM_Filter(benchmark::State& state, fotelle::FilterFunction apply) {
  timeOnWorkPicture(state, [apply](Bitmap32& picture) { apply(picture, fotelle::FilterParams{}); });
}

void registerBenchmarks() {
  auto settle = [](benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(0.5);
  };
  settle(benchmark::RegisterBenchmark("baseline/memcpy", BM_Memcpy));
  settle(benchmark::RegisterBenchmark("baseline/plain_pass", BM_PlainPass));
  for (const fotelle::FilterInfo& info : fotelle::filterTable()) {
    settle(benchmark::RegisterBenchmark(("filter/" + std::string(info.name)).c_str(), BM_Filter,
                                        info.apply));
  }
}

}  // namespace

int main(int argc, char** argv) {
  registerBenchmarks();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
