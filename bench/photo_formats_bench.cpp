// Photo formats and colour profiles, in one process:
//   decode a 12 MP HEIC: LoadPictureFile against bare libheif (what
//   heif-convert does before it writes its output), to interleaved RGB;
//   decode a 12 MP JPEG with and without an embedded Adobe RGB and Display P3
//   profile (the same coded data; APP2 segments added in memory), and the
//   conversion alone on a 12 MP picture.
// Buffers are allocated before timing.
//
//   photo_formats_bench --data DIR [google benchmark flags]

#include "imaging/bitmap32.h"
#include "imaging/colour_profile.h"
#include "imaging/jpeg_codec.h"
#include "imaging/picture_file.h"
#include "imaging/stderr_prompter.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QString>

#include <lcms2.h>
#include <libheif/heif.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Relative to the working directory. main may replace it before any benchmark runs, and the
// benchmarks read it only when they start.
QString dataDir = "bench/data";

// A file that can't be opened ends the whole process with status 1, so callers need no check of
// their own.
QByteArray readAll(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "missing %s: run bench/make-data.sh\n", qPrintable(path));
    std::exit(1);
  }
  return f.readAll();
}

// A view, not a copy: the array must outlive the span and stay unchanged while it is used.
std::span<const uint8_t> bytesOf(const QByteArray& b) {
  return {reinterpret_cast<const uint8_t*>(b.constData()), size_t(b.size())};
}

// The segment goes right after the two-byte start marker, so the coded picture data that follows
// stays byte for byte the same.
QByteArray withIcc(const QByteArray& jpeg, const QByteArray& icc) {
  // The length counts its own 2 bytes, the 14-byte header and the profile, but not the marker. A
  // 560-byte profile gives 576, written high byte first as 02 40. With one segment and a 16-bit
  // length, the profile may have at most 65519 bytes.
  const int length = 2 + 14 + int(icc.size());
  QByteArray segment("\xFF\xE2", 2);
  segment += char(length >> 8);
  segment += char(length & 0xFF);
  // The explicit 14 keeps the zero byte inside the literal; the last two bytes say chunk 1 of 1.
  segment += QByteArray("ICC_PROFILE\0\x01\x01", 14);
  return jpeg.left(2) + segment + icc + jpeg.mid(2);
}

QByteArray displayP3() {
  const cmsCIExyY white{0.3127, 0.3290, 1.0};
  const cmsCIExyYTRIPLE rgb{{0.680, 0.320, 1.0}, {0.265, 0.690, 1.0}, {0.150, 0.060, 1.0}};
  // Gamma, a, b, c, d of lcms2's type 4 curve: (aX + b)^gamma from d upwards, cX below it. So 0.5
  // becomes about 0.214, and 0.02 about 0.0015.
  const cmsFloat64Number params[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
  cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, 4, params);
  cmsToneCurve* curves[3] = {curve, curve, curve};
  cmsHPROFILE p = cmsCreateRGBProfile(&white, &rgb, curves);
  cmsUInt32Number size = 0;
  // With a null buffer this call only reports the size; the second one writes the bytes.
  cmsSaveProfileToMem(p, nullptr, &size);
  QByteArray bytes(qsizetype(size), '\0');
  cmsSaveProfileToMem(p, bytes.data(), &size);
  cmsCloseProfile(p);
  // One curve fills all three channel slots, so it is freed once.
  cmsFreeToneCurve(curve);
  return bytes;
}

// Inverted, the rate reads as seconds per pixel: 120 ms for a 4000 x 3000 picture shows as 10 ns.
void perPixel(benchmark::State& state) {
  state.counters["per_pixel"] = benchmark::Counter(
      12e6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_LoadPictureFileHeic(benchmark::State& state) {
  const QString path = dataDir + "/p01.heic";
  fotelle::SilentPrompter quiet;
  fotelle::Bitmap32 target(4000, 3000, 0);
  for (auto _ : state) {
    fotelle::LoadPictureFile(path, target, quiet);
    benchmark::DoNotOptimize(target.constBits());
  }
  perPixel(state);
}

// What heif-convert does before writing: the primary image decoded to
// interleaved 8-bit RGB with libheif's default threads.
void BM_BareLibheifDecode(benchmark::State& state) {
  const QByteArray file = readAll(dataDir + "/p01.heic");
  for (auto _ : state) {
    heif_context* ctx = heif_context_alloc();
    // The context refers to the bytes of file, which therefore has to outlive it.
    heif_context_read_from_memory_without_copy(ctx, file.constData(), size_t(file.size()), nullptr);
    heif_image_handle* h = nullptr;
    heif_context_get_primary_image_handle(ctx, &h);
    heif_image* image = nullptr;
    heif_decode_image(h, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr);
    int stride = 0;
    // The plane belongs to the image, so it is used before the release below.
    benchmark::DoNotOptimize(
        heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride));
    heif_image_release(image);
    heif_image_handle_release(h);
    heif_context_free(ctx);
  }
  perPixel(state);
}

// An empty icc means the plain file. The segment is added before the loop, so the timing differs
// only by what the decoder does with the profile.
void decodeJpegBench(benchmark::State& state, const QByteArray& icc) {
  const QByteArray plain = readAll(dataDir + "/p01.jpg");
  const QByteArray file = icc.isEmpty() ? plain : withIcc(plain, icc);
  fotelle::Bitmap32 target(4000, 3000, 0);
  for (auto _ : state) {
    fotelle::decodeJpeg(bytesOf(file), target);
    benchmark::DoNotOptimize(target.constBits());
  }
  perPixel(state);
}

void BM_DecodeJpegWithoutProfile(benchmark::State& state) {
  decodeJpegBench(state, {});
}

void BM_DecodeJpegAdobeRgb(benchmark::State& state) {
  decodeJpegBench(state, readAll("/usr/share/color/icc/colord/AdobeRGB1998.icc"));
}

void BM_DecodeJpegDisplayP3(benchmark::State& state) {
  decodeJpegBench(state, displayP3());
}

// The conversion is built once, outside the timing. The same picture is passed to every iteration
// and not refilled between them.
void BM_ConvertAdobeRgbOnly(benchmark::State& state) {
  const QByteArray icc = readAll("/usr/share/color/icc/colord/AdobeRGB1998.icc");
  const auto conversion = fotelle::SrgbConversion::fromIcc(bytesOf(icc));
  fotelle::Bitmap32 picture(4000, 3000, 0xFF806040u);
  for (auto _ : state) {
    conversion->apply(picture);
    benchmark::DoNotOptimize(picture.constBits());
  }
  perPixel(state);
}

}  // namespace

BENCHMARK(BM_LoadPictureFileHeic)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_BareLibheifDecode)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_DecodeJpegWithoutProfile)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DecodeJpegAdobeRgb)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DecodeJpegDisplayP3)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ConvertAdobeRgbOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
  // The bound leaves a final --data without a value alone.
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--data") == 0) {
      dataDir = argv[i + 1];
      // Closes the gap of two and moves the terminating null too: with argc 5 and --data at 1,
      // entries 3, 4 and the null move to 1, 2 and 3, and argc becomes 3.
      for (int j = i; j + 2 <= argc; ++j) argv[j] = argv[j + 2];
      argc -= 2;
      break;
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
