// Subject-aware framing of camera photos (bench/data, from make-data.sh):
//   Analyse: what a photo shows, found afresh (no cache) in each 12 MP photo
//     p01..p12 in turn: the reduced copy, the face cascades, the saliency;
//     on one thread, as every analysis runs.
//   ReducedCopy: that copy alone, the part that reads the whole picture.
//   Cached: the same photos asked of the cache file a first run filled (the
//     SQLite look-up of a file's identity, as a later run makes it).
// The photos are decoded before timing. Run: build/bench/fotelle_framing_bench bench/data

#include "framing/detail/reduced_copy.h"
#include "framing/subject_framing.h"
#include "imaging/picture_file.h"
#include "imaging/stderr_prompter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

QString dataDir = "bench/data";

struct Photo {
  QString path;
  fotelle::Bitmap32 picture;
};

const std::vector<Photo>& photos() {
  static const std::vector<Photo> read = [] {
    std::vector<Photo> all;
    fotelle::StderrPrompter prompter;
    for (int i = 1; i <= 12; ++i) {
      Photo p{QDir(dataDir).filePath(QString("p%1.jpg").arg(i, 2, 10, QChar('0'))), {}};
      if (!fotelle::LoadPictureFile(p.path, p.picture, prompter) || p.picture.empty()) {
        std::fprintf(stderr, "%s is missing: run bench/make-data.sh\n", qPrintable(p.path));
        std::exit(2);
      }
      all.push_back(std::move(p));
    }
    return all;
  }();
  return read;
}

void Analyse(benchmark::State& state) {
  fotelle::framing::SubjectFraming framing{QString()};
  fotelle::StderrPrompter prompter;
  if (!framing.available(prompter)) {
    state.SkipWithError("the cascades are missing (opencv-data)");
    return;
  }
  size_t i = 0, faces = 0, salient = 0;
  for (auto _ : state) {
    const Photo& p = photos()[i++ % photos().size()];
    const fotelle::framing::Subjects s = framing.subjectsOf(p.picture, QString());
    faces += s.faces.size();
    salient += s.salient ? 1 : 0;
  }
  state.counters["faces"] = double(faces) / double(i);
  state.counters["salient"] = double(salient) / double(i);
}
BENCHMARK(Analyse)->Unit(benchmark::kMillisecond)->Iterations(48);

void ReducedCopy(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        fotelle::framing::detail::ReducedCopy(photos()[i++ % photos().size()].picture,
                                              fotelle::framing::SubjectDetector::kReducedPixels));
  }
}
BENCHMARK(ReducedCopy)->Unit(benchmark::kMillisecond)->Iterations(48);

void Cached(benchmark::State& state) {
  QTemporaryDir dir;
  {
    fotelle::framing::SubjectFraming framing(dir.filePath("Framing.sqlite"));
    fotelle::StderrPrompter prompter;
    if (!framing.available(prompter)) {
      state.SkipWithError("the cascades are missing (opencv-data)");
      return;
    }
    for (const Photo& p : photos()) framing.subjectsOf(p.picture, p.path);
  }
  // What a later run asks of the file: the look-up of each photo's identity.
  fotelle::framing::FramingCache cache(dir.filePath("Framing.sqlite"));
  std::vector<fotelle::framing::FileIdentity> files;
  for (const Photo& p : photos()) files.push_back(*fotelle::framing::FileIdentity::of(p.path));
  size_t i = 0, misses = 0;
  for (auto _ : state) {
    const size_t n = i++ % photos().size();
    const QSize size(photos()[n].picture.width(), photos()[n].picture.height());
    misses += cache.find(files[n], size) ? 0 : 1;
  }
  if (misses > 0) state.SkipWithError("the cache did not answer");
}
BENCHMARK(Cached)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (argc > 1) dataDir = argv[1];
  photos();
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
