// Picture file speed against the libraries' own bare use, in one process:
//   decode a 12 MP camera JPEG: LoadPictureFile vs a bare libjpeg-turbo decode
//   encode a 3000x2400 page: SaveJpegFile vs a bare libjpeg-turbo encode,
//   SavePngFile (level 9) on its own (vips is timed beside it by run.sh), libpng at
//   level 1 and encodeFastPng.
// Buffers are allocated before timing, as a page fault costs ~13 us here.
//
//   picture_bench --data DIR [google benchmark flags]

#include "imaging/bitmap32.h"
#include "imaging/fast_png.h"
#include "imaging/file_io.h"
#include "imaging/jpeg_codec.h"
#include "imaging/picture_file.h"
#include "imaging/png_codec.h"
#include "imaging/stderr_prompter.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h>

namespace {

// Set by main before any benchmark runs. The benchmark bodies build their paths when they are
// called, not when they are registered, so a folder given with --data reaches them all. The
// default is relative to the working directory.
QString dataDir = "bench/data";

// Ends the process when the file can't be opened, so that no caller goes on to time an empty
// array.
QByteArray readAll(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "missing %s: run bench/make-data.sh\n", qPrintable(path));
    std::exit(1);
  }
  return f.readAll();
}

// The rate flag multiplies the pixels of one pass by the number of passes and divides by the time,
// and the invert flag turns that over. A 60 ms pass over 12000000 pixels thus shows as 5 ns.
void setPixelCounters(benchmark::State& state, int64_t pixels) {
  // Seconds per pixel, printed with an SI prefix (n = nanoseconds).
  state.counters["per_pixel"] = benchmark::Counter(
      double(pixels), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The reference: libjpeg-turbo straight into a BGRA buffer, as a program that
// uses the library directly would.
void BM_BareLibjpegDecode(benchmark::State& state) {
  const QByteArray file = readAll(dataDir + "/p01.jpg");
  // Rows are placed by the decoded width without a check against this size, so p01.jpg must hold
  // no more than 12000000 pixels.
  std::vector<uint32_t> buffer(4000 * 3000);
  std::memset(buffer.data(), 0, buffer.size() * 4);
  for (auto _ : state) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    // The error manager has to be in place before the create call, which can already report
    // through it. Its standard handler exits the process on a fatal error, so no error return is
    // handled below.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(file.constData()),
                 static_cast<unsigned long>(file.size()));
    jpeg_read_header(&cinfo, TRUE);
    // Must come after the header is read, which sets a default here, and before decompression
    // starts, which fixes the output format.
    cinfo.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&cinfo);
    JSAMPROW rows[16];
    while (cinfo.output_scanline < cinfo.output_height) {
      const unsigned y = cinfo.output_scanline;
      // A 3000-row picture takes 187 full batches of 16 and a last one of 8. The library may
      // deliver fewer rows than asked, so each round starts again from output_scanline.
      const unsigned n = std::min(16u, cinfo.output_height - y);
      for (unsigned i = 0; i < n; ++i) {
        rows[i] = reinterpret_cast<JSAMPROW>(buffer.data() + size_t(y + i) * cinfo.output_width);
      }
      jpeg_read_scanlines(&cinfo, rows, n);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    benchmark::DoNotOptimize(buffer.data());
  }
  setPixelCounters(state, 12000000);
}

void BM_LoadPictureFileJpeg(benchmark::State& state) {
  const QString path = dataDir + "/p01.jpg";
  fotelle::StderrPrompter prompter;
  fotelle::Bitmap32 target(4000, 3000, 0);  // a reused target, as the editor keeps one
  for (auto _ : state) {
    fotelle::LoadPictureFile(path, target, prompter);
    benchmark::DoNotOptimize(target.constBits());
  }
  setPixelCounters(state, 12000000);
}

// The bitmap is created and destroyed inside the loop, so its memory is part of the time. The gap
// to BM_LoadPictureFileJpeg is the price of not reusing a target.
void BM_LoadPictureFileJpegFreshTarget(benchmark::State& state) {
  const QString path = dataDir + "/p01.jpg";
  fotelle::StderrPrompter prompter;
  for (auto _ : state) {
    fotelle::Bitmap32 target;
    fotelle::LoadPictureFile(path, target, prompter);
    benchmark::DoNotOptimize(target.constBits());
  }
  setPixelCounters(state, 12000000);
}

fotelle::Bitmap32 loadPage() {
  fotelle::Bitmap32 page;
  fotelle::StderrPrompter prompter;
  fotelle::LoadPictureFile(dataDir + "/page.png", page, prompter);
  return page;
}

// The bare encoder, optionally writing its output to a file as cjpeg does.
void bareEncode(benchmark::State& state, bool toFile) {
  // The page is decoded and the output path converted before the loop, so neither is timed.
  const fotelle::Bitmap32 page = loadPage();
  const QByteArray out = (dataDir + "/out-bare.jpg").toLocal8Bit();
  for (auto _ : state) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    // A null pointer and zero size make the library allocate the output itself and enlarge it as
    // needed. Destroying the compressor doesn't release that memory, hence the free at the end of
    // each pass.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(page.width());
    cinfo.image_height = JDIMENSION(page.height());
    cinfo.input_components = 4;
    // The fourth byte of each pixel is skipped, so alpha doesn't reach the JPEG. The input format
    // must be set before jpeg_set_defaults, which derives the file's colour space from it.
    cinfo.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&cinfo);
    // Follows the defaults, which would otherwise overwrite these tables with their own quality.
    // BM_EncodeJpeg passes the same 90, which keeps the two comparable.
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
      JSAMPROW row =
          reinterpret_cast<JSAMPROW>(const_cast<uint32_t*>(page.row(int(cinfo.next_scanline))));
      jpeg_write_scanlines(&cinfo, &row, 1);
    }
    // Flushes the remaining data and stores the final pointer and length in buffer and size, so
    // they are not to be used before this call.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    if (toFile) {
      FILE* f = std::fopen(out.constData(), "wb");
      std::fwrite(buffer, 1, size, f);
      std::fclose(f);
    }
    benchmark::DoNotOptimize(buffer);
    std::free(buffer);
  }
  setPixelCounters(state, page.pixelCount());
}

void BM_BareLibjpegEncode(benchmark::State& state) {
  bareEncode(state, false);
}
void BM_BareLibjpegEncodeToFile(benchmark::State& state) {
  bareEncode(state, true);
}

void BM_SaveJpegFile(benchmark::State& state) {
  const fotelle::Bitmap32 page = loadPage();
  const QString out = dataDir + "/out-page.jpg";
  for (auto _ : state) fotelle::SaveJpegFile(out, page);
  setPixelCounters(state, page.pixelCount());
}

void BM_EncodeJpeg(benchmark::State& state) {
  const fotelle::Bitmap32 page = loadPage();
  for (auto _ : state) benchmark::DoNotOptimize(fotelle::encodeJpeg(page, 90));
  setPixelCounters(state, page.pixelCount());
}

void BM_SavePngFile(benchmark::State& state) {
  const fotelle::Bitmap32 page = loadPage();
  const QString out = dataDir + "/out-page.png";
  for (auto _ : state) fotelle::SavePngFile(out, page);
  // Read once after the loop, so it is the size of the file left by the last pass.
  state.counters["bytes"] = double(QFile(out).size());
  setPixelCounters(state, page.pixelCount());
}

// What project and recovery copies use for pictures without a source file,
// beside level 9 above and libpng at zlib's fastest level.
void BM_EncodeFastPng(benchmark::State& state) {
  const fotelle::Bitmap32 page = loadPage();
  qsizetype bytes = 0;
  for (auto _ : state) bytes = fotelle::encodeFastPng(page, 300).size();
  state.counters["bytes"] = double(bytes);
  setPixelCounters(state, page.pixelCount());
}

void BM_EncodePngLevel1(benchmark::State& state) {
  const fotelle::Bitmap32 page = loadPage();
  qsizetype bytes = 0;
  for (auto _ : state) bytes = fotelle::encodePng(page, 1, 300).size();
  state.counters["bytes"] = double(bytes);
  setPixelCounters(state, page.pixelCount());
}

BENCHMARK(BM_BareLibjpegDecode)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadPictureFileJpeg)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadPictureFileJpegFreshTarget)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BareLibjpegEncode)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BareLibjpegEncodeToFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EncodeJpeg)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SaveJpegFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SavePngFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EncodePngLevel1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EncodeFastPng)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  // The bound leaves room for a value, so a --data that comes last is ignored and the default
  // folder stays.
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--data") == 0) {
      dataDir = QString::fromLocal8Bit(argv[i + 1]);
      // Closes the gap left by the pair and brings the terminating null along. With four arguments
      // and --data at 1, argument 3 moves to 1, the null at 4 moves to 2, and argc becomes 2.
      for (int j = i; j + 2 <= argc; ++j) argv[j] = argv[j + 2];
      argc -= 2;
      break;
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
