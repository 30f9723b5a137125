// Clip art for the occasions the templates are made for: the holidays,
// school, a baby, pets and sport.

#include "clipart_art.h"
#include "common.h"

#include <QtMath>

#include <cmath>

namespace assetgen {

namespace {

// The radii are half sizes, so ellipse(c, 13, 13) exactly fills a 26 by 26 square around c.
// Callers that also build a rectangle for gloss have to double the radius there.
QPainterPath ellipse(QPointF c, double rx, double ry) {
  QPainterPath path;
  path.addEllipse(c, rx, ry);
  return path;
}

// The corners are joined in the order given, so they must run round the shape without crossing.
// addPolygon leaves the path open; closing it gives an outline pen a last side and a proper join
// at the first corner.
QPainterPath polygon(std::initializer_list<QPointF> points) {
  QPainterPath path;
  path.addPolygon(QPolygonF(QList<QPointF>(points)));
  path.closeSubpath();
  return path;
}

// A regular polygon of `sides` corners at radius `r` around `c`, the first
// corner at `turn` degrees (-90: straight up).
QPainterPath regularPolygon(QPointF c, double r, int sides, double turn = -90) {
  QPainterPath path;
  for (int i = 0; i < sides; ++i) {
    // With y growing downwards, rising angles run clockwise on screen. Six sides from -90 give
    // corners at -90, -30, 30, 90, 150 and 210 degrees. The factor 360.0 keeps the division in
    // floating point for side counts that do not divide 360.
    const double a = qDegreesToRadians(turn + i * 360.0 / sides);
    const QPointF corner(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    // The first corner has to be a moveTo; a lineTo on an empty path would draw an extra edge from
    // (0, 0).
    i == 0 ? path.moveTo(corner) : path.lineTo(corner);
  }
  path.closeSubpath();
  return path;
}

// An egg standing upright in `r`: rounder below than above.
QPainterPath egg(QRectF r) {
  const double cx = r.center().x(), w = r.width() / 2, top = r.top(), bottom = r.bottom();
  // The widest point sits 62% of the way down rather than in the middle. For a rectangle with top
  // 40 and height 320 that is y = 238.4, while the centre is at 200.
  const double waist = top + r.height() * 0.62;
  QPainterPath path;
  path.moveTo(cx, top);
  // The control points beside the waist share its x, so the upper and lower curves meet there
  // without a kink, and those at the tip and the base share their y for the same reason. The last
  // two curves mirror the first two in reverse order; change a factor on one side and it must
  // change on the other.
  path.cubicTo(cx + w * 0.75, top, cx + w, waist - r.height() * 0.2, cx + w, waist);
  path.cubicTo(cx + w, bottom - r.height() * 0.05, cx + w * 0.45, bottom, cx, bottom);
  path.cubicTo(cx - w * 0.45, bottom, cx - w, bottom - r.height() * 0.05, cx - w, waist);
  path.cubicTo(cx - w, waist - r.height() * 0.2, cx - w * 0.75, top, cx, top);
  return path;
}

// The bright band lies between 0.35 and 0.55, off the middle, and the far end is darker than the
// near one, which makes a flat shape look round. The points are in painter coordinates, not
// relative to the shape: {172, 0} to {228, 0} varies with x alone, so the same y of 0 works at any
// height. Beyond both points the end colours continue.
QLinearGradient metal(QPointF from, QPointF to, QColor light, QColor dark) {
  QLinearGradient g(from, to);
  g.setColorAt(0, dark);
  g.setColorAt(0.35, light);
  g.setColorAt(0.55, light.lighter(115));
  g.setColorAt(1, dark.darker(120));
  return g;
}

void holidays(const QString& dir) {
  const QString c = "Holidays";
  save(dir, c, "christmas tree", [](QPainter& p) {
    // Later calls paint over earlier ones, so the order of statements is the order of layers, back
    // to front. The trunk goes first: the lowest hem curves up to y = 319 at the middle, and a
    // trunk starting at 318 tucks just under it.
    p.fillRect(QRectF(178, 318, 44, 56), QColor(110, 70, 40));
    const struct {
      double top, bottom, half;
    } tiers[] = {{70, 190, 95}, {130, 260, 130}, {190, 330, 165}};
    // Top tier first, so each lower tier lays its tip over the one above. The ranges overlap (the
    // second starts at 130, the first ends at 190), which leaves no gap between them.
    for (const auto& t : tiers) {
      QPainterPath tier;
      tier.moveTo(200, t.top);
      // The control point pulls the side inwards. For the first tier it is (247.5, 150), while the
      // straight line from tip (200, 70) to corner (295, 190) passes x = 247.5 at y = 130, so the
      // branch sags below that line.
      tier.quadTo(200 + t.half * 0.5, t.bottom - 40, 200 + t.half, t.bottom);
      tier.quadTo(200, t.bottom - 22, 200 - t.half, t.bottom);
      tier.quadTo(200 - t.half * 0.5, t.bottom - 40, 200, t.top);
      QLinearGradient g(200 - t.half, t.top, 200 + t.half, t.bottom);
      g.setColorAt(0, QColor(60, 150, 80));
      g.setColorAt(1, QColor(20, 90, 50));
      fillPath(p, tier, g, QColor(15, 70, 40), 2);
    }
    p.setPen(QPen(QColor(245, 210, 90), 5, Qt::SolidLine, Qt::RoundCap));
    // Without this, drawPath would also fill the area between each strand and its chord with
    // whatever brush was set before.
    p.setBrush(Qt::NoBrush);
    QPainterPath garland;
    garland.moveTo(135, 170);
    garland.quadTo(200, 215, 262, 160);
    // A second moveTo starts a separate strand, so the two are not joined by a line.
    garland.moveTo(100, 245);
    garland.quadTo(200, 300, 300, 235);
    p.drawPath(garland);
    const QColor baubles[] = {{220, 40, 50}, {60, 120, 220}, {250, 190, 40}, {230, 90, 160}};
    const QPointF at[] = {{170, 150}, {235, 200}, {140, 225}, {260, 270},
                          {175, 290}, {110, 305}, {300, 310}, {215, 250}};
    // The bound must match the number of points in at. The four colours repeat through i % 4, so
    // points 0 and 4 are both red.
    for (int i = 0; i < 8; ++i) {
      const QRectF r(at[i].x() - 13, at[i].y() - 13, 26, 26);
      fillPath(p, ellipse(at[i], 13, 13), gloss(r, baubles[i % 4]));
    }
    QLinearGradient gold(170, 20, 230, 100);
    gold.setColorAt(0, QColor(255, 240, 160));
    gold.setColorAt(1, QColor(220, 160, 30));
    fillPath(p, star({200, 62}, 42, 18, 5), gold, QColor(170, 110, 20), 2);
  });
  save(dir, c, "bauble", [](QPainter& p) {
    p.setPen(QPen(QColor(170, 140, 60), 4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(200, 58), 16, 20);
    // The cap overlaps its neighbours: it covers the foot of the ring, which reaches y = 78, and
    // the ball, starting at y = 95 and painted next, covers the cap's lower edge at 102.
    p.fillRect(QRectF(172, 72, 56, 30),
               metal({172, 0}, {228, 0}, QColor(250, 225, 140), QColor(170, 120, 40)));
    const QRectF ball(70, 95, 260, 260);
    fillPath(p, ellipse(ball.center(), 130, 130), gloss(ball, QColor(200, 25, 45)));
    // The band is wider than the ball and is trimmed by the clip. The save and restore pair
    // confines that clip and the pen to the band, so the highlight afterwards is drawn without
    // them.
    p.save();
    p.setClipPath(ellipse(ball.center(), 130, 130));
    p.fillRect(QRectF(60, 205, 280, 34), QColor(250, 215, 110, 230));
    p.setPen(QPen(QColor(255, 245, 220), 4));
    // A point takes the size of the pen, here 4. The nine dots run from x = 88 to 312, even about
    // the centre at 200, along the middle of the band (205 + 17 = 222).
    for (int i = 0; i < 9; ++i) p.drawPoint(QPointF(88 + i * 28, 222));
    p.restore();
    shine(p, QRectF(110, 125, 80, 60));
  });
  save(dir, c, "snowflake", [](QPainter& p) {
    QPainterPath arms;
    for (int i = 0; i < 6; ++i) {
      const double a = qDegreesToRadians(i * 60.0 - 90);
      // out is a unit vector along the arm and side is the same vector turned by a right angle, so
      // everything below can be written once for all six directions.
      const QPointF out(std::cos(a), std::sin(a)), side(-out.y(), out.x());
      const QPointF centre(200, 200);
      arms.moveTo(centre);
      arms.lineTo(centre + out * 170);
      for (double t : {70.0, 115.0}) {
        const QPointF base = centre + out * t;
        // The exact comparison is sound because t is copied from the literal 70.0 and never
        // computed. The inner pair of twigs is the longer one.
        const double len = t == 70 ? 46 : 34;
        arms.moveTo(base);
        // out + side points 45 degrees off the arm and has length 1.414, so dividing by 1.41 makes
        // the twig about len long.
        arms.lineTo(base + (out + side) * (len / 1.41));
        arms.moveTo(base);
        arms.lineTo(base + (out - side) * (len / 1.41));
      }
    }
    p.setBrush(Qt::NoBrush);
    // The same path is stroked twice, 20 wide in blue and then 11 wide in near white, which leaves
    // a rim of 4.5 on either side. Stroking the whole path each time keeps the rim from cutting
    // across the places where arms and twigs meet.
    p.setPen(QPen(QColor(70, 130, 200), 20, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(arms);
    p.setPen(QPen(QColor(235, 247, 255), 11, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(arms);
    fillPath(p, regularPolygon({200, 200}, 26, 6), QColor(235, 247, 255), QColor(70, 130, 200), 5);
  });
  save(dir, c, "easter egg", [](QPainter& p) {
    const QRectF r(95, 40, 210, 320);
    const QPainterPath shape = egg(r);
    fillPath(p, shape, gloss(r, QColor(150, 200, 240)));
    p.save();
    p.setClipPath(shape);
    QPainterPath zigzag;
    zigzag.moveTo(80, 200);
    // The upper edge runs left to right and the lower edge comes back right to left, so the
    // outline does not cross itself. Both use the same parity: at even i the band spans 180 to
    // 215, at odd i 215 to 250, a constant 35 high. The ends overshoot the egg, which is 95 to 305
    // wide, and the clip trims them.
    for (int i = 0; i <= 12; ++i) zigzag.lineTo(80 + i * 20, i % 2 == 0 ? 180 : 215);
    zigzag.lineTo(330, 240);
    for (int i = 12; i >= 0; --i) zigzag.lineTo(80 + i * 20, i % 2 == 0 ? 215 : 250);
    zigzag.closeSubpath();
    fillPath(p, zigzag, QColor(250, 200, 90));
    p.fillRect(QRectF(80, 120, 260, 16), QColor(240, 120, 160));
    p.fillRect(QRectF(80, 282, 260, 16), QColor(240, 120, 160));
    // The factor must be 36.0, not 36: a computed int inside the braces would be a narrowing
    // conversion to qreal, which does not compile.
    for (int i = 0; i < 5; ++i) fillPath(p, ellipse({130 + i * 36.0, 157}, 7, 7), Qt::white);
    for (int i = 0; i < 4; ++i) fillPath(p, ellipse({148 + i * 36.0, 320}, 7, 7), Qt::white);
    p.restore();
    shine(p, QRectF(130, 80, 60, 70));
  });
  save(dir, c, "pumpkin", [](QPainter& p) {
    p.setPen(QPen(QColor(70, 110, 40), 16, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(200, 115), QPointF(215, 60));
    // Each pair is a centre x and a half width, listed from the outside in so that the middle lobe
    // ends up on top. {120, 75} covers x from 45 to 195.
    const double lobes[][2] = {{120, 75}, {280, 75}, {150, 90}, {250, 90}, {200, 100}};
    for (const auto& l : lobes) {
      const QRectF r(l[0] - l[1], 120, 2 * l[1], 240);
      fillPath(p, ellipse(r.center(), l[1], 120), gloss(r, QColor(240, 130, 30)),
               QColor(190, 90, 20), 3);
    }
    // A friendly face lit from inside.
    const QColor glow(255, 215, 80);
    fillPath(p, polygon({{140, 215}, {175, 215}, {158, 180}}), glow, QColor(120, 50, 10), 3);
    fillPath(p, polygon({{225, 215}, {260, 215}, {242, 180}}), glow, QColor(120, 50, 10), 3);
    QPainterPath mouth;
    mouth.moveTo(125, 255);
    // Both curves share their end points and differ in depth. At the middle they reach y = 292.5
    // and 275, so the grin is 17.5 thick there and tapers to points at the corners.
    mouth.quadTo(200, 330, 275, 255);
    mouth.quadTo(200, 295, 125, 255);
    fillPath(p, mouth, glow, QColor(120, 50, 10), 3);
  });
  save(dir, c, "candle", [](QPainter& p) {
    const QRectF body(150, 170, 100, 200);
    QPainterPath b;
    b.addRoundedRect(body, 10, 10);
    fillPath(p, b, metal({150, 0}, {250, 0}, QColor(235, 70, 70), QColor(150, 20, 30)));
    fillPath(p, ellipse({200, 172}, 50, 12), QColor(250, 120, 110));
    p.setPen(QPen(QColor(60, 50, 40), 4));
    p.drawLine(QPointF(200, 172), QPointF(200, 150));
    // The colour stays the same and only its alpha falls, from 150 to 0, so the glow fades without
    // changing hue. The gradient radius equals that of the ellipse, which keeps its edge
    // invisible. It is painted before the flame so as not to veil it.
    QRadialGradient halo(QPointF(200, 110), 110);
    halo.setColorAt(0, QColor(255, 230, 140, 150));
    halo.setColorAt(1, QColor(255, 230, 140, 0));
    fillPath(p, ellipse({200, 110}, 110, 110), halo);
    QPainterPath flame;
    flame.moveTo(200, 40);
    flame.cubicTo(240, 95, 230, 150, 200, 152);
    flame.cubicTo(170, 150, 160, 95, 200, 40);
    QLinearGradient f(200, 40, 200, 152);
    f.setColorAt(0, QColor(255, 240, 170));
    f.setColorAt(0.6, QColor(255, 170, 40));
    f.setColorAt(1, QColor(230, 90, 20));
    fillPath(p, flame, f);
    // side is -1 and then 1; multiplying every x offset by it mirrors the leaf about x = 200.
    for (int side = -1; side <= 1; side += 2) {
      QPainterPath leaf;
      leaf.moveTo(200, 345);
      leaf.cubicTo(200 + side * 40, 320, 200 + side * 90, 330, 200 + side * 110, 360);
      leaf.cubicTo(200 + side * 80, 385, 200 + side * 40, 380, 200, 345);
      fillPath(p, leaf, QColor(40, 130, 60), QColor(20, 80, 40), 2);
    }
    for (int i = 0; i < 3; ++i) {
      // The middle berry is raised by 10, giving (186, 352), (200, 342) and (214, 352).
      const QPointF at(186 + i * 14, 352 - (i % 2) * 10);
      fillPath(p, ellipse(at, 11, 11),
               gloss(QRectF(at.x() - 11, at.y() - 11, 22, 22), QColor(210, 20, 40)));
    }
  });
}

void school(const QString& dir) {
  const QString c = "School";
  save(dir, c, "pencil", [](QPainter& p) {
    p.translate(200, 200);
    // From here on the pencil is drawn lying along the x axis around the origin. The negative
    // angle turns it anticlockwise, so the tip at (150, 0) lands near (315, 104) on the canvas.
    // Gradients follow the same transform.
    p.rotate(-40);
    const QRectF body(-150, -28, 230, 56);
    QLinearGradient g(0, -28, 0, 28);
    g.setColorAt(0, QColor(255, 220, 90));
    g.setColorAt(0.5, QColor(250, 190, 40));
    g.setColorAt(1, QColor(200, 140, 20));
    p.fillRect(body, g);
    p.setPen(QPen(QColor(190, 130, 20), 2));
    p.drawLine(QPointF(-150, -9), QPointF(80, -9));
    p.drawLine(QPointF(-150, 9), QPointF(80, 9));
    fillPath(p, polygon({{80, -28}, {150, 0}, {80, 28}}), QColor(240, 205, 160));
    // The lead has to follow the slope of the wood: at x = 128 the wooden cone is 28 * 22 / 70 =
    // 8.8 high on either side of the axis, hence the 9.
    fillPath(p, polygon({{128, -9}, {150, 0}, {128, 9}}), QColor(60, 60, 65));
    p.fillRect(QRectF(-185, -28, 38, 56),
               metal({0, -28}, {0, 28}, QColor(225, 225, 230), QColor(130, 130, 140)));
    QPainterPath eraser;
    eraser.addRoundedRect(QRectF(-215, -28, 36, 56), 10, 10);
    fillPath(p, eraser, QColor(240, 140, 150));
  });
  save(dir, c, "graduation cap", [](QPainter& p) {
    QPainterPath band;
    band.moveTo(120, 190);
    band.lineTo(120, 280);
    band.quadTo(200, 320, 280, 280);
    band.lineTo(280, 190);
    band.closeSubpath();
    // The band comes before the board, whose lower edge is at y = 213 above the band's left side,
    // so the band's flat top at 190 stays hidden.
    fillPath(p, band, metal({120, 0}, {280, 0}, QColor(70, 70, 80), QColor(20, 20, 25)));
    const QPainterPath board = polygon({{200, 100}, {375, 175}, {200, 245}, {25, 175}});
    QLinearGradient g(25, 100, 375, 245);
    g.setColorAt(0, QColor(70, 70, 80));
    g.setColorAt(1, QColor(15, 15, 20));
    fillPath(p, board, g, QColor(5, 5, 10), 3);
    fillPath(p, ellipse({200, 172}, 10, 6), QColor(230, 180, 50));
    p.setPen(QPen(QColor(230, 180, 50), 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(200, 172), QPointF(320, 205));
    p.drawLine(QPointF(320, 205), QPointF(322, 290));
    QPainterPath tassel;
    tassel.moveTo(322, 285);
    tassel.lineTo(300, 345);
    tassel.lineTo(344, 345);
    tassel.closeSubpath();
    fillPath(p, tassel, QColor(240, 190, 60), QColor(190, 140, 30), 2);
  });
  save(dir, c, "apple", [](QPainter& p) {
    QPainterPath apple;
    apple.moveTo(200, 130);
    // The outline goes clockwise from the dip at the stalk and is symmetric about x = 200: a point
    // at 345 on the right has its partner at 55. An edit to one half needs the mirrored edit in
    // the other.
    apple.cubicTo(250, 95, 345, 110, 345, 210);
    apple.cubicTo(345, 300, 280, 370, 235, 365);
    apple.cubicTo(215, 362, 205, 352, 200, 352);
    apple.cubicTo(195, 352, 185, 362, 165, 365);
    apple.cubicTo(120, 370, 55, 300, 55, 210);
    apple.cubicTo(55, 110, 150, 95, 200, 130);
    fillPath(p, apple, gloss(QRectF(55, 100, 290, 270), QColor(210, 35, 40)));
    p.setPen(QPen(QColor(100, 60, 30), 10, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(200, 135), QPointF(212, 70));
    QPainterPath leaf;
    leaf.moveTo(212, 85);
    leaf.cubicTo(240, 40, 290, 45, 310, 60);
    leaf.cubicTo(285, 95, 240, 100, 212, 85);
    fillPath(p, leaf, QColor(80, 170, 60), QColor(40, 110, 40), 2);
    shine(p, QRectF(100, 150, 60, 70));
  });
  save(dir, c, "book", [](QPainter& p) {
    for (int side = -1; side <= 1; side += 2) {
      QPainterPath cover;
      cover.moveTo(200, 120);
      cover.quadTo(200 + side * 90, 90, 200 + side * 180, 115);
      cover.lineTo(200 + side * 180, 330);
      cover.quadTo(200 + side * 90, 305, 200, 340);
      cover.closeSubpath();
      fillPath(p, cover, QColor(40, 90, 160), QColor(20, 50, 110), 3);
      QPainterPath pages;
      pages.moveTo(200, 115);
      // The pages reach 168 from the spine and the cover 180, so a strip of cover stays visible at
      // the outer edge.
      pages.quadTo(200 + side * 85, 78, 200 + side * 168, 100);
      pages.lineTo(200 + side * 168, 312);
      pages.quadTo(200 + side * 85, 292, 200, 325);
      pages.closeSubpath();
      fillPath(p, pages, QColor(252, 249, 240), QColor(200, 190, 170), 2);
      p.setPen(QPen(QColor(170, 170, 185), 3, Qt::SolidLine, Qt::RoundCap));
      for (int line = 0; line < 6; ++line) {
        const double y = 140 + line * 28;
        // The line rises from y + 5 near the spine to y - 8 at the outer edge, following the tilt
        // of the page.
        p.drawLine(QPointF(200 + side * 25, y + 5), QPointF(200 + side * 145, y - 8));
      }
    }
  });
}

void baby(const QString& dir) {
  const QString c = "Baby";
  save(dir, c, "rattle", [](QPainter& p) {
    p.translate(200, 200);
    p.rotate(-35);
    QPainterPath handle;
    handle.addRoundedRect(QRectF(-18, 40, 36, 150), 16, 16);
    fillPath(p, handle, QColor(250, 200, 90), QColor(210, 150, 50), 3);
    p.setPen(QPen(QColor(120, 200, 220), 14));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(0, 200), 32, 22);
    const QRectF head(-95, -175, 190, 190);
    const QPainterPath ball = ellipse(head.center(), 95, 95);
    fillPath(p, ball, gloss(head, QColor(150, 200, 245)));
    p.save();
    p.setClipPath(ball);
    // The stripes are centred every 50 units and run past the ball on purpose; the clip gives them
    // their round ends. Their alpha of 130 lets the shading of the ball show through.
    for (int i = -3; i <= 3; ++i)
      p.fillRect(QRectF(i * 50 - 12, -180, 24, 200), QColor(255, 255, 255, 130));
    p.restore();
    shine(p, QRectF(-60, -150, 60, 50));
  });
  save(dir, c, "teddy bear", [](QPainter& p) {
    const QColor fur(170, 115, 70), light(225, 185, 140), dark(90, 55, 30);
    // It captures by reference, including the painter, so it must not outlive this drawing. The
    // shading rectangle is derived from the centre and radius, so the two cannot drift apart.
    const auto round = [&](QPointF at, double r, QColor colour) {
      fillPath(p, ellipse(at, r, r), gloss(QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r), colour),
               dark, 3);
    };
    // Ears first and head last: the head has to cover the inner halves of the ears and the top of
    // the body.
    round({130, 70}, 40, fur);
    round({270, 70}, 40, fur);
    round({200, 255}, 100, fur);
    round({100, 230}, 40, fur);
    round({300, 230}, 40, fur);
    round({130, 340}, 45, fur);
    round({270, 340}, 45, fur);
    round({200, 135}, 90, fur);
    fillPath(p, ellipse({200, 270}, 55, 60), light);
    fillPath(p, ellipse({200, 165}, 42, 32), light);
    fillPath(p, ellipse({200, 150}, 14, 10), QColor(40, 25, 15));
    fillPath(p, ellipse({168, 118}, 9, 11), QColor(30, 20, 10));
    fillPath(p, ellipse({232, 118}, 9, 11), QColor(30, 20, 10));
    p.setPen(QPen(QColor(40, 25, 15), 4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. From 200
    // degrees over 140 the arc passes 270, the lowest point, and so forms a smile.
    p.drawArc(QRectF(182, 150, 36, 28), 200 * 16, 140 * 16);
    QPainterPath bow;
    bow.moveTo(200, 215);
    bow.lineTo(150, 190);
    bow.lineTo(150, 240);
    bow.closeSubpath();
    bow.moveTo(200, 215);
    bow.lineTo(250, 190);
    bow.lineTo(250, 240);
    bow.closeSubpath();
    fillPath(p, bow, QColor(230, 90, 120), QColor(170, 50, 80), 2);
  });
  save(dir, c, "baby bottle", [](QPainter& p) {
    QPainterPath teat;
    teat.moveTo(175, 110);
    teat.cubicTo(175, 60, 185, 40, 200, 40);
    teat.cubicTo(215, 40, 225, 60, 225, 110);
    teat.closeSubpath();
    fillPath(p, teat, QColor(245, 205, 150), QColor(200, 150, 90), 3);
    QPainterPath ring;
    ring.addRoundedRect(QRectF(140, 105, 120, 40), 10, 10);
    fillPath(p, ring, metal({140, 0}, {260, 0}, QColor(140, 200, 240), QColor(60, 130, 190)));
    QPainterPath body;
    body.addRoundedRect(QRectF(145, 140, 110, 230), 30, 30);
    fillPath(p, body, QColor(235, 245, 252, 235), QColor(150, 180, 200), 3);
    QPainterPath milk;
    // The milk is inset by 6 at the sides and bottom (145 + 6 = 151, 110 - 12 = 98), and its
    // corner radius is 30 - 6 = 24, which keeps an even wall round the lower corners.
    milk.addRoundedRect(QRectF(151, 220, 98, 144), 24, 24);
    fillPath(p, milk, QColor(255, 253, 245));
    p.setPen(QPen(QColor(120, 160, 200), 3));
    for (int i = 0; i < 5; ++i) p.drawLine(QPointF(150, 175 + i * 36), QPointF(172, 175 + i * 36));
    shine(p, QRectF(200, 160, 40, 150));
  });
  save(dir, c, "footprints", [](QPainter& p) {
    const QColor pink(240, 140, 170);
    for (int foot = 0; foot < 2; ++foot) {
      // Each foot gets its own saved state; without the restore the second foot would be placed
      // relative to the first.
      p.save();
      p.translate(foot == 0 ? 140 : 260, foot == 0 ? 230 : 175);
      p.rotate(foot == 0 ? -12 : 12);
      // The last transform set is the first applied to the points, so the foot is mirrored in its
      // own coordinates, then turned and moved. One set of coordinates thus serves both feet.
      if (foot == 1) p.scale(-1, 1);
      QPainterPath sole;
      sole.moveTo(0, -80);
      sole.cubicTo(50, -85, 60, -20, 40, 30);
      sole.cubicTo(30, 60, 45, 110, 10, 120);
      sole.cubicTo(-30, 128, -45, 90, -40, 50);
      sole.cubicTo(-35, 10, -60, -75, 0, -80);
      fillPath(p, sole, gloss(QRectF(-60, -85, 120, 210), pink));
      // Each row holds a centre x, a centre y and a radius, relative to the foot's own origin.
      const double toes[][3] = {
          {-30, -108, 17}, {2, -118, 13}, {26, -112, 11}, {44, -98, 9}, {56, -80, 8}};
      for (const auto& t : toes)
        fillPath(p, ellipse({t[0], t[1]}, t[2], t[2] * 1.1),
                 gloss(QRectF(t[0] - t[2], t[1] - t[2], 2 * t[2], 2 * t[2]), pink));
      p.restore();
    }
  });
}

void pets(const QString& dir) {
  const QString c = "Pets";
  save(dir, c, "paw print", [](QPainter& p) {
    const QColor brown(120, 80, 50);
    QPainterPath pad;
    pad.moveTo(200, 200);
    pad.cubicTo(260, 200, 300, 260, 295, 300);
    pad.cubicTo(290, 345, 240, 335, 200, 335);
    pad.cubicTo(160, 335, 110, 345, 105, 300);
    pad.cubicTo(100, 260, 140, 200, 200, 200);
    fillPath(p, pad, gloss(QRectF(100, 200, 200, 140), brown));
    const double toes[][3] = {{95, 175, 38}, {160, 105, 42}, {240, 105, 42}, {305, 175, 38}};
    for (const auto& t : toes) {
      // The third number is the half width, and the height is 1.2 times the width. {160, 105, 42}
      // gives a box from (118, 54.6) that is 84 wide and 100.8 high.
      const QRectF r(t[0] - t[2], t[1] - t[2] * 1.2, 2 * t[2], 2.4 * t[2]);
      fillPath(p, ellipse(r.center(), t[2], t[2] * 1.2), gloss(r, brown));
    }
  });
  save(dir, c, "bone", [](QPainter& p) {
    p.translate(200, 200);
    p.rotate(-25);
    QPainterPath bone;
    // The bar and the four knobs overlap. Under the default odd-even rule the shared areas would
    // count as outside and show as holes.
    bone.setFillRule(Qt::WindingFill);
    bone.addRoundedRect(QRectF(-120, -32, 240, 64), 20, 20);
    for (int side = -1; side <= 1; side += 2)
      for (int end = -1; end <= 1; end += 2) bone.addEllipse(QPointF(side * 128, end * 38), 44, 44);
    // simplified merges the parts into one outline; otherwise the pen would also trace the edges
    // inside the bone.
    fillPath(p, bone.simplified(), gloss(QRectF(-175, -85, 350, 170), QColor(245, 235, 210)),
             QColor(190, 170, 130), 4);
  });
  save(dir, c, "fish", [](QPainter& p) {
    const QColor orange(250, 140, 40);
    QPainterPath tail;
    tail.moveTo(260, 200);
    tail.cubicTo(300, 160, 340, 110, 370, 100);
    tail.cubicTo(350, 170, 350, 230, 370, 300);
    tail.cubicTo(340, 290, 300, 240, 260, 200);
    // Tail and fin are painted before the body, which hides their roots: the tail starts at x =
    // 260, the body reaches 290.
    fillPath(p, tail, gloss(QRectF(260, 100, 110, 200), orange.lighter(110)), QColor(200, 90, 20),
             3);
    fillPath(p, polygon({{150, 130}, {210, 70}, {230, 135}}), orange.darker(110),
             QColor(200, 90, 20), 3);
    const QRectF body(40, 120, 250, 160);
    fillPath(p, ellipse(body.center(), 125, 80), gloss(body, orange), QColor(200, 90, 20), 3);
    p.setPen(QPen(QColor(230, 110, 30), 3));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 4; ++i) p.drawArc(QRectF(130 + i * 30, 160, 50, 80), 60 * 16, 120 * 16);
    fillPath(p, ellipse({95, 185}, 17, 17), Qt::white, QColor(120, 60, 20), 2);
    fillPath(p, ellipse({99, 185}, 8, 9), QColor(20, 20, 30));
    p.setPen(QPen(QColor(150, 70, 20), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(48, 210, 40, 26), 200 * 16, 110 * 16);
  });
}

void sport(const QString& dir) {
  const QString c = "Sport";
  save(dir, c, "ball", [](QPainter& p) {
    const QPointF centre(200, 200);
    const QPainterPath ball = ellipse(centre, 160, 160);
    QRadialGradient g(QPointF(150, 140), 260);
    g.setColorAt(0, Qt::white);
    g.setColorAt(0.7, QColor(225, 228, 232));
    g.setColorAt(1, QColor(150, 155, 165));
    fillPath(p, ball, g);
    p.save();
    p.setClipPath(ball);
    const QColor patch(30, 32, 38);
    fillPath(p, regularPolygon(centre, 52, 5), patch);
    for (int i = 0; i < 5; ++i) {
      // The centre patch has its corners at -90 degrees and every 72 from there. The extra 36 aims
      // the outer patches at the middle of its sides.
      const double a = qDegreesToRadians(-90 + 36 + i * 72.0);
      const QPointF at(centre.x() + 150 * std::cos(a), centre.y() + 150 * std::sin(a));
      // Adding 180 to the direction turns the first corner back towards the centre. The patches
      // reach about 190 from the centre, beyond the ball's radius of 160, and the clip cuts them
      // at its edge.
      fillPath(p, regularPolygon(at, 50, 5, -90 + 36 + i * 72.0 + 180), patch);
      p.setPen(QPen(patch, 5));
      p.drawLine(centre + (at - centre) * 0.33, centre + (at - centre) * 0.72);
    }
    p.restore();
    p.setPen(QPen(QColor(90, 95, 105), 3));
    p.setBrush(Qt::NoBrush);
    // The rim is stroked after the restore because the clip would cut away the outer half of the
    // pen.
    p.drawPath(ball);
    shine(p, QRectF(110, 95, 70, 50));
  });
  save(dir, c, "trophy", [](QPainter& p) {
    // One gradient in fixed canvas coordinates serves handles, cup, stem and base, so the bright
    // band lines up from part to part.
    const QLinearGradient gold =
        metal({90, 0}, {310, 0}, QColor(255, 225, 120), QColor(170, 110, 20));
    p.setPen(QPen(QBrush(gold), 18));
    p.setBrush(Qt::NoBrush);
    // Left half of an ellipse, from the top round to the bottom; the next arc is the right half,
    // from the bottom up to the top.
    p.drawArc(QRectF(45, 80, 110, 120), 90 * 16, 180 * 16);
    p.drawArc(QRectF(245, 80, 110, 120), 270 * 16, 180 * 16);
    QPainterPath cup;
    cup.moveTo(90, 60);
    cup.lineTo(310, 60);
    cup.cubicTo(310, 180, 260, 235, 215, 245);
    cup.lineTo(185, 245);
    cup.cubicTo(140, 235, 90, 180, 90, 60);
    fillPath(p, cup, gold, QColor(150, 100, 20), 3);
    p.fillRect(QRectF(180, 245, 40, 50), gold);
    QPainterPath base;
    base.addRoundedRect(QRectF(120, 290, 160, 30), 6, 6);
    fillPath(p, base, gold, QColor(150, 100, 20), 2);
    QPainterPath plinth;
    plinth.addRoundedRect(QRectF(100, 318, 200, 52), 6, 6);
    fillPath(p, plinth, QColor(70, 45, 30), QColor(40, 25, 15), 2);
    fillPath(p, star({200, 140}, 44, 19, 5), QColor(255, 245, 200, 200));
  });
  save(dir, c, "medal", [](QPainter& p) {
    // The two ribbons mirror each other about x = 200, and the red one lies on top where they
    // cross. Their ends at y = 200 disappear under the disc, which starts at 160 and is painted
    // afterwards.
    fillPath(p, polygon({{120, 20}, {190, 20}, {235, 200}, {170, 200}}), QColor(40, 90, 200),
             QColor(20, 50, 140), 2);
    fillPath(p, polygon({{280, 20}, {210, 20}, {165, 200}, {230, 200}}), QColor(220, 50, 60),
             QColor(150, 30, 40), 2);
    const QRectF disc(90, 160, 220, 220);
    // The gradient is centred up and to the left of the disc's middle, so the light seems to come
    // from there. The farthest rim point is about 174 away, or 0.87 of the radius, so the darkest
    // stop is never quite reached.
    QRadialGradient g(QPointF(160, 220), 200);
    g.setColorAt(0, QColor(255, 240, 170));
    g.setColorAt(0.5, QColor(235, 180, 50));
    g.setColorAt(1, QColor(160, 100, 20));
    fillPath(p, ellipse(disc.center(), 110, 110), g, QColor(140, 90, 20), 3);
    p.setPen(QPen(QColor(200, 140, 30), 6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(disc.center(), 86, 86);
    fillPath(p, star(disc.center(), 62, 27, 5), QColor(255, 235, 150), QColor(180, 120, 25), 3);
  });
}

}  // namespace

// The functions above are local to this source, so a new group of drawings is only made if it is
// called from here.
void makeOccasionCliparts(const QString& dir) {
  holidays(dir);
  school(dir);
  baby(dir);
  pets(dir);
  sport(dir);
}

}  // namespace assetgen
