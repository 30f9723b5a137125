/*
 * Builds repeatable value noise, blends colours, blurs pictures and writes the results to disk. A
 * noise table is filled once from a seed and is read-only afterwards, so sampling depends only on
 * the coordinates. Pictures are drawn and blurred with premultiplied alpha, then converted to
 * straight alpha on their way to an encoder. The file writers create the parent folder before they
 * open the target.
 */
#include "common.h"

#include "imaging/picture_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace assetgen {

Noise::Noise(uint64_t seed, int period) : period_(std::max(1, period)) {
  Random r(seed);
  values_.resize(size_t(period_) * size_t(period_));
  // Values are drawn row by row, so changing the fill order or the period changes the pattern for
  // the same seed.
  for (float& v : values_) v = float(r.unit());
}

double Noise::lattice(int x, int y) const {
  x %= period_;
  y %= period_;
  // The remainder keeps the sign of x: with period 8, -1 stays -1 and becomes 7 here, which keeps
  // the index in range.
  if (x < 0) x += period_;
  if (y < 0) y += period_;
  return values_[size_t(y) * size_t(period_) + size_t(x)];
}

double Noise::at(double x, double y) const {
  const double fx = std::floor(x), fy = std::floor(y);
  const int ix = int(fx), iy = int(fy);
  double tx = x - fx, ty = y - fy;
  // Easing the fractions flattens the slope at lattice points, hiding the grid creases that plain
  // linear blending would show.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const double a = lattice(ix, iy), b = lattice(ix + 1, iy);
  const double c = lattice(ix, iy + 1), d = lattice(ix + 1, iy + 1);
  return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

// Needs at least one octave, because the sum is divided by the total amplitude to stay in 0..1.
double Noise::fractal(double x, double y, int octaves, double gain) const {
  double sum = 0, amp = 1, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * at(x, y);
    norm += amp;
    amp *= gain;
    // Doubling preserves tiling: with period 4, a shift of 4 becomes 8, still whole periods.
    x *= 2;
    y *= 2;
  }
  return sum / norm;
}

double smoothstep(double e0, double e1, double x) {
  const double t = clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

double clamp01(double v) {
  return v < 0 ? 0 : (v > 1 ? 1 : v);
}

QColor mix(const QColor& a, const QColor& b, double t) {
  t = clamp01(t);
  return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                          float(a.greenF() + (b.greenF() - a.greenF()) * t),
                          float(a.blueF() + (b.blueF() - a.blueF()) * t),
                          float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

QImage canvas(int w, int h, QColor fill) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels, so the fill is required even for a transparent
  // canvas.
  image.fill(fill);
  return image;
}

void hint(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
}

namespace {

// Prefix sums make the cost independent of radius; tmp must match line in size. Windows shrink at
// the ends: {0, 0, 9, 0} with radius 1 becomes {0, 3, 3, 4}, the last being 9 / 2 rounded down.
void boxPass(std::vector<int>& line, std::vector<int>& tmp, int radius) {
  const int n = int(line.size());
  std::vector<int64_t> prefix(size_t(n) + 1, 0);
  for (int i = 0; i < n; ++i) prefix[size_t(i) + 1] = prefix[size_t(i)] + line[size_t(i)];
  for (int i = 0; i < n; ++i) {
    const int a = std::max(0, i - radius), b = std::min(n - 1, i + radius);
    tmp[size_t(i)] = int((prefix[size_t(b) + 1] - prefix[size_t(a)]) / (b - a + 1));
  }
  line.swap(tmp);
}

}  // namespace

void blurImage(QImage& image, int radius) {
  if (radius < 1) return;
  // Premultiplied averaging keeps the colour of transparent pixels from bleeding into visible
  // ones.
  image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const int w = image.width(), h = image.height();
  for (int channel = 0; channel < 4; ++channel) {
    const int shift = channel * 8;
    std::vector<int> line, tmp;
    line.resize(size_t(w));
    tmp.resize(size_t(w));
    for (int y = 0; y < h; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
      for (int x = 0; x < w; ++x) line[size_t(x)] = int((row[x] >> shift) & 255);
      // Repeated box passes approximate a Gaussian, spreading each pixel up to three times the
      // radius.
      for (int k = 0; k < 3; ++k) boxPass(line, tmp, radius);
      for (int x = 0; x < w; ++x)
        row[x] = (row[x] & ~(0xFFu << shift)) | (uint32_t(line[size_t(x)]) << shift);
    }
    line.resize(size_t(h));
    tmp.resize(size_t(h));
    // Columns read the rows' blurred output, which completes the two-dimensional blur.
    for (int x = 0; x < w; ++x) {
      for (int y = 0; y < h; ++y)
        line[size_t(y)] = int((reinterpret_cast<uint32_t*>(image.scanLine(y))[x] >> shift) & 255);
      for (int k = 0; k < 3; ++k) boxPass(line, tmp, radius);
      for (int y = 0; y < h; ++y) {
        uint32_t& px = reinterpret_cast<uint32_t*>(image.scanLine(y))[x];
        px = (px & ~(0xFFu << shift)) | (uint32_t(line[size_t(y)]) << shift);
      }
    }
  }
}

fotelle::Bitmap32 toBitmap(const QImage& image) {
  return fotelle::Bitmap32(image.convertToFormat(QImage::Format_ARGB32));
}

void ensureFolder(const QString& path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
}

void writeJpeg(const QString& path, const QImage& image) {
  ensureFolder(path);
  // JPEG keeps no alpha: flatten onto white first.
  QImage flat(image.size(), QImage::Format_ARGB32_Premultiplied);
  flat.fill(Qt::white);
  QPainter p(&flat);
  p.drawImage(0, 0, image);
  // Painting must finish before the image is read for conversion.
  p.end();
  fotelle::SaveJpegFile(path, toBitmap(flat));
}

void writePng(const QString& path, const QImage& image) {
  ensureFolder(path);
  fotelle::SavePngFile(path, toBitmap(image));
}

void writeGif(const QString& path, const QImage& image) {
  ensureFolder(path);
  fotelle::SaveGifFile(path, toBitmap(image));
}

void writeBmp(const QString& path, const QImage& image) {
  ensureFolder(path);
  fotelle::SaveBmpFile(path, toBitmap(image));
}

void writeText(const QString& path, const QByteArray& text) {
  ensureFolder(path);
  QSaveFile file(path);
  // QSaveFile replaces the target only on commit, so a failed write leaves an existing file
  // intact; the whole run then stops.
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", qPrintable(path));
    std::exit(1);
  }
}

}  // namespace assetgen
