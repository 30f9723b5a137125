// Embedded colour profiles: a phone's Display P3 photo or a camera's Adobe RGB
// JPEG drawn as if it were sRGB looks dull or shifted, so every decoder hands
// its profile here and gets sRGB pixels back, before anything is cached.

#include "imaging/colour_profile.h"

#include "imaging/detail/pixel_kernel.h"
#include "imaging/parallel.h"

#include <lcms2.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

namespace fotelle {

namespace {

// Linear light is looked up at this many steps: the sRGB curve's steepest
// part (12.92 near black) then moves by less than half a level a step.
constexpr int kEncodeSteps = 8192;
constexpr float kEncodeTop = float(kEncodeSteps - 1);

// Pictures below this many pixels are converted on the calling thread:
// starting helpers would cost more than they save.
constexpr int64_t kParallelPixels = int64_t(1) << 19;

double srgbEncode(double linear) {
  return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

struct ProfileCloser {
  void operator()(void* p) const { cmsCloseProfile(p); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

struct TransformDeleter {
  void operator()(void* t) const { cmsDeleteTransform(t); }
};

struct MatrixShaper {
  // Linear light of each channel's 8-bit value, already scaled to the
  // encoding table's steps.
  std::array<std::array<float, 256>, 3> linear{};
  std::array<std::array<float, 3>, 3> matrix{};  // sRGB linear from profile linear
};

using Matrix = std::array<std::array<double, 3>, 3>;

Matrix colorantsOf(cmsHPROFILE profile, bool& ok) {
  Matrix m{};
  const cmsTagSignature tags[3] = {cmsSigRedColorantTag, cmsSigGreenColorantTag,
                                   cmsSigBlueColorantTag};
  for (int c = 0; c < 3; ++c) {
    const auto* xyz = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, tags[c]));
    if (xyz == nullptr) {
      ok = false;
      return m;
    }
    m[0][c] = xyz->X;
    m[1][c] = xyz->Y;
    m[2][c] = xyz->Z;
  }
  return m;
}

bool invert(const Matrix& a, Matrix& out) {
  const double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                     a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                     a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  if (!std::isfinite(det) || std::fabs(det) < 1e-9) return false;
  out[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) / det;
  out[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) / det;
  out[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) / det;
  out[1][0] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) / det;
  out[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) / det;
  out[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) / det;
  out[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) / det;
  out[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) / det;
  out[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) / det;
  return true;
}

// sRGB's colorants as Little CMS states them (adapted to the D50 of the
// profile connection space, as every profile's are).
const Matrix& srgbToXyz() {
  static const Matrix m = [] {
    Profile srgb(cmsCreate_sRGBProfile());
    bool ok = true;
    return colorantsOf(srgb.get(), ok);
  }();
  return m;
}

// As a number: a profile's header may hold any value, which an enum
// variable must not.
uint32_t colourSpaceOf(cmsHPROFILE profile) {
  return uint32_t(cmsGetColorSpace(profile));
}

bool fillCurve(cmsHPROFILE profile, cmsTagSignature tag, std::array<float, 256>& linear) {
  const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(profile, tag));
  if (curve == nullptr) return false;
  for (int v = 0; v < 256; ++v) {
    const float l = cmsEvalToneCurveFloat(curve, float(v) / 255.0f);
    if (!std::isfinite(l)) return false;
    // Values far below one step are zero: denormal floats would make the
    // kernel a hundred times slower for no visible difference.
    const float scaled = std::clamp(l, 0.0f, 1.0f) * kEncodeTop;
    linear[size_t(v)] = scaled < 1e-3f ? 0.0f : scaled;
  }
  return true;
}

// The tables of a profile that is a matrix and three curves (or one grey
// curve) and nothing more; false for profiles with lookup tables, which say
// more than a matrix can.
bool matrixShaperOf(cmsHPROFILE profile, MatrixShaper& out) {
  for (const cmsUInt32Number intent : {INTENT_PERCEPTUAL, INTENT_RELATIVE_COLORIMETRIC}) {
    if (cmsIsCLUT(profile, intent, LCMS_USED_AS_INPUT)) return false;
  }
  if (!cmsIsMatrixShaper(profile)) return false;
  const uint32_t space = colourSpaceOf(profile);
  if (space == cmsSigGrayData) {
    // A grey value of linear light L is D50 white times L, which sRGB gives
    // as (L, L, L): the matrix is the identity.
    if (!fillCurve(profile, cmsSigGrayTRCTag, out.linear[0])) return false;
    out.linear[1] = out.linear[2] = out.linear[0];
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) out.matrix[size_t(r)][size_t(c)] = r == c ? 1.0f : 0.0f;
    }
    return true;
  }
  if (space != cmsSigRgbData) return false;
  const cmsTagSignature curves[3] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
  for (int c = 0; c < 3; ++c) {
    if (!fillCurve(profile, curves[c], out.linear[size_t(c)])) return false;
  }
  bool ok = true;
  const Matrix toXyz = colorantsOf(profile, ok);
  Matrix fromXyz{};
  if (!ok || !invert(srgbToXyz(), fromXyz)) return false;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      double sum = 0;
      for (int k = 0; k < 3; ++k)
        sum += fromXyz[size_t(r)][size_t(k)] * toXyz[size_t(k)][size_t(c)];
      if (!std::isfinite(sum) || std::fabs(sum) > 100) return false;
      out.matrix[size_t(r)][size_t(c)] = std::fabs(sum) < 1e-6 ? 0.0f : float(sum);
    }
  }
  return true;
}

// sRGB under another name (most cameras' default, many web pictures): the
// matrix is the identity and the curves are sRGB's within a third of a level.
bool isSrgb(const MatrixShaper& m) {
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      if (std::fabs(m.matrix[size_t(r)][size_t(c)] - (r == c ? 1.0f : 0.0f)) > 1e-3f) return false;
    }
  }
  for (const auto& curve : m.linear) {
    for (int v = 0; v < 256; ++v) {
      const double encoded = srgbEncode(double(curve[size_t(v)]) / kEncodeTop) * 255.0;
      if (std::fabs(encoded - v) > 0.3) return false;
    }
  }
  return true;
}

const std::array<uint8_t, kEncodeSteps>& encodeTable() {
  static const auto table = [] {
    std::array<uint8_t, kEncodeSteps> t{};
    for (int i = 0; i < kEncodeSteps; ++i) {
      t[size_t(i)] = uint8_t(std::lround(srgbEncode(double(i) / kEncodeTop) * 255.0));
    }
    return t;
  }();
  return table;
}

// The matrix folded into the curves: what each input channel's value adds to
// each output channel's linear light, in sixteenths of an encoding step. A
// pixel then costs nine small-table loads and integer adds, no multiply and
// no float conversion, which is 1.6 times faster than the float form.
constexpr int kContributionBits = 4;

struct Contributions {
  std::array<std::array<std::array<int32_t, 256>, 3>, 3> of{};  // [out][in][value]
};

Contributions contributionsOf(const MatrixShaper& m) {
  Contributions c;
  for (size_t out = 0; out < 3; ++out) {
    for (size_t in = 0; in < 3; ++in) {
      for (size_t v = 0; v < 256; ++v) {
        c.of[out][in][v] = int32_t(
            std::lround(double(m.matrix[out][in]) * m.linear[in][v] * (1 << kContributionBits)));
      }
    }
  }
  return c;
}

FOTELLE_ALWAYS_INLINE inline int stepOf(int32_t sum) {
  constexpr int32_t kTop = (kEncodeSteps - 1) << kContributionBits;
  sum = sum < 0 ? 0 : sum;
  sum = sum > kTop ? kTop : sum;
  return (sum + (1 << (kContributionBits - 1))) >> kContributionBits;
}

FOTELLE_PIXEL_KERNEL void convertMatrixShaper(const Contributions& t, const uint8_t* encode,
                                              uint32_t* p, int64_t count) {
  const auto& c = t.of;
  for (int64_t i = 0; i < count; ++i) {
    const uint32_t v = p[i];
    const uint32_t r = (v >> 16) & 0xFFu, g = (v >> 8) & 0xFFu, b = v & 0xFFu;
    const int sr = stepOf(c[0][0][r] + c[0][1][g] + c[0][2][b]);
    const int sg = stepOf(c[1][0][r] + c[1][1][g] + c[1][2][b]);
    const int sb = stepOf(c[2][0][r] + c[2][1][g] + c[2][2][b]);
    p[i] = (v & 0xFF000000u) | (uint32_t(encode[sr]) << 16) | (uint32_t(encode[sg]) << 8) |
           uint32_t(encode[sb]);
  }
}

Profile openProfile(std::span<const uint8_t> icc) {
  // Profiles start with a 128-byte header; a few bytes more than that are
  // never a profile of any use.
  if (icc.size() < 132 || icc.size() > (size_t(64) << 20)) return nullptr;
  return Profile(cmsOpenProfileFromMem(icc.data(), cmsUInt32Number(icc.size())));
}

}  // namespace

struct SrgbConversion::Impl {
  std::optional<Contributions> matrixShaper;
  std::unique_ptr<void, TransformDeleter> transform;  // every other profile
  bool cmyk = false;

  void convertRows(uint32_t* p, int64_t count) const {
    if (matrixShaper) {
      convertMatrixShaper(*matrixShaper, encodeTable().data(), p, count);
    } else {
      cmsDoTransform(transform.get(), p, p, cmsUInt32Number(count));
    }
  }
};

namespace {

std::optional<std::shared_ptr<SrgbConversion::Impl>> conversionOf(cmsHPROFILE profile,
                                                                  ProfilePixels pixels) {
  if (profile == nullptr) return std::nullopt;
  auto impl = std::make_shared<SrgbConversion::Impl>();
  const uint32_t space = colourSpaceOf(profile);
  const uint32_t kind = uint32_t(cmsGetDeviceClass(profile));
  if (kind == cmsSigLinkClass || kind == cmsSigAbstractClass || kind == cmsSigNamedColorClass) {
    return std::nullopt;  // these do not describe a picture's colours
  }
  if (pixels != ProfilePixels::Rgb) {
    if (space != cmsSigCmykData) return std::nullopt;
    impl->cmyk = true;
  } else if (space != cmsSigRgbData && space != cmsSigGrayData) {
    return std::nullopt;
  }
  if (!impl->cmyk) {
    MatrixShaper m;
    if (matrixShaperOf(profile, m)) {
      if (isSrgb(m)) return std::nullopt;
      impl->matrixShaper = contributionsOf(m);
      return impl;
    }
    if (space != cmsSigRgbData) return std::nullopt;
  }
  Profile srgb(cmsCreate_sRGBProfile());
  const cmsUInt32Number input = pixels == ProfilePixels::Cmyk           ? TYPE_CMYK_8
                                : pixels == ProfilePixels::CmykInverted ? TYPE_CMYK_8_REV
                                                                        : TYPE_BGRA_8;
  // No cache: the transform is used by several threads at once.
  const cmsUInt32Number flags = cmsFLAGS_NOCACHE | (impl->cmyk ? 0 : cmsFLAGS_COPY_ALPHA);
  impl->transform.reset(
      cmsCreateTransform(profile, input, srgb.get(), TYPE_BGRA_8, INTENT_PERCEPTUAL, flags));
  if (!impl->transform) return std::nullopt;
  return impl;
}

}  // namespace

std::optional<SrgbConversion> SrgbConversion::fromIcc(std::span<const uint8_t> icc,
                                                      ProfilePixels pixels) {
  const Profile profile = openProfile(icc);
  auto impl = conversionOf(profile.get(), pixels);
  if (!impl) return std::nullopt;
  return SrgbConversion(std::move(*impl));
}

std::optional<SrgbConversion> SrgbConversion::fromPrimaries(int colourPrimaries) {
  // Chromaticities of red, green, blue and white (x, y) by H.273's codes.
  struct Primaries {
    int code;
    double rx, ry, gx, gy, bx, by, wx, wy;
  };
  static constexpr Primaries kKnown[] = {
      {4, 0.67, 0.33, 0.21, 0.71, 0.14, 0.08, 0.310, 0.316},           // BT.470 M
      {5, 0.64, 0.33, 0.29, 0.60, 0.15, 0.06, 0.3127, 0.3290},         // BT.470 B/G
      {6, 0.630, 0.340, 0.310, 0.595, 0.155, 0.070, 0.3127, 0.3290},   // BT.601
      {7, 0.630, 0.340, 0.310, 0.595, 0.155, 0.070, 0.3127, 0.3290},   // SMPTE 240M
      {9, 0.708, 0.292, 0.170, 0.797, 0.131, 0.046, 0.3127, 0.3290},   // BT.2020
      {11, 0.680, 0.320, 0.265, 0.690, 0.150, 0.060, 0.314, 0.351},    // DCI P3
      {12, 0.680, 0.320, 0.265, 0.690, 0.150, 0.060, 0.3127, 0.3290},  // Display P3
  };
  for (const Primaries& p : kKnown) {
    if (p.code != colourPrimaries) continue;
    const cmsCIExyY white{p.wx, p.wy, 1.0};
    const cmsCIExyYTRIPLE rgb{{p.rx, p.ry, 1.0}, {p.gx, p.gy, 1.0}, {p.bx, p.by, 1.0}};
    // The sRGB curve: what these pictures are shown with on every screen.
    const cmsFloat64Number params[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
    cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, 4, params);
    if (curve == nullptr) return std::nullopt;
    cmsToneCurve* curves[3] = {curve, curve, curve};
    const Profile profile(cmsCreateRGBProfile(&white, &rgb, curves));
    cmsFreeToneCurve(curve);
    auto impl = conversionOf(profile.get(), ProfilePixels::Rgb);
    if (!impl) return std::nullopt;
    return SrgbConversion(std::move(*impl));
  }
  return std::nullopt;
}

bool SrgbConversion::takesCmyk() const {
  return impl_->cmyk;
}

void SrgbConversion::apply(Bitmap32& picture) const {
  if (impl_->cmyk || picture.empty()) return;
  uint32_t* pixels = picture.bits();
  const int64_t width = picture.width(), height = picture.height();
  if (picture.pixelCount() < kParallelPixels) {
    impl_->convertRows(pixels, picture.pixelCount());
    return;
  }
  // Bands of whole rows, several per worker, so a slow worker holds up little.
  const int bands = int(std::min<int64_t>(height, int64_t(WorkerCount()) * 4));
  ParallelFor(bands, [&](int band) {
    const int64_t y0 = height * band / bands, y1 = height * (band + 1) / bands;
    impl_->convertRows(pixels + y0 * width, (y1 - y0) * width);
  });
}

void SrgbConversion::applyCmykRow(const uint8_t* cmyk, uint32_t* out, int width) const {
  if (!impl_->cmyk || width <= 0) return;
  cmsDoTransform(impl_->transform.get(), cmyk, out, cmsUInt32Number(width));
  for (int x = 0; x < width; ++x) out[x] |= 0xFF000000u;
}

struct RowConversion::State {
  // Rows are claimed in chunks of this many, by the helper and, at the end,
  // by the calling thread too.
  static constexpr int kChunkRows = 32;
  static constexpr int64_t kEnd = int64_t(1) << 32;    // every row is decoded
  static constexpr int64_t kAbort = int64_t(1) << 33;  // stop now

  std::shared_ptr<const SrgbConversion::Impl> impl;
  uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  std::atomic<int64_t> signal{0};  // rows decoded, with kEnd or kAbort
  std::atomic<int> next{0};        // the first row not claimed yet
  std::thread helper;

  // Converts one chunk of the decoded rows; false when none is left to claim.
  bool convertChunk() {
    const int64_t s = signal.load(std::memory_order_acquire);
    if (s & kAbort) return false;
    const int limit = std::min(int(s & 0xFFFFFFFF), height);
    int row = next.load();
    int end = 0;
    do {
      if (row >= limit) return false;
      end = std::min(row + kChunkRows, limit);
    } while (!next.compare_exchange_weak(row, end));
    impl->convertRows(pixels + int64_t(row) * width, int64_t(end - row) * width);
    return true;
  }

  void help() {
    for (;;) {
      if (convertChunk()) continue;
      const int64_t s = signal.load(std::memory_order_acquire);
      if ((s & kAbort) || ((s & kEnd) && next.load() >= height)) return;
      if (next.load() < std::min(int(s & 0xFFFFFFFF), height)) continue;
      signal.wait(s, std::memory_order_acquire);
    }
  }

  void stop(int64_t flag) {
    signal.fetch_or(flag, std::memory_order_release);
    signal.notify_all();
    if (helper.joinable()) helper.join();
  }
};

RowConversion::RowConversion(const SrgbConversion& conversion, Bitmap32& picture)
    : state_(std::make_unique<State>()) {
  state_->impl = conversion.impl_;
  state_->pixels = picture.bits();
  state_->width = picture.width();
  state_->height = picture.height();
  if (!state_->impl->cmyk && picture.pixelCount() >= kParallelPixels && WorkerCount() > 1) {
    State* s = state_.get();
    s->helper = std::thread([s] { s->help(); });
  }
}

RowConversion::~RowConversion() {
  if (state_->helper.joinable()) state_->stop(State::kAbort);
}

void RowConversion::rowsDone(int rows) {
  if (!state_->helper.joinable()) return;
  state_->signal.store(std::min(rows, state_->height), std::memory_order_release);
  state_->signal.notify_one();
}

void RowConversion::finish() {
  State& s = *state_;
  if (s.impl->cmyk) return;
  s.signal.store(int64_t(s.height) | State::kEnd, std::memory_order_release);
  s.signal.notify_one();
  while (s.convertChunk()) {
  }
  if (s.helper.joinable()) s.helper.join();
}

void convertToSrgb(std::span<const uint8_t> icc, Bitmap32& picture) {
  if (icc.empty()) return;
  if (const auto conversion = SrgbConversion::fromIcc(icc)) conversion->apply(picture);
}

}  // namespace fotelle
