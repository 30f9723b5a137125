// Masks (white = shown, stored as JPEG) and frames (PNG with alpha plus a GIF
// colour mask: white inside the frame's outer outline, black outside).

#include "common.h"
#include "frame_art.h"
#include "generators.h"

#include "imaging/parallel.h"

#include <QPainterPath>
#include <QtMath>

#include <cmath>
#include <functional>

namespace assetgen {

namespace {

// Draws the mask and frame libraries and writes them below the given folder. Masks come either
// from a distance function evaluated per pixel or from a filled vector path, and both ways end in
// a black and white image of this one size. Frames are painted as a picture with its opening
// erased, paired with a mask of the outer outline. The frame jobs are first collected in a list
// and then run in parallel, so a job must own everything it uses. Noise and random colours come
// from fixed seeds; changing a seed changes the artwork.
constexpr int kMaskW = 600, kMaskH = 450;

// A signed distance (negative inside) per pixel, turned into a mask with a
// soft edge of `soft` pixels, the edge moved by noise of `rough` pixels.
QImage fieldMask(const std::function<double(double, double)>& sdf, double soft, double rough = 0,
                 uint64_t seed = 1, double grain = 28) {
  QImage image(kMaskW, kMaskH, QImage::Format_RGB32);
  const Noise noise(seed, 64);
  for (int y = 0; y < kMaskH; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < kMaskW; ++x) {
      // Half a pixel is added to sample at the pixel's centre, which keeps shapes centred on the
      // canvas symmetrical.
      double d = sdf(x + 0.5, y + 0.5);
      if (rough > 0) {
        const double n = noise.fractal(x / grain, y / grain, 4, 0.55) - 0.5;
        // A noise value of 0.5 leaves the edge where it is. With rough = 18, a value of 0.75 adds
        // 9 to the distance, which pulls the edge inwards by about 9 pixels. A larger grain makes
        // the wobbles longer.
        d += n * 2 * rough;
      }
      // The fade is centred on the outline and 2 * soft wide: full white at d = -soft, 128 at d =
      // 0, black from d = soft. Keep soft above zero, or both limits of the step coincide; the
      // smallest value used here is 1.2.
      const double v = 1 - smoothstep(-soft, soft, d);
      const int g = int(std::lround(v * 255));
      row[x] = qRgb(g, g, g);
    }
  }
  return image;
}

// Exact for circles only. For an ellipse the distance is scaled by the shorter half axis, so a
// fade gets wider along the longer one: with a = 240 and b = 175, a point 30 pixels beyond the
// right end gives (270 / 240 - 1) * 175, about 22.
double ellipseSdf(double x, double y, double cx, double cy, double a, double b) {
  const double nx = (x - cx) / a, ny = (y - cy) / b;
  return (std::sqrt(nx * nx + ny * ny) - 1) * std::min(a, b);
}

// hw and hh are half sizes that include the rounded corners, so r must not exceed either of them;
// r equal to hh gives a pill.
double roundRectSdf(double x, double y, double cx, double cy, double hw, double hh, double r) {
  const double qx = std::abs(x - cx) - hw + r, qy = std::abs(y - cy) - hh + r;
  const double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
  // The root measures points outside the inner core, the min() term those inside it. For hw = 240,
  // hh = 175 and r = 20, a point 250 right of the centre gives 30 + 0 - 20 = 10, and the centre
  // itself gives 0 - 155 - 20 = -175.
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0) - r;
}

// A path filled white on black, softened by `blur` pixels.
QImage pathMask(const QPainterPath& path, int blur = 0) {
  QImage image = canvas(kMaskW, kMaskH, Qt::black);
  QPainter p(&image);
  hint(p);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawPath(path);
  // The painter has to let go of the image before the blur changes its pixels.
  p.end();
  blurImage(image, blur);
  return image;
}

// Runs from the notch over the left lobe to the tip, then back up the right side in mirror image.
// Some control points lie outside r, but the curve does not: the lobes peak about 7% of the height
// below its top, and the tip touches its bottom.
QPainterPath heartPath(QRectF r) {
  QPainterPath path;
  const double w = r.width(), h = r.height(), x = r.left(), y = r.top();
  path.moveTo(x + w / 2, y + h * 0.28);
  path.cubicTo(x + w * 0.5, y - h * 0.05, x - w * 0.02, y + h * 0.02, x + w * 0.02, y + h * 0.38);
  path.cubicTo(x + w * 0.06, y + h * 0.62, x + w * 0.35, y + h * 0.78, x + w / 2, y + h);
  path.cubicTo(x + w * 0.65, y + h * 0.78, x + w * 0.94, y + h * 0.62, x + w * 0.98, y + h * 0.38);
  path.cubicTo(x + w * 1.02, y + h * 0.02, x + w * 0.5, y - h * 0.05, x + w / 2, y + h * 0.28);
  return path;
}

// Corners alternate between the outer and inner radius, so five points make ten corners 36 degrees
// apart. As y grows downwards, the default turn of -90 puts the first tip at the top.
QPainterPath starPath(QPointF c, double outer, double inner, int points, double turn = -90) {
  QPainterPath path;
  for (int i = 0; i < points * 2; ++i) {
    const double r = i % 2 == 0 ? outer : inner;
    const double a = qDegreesToRadians(turn + i * 180.0 / points);
    const QPointF p(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    if (i == 0)
      path.moveTo(p);
    else
      path.lineTo(p);
  }
  path.closeSubpath();
  return path;
}

// Separate radii stretch the polygon to the canvas. The turn decides what faces sideways: eight
// sides with 22.5 give upright edges left and right, four sides with 0 put the corners on the
// axes.
QPainterPath polygonPath(QPointF c, double rx, double ry, int sides, double turn) {
  QPainterPath path;
  for (int i = 0; i < sides; ++i) {
    const double a = qDegreesToRadians(turn + i * 360.0 / sides);
    const QPointF p(c.x() + rx * std::cos(a), c.y() + ry * std::sin(a));
    if (i == 0)
      path.moveTo(p);
    else
      path.lineTo(p);
  }
  path.closeSubpath();
  return path;
}

QPainterPath flowerPath(QPointF c, double r, int petals) {
  QPainterPath path;
  // The petals overlap one another and the centre disc. The default odd-even rule would leave
  // holes where two of them meet.
  path.setFillRule(Qt::WindingFill);
  for (int i = 0; i < petals; ++i) {
    const double a = qDegreesToRadians(i * 360.0 / petals);
    // The petals reach exactly r, as 0.55 + 0.45 = 1.
    const QPointF pc(c.x() + r * 0.55 * std::cos(a), c.y() + r * 0.55 * std::sin(a));
    path.addEllipse(pc, r * 0.45, r * 0.45);
  }
  path.addEllipse(c, r * 0.5, r * 0.5);
  return path;
}

QPainterPath cloudPath(QRectF r) {
  QPainterPath path;
  // Overlapping puffs must add up instead of cancelling out, hence the winding rule.
  path.setFillRule(Qt::WindingFill);
  const double w = r.width(), h = r.height();
  const QPointF o = r.topLeft();
  path.addEllipse(QPointF(o.x() + w * 0.30, o.y() + h * 0.62), w * 0.22, h * 0.30);
  path.addEllipse(QPointF(o.x() + w * 0.50, o.y() + h * 0.42), w * 0.26, h * 0.38);
  path.addEllipse(QPointF(o.x() + w * 0.72, o.y() + h * 0.58), w * 0.22, h * 0.32);
  path.addEllipse(QPointF(o.x() + w * 0.16, o.y() + h * 0.72), w * 0.15, h * 0.22);
  path.addEllipse(QPointF(o.x() + w * 0.86, o.y() + h * 0.74), w * 0.13, h * 0.20);
  // Joins the puffs into one body with a flat base. It ends at 94% of the height, and no puff
  // reaches lower.
  path.addRoundedRect(QRectF(o.x() + w * 0.1, o.y() + h * 0.62, w * 0.8, h * 0.32), h * 0.16,
                      h * 0.16);
  return path;
}

QPainterPath archPath(QRectF r) {
  QPainterPath path;
  const double rad = r.width() / 2;
  path.moveTo(r.left(), r.bottom());
  path.lineTo(r.left(), r.top() + rad);
  // Qt counts angles anticlockwise, so a sweep of -180 from 180 goes over the top from left to
  // right. The rectangle must be at least half as high as it is wide, or the sides would run
  // upwards.
  path.arcTo(QRectF(r.left(), r.top(), r.width(), 2 * rad), 180, -180);
  path.lineTo(r.right(), r.bottom());
  path.closeSubpath();
  return path;
}

QPainterPath scallopPath(QRectF r, double bump) {
  // A rectangle whose edges are rows of half circles.
  QPainterPath path;
  path.setFillRule(Qt::WindingFill);
  path.addRect(r.adjusted(bump, bump, -bump, -bump));
  // Rounding the count down and then spreading the circles evenly keeps them overlapping. For a
  // width of 540 and a bump of 22 there are 12 steps of 41.3 pixels, less than the diameter of 44,
  // so no gap opens. The loops include both ends to fill the corners.
  const int nx = std::max(2, int(r.width() / (bump * 2)));
  const int ny = std::max(2, int(r.height() / (bump * 2)));
  const double sx = (r.width() - 2 * bump) / nx, sy = (r.height() - 2 * bump) / ny;
  for (int i = 0; i <= nx; ++i) {
    const double x = r.left() + bump + i * sx;
    path.addEllipse(QPointF(x, r.top() + bump), bump, bump);
    path.addEllipse(QPointF(x, r.bottom() - bump), bump, bump);
  }
  for (int i = 0; i <= ny; ++i) {
    const double y = r.top() + bump + i * sy;
    path.addEllipse(QPointF(r.left() + bump, y), bump, bump);
    path.addEllipse(QPointF(r.right() - bump, y), bump, bump);
  }
  return path;
}

void saveMask(const QString& dir, const QString& category, const QString& name,
              const QImage& image) {
  // The content is JPEG despite the .msk ending. Category and name together form the path by which
  // templates refer to a mask, so renaming one here breaks those references.
  writeJpeg(dir + "/Masks/" + category + "/" + name + ".msk", image);
}

}  // namespace

void makeMasks(const QString& dir) {
  const double cx = kMaskW / 2.0, cy = kMaskH / 2.0;
  const QRectF inner(30, 25, kMaskW - 60, kMaskH - 50);

  // Classic: crisp outlines.
  QPainterPath p;
  p.addEllipse(inner);
  saveMask(dir, "Classic", "oval", pathMask(p));
  // Start from an empty path each time; otherwise the next shape would be added to the last one.
  p = QPainterPath();
  p.addEllipse(QPointF(cx, cy), 200, 200);
  saveMask(dir, "Classic", "circle", pathMask(p));
  p = QPainterPath();
  p.addRoundedRect(inner, 30, 30);
  saveMask(dir, "Classic", "rounded corners", pathMask(p));
  p = QPainterPath();
  p.addRoundedRect(inner, 110, 110);
  saveMask(dir, "Classic", "soft square", pathMask(p));
  p = QPainterPath();
  // The radius of 135 is half the height of 270, which turns both ends into half circles.
  p.addRoundedRect(QRectF(30, 90, kMaskW - 60, kMaskH - 180), 135, 135);
  saveMask(dir, "Classic", "pill", pathMask(p));
  saveMask(dir, "Classic", "arch window", pathMask(archPath(QRectF(150, 25, 300, 400))));
  saveMask(dir, "Classic", "octagon", pathMask(polygonPath({cx, cy}, 270, 210, 8, 22.5)));
  saveMask(dir, "Classic", "diamond", pathMask(polygonPath({cx, cy}, 280, 210, 4, 0)));
  saveMask(dir, "Classic", "cushion",
           fieldMask(
               [&](double x, double y) {
                 // A fourth-power ellipse, squarer than an oval: on its diagonal the edge lies at
                 // 0.84 of each half axis instead of 0.71. The factor of 200 turns the ratio back
                 // into rough pixels for the fade.
                 const double nx = std::abs(x - cx) / 270, ny = std::abs(y - cy) / 200;
                 return (std::pow(std::pow(nx, 4) + std::pow(ny, 4), 0.25) - 1) * 200;
               },
               1.2));

  // Soft edges: vignettes that fade the photo into the page.
  saveMask(dir, "Soft Edges", "soft oval",
           fieldMask([&](double x, double y) { return ellipseSdf(x, y, cx, cy, 240, 175); }, 45));
  saveMask(
      dir, "Soft Edges", "soft rectangle",
      fieldMask([&](double x, double y) { return roundRectSdf(x, y, cx, cy, 240, 175, 20); }, 35));
  // The fade runs from radius 140 to 220 and so is over before the canvas edge, 225 from the
  // centre.
  saveMask(dir, "Soft Edges", "soft circle",
           fieldMask([&](double x, double y) { return ellipseSdf(x, y, cx, cy, 180, 180); }, 40));
  saveMask(dir, "Soft Edges", "wide vignette",
           fieldMask([&](double x, double y) { return ellipseSdf(x, y, cx, cy, 260, 200); }, 90));
  saveMask(
      dir, "Soft Edges", "soft pill",
      fieldMask([&](double x, double y) { return roundRectSdf(x, y, cx, cy, 260, 120, 120); }, 30));
  // The outline is a little smaller than that of the crisp arch, which leaves the blur room to
  // fade out.
  saveMask(dir, "Soft Edges", "soft arch", pathMask(archPath(QRectF(160, 40, 280, 370)), 18));
  saveMask(dir, "Soft Edges", "soft heart", pathMask(heartPath(QRectF(140, 45, 320, 360)), 16));
  saveMask(dir, "Soft Edges", "misty edges",
           fieldMask([&](double x, double y) { return roundRectSdf(x, y, cx, cy, 230, 165, 60); },
                     30, 18, 7, 60));
  saveMask(dir, "Soft Edges", "soft diamond", pathMask(polygonPath({cx, cy}, 270, 200, 4, 0), 20));

  // Shapes.
  saveMask(dir, "Shapes", "heart", pathMask(heartPath(QRectF(130, 35, 340, 380))));
  // The upper tip reaches 215 from the centre, the lower ones only 215 * sin 54 = 174. Lowering
  // the centre by 15 evens this out: the star spans about 25 to 414 of the 450 rows.
  saveMask(dir, "Shapes", "star", pathMask(starPath({cx, cy + 15}, 215, 95, 5)));
  saveMask(dir, "Shapes", "starburst", pathMask(starPath({cx, cy}, 215, 160, 14)));
  saveMask(dir, "Shapes", "flower", pathMask(flowerPath({cx, cy}, 210, 6)));
  saveMask(dir, "Shapes", "cloud", pathMask(cloudPath(QRectF(40, 40, 520, 370))));
  saveMask(dir, "Shapes", "hexagon", pathMask(polygonPath({cx, cy}, 240, 205, 6, 0)));
  {
    QPainterPath bubble;
    bubble.setFillRule(Qt::WindingFill);
    bubble.addRoundedRect(QRectF(40, 30, 520, 300), 60, 60);
    QPolygonF tail;
    tail << QPointF(150, 300) << QPointF(120, 425) << QPointF(260, 320);
    bubble.addPolygon(tail);
    saveMask(dir, "Shapes", "speech bubble", pathMask(bubble));
  }
  {
    QPainterPath leaf;
    leaf.moveTo(60, cy);
    // The control points are 195 above and, on the way back, 195 below the middle line, so the
    // halves mirror each other. A cubic with such controls reaches three quarters of that, about
    // 146.
    leaf.cubicTo(160, 30, 440, 30, 545, cy);
    leaf.cubicTo(440, 420, 160, 420, 60, cy);
    saveMask(dir, "Shapes", "leaf", pathMask(leaf));
  }
  {
    QPainterPath moon;
    moon.addEllipse(QPointF(cx, cy), 200, 200);
    QPainterPath bite;
    bite.addEllipse(QPointF(cx + 95, cy - 60), 170, 170);
    // The disc taken away is shifted to the upper right, so the crescent remains at the lower
    // left.
    saveMask(dir, "Shapes", "crescent", pathMask(moon.subtracted(bite)));
  }

  // Brush: rough, painted edges.
  const Noise strokes(14, 64), speckle(16, 256);
  // The last four numbers are softness, roughness, seed and grain. A small grain such as 18 gives
  // short bristle marks, where 40 or 90 gives long, slow wobbles.
  saveMask(dir, "Brush", "brushed oval",
           fieldMask([&](double x, double y) { return ellipseSdf(x, y, cx, cy, 245, 180); }, 3, 16,
                     11, 18));
  saveMask(dir, "Brush", "brushed rectangle",
           fieldMask([&](double x, double y) { return roundRectSdf(x, y, cx, cy, 245, 180, 4); }, 3,
                     18, 12, 16));
  saveMask(dir, "Brush", "torn paper",
           fieldMask([&](double x, double y) { return roundRectSdf(x, y, cx, cy, 250, 185, 0); },
                     1.2, 22, 13, 40));
  saveMask(dir, "Brush", "dry brush",
           fieldMask(
               [&](double x, double y) {
                 // Strokes run across: the noise is stretched along x.
                 return roundRectSdf(x, y, cx, cy, 235, 170, 10) +
                        (strokes.fractal(x / 90, y / 4, 3) - 0.5) * 60;
               },
               2, 6, 15, 10));
  saveMask(dir, "Brush", "spray",
           fieldMask(
               [&](double x, double y) {
                 // The speckle does the whole job here, as no roughness is passed on. Dividing by
                 // 1.6 keeps the grains near pixel size, and 70 sets how far from the outline they
                 // scatter.
                 return ellipseSdf(x, y, cx, cy, 230, 170) +
                        (speckle.at(x / 1.6, y / 1.6) - 0.5) * 70;
               },
               6));
  saveMask(dir, "Brush", "watercolour",
           fieldMask([&](double x, double y) { return ellipseSdf(x, y, cx, cy, 235, 175); }, 14, 40,
                     17, 90));
  saveMask(dir, "Brush", "wavy edge",
           fieldMask(
               [&](double x, double y) {
                 // The product of the sines stays between -1 and 1, so the edge moves by at most
                 // 8. Each sine repeats after about 88 pixels.
                 return roundRectSdf(x, y, cx, cy, 240, 175, 30) +
                        8 * std::sin(x / 14.0) * std::sin(y / 14.0);
               },
               1.2));
  saveMask(dir, "Brush", "scalloped", pathMask(scallopPath(QRectF(30, 25, 540, 400), 22)));
  saveMask(dir, "Brush", "stamp", [&] {
    QPainterPath body;
    body.addRect(QRectF(40, 35, 520, 380));
    QPainterPath holes;
    // The width of 520 is 20 steps of 26, so the row ends exactly on the right edge. Holes 18 wide
    // leave teeth of 8 between them.
    for (int x = 40; x <= 560; x += 26) {
      holes.addEllipse(QPointF(x, 35), 9, 9);
      holes.addEllipse(QPointF(x, 415), 9, 9);
    }
    for (int y = 35; y <= 415; y += 26) {
      holes.addEllipse(QPointF(40, y), 9, 9);
      holes.addEllipse(QPointF(560, y), 9, 9);
    }
    return pathMask(body.subtracted(holes));
  }());
}

// ---------------------------------------------------------------------------
// Frames

// Light from the top left: the band's four sides get their own shade.
void bevel(QPainter& p, QRectF outer, QRectF inner, double strength) {
  // The four sides are quadrilaterals that meet along the lines from outer to inner corner, like
  // mitred joints. The function stands outside the unnamed namespaces, so its name is visible to
  // the linker.
  const QPointF ot = outer.topLeft(), otr = outer.topRight(), obr = outer.bottomRight(),
                obl = outer.bottomLeft();
  const QPointF it = inner.topLeft(), itr = inner.topRight(), ibr = inner.bottomRight(),
                ibl = inner.bottomLeft();
  auto quad = [&](QPointF a, QPointF b, QPointF c, QPointF d, QColor col) {
    QPolygonF poly;
    poly << a << b << c << d;
    p.setPen(Qt::NoPen);
    p.setBrush(col);
    p.drawPolygon(poly);
  };
  // The strength scales the opacity. Above about 2.8 this alpha would pass 255, which QColor does
  // not accept.
  quad(ot, otr, itr, it, QColor(255, 255, 255, int(90 * strength)));
  quad(ot, it, ibl, obl, QColor(255, 255, 255, int(45 * strength)));
  quad(otr, obr, ibr, itr, QColor(0, 0, 0, int(55 * strength)));
  quad(obl, ibl, ibr, obr, QColor(0, 0, 0, int(85 * strength)));
}

void clearOpening(QPainter& p, const QPainterPath& opening) {
  // Clear mode erases to full transparency whatever the brush colour, but a brush is still needed
  // for the path to be filled. Call this after everything that may paint into the opening. The
  // mode is set back afterwards; the pen and brush are not.
  p.setCompositionMode(QPainter::CompositionMode_Clear);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  p.drawPath(opening);
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

namespace {

QImage fullMask(int w, int h) {
  return canvas(w, h, Qt::white);
}

// The width of the band comes from the caller, whereas the other designs derive it from the
// shorter side. The layers build up from the base over the ridge, bevel and lip to the outline,
// and the opening is cut last.
FrameArt moulding(int w, int h, double band, QColor dark, QColor light, QColor lip, uint64_t seed,
                  bool grain) {
  QImage img = canvas(w, h);
  QPainter p(&img);
  hint(p);
  const QRectF outer(0, 0, w, h), inner = outer.adjusted(band, band, -band, -band);
  // Base: a gradient across the band, with grain for wood or brushing for metal.
  QImage base = canvas(w, h);
  const Noise noise(seed, 128);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(base.scanLine(y));
    for (int x = 0; x < w; ++x) {
      // Wood noise changes ten times faster across than down, which gives upright fibres, and the
      // small y term slants them. Metal swaps the proportions for fine streaks along x.
      const double n = grain ? noise.fractal(x / 6.0 + y / 300.0, y / 60.0, 3)
                             : noise.fractal(x / 200.0, y / 1.5, 2);
      const QColor c = mix(dark, light, 0.25 + 0.75 * n);
      row[x] = c.rgba();
    }
  }
  p.drawImage(0, 0, base);
  // Rounded profile: bright ridge in the middle of the band.
  for (int i = 0; i < 6; ++i) {
    const double t = i / 6.0;
    // Six thin outlines lie side by side: for a band of 85 the insets run from 17 to about 52 in
    // steps of 7, close to the pen's width. The sine makes the middle ones the brightest.
    const double inset = band * (0.2 + 0.5 * t);
    p.setPen(QPen(QColor(255, 255, 255, int(18 + 10 * std::sin(t * M_PI))), band * 0.08));
    p.setBrush(Qt::NoBrush);
    p.drawRect(outer.adjusted(inset, inset, -inset, -inset));
  }
  bevel(p, outer, inner, 1.0);
  // An inner lip of a contrasting colour.
  const double lipW = band * 0.16;
  // The lip covers the innermost 16% of the band, so it must follow the large bevel, which it
  // partly hides. Its fill also floods the opening, which is erased further down.
  const QRectF lipOuter = inner.adjusted(-lipW, -lipW, lipW, lipW);
  QPainterPath lipPath;
  lipPath.addRect(lipOuter);
  p.fillPath(lipPath, lip);
  bevel(p, lipOuter, inner, 0.8);
  p.setPen(QPen(QColor(0, 0, 0, 120), 2));
  p.setBrush(Qt::NoBrush);
  // Inset by half the pen's width, so the whole line falls inside the picture.
  p.drawRect(outer.adjusted(1, 1, -1, -1));
  QPainterPath opening;
  opening.addRect(inner);
  clearOpening(p, opening);
  p.end();
  // The outline is the full rectangle, so the mask is plain white. The opening is carried by the
  // picture's alpha alone.
  return {img, fullMask(w, h)};
}

FrameArt whiteMat(int w, int h, QColor line, QColor matColor) {
  QImage img = canvas(w, h);
  QPainter p(&img);
  hint(p);
  const double band = std::min(w, h) * 0.11;
  p.fillRect(QRectF(0, 0, w, h), matColor);
  // A thin outer frame, then the mat with a bevelled cut.
  const double edge = band * 0.18;
  p.setPen(Qt::NoPen);
  p.setBrush(line);
  // Two nested rectangles in one path: the default odd-even rule fills only the rim between them.
  // With a winding fill the line colour would cover the mat.
  QPainterPath ring;
  ring.addRect(QRectF(0, 0, w, h));
  ring.addRect(QRectF(edge, edge, w - 2 * edge, h - 2 * edge));
  p.drawPath(ring);
  const QRectF inner(band, band, w - 2 * band, h - 2 * band);
  const double cut = band * 0.07;
  // The bevel lies just outside the opening, about 8 pixels wide at this size, so that cutting the
  // opening does not remove it.
  bevel(p, inner.adjusted(-cut, -cut, cut, cut), inner, 0.6);
  QPainterPath opening;
  opening.addRect(inner);
  clearOpening(p, opening);
  p.end();
  return {img, fullMask(w, h)};
}

FrameArt twoTone(int w, int h, QColor outerC, QColor innerC) {
  QImage img = canvas(w, h);
  QPainter p(&img);
  hint(p);
  const double band = std::min(w, h) * 0.07;
  p.fillRect(QRectF(0, 0, w, h), outerC);
  // The outer colour takes 60% of the band and the inner one the rest: 42 and 28 pixels for a
  // shorter side of 1000.
  const QRectF mid(band * 0.6, band * 0.6, w - band * 1.2, h - band * 1.2);
  p.fillRect(mid, innerC);
  const QRectF inner(band, band, w - 2 * band, h - 2 * band);
  QPainterPath opening;
  opening.addRoundedRect(inner, band * 0.3, band * 0.3);
  clearOpening(p, opening);
  p.end();
  return {img, fullMask(w, h)};
}

FrameArt polka(int w, int h, QColor ground, QColor dot, uint64_t seed) {
  QImage img = canvas(w, h);
  QPainter p(&img);
  hint(p);
  const double band = std::min(w, h) * 0.09;
  const QRectF outer(0, 0, w, h);
  // This path fills the picture and later the mask, which keeps the two outlines the same.
  QPainterPath shape;
  shape.addRoundedRect(outer, band * 0.6, band * 0.6);
  p.fillPath(shape, ground);
  Random r(seed);
  const double step = band * 0.42;
  // Odd rows shift by half a step. y / step is 0.5, 1.5 and so on, well away from whole numbers,
  // so rounding errors cannot change a row's parity. The random shades are drawn in loop order,
  // and another order would recolour the dots.
  for (double y = step / 2; y < h; y += step)
    for (double x = step / 2 + (int(y / step) % 2) * step / 2; x < w; x += step) {
      p.setPen(Qt::NoPen);
      p.setBrush(mix(dot, Qt::white, r.range(0, 0.25)));
      p.drawEllipse(QPointF(x, y), band * 0.1, band * 0.1);
    }
  const QRectF inner(band, band, w - 2 * band, h - 2 * band);
  p.setPen(QPen(Qt::white, band * 0.08));
  p.setBrush(Qt::NoBrush);
  // The line lies between 8% and 16% of the band outside the opening, so the cut leaves it whole.
  p.drawRoundedRect(inner.adjusted(-band * 0.12, -band * 0.12, band * 0.12, band * 0.12),
                    band * 0.3, band * 0.3);
  QPainterPath opening;
  opening.addRoundedRect(inner, band * 0.25, band * 0.25);
  clearOpening(p, opening);
  p.end();
  QImage mask = canvas(w, h, Qt::black);
  QPainter m(&mask);
  hint(m);
  m.fillPath(shape, Qt::white);
  m.end();
  return {img, mask};
}

FrameArt scalloped(int w, int h, QColor color) {
  QImage img = canvas(w, h);
  QPainter p(&img);
  hint(p);
  const double band = std::min(w, h) * 0.085;
  // The bumps take 35% of the band at its outer edge. The mask below is filled from the same path.
  const QPainterPath shape = scallopPath(QRectF(0, 0, w, h), band * 0.35);
  QLinearGradient g(0, 0, w, h);
  g.setColorAt(0, color.lighter(112));
  g.setColorAt(1, color.darker(108));
  p.fillPath(shape, g);
  // Stitches along the inside.
  const QRectF inner(band, band, w - 2 * band, h - 2 * band);
  QPen stitch(QColor(255, 255, 255, 220), band * 0.06);
  // Qt measures dashes in pen widths: with a pen of about 5 pixels the stitches are 15 long and 13
  // apart.
  stitch.setDashPattern({3, 2.5});
  p.setPen(stitch);
  p.setBrush(Qt::NoBrush);
  p.drawRect(inner.adjusted(-band * 0.3, -band * 0.3, band * 0.3, band * 0.3));
  QPainterPath opening;
  opening.addRect(inner);
  clearOpening(p, opening);
  p.end();
  QImage mask = canvas(w, h, Qt::black);
  QPainter m(&mask);
  hint(m);
  m.fillPath(shape, Qt::white);
  m.end();
  return {img, mask};
}

FrameArt filmStrip(int w, int h) {
  QImage img = canvas(w, h);
  QPainter p(&img);
  hint(p);
  // A square counts as across.
  const bool across = w >= h;  // sprocket rows along the long sides
  const double band = std::min(w, h) * 0.1;
  p.fillRect(QRectF(0, 0, w, h), QColor(24, 22, 20));
  const double side = band * 0.35;
  // The sides with holes get the full band, the other two only 35% of it: 100 and 35 pixels.
  const QRectF inner(across ? side : band, across ? band : side,
                     across ? w - 2 * side : w - 2 * band, across ? h - 2 * band : h - 2 * side);
  p.setPen(Qt::NoPen);
  // The holes are painted in a pale colour and stay opaque; only the middle opening is cut
  // through.
  p.setBrush(QColor(245, 240, 228));
  const double hole = band * 0.32, pitch = band * 0.62;
  const int count = int((across ? w : h) / pitch);
  // Centres the row and shares what is left over between both ends. For 1250 pixels and a pitch of
  // 62 there are 20 holes, the first at (1250 - 19 * 62) / 2 = 36.
  const double start = ((across ? w : h) - (count - 1) * pitch) / 2;
  for (int i = 0; i < count; ++i) {
    const double c = start + i * pitch;
    if (across) {
      p.drawRoundedRect(QRectF(c - hole / 2, band * 0.3, hole, band * 0.4), 3, 3);
      p.drawRoundedRect(QRectF(c - hole / 2, h - band * 0.7, hole, band * 0.4), 3, 3);
    } else {
      p.drawRoundedRect(QRectF(band * 0.3, c - hole / 2, band * 0.4, hole), 3, 3);
      p.drawRoundedRect(QRectF(w - band * 0.7, c - hole / 2, band * 0.4, hole), 3, 3);
    }
  }
  QPainterPath opening;
  opening.addRoundedRect(inner, 6, 6);
  clearOpening(p, opening);
  p.end();
  return {img, fullMask(w, h)};
}

FrameArt stampEdge(int w, int h) {
  QImage img = canvas(w, h);
  QPainter p(&img);
  hint(p);
  const double band = std::min(w, h) * 0.075;
  QPainterPath body;
  body.addRect(QRectF(0, 0, w, h));
  QPainterPath holes;
  const double r = band * 0.2, pitch = band * 0.55;
  for (double x = 0; x <= w + 1; x += pitch) {
    holes.addEllipse(QPointF(x, 0), r, r);
    holes.addEllipse(QPointF(x, h), r, r);
  }
  for (double y = 0; y <= h + 1; y += pitch) {
    holes.addEllipse(QPointF(0, y), r, r);
    holes.addEllipse(QPointF(w, y), r, r);
  }
  // The notched outline is used twice, for the paper and for the mask, so the perforation shows in
  // both.
  const QPainterPath shape = body.subtracted(holes);
  p.fillPath(shape, QColor(252, 250, 244));
  const QRectF inner(band, band, w - 2 * band, h - 2 * band);
  p.setPen(QPen(QColor(200, 60, 60), band * 0.05));
  p.setBrush(Qt::NoBrush);
  p.drawRect(inner.adjusted(-band * 0.25, -band * 0.25, band * 0.25, band * 0.25));
  QPainterPath opening;
  opening.addRect(inner);
  clearOpening(p, opening);
  p.end();
  QImage mask = canvas(w, h, Qt::black);
  QPainter m(&mask);
  hint(m);
  m.fillPath(shape, Qt::white);
  m.end();
  return {img, mask};
}

}  // namespace

void saveFrame(const QString& dir, const QString& category, const QString& name,
               const FrameArt& art) {
  // Both files share one base name and differ in their ending only. Here .msk holds a GIF, unlike
  // the files of that ending under Masks, which are JPEG.
  const QString base = dir + "/Frames/" + category + "/" + name;
  writePng(base + ".frm", art.picture);
  writeGif(base + ".msk", art.mask);
}

void makeFrames(const QString& dir) {
  // Landscape and portrait of each design, at the page's 5:4 proportions.
  struct Orientation {
    const char* suffix;
    int w, h;
  } orientations[] = {{" landscape", 1250, 1000}, {" portrait", 1000, 1250}};
  // Every frame is drawn on its own: side by side, in no order that matters.
  std::vector<std::function<void()>> frames;
  for (const Orientation& o : orientations) {
    const QString s = o.suffix;
    const double band = std::min(o.w, o.h) * 0.085;
    // Captured by value on purpose: the jobs run after this loop has ended, when s, band and o are
    // gone.
    frames.push_back([=] {
      saveFrame(dir, "Classic", "gold" + s,
                moulding(o.w, o.h, band, QColor(150, 105, 30), QColor(245, 215, 120),
                         QColor(90, 60, 20), 21, false));
    });
    frames.push_back([=] {
      saveFrame(dir, "Classic", "walnut" + s,
                moulding(o.w, o.h, band, QColor(70, 40, 22), QColor(150, 95, 55),
                         QColor(215, 180, 110), 22, true));
    });
    frames.push_back([=] {
      saveFrame(dir, "Classic", "silver" + s,
                moulding(o.w, o.h, band * 0.8, QColor(120, 124, 130), QColor(235, 238, 242),
                         QColor(60, 62, 68), 23, false));
    });
    frames.push_back([=] {
      saveFrame(dir, "Modern", "gallery mat" + s,
                whiteMat(o.w, o.h, QColor(30, 30, 32), QColor(250, 249, 245)));
    });
    frames.push_back([=] {
      saveFrame(dir, "Modern", "oak mat" + s,
                whiteMat(o.w, o.h, QColor(190, 150, 100), QColor(244, 240, 230)));
    });
    frames.push_back([=] {
      saveFrame(dir, "Modern", "teal band" + s,
                twoTone(o.w, o.h, QColor(32, 110, 120), QColor(240, 226, 190)));
    });
    frames.push_back([=] {
      saveFrame(dir, "Playful", "polka dots" + s,
                polka(o.w, o.h, QColor(240, 120, 140), QColor(255, 240, 245), 31));
    });
    frames.push_back([=] {
      saveFrame(dir, "Playful", "scalloped" + s, scalloped(o.w, o.h, QColor(120, 190, 210)));
    });
    frames.push_back([=] { saveFrame(dir, "Playful", "film strip" + s, filmStrip(o.w, o.h)); });
    frames.push_back([=] { saveFrame(dir, "Playful", "postage stamp" + s, stampEdge(o.w, o.h)); });
  }
  // Has to come before the run below, which reads the size of the list once at its start.
  addTexturedFrames(dir, frames);
  // Each job paints its own images and writes its own files. Two jobs with the same category and
  // name would write the same files at the same time, so keep the names unique.
  fotelle::ParallelFor(int(frames.size()), [&](int i) { frames[size_t(i)](); });
}

}  // namespace assetgen
