#pragma once

// Small drawing helpers shared by the generators: a seeded random source,
// tileable value noise, blurs and writers that make folders as they go.

#include "imaging/bitmap32.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdint>
#include <vector>

namespace assetgen {

// Every picture comes from a fixed seed, so each run writes the same bytes.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
  double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
  int below(int n) { return int(next() % uint64_t(n)); }

 private:
  uint64_t state_;
};

// Value noise on a lattice that wraps every `period` cells, so a picture made
// of whole periods tiles without seams. Values in 0..1.
class Noise {
 public:
  Noise(uint64_t seed, int period);
  double at(double x, double y) const;
  // Sum of octaves (each twice the frequency, `gain` the amplitude), 0..1.
  double fractal(double x, double y, int octaves, double gain = 0.5) const;

 private:
  double lattice(int x, int y) const;
  int period_;
  std::vector<float> values_;
};

double smoothstep(double e0, double e1, double x);
double clamp01(double v);
QColor mix(const QColor& a, const QColor& b, double t);

// A premultiplied canvas for QPainter work.
QImage canvas(int w, int h, QColor fill = Qt::transparent);
void hint(QPainter& p);  // antialiasing and smooth pixmap transforms

// Blurs a picture (all four channels, premultiplied) with three box passes.
void blurImage(QImage& image, int radius);

// A grey picture (white = shown) as an opaque bitmap; the red channel is read.
fotelle::Bitmap32 toBitmap(const QImage& image);

void ensureFolder(const QString& path);
void writeJpeg(const QString& path, const QImage& image);
void writePng(const QString& path, const QImage& image);
void writeGif(const QString& path, const QImage& image);
void writeBmp(const QString& path, const QImage& image);
void writeText(const QString& path, const QByteArray& text);

}  // namespace assetgen
