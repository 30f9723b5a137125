// Textures (seamless tiles), page backgrounds and sample photos: all drawn
// from seeded noise and gradients.

#include "common.h"
#include "generators.h"

#include "imaging/picture_file.h"

#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace assetgen {

namespace {

using Shader = std::function<QColor(double u, double v)>;  // u, v in 0..1

// Fills a picture pixel by pixel; with noise of whole periods over u and v
// the result tiles.
QImage shade(int w, int h, const Shader& shader) {
  // Raw values go into a premultiplied format, so a shader that returns a translucent colour must
  // already have multiplied its channels by alpha, as clouds() does. Opaque colours are the same
  // in both forms and need no care.
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    // Sampling at pixel centres keeps u and v strictly between 0 and 1: for 256 pixels u runs from
    // 0.002 to 0.998. The last pixel then lies one ordinary step from the first pixel of the next
    // tile, so no column is doubled at the seam.
    for (int x = 0; x < w; ++x) row[x] = shader((x + 0.5) / w, (y + 0.5) / h).rgba();
  }
  return image;
}

QColor hsv(double h, double s, double v) {
  // Wraps the hue into one turn, so 1.05 becomes 0.05 and -0.1 becomes 0.9. The rainbow texture
  // relies on this, because its wobble pushes the hue past both ends and fromHsvF accepts only 0
  // to 1.
  h = h - std::floor(h);
  return QColor::fromHsvF(float(h), float(clamp01(s)), float(clamp01(v)));
}

void skyGradient(QPainter& p, QRectF r, std::initializer_list<std::pair<double, QColor>> stops) {
  // The gradient spans r and not the whole picture, so stops are fractions of r's height and r can
  // be just a band, such as the water in the sea and beach photos. Above the first stop and below
  // the last one the end colour simply continues.
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  for (const auto& [at, color] : stops) g.setColorAt(at, color);
  p.fillRect(r, g);
}

// A mountain or hill line: fractal noise along x.
void ridge(QPainter& p, int w, int h, double base, double amplitude, double scale, QBrush brush,
           uint64_t seed, int octaves = 6) {
  const Noise n(seed, 4096);
  QPainterPath path;
  path.moveTo(0, h);
  for (int x = 0; x <= w; x += 4) {
    // The noise value 0.3 lands exactly on base and larger values rise above it, since y grows
    // downwards. With base 880 and amplitude 520, noise of 0.5 gives 880 - 520 * 0.2 = 776. A
    // larger scale stretches the hills sideways; the seed also picks the row of the noise that is
    // read.
    const double y = base - amplitude * (n.fractal(x / scale, seed * 0.37, octaves, 0.5) - 0.3);
    path.lineTo(x, y);
  }
  // Closing through both bottom corners makes the area under the line solid down to h, which is
  // why ridges have to be drawn from the farthest to the nearest.
  path.lineTo(w, h);
  path.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(brush);
  p.drawPath(path);
}

void glow(QPainter& p, QPointF c, double r, QColor color) {
  QRadialGradient g(c, r);
  g.setColorAt(0, color);
  QColor clear = color;
  // The outer stop keeps the colour and only drops its alpha, so the light has faded to nothing
  // exactly where the ellipse ends and shows no edge. The pen is left at NoPen for the caller.
  clear.setAlpha(0);
  g.setColorAt(1, clear);
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawEllipse(c, r, r);
}

// Scatters soft discs with a slightly brighter rim, like lights out of focus. colors needs at
// least one entry, because one is picked by index for each disc. Centres may lie up to 50 pixels
// outside the picture so that discs are also cut by its borders.
void bokeh(QPainter& p, int w, int h, int count, const std::vector<QColor>& colors, uint64_t seed,
           double rMin, double rMax, bool additive = true) {
  Random r(seed);
  // Lights add up on a dark ground; on a light ground they are laid over.
  if (additive) p.setCompositionMode(QPainter::CompositionMode_Plus);
  for (int i = 0; i < count; ++i) {
    const QPointF c(r.range(-50, w + 50), r.range(-50, h + 50));
    const double rad = r.range(rMin, rMax);
    QColor col = colors[size_t(r.below(int(colors.size())))];
    col.setAlpha(int(r.range(30, 90)));
    QRadialGradient g(c, rad);
    g.setColorAt(0, col);
    // The same colour at 0 and 0.85 keeps the disc flat; the alpha then rises by 30 at 0.93 for
    // the rim and falls to zero at the edge. A disc of alpha 60 has a rim of 90.
    g.setColorAt(0.85, col);
    QColor rim = col;
    rim.setAlpha(std::min(255, col.alpha() + 30));
    g.setColorAt(0.93, rim);
    QColor clear = col;
    clear.setAlpha(0);
    g.setColorAt(1, clear);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, rad, rad);
  }
  // The painter belongs to the caller, so the additive mode must not leak into what is drawn next.
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// Clouds over a picture: noise computed at a quarter of the size.
void clouds(QImage& image, uint64_t seed, double cover, QColor light, QColor shadow, double top = 0,
            double bottom = 1) {
  const int w = image.width() / 4, h = image.height() / 4;
  const Noise n(seed, 512);
  QImage layer = shade(w, h, [&](double u, double v) {
    const double f = n.fractal(u * 6, v * 9, 6, 0.5);
    // cover sets the noise level at which cloud begins: 0.35 starts at 0.65 and is fully opaque at
    // 0.9, so a larger cover gives more cloud.
    double a = smoothstep(1 - cover, 1 - cover + 0.25, f);
    // Limits the clouds to a band of the height, fading in over 15% below top and out over the
    // last 20% before bottom. With bottom at 0.5 they are gone halfway down, which keeps them off
    // the sea or land painted later.
    a *= smoothstep(top, top + 0.15, v) * (1 - smoothstep(bottom - 0.2, bottom, v));
    QColor c = mix(shadow, light, smoothstep(0.4, 0.8, f));
    c.setAlphaF(float(a));
    // The channels are multiplied by alpha here because shade() stores them unchanged in a
    // premultiplied image.
    return QColor::fromRgbF(float(c.redF() * a), float(c.greenF() * a), float(c.blueF() * a),
                            float(a));
  });
  // This opens a second painter on the image, and a paint device takes only one active painter at
  // a time. Callers therefore end their own painter before calling clouds() and begin it again
  // afterwards.
  QPainter p(&image);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(QRect(0, 0, image.width(), image.height()), layer);
}

void stars(QPainter& p, int w, int h, int count, uint64_t seed) {
  Random r(seed);
  p.setPen(Qt::NoPen);
  for (int i = 0; i < count; ++i) {
    // The fourth power makes small stars common and big ones rare: 0.5 gives a radius of 0.79,
    // while only values near 1 approach the limit of 3.6.
    const double s = std::pow(r.unit(), 4) * 3 + 0.6;
    p.setBrush(QColor(255, 255, 240, int(r.range(90, 255))));
    p.drawEllipse(QPointF(r.range(0, w), r.range(0, h)), s, s);
  }
}

void pineRow(QPainter& p, int w, double base, double height, QColor color, uint64_t seed) {
  Random r(seed);
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  // Starts before the left border and runs past the right one so that trees are cut by the edges
  // instead of stopping short. The step is 18 to 35% of height, less than a tree's full width at
  // the base in most cases, so neighbours overlap into a row.
  for (double x = -40; x < w + 40; x += r.range(height * 0.18, height * 0.35)) {
    const double th = height * r.range(0.7, 1.2), tw = th * 0.32;
    const double b = base + r.range(-height * 0.05, height * 0.05);
    QPainterPath tree;
    tree.moveTo(x, b - th);
    // Goes down the right side in four tiers, each stepping out to its full width and back in at
    // the same height: the first reaches a quarter of tw and returns to a tenth. The second loop
    // climbs the left side with the two points swapped, so the outline stays one continuous path.
    for (int k = 0; k < 4; ++k) {
      const double y = b - th + th * (k + 1) / 4.0;
      tree.lineTo(x + tw * (k + 1) / 4.0 * 1.0, y);
      tree.lineTo(x + tw * (k + 0.4) / 4.0, y);
    }
    tree.lineTo(x - tw * 0.1 + 0, b);
    tree.lineTo(x, b);
    for (int k = 3; k >= 0; --k) {
      const double y = b - th + th * (k + 1) / 4.0;
      tree.lineTo(x - tw * (k + 0.4) / 4.0, y);
      tree.lineTo(x - tw * (k + 1) / 4.0, y);
    }
    tree.closeSubpath();
    p.drawPath(tree);
    // The trunk continues a whole height below the base, so trees do not float where the ground is
    // drawn lower or the next row leaves a gap.
    p.drawRect(QRectF(x - tw * 0.06, b - th * 0.1, tw * 0.12, th * 0.1 + height));
  }
}

void vignette(QPainter& p, int w, int h, double strength) {
  // The radius is half the diagonal, so the last stop falls exactly on the corners. For 2400 x
  // 1600 that is 1442 pixels, and the middle stays untouched out to 793. strength is the opacity
  // at the corners, from 0 to 1.
  QRadialGradient g(w / 2.0, h / 2.0, std::hypot(w, h) / 2);
  g.setColorAt(0.55, QColor(0, 0, 0, 0));
  g.setColorAt(1, QColor(0, 0, 0, int(255 * strength)));
  p.fillRect(QRectF(0, 0, w, h), g);
}

}  // namespace

void makeTextures(const QString& dir) {
  const int s = 256;
  const QString t = dir + "/Textures/";
  // Noise sampled over whole periods (u * period) tiles without seams.
  const Noise n8(101, 8), n16(102, 16), n32(103, 32), n64(104, 64);
  writeJpeg(t + "wood.jpg", shade(s, s, [&](double u, double v) {
              const double grain = n8.fractal(u * 8, v * 2, 4) * 6 + u * 0;
              // The sine turns level lines of the smooth noise into rings. It completes two cycles
              // per unit of grain, so a noise change of 0.1, which is 0.6 of grain, passes 1.2
              // rings.
              const double rings = 0.5 + 0.5 * std::sin((grain + v * 0) * 2 * M_PI * 2);
              return mix(QColor(120, 72, 38), QColor(190, 130, 80),
                         0.3 * rings + 0.7 * n64.fractal(u * 64, v * 4, 2));
            }));
  writeJpeg(t + "marble.jpg", shade(s, s, [&](double u, double v) {
              const double turb = n8.fractal(u * 8, v * 8, 5);
              // The absolute value makes a sharp dark line at each zero of the sine. Crossing the
              // tile adds 1 to u + v and so two whole cycles, which keeps the veins joined at the
              // edges. The power of 0.3 below narrows them: 0.1 is already lifted to 0.5.
              const double vein = std::abs(std::sin((u + v + turb * 1.5) * 2 * M_PI * 2));
              return mix(QColor(120, 120, 128), QColor(240, 238, 234), std::pow(vein, 0.3));
            }));
  writeJpeg(t + "paper.jpg", shade(s, s, [&](double u, double v) {
              return mix(QColor(222, 212, 190), QColor(250, 245, 232),
                         0.6 * n16.fractal(u * 16, v * 16, 4) + 0.4 * n64.at(u * 64, v * 64));
            }));
  writeJpeg(t + "canvas.jpg", shade(s, s, [&](double u, double v) {
              const double weave =
                  0.5 + 0.25 * std::sin(u * 2 * M_PI * 64) + 0.25 * std::sin(v * 2 * M_PI * 64);
              return mix(QColor(200, 190, 170), QColor(240, 232, 215),
                         0.6 * weave + 0.4 * n32.at(u * 32, v * 32));
            }));
  writeJpeg(t + "gold foil.jpg", shade(s, s, [&](double u, double v) {
              const double f = n16.fractal(u * 16, v * 16, 4);
              return mix(QColor(170, 120, 30), QColor(255, 225, 130), smoothstep(0.3, 0.7, f));
            }));
  writeJpeg(t + "brushed silver.jpg", shade(s, s, [&](double u, double v) {
              return mix(QColor(150, 155, 162), QColor(235, 238, 242),
                         n64.fractal(u * 2 * 1, v * 64, 3) * 0.8 + 0.2 * v * 0);
            }));
  writeJpeg(t + "candy stripes.jpg", shade(s, s, [&](double u, double v) {
              // Eight is a whole number, so going once across or down the tile ends at the same
              // phase and the diagonal stripes continue in the neighbour.
              const double k = std::fmod((u + v) * 8, 1.0);
              return k < 0.5 ? QColor(235, 80, 100) : QColor(255, 245, 245);
            }));
  writeJpeg(t + "polka dots.jpg", shade(s, s, [&](double u, double v) {
              const double cx = std::fmod(u * 4, 1.0) - 0.5, cy = std::fmod(v * 4, 1.0) - 0.5;
              // Distance from the centre of one of 4 x 4 cells of 64 pixels. The dot is solid to
              // 0.2, about 13 pixels, and blends out by 0.23 to soften its edge.
              const double d = std::hypot(cx, cy);
              return mix(QColor(40, 110, 180), QColor(255, 255, 255), 1 - smoothstep(0.2, 0.23, d));
            }));
  writeJpeg(
      t + "gingham.jpg", shade(s, s, [&](double u, double v) {
        const bool a = std::fmod(u * 8, 1.0) < 0.5, b = std::fmod(v * 8, 1.0) < 0.5;
        // Counts the bands that cover the pixel: none is white, one is pink, and a crossing of
        // both is the dark square.
        const int level = int(a) + int(b);
        const QColor colors[] = {QColor(255, 255, 255), QColor(240, 160, 170), QColor(215, 70, 90)};
        return colors[level];
      }));
  writeJpeg(t + "leather.jpg", shade(s, s, [&](double u, double v) {
              const double cells = n32.at(u * 32, v * 32);
              const double f = n8.fractal(u * 8, v * 8, 3);
              return mix(QColor(70, 35, 20), QColor(140, 80, 45), 0.5 * f + 0.5 * cells);
            }));
  writeJpeg(t + "denim.jpg", shade(s, s, [&](double u, double v) {
              const double twill = 0.5 + 0.5 * std::sin((u * 64 + v * 64) * 2 * M_PI);
              return mix(QColor(30, 55, 100), QColor(110, 140, 185),
                         0.5 * twill + 0.5 * n64.at(u * 64, v * 64));
            }));
  writeJpeg(t + "rainbow.jpg", shade(s, s, [&](double u, double v) {
              return hsv(u + 0.1 * std::sin(v * 2 * M_PI), 0.65, 0.97);
            }));
  writeJpeg(t + "night sky.jpg", shade(s, s, [&](double u, double v) {
              const double f = n8.fractal(u * 8, v * 8, 4);
              QColor c = mix(QColor(10, 15, 45), QColor(60, 40, 110), f);
              const double sparkle = n64.at(u * 64, v * 64);
              // The weight starts from zero at the threshold, so a star has no hard outline, and
              // it reaches 0.98 when the noise is 1.
              if (sparkle > 0.93) c = mix(c, Qt::white, (sparkle - 0.93) * 14);
              return c;
            }));
  writeJpeg(t + "grass.jpg", shade(s, s, [&](double u, double v) {
              const double blades = n64.fractal(u * 64, v * 4, 3);
              return mix(QColor(40, 110, 40), QColor(140, 200, 80), blades);
            }));
}

void makeBackgrounds(const QString& dir) {
  const int w = 1500, h = 1200;
  const QString b = dir + "/background/";
  const Noise n16(201, 16), n64(202, 64);
  auto gradient = [&](QColor top, QColor bottom) {
    QImage img = canvas(w, h);
    QPainter p(&img);
    skyGradient(p, QRectF(0, 0, w, h), {{0, top}, {1, bottom}});
    return img;
  };
  writeJpeg(b + "1.jpg", gradient(QColor(214, 234, 248), QColor(160, 196, 228)));
  writeJpeg(b + "2.jpg", gradient(QColor(255, 228, 210), QColor(246, 176, 160)));
  // The background of a new project: a calm warm paper.
  writeJpeg(b + "3.jpg", shade(w, h, [&](double u, double v) {
              // Noise steps of 16 across and 13 down are nearly square on a 1500 x 1200 page (94
              // by 92 pixels). The distance term brightens the middle: it adds 0.3 there and about
              // 0.09 in the corners.
              return mix(
                  QColor(238, 232, 218), QColor(250, 247, 240),
                  0.7 * n16.fractal(u * 16, v * 13, 5) + 0.3 * (1 - std::hypot(u - 0.5, v - 0.5)));
            }));
  writeJpeg(b + "4.jpg", shade(w, h, [&](double u, double v) {  // linen
              // 300 and 240 periods both come to five pixels a thread on this page. A new page
              // size needs new counts, or the weave turns uneven.
              const double weave =
                  0.5 + 0.25 * std::sin(u * 2 * M_PI * 300) + 0.25 * std::sin(v * 2 * M_PI * 240);
              return mix(QColor(212, 204, 188), QColor(236, 230, 218),
                         0.5 * weave + 0.5 * n64.fractal(u * 64, v * 51, 3));
            }));
  {
    QImage img = gradient(QColor(250, 232, 240), QColor(220, 215, 245));
    QPainter p(&img);
    hint(p);
    bokeh(p, w, h, 60, {QColor(255, 255, 255), QColor(255, 200, 220), QColor(200, 220, 255)}, 5, 40,
          160, false);
    writeJpeg(b + "5.jpg", img);
  }
  writeJpeg(b + "6.jpg", shade(w, h, [&](double u, double v) {  // watercolour wash
              const double f = n16.fractal(u * 5, v * 4, 5);
              QColor c =
                  mix(QColor(170, 215, 230), QColor(250, 245, 235), smoothstep(0.35, 0.7, f));
              // The second noise is read 7 units away from the first, so the pink patches do not
              // follow the blue ones. They cover at most 60%, which leaves the wash below visible.
              return mix(c, QColor(245, 200, 215),
                         smoothstep(0.55, 0.8, n16.fractal(u * 3 + 7, v * 3, 4)) * 0.6);
            }));
  {
    QImage img = canvas(w, h, QColor(252, 250, 246));
    QPainter p(&img);
    hint(p);
    Random r(6);
    const QColor colors[] = {{240, 110, 120}, {250, 200, 80}, {90, 180, 220}, {130, 200, 140}};
    for (int i = 0; i < 220; ++i) {
      p.setPen(Qt::NoPen);
      QColor c = colors[r.below(4)];
      c.setAlpha(200);
      p.setBrush(c);
      p.drawEllipse(QPointF(r.range(0, w), r.range(0, h)), 9, 9);
    }
    writeJpeg(b + "7.jpg", img);
  }
  writeJpeg(b + "8.jpg", shade(w, h, [&](double u, double v) {  // kraft paper
              return mix(QColor(176, 136, 92), QColor(210, 170, 120),
                         0.6 * n16.fractal(u * 16, v * 13, 5) + 0.4 * n64.at(u * 400, v * 320));
            }));
  writeJpeg(b + "9.jpg", shade(w, h, [&](double u, double v) {  // chalkboard
              return mix(QColor(28, 44, 38), QColor(58, 78, 68),
                         0.7 * n16.fractal(u * 8, v * 6, 5) + 0.3 * n64.at(u * 300, v * 240));
            }));
  writeJpeg(b + "10.jpg", shade(w, h, [&](double u, double v) {  // wood planks
              const int plank = int(v * 6);
              // Each of the six planks reads the noise at its own offset, so the grain breaks at
              // the joints. A plank is 200 pixels high, and the 1.5% darkened at both of its edges
              // makes a joint of about six pixels.
              const double grain = n16.fractal(u * 3 + plank * 3.7, v * 60, 4);
              QColor c = mix(QColor(150, 100, 60), QColor(205, 160, 110), grain);
              const double edge = std::fmod(v * 6, 1.0);
              if (edge < 0.015 || edge > 0.985) c = c.darker(150);
              return c;
            }));
  {
    QImage img = gradient(QColor(12, 20, 50), QColor(40, 60, 110));
    QPainter p(&img);
    hint(p);
    stars(p, w, h, 700, 11);
    writeJpeg(b + "11.jpg", img);
  }
  writeJpeg(b + "12.jpg", shade(w, h, [&](double u, double) {  // mint stripes
              return std::fmod(u * 20, 1.0) < 0.5 ? QColor(214, 240, 228) : QColor(244, 251, 247);
            }));
}

namespace {

// A scene drawn at 2400 x 1600 made camera-sized: 4500 x 3000, so a photo
// fills the largest place of every library template at 300 dpi, with the
// fine grain of a sensor, so it has detail at that size (and compresses like
// a photo, not like a drawing). One bilinear pass straight into the bitmap
// the writer takes: on these machines every fresh 54 MB picture costs more in
// page faults than the pass itself.
fotelle::Bitmap32 cameraSized(const QImage& scene, uint64_t seed) {
  constexpr int kWidth = 4500, kHeight = 3000;
  // Fixes the layout to 32 bits with red, green and blue at shifts 16, 8 and 0, which the channel
  // reads below depend on.
  const QImage source = scene.convertToFormat(QImage::Format_RGB32);
  const int sw = source.width(), sh = source.height();
  // Column weights once: the left source column and the weight (0..256) of
  // the one right of it.
  std::vector<int> left(kWidth), weight(kWidth);
  for (int x = 0; x < kWidth; ++x) {
    // Maps the centre of an output pixel into source pixels. For a 2400 wide scene x = 1 gives
    // 0.3, so left is 0 and the weight 77. The first pixel would give -0.23 and the last 2399.23;
    // the clamp holds both inside the picture.
    const double fx = std::clamp((x + 0.5) * sw / kWidth - 0.5, 0.0, sw - 1.0);
    // Stopping at sw - 2 keeps the right neighbour, left + 1, inside the row; the last column is
    // then reached with a weight of 256. The rows below do the same, so the scene must be at least
    // 2 x 2 pixels.
    left[size_t(x)] = std::min(int(fx), sw - 2);
    weight[size_t(x)] = int((fx - left[size_t(x)]) * 256 + 0.5);
  }
  fotelle::Bitmap32 photo(kWidth, kHeight);
  uint32_t* out = photo.bits();
  for (int y = 0; y < kHeight; ++y) {
    const double fy = std::clamp((y + 0.5) * sh / kHeight - 0.5, 0.0, sh - 1.0);
    const int top = std::min(int(fy), sh - 2);
    const int wy = int((fy - top) * 256 + 0.5);
    const auto* r0 = reinterpret_cast<const QRgb*>(source.constScanLine(top));
    const auto* r1 = reinterpret_cast<const QRgb*>(source.constScanLine(top + 1));
    uint32_t* row = out + int64_t(y) * kWidth;
    // Grain depends only on the photo's seed and the row. The factor is larger than the number of
    // rows, so photos with neighbouring seeds do not share row seeds.
    Random grain(seed * 100003 + uint64_t(y));
    uint64_t bits = 0;
    for (int x = 0; x < kWidth; ++x) {
      const int l = left[size_t(x)], wx = weight[size_t(x)];
      const auto channel = [&](int shift) {
        const int a = int(r0[l] >> shift & 255), b = int(r0[l + 1] >> shift & 255);
        const int c = int(r1[l] >> shift & 255), d = int(r1[l + 1] >> shift & 255);
        const int upper = a * (256 - wx) + b * wx, lower = c * (256 - wx) + d * wx;
        // Both weights are in 256ths, so the sum is scaled by 65536; adding half of that rounds to
        // nearest. The largest sum, 255 * 65536 + 32768, fits an int.
        return (upper * (256 - wy) + lower * wy + 32768) >> 16;
      };
      // One random number serves four pixels with 16 bits each, so the shift below has to happen
      // once for each pixel.
      if ((x & 3) == 0) bits = grain.next();
      // Luminance grain of about +-7 levels, a little colour in it.
      const int g = int(bits & 15) - 7, tint = int(bits >> 4 & 3) - 1;
      bits >>= 16;
      // Tint moves red and blue in opposite directions. Clamping comes before packing because
      // grain can leave 0 to 255: a channel of 3 with grain -7 is -4, which would spill into the
      // other channels.
      row[x] = 0xFF000000u | uint32_t(std::clamp(channel(16) + g + tint, 0, 255)) << 16 |
               uint32_t(std::clamp(channel(8) + g, 0, 255)) << 8 |
               uint32_t(std::clamp(channel(0) + g - tint, 0, 255));
    }
  }
  return photo;
}

}  // namespace

void makePhotos(const QString& dir) {
  const int w = 2400, h = 1600;
  const QString out = dir + "/Photos/";
  uint64_t seed = 4000;
  // Draws one scene and saves it enlarged. draw gets the image as well as the painter so that it
  // can end the painter, lay clouds over the image and begin again. Seeds count up from 4001 in
  // call order, so a photo inserted in the middle changes the grain of those after it.
  auto photo = [&](const QString& name, const std::function<void(QImage&, QPainter&)>& draw) {
    QImage img = canvas(w, h, Qt::black);
    {
      // The inner block ends the painter before cameraSized() reads the image.
      QPainter p(&img);
      hint(p);
      draw(img, p);
    }
    const QString file = out + name + ".jpg";
    ensureFolder(file);
    fotelle::SaveJpegFile(file, cameraSized(img, ++seed));
  };

  photo("mountain sunrise", [&](QImage& img, QPainter& p) {
    skyGradient(
        p, QRectF(0, 0, w, h),
        {{0, QColor(40, 60, 120)}, {0.45, QColor(240, 150, 110)}, {0.62, QColor(255, 210, 150)}});
    glow(p, {1650, 900}, 600, QColor(255, 230, 170, 200));
    p.end();
    clouds(img, 301, 0.35, QColor(255, 200, 180), QColor(150, 110, 140), 0, 0.55);
    p.begin(&img);
    // begin() resets the painter to its defaults, so the hints have to be set again after each
    // restart.
    hint(p);
    const QColor layers[] = {
        {150, 120, 160}, {110, 90, 140}, {75, 65, 110}, {45, 40, 80}, {25, 22, 50}};
    // From far to near the ridges sit lower, get flatter and are less stretched: base goes from
    // 880 to 1440, amplitude from 520 to 280 and scale from 900 to 420.
    for (int i = 0; i < 5; ++i)
      ridge(p, w, h, 880 + i * 140, 520 - i * 60, 900 - i * 120, layers[i], 310 + uint64_t(i));
  });
  photo("alpine lake", [&](QImage& img, QPainter& p) {
    // The shore scene gets its own 900 pixel high image because it is used twice, upright and as
    // the reflection.
    QImage top = canvas(w, h / 2 + 100);
    {
      QPainter q(&top);
      hint(q);
      skyGradient(q, QRectF(0, 0, w, top.height()),
                  {{0, QColor(70, 130, 200)}, {1, QColor(200, 225, 240)}});
      q.end();
      clouds(top, 320, 0.4, Qt::white, QColor(170, 190, 210), 0, 0.7);
      q.begin(&top);
      hint(q);
      ridge(q, w, top.height(), 560, 420, 700, QColor(120, 140, 170), 321);
      ridge(q, w, top.height(), 720, 300, 500, QColor(60, 90, 80), 322);
      ridge(q, w, top.height(), 850, 120, 300, QColor(35, 60, 45), 323);
    }
    (void)img;
    p.drawImage(0, 0, top, 0, 0, w, h / 2 + 100);
    const QImage mirrored = top.mirrored(false, true);
    p.setOpacity(0.75);
    // Row 0 of the mirrored image is the last row of the shore, so the two meet at the waterline.
    // Only the 700 rows that fit below are copied.
    p.drawImage(QPointF(0, h / 2 + 100), mirrored.copy(0, 0, w, h / 2 - 100));
    // Without this the blue tint and the glints would be drawn at 75% too.
    p.setOpacity(1);
    p.fillRect(QRectF(0, h / 2 + 100, w, h / 2 - 100), QColor(20, 60, 90, 90));
    Random r(324);
    p.setPen(QPen(QColor(255, 255, 255, 40), 2));
    for (int i = 0; i < 400; ++i) {
      const double y = r.range(h / 2 + 110, h), x = r.range(0, w), len = r.range(20, 120);
      p.drawLine(QPointF(x, y), QPointF(x + len, y));
    }
  });
  photo("sea sunset", [&](QImage& img, QPainter& p) {
    skyGradient(
        p, QRectF(0, 0, w, h * 0.62),
        {{0, QColor(60, 40, 100)}, {0.6, QColor(240, 110, 90)}, {1, QColor(255, 200, 120)}});
    p.end();
    clouds(img, 330, 0.3, QColor(255, 170, 140), QColor(120, 60, 100), 0, 0.5);
    p.begin(&img);
    hint(p);
    glow(p, {1200, h * 0.62}, 420, QColor(255, 220, 150, 230));
    p.setBrush(QColor(255, 235, 190));
    // The sun reaches from 850 to 1070 and the horizon is at 992. The sea is painted afterwards
    // and hides the lower part, so the sun looks half set. It has no outline because glow() left
    // the pen off.
    p.drawEllipse(QPointF(1200, h * 0.6), 110, 110);
    skyGradient(p, QRectF(0, h * 0.62, w, h * 0.38),
                {{0, QColor(200, 110, 100)}, {1, QColor(40, 30, 70)}});
    Random r(331);
    for (int i = 0; i < 900; ++i) {
      // The glitter widens towards the viewer, from 60 pixels to either side at the horizon to
      // about 911 at the bottom edge.
      const double y = r.range(h * 0.62, h), spread = (y - h * 0.62) * 1.4 + 60;
      const double x = 1200 + r.range(-spread, spread);
      p.setPen(QPen(QColor(255, 210, 150, int(r.range(60, 180))), r.range(1.5, 4)));
      p.drawLine(QPointF(x, y), QPointF(x + r.range(20, 90), y));
    }
  });
  photo("city bokeh", [&](QImage&, QPainter& p) {
    skyGradient(p, QRectF(0, 0, w, h), {{0, QColor(15, 10, 30)}, {1, QColor(40, 20, 40)}});
    bokeh(
        p, w, h, 260,
        {QColor(255, 180, 80), QColor(255, 120, 90), QColor(120, 180, 255), QColor(255, 230, 160)},
        340, 30, 150);
  });
  photo("flower meadow", [&](QImage& img, QPainter& p) {
    skyGradient(p, QRectF(0, 0, w, h * 0.5),
                {{0, QColor(90, 160, 230)}, {1, QColor(210, 230, 245)}});
    p.end();
    clouds(img, 350, 0.35, Qt::white, QColor(190, 200, 215), 0, 0.45);
    p.begin(&img);
    hint(p);
    ridge(p, w, h, 780, 140, 700, QColor(120, 170, 90), 351);
    QLinearGradient field(0, 700, 0, h);
    field.setColorAt(0, QColor(110, 170, 70));
    field.setColorAt(1, QColor(40, 110, 40));
    ridge(p, w, h, 880, 80, 900, field, 352);
    Random r(353);
    const QColor colors[] = {
        {250, 240, 90}, {255, 255, 255}, {240, 90, 120}, {250, 160, 60}, {190, 120, 230}};
    for (int i = 0; i < 4000; ++i) {
      // The power crowds flowers towards the far end of the field, and the size grows with y to
      // match: a draw of 0.5 gives y = 1077 and a size of 9, against 2 at the back and 24 in
      // front.
      const double y = 820 + std::pow(r.unit(), 1.6) * (h - 820);
      const double size = 2 + (y - 820) / (h - 820) * 22;
      QColor c = colors[r.below(5)];
      p.setPen(Qt::NoPen);
      p.setBrush(c.darker(110));
      p.drawEllipse(QPointF(r.range(0, w), y), size, size * 0.75);
      p.setBrush(c.lighter(120));
      p.drawEllipse(QPointF(r.range(0, w), y), size * 0.5, size * 0.4);
    }
  });
  photo("starry night", [&](QImage& img, QPainter& p) {
    skyGradient(p, QRectF(0, 0, w, h), {{0, QColor(5, 8, 25)}, {1, QColor(30, 40, 80)}});
    p.end();
    clouds(img, 360, 0.45, QColor(170, 150, 220), QColor(60, 50, 110), 0.1, 0.7);
    p.begin(&img);
    hint(p);
    // Stars come after the clouds, so they are not veiled, and before the ridge and pines, which
    // cover those near the ground.
    stars(p, w, h, 2500, 361);
    ridge(p, w, h, 1330, 200, 800, QColor(8, 10, 20), 362);
    pineRow(p, w, 1480, 260, QColor(4, 5, 10), 363);
    p.fillRect(QRectF(0, 1460, w, h - 1460), QColor(4, 5, 10));
  });
  photo("desert dunes", [&](QImage&, QPainter& p) {
    skyGradient(p, QRectF(0, 0, w, h), {{0, QColor(120, 170, 220)}, {0.5, QColor(245, 220, 190)}});
    glow(p, {500, 500}, 500, QColor(255, 240, 210, 180));
    const QColor sand[] = {{225, 170, 110}, {210, 140, 80}, {235, 165, 95}, {200, 120, 65}};
    for (int i = 0; i < 4; ++i) {
      QLinearGradient g(0, 800 + i * 180, w, 1200 + i * 180);
      g.setColorAt(0, sand[i].lighter(115));
      g.setColorAt(1, sand[i].darker(115));
      // Three octaves instead of the default six leave out the fine detail, so the crests are
      // smooth like sand.
      ridge(p, w, h, 860 + i * 190, 260, 1100 - i * 150, g, 370 + uint64_t(i), 3);
    }
  });
  photo("misty forest", [&](QImage&, QPainter& p) {
    skyGradient(p, QRectF(0, 0, w, h), {{0, QColor(200, 215, 215)}, {1, QColor(235, 238, 230)}});
    const QColor rows[] = {
        {170, 190, 185}, {130, 155, 150}, {90, 115, 105}, {50, 70, 60}, {25, 40, 30}};
    for (int i = 0; i < 5; ++i) {
      pineRow(p, w, 900 + i * 170, 360 + i * 90, rows[i], 380 + uint64_t(i));
      // A thin veil over everything drawn so far builds up the depth: the farthest row ends under
      // four veils and the nearest under none.
      if (i < 4) p.fillRect(QRectF(0, 0, w, h), QColor(225, 232, 228, 60));
    }
    p.fillRect(QRectF(0, 1560, w, h - 1560), rows[4]);
  });
  photo("summer sky", [&](QImage& img, QPainter& p) {
    skyGradient(p, QRectF(0, 0, w, h), {{0, QColor(30, 100, 200)}, {1, QColor(170, 210, 245)}});
    p.end();
    clouds(img, 390, 0.55, Qt::white, QColor(150, 165, 190));
    p.begin(&img);
    hint(p);
    ridge(p, w, h, 1520, 60, 600, QColor(70, 120, 60), 391);
  });
  photo("autumn hills", [&](QImage& img, QPainter& p) {
    skyGradient(p, QRectF(0, 0, w, h * 0.6),
                {{0, QColor(110, 150, 200)}, {1, QColor(250, 220, 180)}});
    p.end();
    clouds(img, 400, 0.3, QColor(255, 240, 220), QColor(180, 160, 170), 0, 0.5);
    p.begin(&img);
    hint(p);
    const QColor hills[] = {{200, 120, 70}, {210, 90, 40}, {170, 60, 30}, {120, 50, 30}};
    for (int i = 0; i < 4; ++i)
      ridge(p, w, h, 900 + i * 170, 220, 800, hills[i], 401 + uint64_t(i));
    bokeh(p, w, h, 60, {QColor(255, 170, 60), QColor(255, 120, 40)}, 405, 10, 40);
  });
  photo("tropical beach", [&](QImage&, QPainter& p) {
    skyGradient(p, QRectF(0, 0, w, h * 0.55),
                {{0, QColor(40, 140, 220)}, {1, QColor(190, 230, 245)}});
    skyGradient(p, QRectF(0, h * 0.55, w, h * 0.2),
                {{0, QColor(40, 170, 190)}, {1, QColor(110, 220, 210)}});
    QPainterPath sand;
    sand.moveTo(0, h);
    sand.lineTo(0, h * 0.75);
    sand.cubicTo(w * 0.3, h * 0.70, w * 0.7, h * 0.8, w, h * 0.74);
    sand.lineTo(w, h);
    QLinearGradient g(0, h * 0.7, 0, h);
    g.setColorAt(0, QColor(245, 230, 195));
    g.setColorAt(1, QColor(225, 200, 150));
    p.fillPath(sand, g);
    p.setPen(QPen(QColor(255, 255, 255, 200), 10, Qt::SolidLine, Qt::RoundCap));
    QPainterPath foam;
    foam.moveTo(0, h * 0.752);
    // The same curve as the edge of the sand, 0.002 of the height (about 3 pixels) lower, so the
    // two have to be changed together.
    foam.cubicTo(w * 0.3, h * 0.702, w * 0.7, h * 0.802, w, h * 0.742);
    // Foam and trunk are open curves that should only be stroked; a brush would fill the area
    // between each curve and its chord.
    p.setBrush(Qt::NoBrush);
    p.drawPath(foam);
    // A palm: a curved trunk and fronds.
    QPainterPath trunk;
    trunk.moveTo(1900, h);
    trunk.cubicTo(1880, 1200, 1800, 700, 1650, 420);
    p.setPen(QPen(QColor(90, 65, 40), 46, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(trunk);
    for (int i = 0; i < 8; ++i) {
      // Each frond is drawn from the origin, moved to the top of the trunk and turned. Restoring
      // keeps the turns from adding up. The eight angles run from -160 to 120 degrees, so one gap
      // is 80 degrees wide instead of 40.
      p.save();
      p.translate(1650, 420);
      p.rotate(-160 + i * 40);
      QPainterPath frond;
      frond.moveTo(0, 0);
      frond.cubicTo(200, -120, 420, -40, 520, 120);
      frond.cubicTo(400, 20, 200, -30, 0, 0);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(40, 110, 50));
      p.drawPath(frond);
      p.restore();
    }
  });
  photo("lavender field", [&](QImage&, QPainter& p) {
    skyGradient(
        p, QRectF(0, 0, w, h * 0.5),
        {{0, QColor(120, 110, 190)}, {0.7, QColor(250, 180, 150)}, {1, QColor(255, 220, 170)}});
    glow(p, {1200, 800}, 500, QColor(255, 230, 180, 200));
    // Covers the lower half of the glow, so the light seems to come from behind the horizon.
    p.fillRect(QRectF(0, 790, w, h - 790), QColor(80, 70, 110));
    // Rows running to a point on the horizon.
    for (int i = -30; i <= 30; ++i) {
      QPainterPath row;
      // Rows are 170 pixels apart at the bottom but 4 at the horizon, and 120 wide against 2,
      // leaving strips of ground between them. The outermost end far outside the picture, at 6300
      // for i = 30, which is needed to fill the sides of the field.
      const double bx = 1200 + i * 170;
      row.moveTo(1200 + i * 4, 800);
      row.lineTo(bx - 60, h + 20);
      row.lineTo(bx + 60, h + 20);
      row.lineTo(1200 + i * 4 + 2, 800);
      QLinearGradient g(0, 800, 0, h);
      g.setColorAt(0, QColor(140, 110, 190));
      g.setColorAt(1, QColor(120, 70, 170));
      p.setPen(Qt::NoPen);
      p.setBrush(g);
      p.drawPath(row);
    }
    vignette(p, w, h, 0.25);
  });
}

}  // namespace assetgen
