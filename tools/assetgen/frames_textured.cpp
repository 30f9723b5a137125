// Frames with depth and texture. Each is drawn pixel by pixel or with
// QPainter from seeded noise, so two runs give the same bytes. Depth comes
// from light falling from the top left on every band, a shadow the frame
// casts inward on the photo, and (for the prints) a soft shadow outside the
// print that the mask lets through onto the page.

#include "common.h"
#include "frame_art.h"

#include <QFont>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace assetgen {

namespace {

QRgb premultiplied(const QColor& c, double alpha = 1) {
  return qPremultiply(qRgba(c.red(), c.green(), c.blue(), int(std::lround(clamp01(alpha) * 255))));
}

// How a point of a rectangular band is seen from its side: which side (0 top,
// 1 right, 2 bottom, 3 left), how far along it and how far in from the outer
// edge. The sides meet at mitred corners.
struct BandPoint {
  int side;
  double along, in;
};
BandPoint bandPoint(double x, double y, int w, int h) {
  const double d[4] = {y, w - 1 - x, h - 1 - y, x};
  int side = 0;
  for (int i = 1; i < 4; ++i)
    if (d[i] < d[side]) side = i;
  return {side, side % 2 == 0 ? x : y, d[side]};
}

// The light a side gets from the top left.
constexpr double kSideLight[4] = {1.18, 0.9, 0.72, 1.06};

// The shadow a band of `band` pixels casts on the photo inside it: dark at
// the band's inner edge, gone `reach` pixels further in.
double innerShadow(double in, double band, double reach) {
  if (in < band || in > band + reach) return 0;
  const double t = (in - band) / reach;
  return 0.55 * (1 - t) * (1 - t);
}

QColor scaled(const QColor& c, double f) {
  return QColor(std::clamp(int(c.red() * f), 0, 255), std::clamp(int(c.green() * f), 0, 255),
                std::clamp(int(c.blue() * f), 0, 255));
}

// A moulded band drawn pixel by pixel: `surface` gives its colour at a point
// (side, along, across 0..1 outer to inner); the light per side, the mitres
// and the shadow on the photo are added here.
FrameArt mouldedBand(int w, int h, double band,
                     const std::function<QColor(int, double, double)>& surface) {
  QImage img = canvas(w, h);
  const double reach = band * 0.35;
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const BandPoint b = bandPoint(x, y, w, h);
      if (b.in >= band) {
        const double s = innerShadow(b.in, band, reach);
        row[x] = s > 0 ? premultiplied(QColor(10, 6, 2), s) : 0;
        continue;
      }
      const double across = b.in / band;
      QColor c = scaled(surface(b.side, b.along, across), kSideLight[b.side]);
      // The mitre: a fine dark line where two sides meet.
      const double dx = std::min(x, w - 1 - x), dy = std::min(y, h - 1 - y);
      if (std::abs(dx - dy) < 1.2 && std::min(dx, dy) < band) c = scaled(c, 0.7);
      // The outer edge catches no light.
      if (b.in < 2) c = scaled(c, 0.55);
      row[x] = premultiplied(c);
    }
  }
  return {img, canvas(w, h, Qt::white)};
}

// The profile of a rounded moulding across its band: a bright crown, a
// shadowed hollow, a small lip at the opening.
double mouldingProfile(double t) {
  const double crown = std::exp(-std::pow((t - 0.3) / 0.16, 2));
  const double hollow = std::exp(-std::pow((t - 0.68) / 0.1, 2));
  const double lip = t > 0.86 ? 0.25 * std::sin((t - 0.86) / 0.14 * M_PI) : 0;
  return 0.86 + 0.32 * crown - 0.28 * hollow + lip;
}

FrameArt oak(int w, int h, uint64_t seed) {
  const double band = std::min(w, h) * 0.095;
  const Noise grain(seed, 128), figure(seed + 1, 32);
  const QColor dark(112, 72, 38), light(196, 148, 92);
  return mouldedBand(w, h, band, [&](int side, double along, double across) {
    // Grain runs along each side; every side is a board of its own.
    const double u = along / 260 + side * 7.3, v = across * band / 5.5;
    const double rings = 0.5 + 0.5 * std::sin((v + 9 * figure.fractal(u * 1.5, v / 8, 3)) * 1.7);
    const double fibre = grain.fractal(u * 6, v * 0.9, 4);
    const QColor wood = mix(dark, light, 0.35 * rings + 0.65 * fibre);
    return scaled(wood, mouldingProfile(across));
  });
}

FrameArt brushedSteel(int w, int h, uint64_t seed) {
  const double band = std::min(w, h) * 0.075;
  const Noise brush(seed, 256);
  return mouldedBand(w, h, band, [&](int side, double along, double across) {
    const double streak = brush.fractal(along / 90 + side * 11.0, across * band / 0.9, 3);
    QColor c = mix(QColor(132, 138, 146), QColor(222, 227, 233), 0.25 + 0.6 * streak);
    // A chamfer to each edge and a bright reflection along the flat.
    if (across < 0.16) c = scaled(c, 1.22 - across);
    if (across > 0.82) c = scaled(c, 0.62 + (1 - across) * 0.9);
    const double reflection = std::exp(-std::pow((across - 0.42) / 0.08, 2));
    return mix(c, QColor(250, 252, 255), 0.45 * reflection);
  });
}

// Paper fibres: short light and dark curls scattered over `r`.
void fibres(QPainter& p, QRectF r, uint64_t seed, int count) {
  Random random(seed);
  for (int i = 0; i < count; ++i) {
    const QPointF a(r.left() + random.unit() * r.width(), r.top() + random.unit() * r.height());
    const double angle = random.range(0, 2 * M_PI), len = random.range(6, 22);
    const QPointF b = a + QPointF(std::cos(angle), std::sin(angle)) * len;
    QPainterPath curl;
    curl.moveTo(a);
    curl.quadTo((a + b) / 2 + QPointF(random.range(-5, 5), random.range(-5, 5)), b);
    p.setPen(QPen(random.below(2) ? QColor(255, 255, 255, 90) : QColor(150, 130, 100, 45), 1.1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curl);
  }
}

// A print lying on the page: `shape` (the card) in `card`'s colours, the
// shadow it casts below and to the right, `opening` cut into it with a thin
// shadow around it. The picture is black where only the shadow shows; the
// mask is the card plus its shadow.
FrameArt print(int w, int h, const QPainterPath& shape, const QPainterPath& opening,
               const std::function<void(QPainter&)>& card, double shadowAlpha = 0.5) {
  QImage shadow = canvas(w, h);
  {
    QPainter s(&shadow);
    hint(s);
    s.translate(std::min(w, h) * 0.008, std::min(w, h) * 0.014);
    s.fillPath(shape, Qt::black);
  }
  blurImage(shadow, int(std::min(w, h) * 0.012));
  QImage img = canvas(w, h, Qt::black);
  QPainter p(&img);
  hint(p);
  p.save();
  p.setClipPath(shape);
  card(p);
  p.restore();
  // The card's own edge, antialiased against the black.
  QImage edge = canvas(w, h);
  {
    QPainter e(&edge);
    hint(e);
    e.fillPath(shape, Qt::white);
  }
  clearOpening(p, opening);
  // The photo lies a little below the card's surface.
  const double depth = std::min(w, h) * 0.012;
  for (int i = 0; i < 6; ++i) {
    p.setPen(QPen(QColor(40, 30, 20, 34 - i * 5), depth * (1 - i / 6.0) * 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(opening);
  }
  p.end();
  QImage mask = canvas(w, h, Qt::black);
  for (int y = 0; y < h; ++y) {
    const auto* sh = reinterpret_cast<const QRgb*>(shadow.constScanLine(y));
    const auto* ed = reinterpret_cast<const QRgb*>(edge.constScanLine(y));
    auto* m = reinterpret_cast<QRgb*>(mask.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const int v = std::max(qAlpha(ed[x]), int(qAlpha(sh[x]) * shadowAlpha));
      m[x] = qRgb(v, v, v);
    }
  }
  return {img, mask};
}

// Paper in `r`: a warm white with fibres and a faint mottle.
void paper(QPainter& p, QRectF r, QColor base, uint64_t seed) {
  const Noise mottle(seed, 64);
  QImage tile(int(r.width()), int(r.height()), QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < tile.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(tile.scanLine(y));
    for (int x = 0; x < tile.width(); ++x)
      row[x] = premultiplied(scaled(base, 0.96 + 0.05 * mottle.fractal(x / 40.0, y / 40.0, 4)));
  }
  p.drawImage(r.topLeft(), tile);
  fibres(p, r, seed + 3, int(r.width() * r.height() / 900));
}

FrameArt deckledPaper(int w, int h, uint64_t seed) {
  // The deckle: the paper's edge wanders by a few pixels, finely.
  const double inset = std::min(w, h) * 0.035;
  const Noise edgeNoise(seed, 512);
  QPainterPath shape;
  const int steps = 400;
  const QRectF r(inset, inset, w - 2 * inset, h - 2 * inset);
  for (int side = 0; side < 4; ++side) {
    for (int i = 0; i < steps; ++i) {
      const double t = double(i) / steps;
      const double n = (edgeNoise.fractal(side * 100 + t * 60, 0.5, 4) - 0.5) * inset * 0.5;
      QPointF at;
      switch (side) {
        case 0:
          at = {r.left() + t * r.width(), r.top() + n};
          break;
        case 1:
          at = {r.right() + n, r.top() + t * r.height()};
          break;
        case 2:
          at = {r.right() - t * r.width(), r.bottom() + n};
          break;
        default:
          at = {r.left() + n, r.bottom() - t * r.height()};
          break;
      }
      side == 0 && i == 0 ? shape.moveTo(at) : shape.lineTo(at);
    }
  }
  shape.closeSubpath();
  const double band = std::min(w, h) * 0.12;
  QPainterPath opening;
  opening.addRect(QRectF(band, band, w - 2 * band, h - 2 * band));
  return print(w, h, shape, opening, [&](QPainter& p) {
    paper(p, QRectF(0, 0, w, h), QColor(246, 240, 226), seed + 5);
    // The mat's bevelled cut: a bright core around the opening.
    const QRectF cut(band - band * 0.06, band - band * 0.06, w - 2 * band + band * 0.12,
                     h - 2 * band + band * 0.12);
    bevel(p, cut, QRectF(band, band, w - 2 * band, h - 2 * band), 0.7);
  });
}

FrameArt instantPhoto(int w, int h, uint64_t seed) {
  // A square-cornered card, the bottom margin deep enough to write on.
  const double side = std::min(w, h) * 0.07, bottom = side * 3.2, inset = std::min(w, h) * 0.03;
  QPainterPath shape;
  shape.addRoundedRect(QRectF(inset, inset, w - 2 * inset, h - 2 * inset), side * 0.12,
                       side * 0.12);
  QPainterPath opening;
  opening.addRect(
      QRectF(inset + side, inset + side, w - 2 * inset - 2 * side, h - 2 * inset - side - bottom));
  return print(w, h, shape, opening, [&](QPainter& p) {
    paper(p, QRectF(0, 0, w, h), QColor(250, 248, 242), seed);
    // The card is a little glossier towards the light.
    QLinearGradient sheen(0, 0, w, h);
    sheen.setColorAt(0, QColor(255, 255, 255, 60));
    sheen.setColorAt(1, QColor(0, 0, 0, 18));
    p.fillRect(QRectF(0, 0, w, h), sheen);
  });
}

FrameArt tornEdge(int w, int h, uint64_t seed) {
  const double inset = std::min(w, h) * 0.04;
  const Noise tear(seed, 1024);
  Random jag(seed + 9);
  const QRectF r(inset, inset, w - 2 * inset, h - 2 * inset);
  QPainterPath shape;
  const int steps = 260;
  for (int side = 0; side < 4; ++side) {
    for (int i = 0; i < steps; ++i) {
      const double t = double(i) / steps;
      // Large wander plus sharp little teeth.
      const double n = (tear.fractal(side * 200 + t * 25, 0.5, 3) - 0.5) * inset * 1.3 +
                       jag.range(-1, 1) * inset * 0.12;
      QPointF at;
      switch (side) {
        case 0:
          at = {r.left() + t * r.width(), r.top() + n};
          break;
        case 1:
          at = {r.right() + n, r.top() + t * r.height()};
          break;
        case 2:
          at = {r.right() - t * r.width(), r.bottom() + n};
          break;
        default:
          at = {r.left() + n, r.bottom() - t * r.height()};
          break;
      }
      side == 0 && i == 0 ? shape.moveTo(at) : shape.lineTo(at);
    }
  }
  shape.closeSubpath();
  const double band = std::min(w, h) * 0.1;
  QPainterPath opening;
  opening.addRect(QRectF(band, band, w - 2 * band, h - 2 * band));
  return print(w, h, shape, opening, [&](QPainter& p) {
    paper(p, QRectF(0, 0, w, h), QColor(252, 251, 247), seed + 1);
    // Where paper tears it shows its lighter, fibrous core.
    p.setPen(QPen(QColor(255, 255, 255, 200), inset * 0.22));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
    fibres(p, QRectF(0, 0, w, h), seed + 2, 300);
  });
}

FrameArt roundedShadow(int w, int h, uint64_t seed) {
  const double inset = std::min(w, h) * 0.035, band = std::min(w, h) * 0.075;
  const double radius = std::min(w, h) * 0.06;
  QPainterPath shape;
  shape.addRoundedRect(QRectF(inset, inset, w - 2 * inset, h - 2 * inset), radius, radius);
  QPainterPath opening;
  opening.addRoundedRect(
      QRectF(inset + band, inset + band, w - 2 * (inset + band), h - 2 * (inset + band)),
      radius * 0.55, radius * 0.55);
  return print(
      w, h, shape, opening,
      [&](QPainter& p) {
        paper(p, QRectF(0, 0, w, h), QColor(253, 252, 250), seed);
        QLinearGradient light(0, 0, 0, h);
        light.setColorAt(0, QColor(255, 255, 255, 70));
        light.setColorAt(1, QColor(120, 110, 100, 40));
        p.fillRect(QRectF(0, 0, w, h), light);
      },
      0.6);
}

// One frame of a 35 mm film: the dark base, the sprocket holes the page shows
// through, the edge print's frame numbers and a sheen across the film.
FrameArt filmFrame(int w, int h, int number) {
  const bool across = w >= h;  // sprockets along the long sides
  const double longSide = across ? w : h, shortSide = across ? h : w;
  const double band = shortSide * 0.14;
  QImage img = canvas(w, h);
  QPainter p(&img);
  hint(p);
  // Drawn as a landscape strip, turned for a portrait frame.
  if (!across) {
    p.translate(w, 0);
    p.rotate(90);
  }
  QLinearGradient base(0, 0, 0, shortSide);
  base.setColorAt(0, QColor(38, 26, 18));
  base.setColorAt(0.5, QColor(22, 15, 10));
  base.setColorAt(1, QColor(34, 23, 16));
  p.fillRect(QRectF(0, 0, longSide, shortSide), base);
  QPainterPath holes;
  const double hw = band * 0.3, hh = band * 0.36, pitch = band * 0.66;
  const int count = int(longSide / pitch);
  const double start = (longSide - (count - 1) * pitch) / 2;
  for (int i = 0; i < count; ++i) {
    const double c = start + i * pitch;
    holes.addRoundedRect(QRectF(c - hw / 2, band * 0.34, hw, hh), hw * 0.22, hw * 0.22);
    holes.addRoundedRect(QRectF(c - hw / 2, shortSide - band * 0.34 - hh, hw, hh), hw * 0.22,
                         hw * 0.22);
  }
  // The holes' cut edges catch the light.
  p.setPen(QPen(QColor(120, 95, 70), 2));
  p.setBrush(Qt::NoBrush);
  p.drawPath(holes.translated(0, 1.5));
  QFont font("DejaVu Sans Mono", int(band * 0.14), QFont::Bold);
  p.setFont(font);
  p.setPen(QColor(230, 150, 60, 220));
  for (int i = 0; i < 2; ++i) {
    const double x = longSide * (0.18 + 0.55 * i);
    p.drawText(QPointF(x, band * 0.26), QString("%1  \u25B8 %1A").arg(number + i));
    p.drawText(QPointF(x + band, shortSide - band * 0.1), QString::number(number + i));
  }
  QPainterPath opening;
  const QRectF inner(band * 0.35, band, longSide - band * 0.7, shortSide - 2 * band);
  opening.addRoundedRect(inner, band * 0.08, band * 0.08);
  p.setCompositionMode(QPainter::CompositionMode_Clear);
  p.fillPath(holes, Qt::black);
  p.fillPath(opening, Qt::black);
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  // A faint shadow of the film's edge on the picture, and a sheen.
  for (int i = 0; i < 5; ++i) {
    p.setPen(QPen(QColor(0, 0, 0, 40 - i * 7), band * 0.05 * (5 - i)));
    p.drawPath(opening);
  }
  QLinearGradient sheen(0, 0, longSide, shortSide);
  sheen.setColorAt(0.3, QColor(255, 255, 255, 0));
  sheen.setColorAt(0.45, QColor(255, 255, 255, 26));
  sheen.setColorAt(0.6, QColor(255, 255, 255, 0));
  p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
  p.fillRect(QRectF(0, 0, longSide, shortSide), sheen);
  p.end();
  // The page shows through the sprocket holes.
  QImage mask = canvas(w, h, Qt::white);
  QPainter m(&mask);
  hint(m);
  if (!across) {
    m.translate(w, 0);
    m.rotate(90);
  }
  m.fillPath(holes, Qt::black);
  m.end();
  return {img, mask};
}

}  // namespace

void addTexturedFrames(const QString& dir, std::vector<std::function<void()>>& frames) {
  struct Orientation {
    const char* suffix;
    int w, h;
    uint64_t seed;  // of the first frame; the others count on from it
    int number;     // the film frame's number on the strip
  } orientations[] = {{" landscape", 1250, 1000, 40, 28}, {" portrait", 1000, 1250, 46, 27}};
  for (const Orientation& o : orientations) {
    const QString s = o.suffix;
    const uint64_t n = o.seed;
    frames.push_back([=] { saveFrame(dir, "Classic", "oak" + s, oak(o.w, o.h, n)); });
    frames.push_back(
        [=] { saveFrame(dir, "Classic", "brushed steel" + s, brushedSteel(o.w, o.h, n + 1)); });
    frames.push_back(
        [=] { saveFrame(dir, "Prints", "deckled paper" + s, deckledPaper(o.w, o.h, n + 2)); });
    frames.push_back(
        [=] { saveFrame(dir, "Prints", "instant photo" + s, instantPhoto(o.w, o.h, n + 3)); });
    frames.push_back([=] { saveFrame(dir, "Prints", "torn edge" + s, tornEdge(o.w, o.h, n + 4)); });
    frames.push_back(
        [=] { saveFrame(dir, "Prints", "rounded shadow" + s, roundedShadow(o.w, o.h, n + 5)); });
    frames.push_back(
        [=] { saveFrame(dir, "Prints", "film frame" + s, filmFrame(o.w, o.h, o.number)); });
  }
}

}  // namespace assetgen
