// Clip art: pictures with alpha, each with a soft contact shadow so it sits on
// the page instead of floating.

#include "clipart_art.h"
#include "common.h"
#include "generators.h"

#include <QDir>
#include <QPainterPath>
#include <QtMath>

#include <cmath>
#include <functional>

namespace assetgen {

// Goes from the notch round the left lobe to the tip at the middle of the bottom edge, then back
// up the mirrored right side. The control points above the rectangle only pull the curve: halfway
// along the first segment it is about 0.07 of the height below the top. The notch lies at 0.28 of
// the height, so in a rectangle with top 60 and height 290 it is at about y 141.
QPainterPath heart(QRectF r) {
  QPainterPath path;
  const double w = r.width(), h = r.height(), x = r.left(), y = r.top();
  path.moveTo(x + w / 2, y + h * 0.28);
  path.cubicTo(x + w * 0.5, y - h * 0.05, x - w * 0.02, y + h * 0.02, x + w * 0.02, y + h * 0.38);
  path.cubicTo(x + w * 0.06, y + h * 0.62, x + w * 0.35, y + h * 0.78, x + w / 2, y + h);
  path.cubicTo(x + w * 0.65, y + h * 0.78, x + w * 0.94, y + h * 0.62, x + w * 0.98, y + h * 0.38);
  path.cubicTo(x + w * 1.02, y + h * 0.02, x + w * 0.5, y - h * 0.05, x + w / 2, y + h * 0.28);
  return path;
}

// Alternates outer and inner corners, starting straight up because y grows downwards and the first
// angle is -90 degrees. Five points give ten corners 36 degrees apart.
QPainterPath star(QPointF c, double outer, double inner, int points) {
  QPainterPath path;
  for (int i = 0; i < points * 2; ++i) {
    const double r = i % 2 == 0 ? outer : inner;
    const double a = qDegreesToRadians(-90 + i * 180.0 / points);
    const QPointF p(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    i == 0 ? path.moveTo(p) : path.lineTo(p);
  }
  path.closeSubpath();
  return path;
}

// A glossy fill: a radial gradient from a light spot at the upper left.
QBrush gloss(QRectF r, QColor base) {
  // The radius follows the width alone. For a rectangle 300 wide the light spot is 105 from the
  // left edge and the darkest colour is reached 225 away from it; beyond that the gradient keeps
  // its last colour.
  QRadialGradient g(r.left() + r.width() * 0.35, r.top() + r.height() * 0.3, r.width() * 0.75);
  g.setColorAt(0, base.lighter(150));
  g.setColorAt(0.45, base);
  g.setColorAt(1, base.darker(140));
  return g;
}

// A white highlight that fades out at half the rectangle's width from the centre. It replaces the
// painter's pen and brush, so code that strokes something afterwards must set its own again.
void shine(QPainter& p, QRectF r) {
  QRadialGradient g(r.center(), r.width() / 2);
  g.setColorAt(0, QColor(255, 255, 255, 170));
  g.setColorAt(1, QColor(255, 255, 255, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawEllipse(r);
}

void fillPath(QPainter& p, const QPainterPath& path, const QBrush& brush, QColor outline,
              double width) {
  p.setPen(width > 0 ? QPen(outline, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)
                     : QPen(Qt::NoPen));
  p.setBrush(brush);
  p.drawPath(path);
}

namespace {

// Paints string, knot, body and highlight in that order, so that each part hides the start of the
// one before. For centre (200, 150) and radius 120 the body spans y 30 to 276, the string starts
// at 284, and the knot reaches from 272 to 286. The body is slightly taller than twice the radius
// and narrower than it is tall.
void balloon(QPainter& p, QPointF c, double r, QColor color, QPointF knotTo) {
  const QRectF body(c.x() - r * 0.85, c.y() - r, r * 1.7, r * 2.05);
  p.setPen(QPen(QColor(120, 120, 120), 2.5));
  QPainterPath string;
  string.moveTo(c.x(), body.bottom() + 8);
  string.cubicTo(c.x() - 20, body.bottom() + 60, knotTo.x() + 25, knotTo.y() - 60, knotTo.x(),
                 knotTo.y());
  p.setBrush(Qt::NoBrush);
  p.drawPath(string);
  QPainterPath knot;
  knot.moveTo(c.x(), body.bottom() - 4);
  knot.lineTo(c.x() - 9, body.bottom() + 10);
  knot.lineTo(c.x() + 9, body.bottom() + 10);
  knot.closeSubpath();
  fillPath(p, knot, color.darker(120));
  QPainterPath b;
  b.addEllipse(body);
  fillPath(p, b, gloss(body, color));
  shine(p, QRectF(body.left() + r * 0.3, body.top() + r * 0.25, r * 0.45, r * 0.6));
}

// Draws one petal along the x axis and repeats it around the centre, each copy over the one
// before. A petal is about 0.45 r across at its widest. The dot comes last to cover the place
// where the petals meet. `turn` is the direction of the first petal in degrees, with 0 pointing
// right and -90 up.
void flower(QPainter& p, QPointF c, double r, int petals, QColor petal, QColor centre,
            double turn = 0) {
  for (int i = 0; i < petals; ++i) {
    p.save();
    p.translate(c);
    p.rotate(turn + i * 360.0 / petals);
    QPainterPath leaf;
    leaf.moveTo(0, 0);
    leaf.cubicTo(r * 0.35, -r * 0.35, r * 0.9, -r * 0.25, r, 0);
    leaf.cubicTo(r * 0.9, r * 0.25, r * 0.35, r * 0.35, 0, 0);
    QLinearGradient g(0, 0, r, 0);
    g.setColorAt(0, petal.darker(115));
    g.setColorAt(1, petal.lighter(115));
    fillPath(p, leaf, g, petal.darker(130), 1.5);
    p.restore();
  }
  const QRectF centreRect(c.x() - r * 0.22, c.y() - r * 0.22, r * 0.44, r * 0.44);
  QPainterPath dot;
  dot.addEllipse(centreRect);
  fillPath(p, dot, gloss(centreRect, centre));
}

}  // namespace

// Draws the art once on its own canvas, derives the shadow from it, and lays both on a third
// canvas. The art gets a painter of its own, so a drawing may leave it moved or rotated without
// affecting the next one. The steps need canvas() to supply transparent pixels, since the shadow
// takes its shape from the art's alpha.
void save(const QString& dir, const QString& category, const QString& name, const Art& art) {
  QImage img = canvas(kSize, kSize);
  {
    QPainter p(&img);
    hint(p);
    art(p);
  }
  // A soft shadow below and to the right of the art.
  QImage shadow = canvas(kSize, kSize);
  {
    QPainter s(&shadow);
    // The offset pushes the shadow of anything beyond x 393 or y 391 off the canvas.
    s.drawImage(7, 9, img);
    // SourceIn replaces the colour but scales it by the alpha already there. Opaque art gives a
    // shadow of alpha 80, while glass of alpha 150 gives about 47.
    s.setCompositionMode(QPainter::CompositionMode_SourceIn);
    s.fillRect(shadow.rect(), QColor(40, 30, 20, 80));
  }
  // The block above ends the painter before the blur works on the image's pixels.
  blurImage(shadow, 6);
  QImage out = canvas(kSize, kSize);
  {
    QPainter o(&out);
    o.drawImage(0, 0, shadow);
    o.drawImage(0, 0, img);
  }
  writePng(dir + "/Cliparts/" + category + "/" + name + ".png", out);
}

void makeCliparts(const QString& dir) {
  QDir().mkpath(dir + "/Cliparts/Customize");
  const QString love = "Love", nature = "Nature", party = "Celebration", deco = "Decorations";

  // Love.
  save(dir, love, "red heart", [](QPainter& p) {
    const QRectF r(50, 60, 300, 290);
    fillPath(p, heart(r), gloss(r, QColor(215, 30, 55)));
    shine(p, QRectF(95, 100, 80, 60));
  });
  save(dir, love, "pink heart", [](QPainter& p) {
    const QRectF r(60, 70, 280, 270);
    fillPath(p, heart(r), gloss(r, QColor(245, 120, 165)), Qt::white, 10);
  });
  save(dir, love, "doodle heart", [](QPainter& p) {
    p.setPen(QPen(QColor(200, 40, 80), 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(heart(QRectF(60, 70, 280, 260)));
    p.setPen(QPen(QColor(200, 40, 80, 140), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(heart(QRectF(80, 88, 250, 242)));
  });
  save(dir, love, "two hearts", [](QPainter& p) {
    const QRectF a(40, 90, 210, 200), b(160, 130, 200, 190);
    fillPath(p, heart(a), gloss(a, QColor(230, 50, 80)));
    fillPath(p, heart(b), gloss(b, QColor(250, 150, 180)), Qt::white, 6);
  });
  save(dir, love, "heart balloon", [](QPainter& p) {
    p.setPen(QPen(QColor(130, 130, 130), 3));
    p.drawLine(QPointF(200, 270), QPointF(215, 390));
    const QRectF r(80, 40, 240, 240);
    fillPath(p, heart(r), gloss(r, QColor(225, 35, 70)));
    shine(p, QRectF(115, 75, 60, 45));
  });
  save(dir, love, "love letter", [](QPainter& p) {
    const QRectF env(40, 110, 320, 210);
    QPainterPath body;
    body.addRoundedRect(env, 10, 10);
    fillPath(p, body, QColor(250, 244, 230), QColor(200, 180, 150), 3);
    QPainterPath flap;
    flap.moveTo(env.topLeft());
    flap.lineTo(env.center().x(), env.top() + 120);
    flap.lineTo(env.topRight());
    fillPath(p, flap, QColor(240, 228, 205), QColor(200, 180, 150), 3);
    const QRectF seal(165, 195, 70, 66);
    fillPath(p, heart(seal), gloss(seal, QColor(200, 30, 50)));
  });
  save(dir, love, "golden rings", [](QPainter& p) {
    for (int i = 0; i < 2; ++i) {
      const QPointF c(160 + i * 90, 210);
      QConicalGradient g(c, 45);
      g.setColorAt(0, QColor(255, 230, 140));
      g.setColorAt(0.25, QColor(190, 140, 40));
      g.setColorAt(0.5, QColor(255, 220, 120));
      g.setColorAt(0.75, QColor(170, 120, 30));
      g.setColorAt(1, QColor(255, 230, 140));
      p.setPen(QPen(QBrush(g), 26));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(c, 95, 95);
    }
  });
  save(dir, love, "heart and arrow", [](QPainter& p) {
    const QRectF r(80, 80, 240, 230);
    fillPath(p, heart(r), gloss(r, QColor(220, 40, 70)));
    p.setPen(QPen(QColor(120, 80, 40), 9, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(40, 320), QPointF(350, 100));
    QPainterPath tip;
    tip.moveTo(370, 86);
    tip.lineTo(330, 96);
    tip.lineTo(355, 125);
    tip.closeSubpath();
    fillPath(p, tip, QColor(120, 120, 130));
    for (int i = 0; i < 3; ++i) {
      QPainterPath f;
      const QPointF b(52 + i * 14, 311 - i * 10);
      f.moveTo(b);
      f.lineTo(b + QPointF(-30, -8));
      f.lineTo(b + QPointF(-14, 20));
      f.closeSubpath();
      fillPath(p, f, QColor(240, 240, 235), QColor(180, 60, 70), 2);
    }
  });
  save(dir, love, "heart garland", [](QPainter& p) {
    p.setPen(QPen(QColor(150, 110, 90), 3));
    QPainterPath rope;
    rope.moveTo(10, 110);
    rope.quadTo(200, 260, 390, 110);
    p.setBrush(Qt::NoBrush);
    p.drawPath(rope);
    const QColor colors[] = {
        {235, 80, 110}, {250, 170, 190}, {200, 30, 60}, {250, 130, 160}, {230, 60, 90}};
    for (int i = 0; i < 5; ++i) {
      const double t = (i + 0.5) / 5;
      const QPointF at = rope.pointAtPercent(t);
      const QRectF r(at.x() - 32, at.y() - 8, 64, 62);
      fillPath(p, heart(r), gloss(r, colors[i]));
    }
  });
  save(dir, love, "rose", [](QPainter& p) {
    p.setPen(QPen(QColor(60, 120, 50), 10, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(200, 230), QPointF(190, 390));
    QPainterPath leaf;
    leaf.moveTo(195, 320);
    leaf.cubicTo(240, 280, 300, 290, 310, 300);
    leaf.cubicTo(280, 330, 230, 340, 195, 320);
    fillPath(p, leaf, QColor(80, 150, 60));
    for (int ring = 3; ring >= 0; --ring) {
      const double r = 40 + ring * 28;
      for (int i = 0; i < 5; ++i) {
        p.save();
        p.translate(200, 160);
        p.rotate(i * 72 + ring * 31);
        const QRectF petal(-r * 0.55, -r, r * 1.1, r * 1.1);
        QPainterPath path;
        path.addEllipse(petal);
        fillPath(p, path, gloss(petal, QColor(200 - ring * 8, 25, 50 + ring * 6)),
                 QColor(120, 10, 30), 1.5);
        p.restore();
      }
    }
  });

  // Nature.
  save(dir, nature, "sun", [](QPainter& p) {
    for (int i = 0; i < 12; ++i) {
      p.save();
      p.translate(200, 200);
      p.rotate(i * 30);
      QPainterPath ray;
      ray.moveTo(-22, -110);
      ray.lineTo(0, -185);
      ray.lineTo(22, -110);
      ray.closeSubpath();
      fillPath(p, ray, QColor(250, 170, 30));
      p.restore();
    }
    const QRectF r(90, 90, 220, 220);
    QPainterPath disc;
    disc.addEllipse(r);
    fillPath(p, disc, gloss(r, QColor(255, 205, 40)));
  });
  save(dir, nature, "cloud", [](QPainter& p) {
    QPainterPath c;
    c.setFillRule(Qt::WindingFill);
    c.addEllipse(QPointF(140, 230), 80, 70);
    c.addEllipse(QPointF(215, 175), 100, 95);
    c.addEllipse(QPointF(295, 230), 75, 65);
    c.addRoundedRect(QRectF(70, 220, 290, 80), 40, 40);
    QLinearGradient g(0, 90, 0, 300);
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, QColor(205, 220, 240));
    fillPath(p, c.simplified(), g, QColor(170, 190, 220), 3);
  });
  save(dir, nature, "daisy", [](QPainter& p) {
    flower(p, {200, 200}, 170, 16, QColor(252, 252, 248), QColor(245, 190, 30));
  });
  save(dir, nature, "pink blossom", [](QPainter& p) {
    flower(p, {200, 200}, 165, 5, QColor(245, 150, 185), QColor(250, 220, 120), -90);
  });
  save(dir, nature, "tulip", [](QPainter& p) {
    p.setPen(QPen(QColor(60, 130, 60), 10, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(200, 220), QPointF(200, 385));
    QPainterPath leaf;
    leaf.moveTo(200, 380);
    leaf.cubicTo(120, 330, 110, 260, 130, 230);
    leaf.cubicTo(160, 290, 190, 320, 200, 380);
    fillPath(p, leaf, QColor(80, 160, 70));
    QPainterPath cup;
    cup.moveTo(130, 90);
    cup.lineTo(165, 140);
    cup.lineTo(200, 70);
    cup.lineTo(235, 140);
    cup.lineTo(270, 90);
    cup.cubicTo(285, 200, 250, 240, 200, 240);
    cup.cubicTo(150, 240, 115, 200, 130, 90);
    fillPath(p, cup, gloss(QRectF(130, 70, 140, 170), QColor(235, 60, 70)));
  });
  save(dir, nature, "green leaf", [](QPainter& p) {
    p.translate(200, 200);
    p.rotate(-35);
    QPainterPath leaf;
    leaf.moveTo(-170, 0);
    leaf.cubicTo(-90, -110, 90, -110, 170, 0);
    leaf.cubicTo(90, 110, -90, 110, -170, 0);
    QLinearGradient g(0, -90, 0, 90);
    g.setColorAt(0, QColor(130, 200, 80));
    g.setColorAt(1, QColor(50, 130, 50));
    fillPath(p, leaf, g);
    p.setPen(QPen(QColor(220, 245, 190), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(-185, 0), QPointF(150, 0));
    for (int i = -3; i <= 3; ++i) {
      p.drawLine(QPointF(i * 40, 0), QPointF(i * 40 + 45, -50));
      p.drawLine(QPointF(i * 40, 0), QPointF(i * 40 + 45, 50));
    }
  });
  save(dir, nature, "autumn leaf", [](QPainter& p) {
    const QPainterPath s = star({200, 190}, 175, 85, 7);
    QRadialGradient g(200, 190, 180);
    g.setColorAt(0, QColor(250, 200, 60));
    g.setColorAt(0.6, QColor(235, 110, 30));
    g.setColorAt(1, QColor(170, 50, 20));
    fillPath(p, s, g, QColor(150, 50, 20), 3);
    p.setPen(QPen(QColor(120, 50, 20), 7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(200, 190), QPointF(200, 392));
  });
  save(dir, nature, "tree", [](QPainter& p) {
    QPainterPath trunk;
    trunk.addRoundedRect(QRectF(180, 250, 40, 130), 8, 8);
    fillPath(p, trunk, QColor(120, 80, 50));
    const QPointF crowns[] = {{200, 130}, {140, 190}, {260, 190}, {200, 215}};
    for (const QPointF& c : crowns) {
      const QRectF r(c.x() - 85, c.y() - 80, 170, 160);
      QPainterPath blob;
      blob.addEllipse(r);
      fillPath(p, blob, gloss(r, QColor(70, 150, 70)));
    }
  });
  save(dir, nature, "butterfly", [](QPainter& p) {
    for (int side = -1; side <= 1; side += 2) {
      p.save();
      p.translate(200, 200);
      p.scale(side, 1);
      QPainterPath upper;
      upper.moveTo(0, -10);
      upper.cubicTo(60, -170, 190, -160, 170, -60);
      upper.cubicTo(160, -10, 60, 10, 0, 0);
      QPainterPath lower;
      lower.moveTo(0, 5);
      lower.cubicTo(90, 10, 150, 70, 110, 130);
      lower.cubicTo(70, 170, 20, 100, 0, 20);
      fillPath(p, upper, gloss(QRectF(0, -160, 180, 170), QColor(60, 130, 220)), QColor(20, 40, 90),
               5);
      fillPath(p, lower, gloss(QRectF(0, 0, 150, 160), QColor(240, 140, 40)), QColor(20, 40, 90),
               5);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(255, 255, 255, 200));
      p.drawEllipse(QPointF(120, -90), 16, 16);
      p.restore();
    }
    QPainterPath body;
    body.addRoundedRect(QRectF(190, 150, 20, 130), 10, 10);
    fillPath(p, body, QColor(40, 35, 40));
    p.setPen(QPen(QColor(40, 35, 40), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(200, 155), QPointF(170, 95));
    p.drawLine(QPointF(200, 155), QPointF(230, 95));
  });
  save(dir, nature, "rainbow", [](QPainter& p) {
    const QColor colors[] = {{230, 60, 60}, {245, 150, 40}, {250, 215, 60},
                             {90, 190, 90}, {70, 150, 220}, {130, 90, 200}};
    for (int i = 0; i < 6; ++i) {
      p.setPen(QPen(colors[i], 24, Qt::SolidLine, Qt::FlatCap));
      p.setBrush(Qt::NoBrush);
      const double r = 170 - i * 23;
      p.drawArc(QRectF(200 - r, 280 - r, 2 * r, 2 * r), 0, 180 * 16);
    }
    for (int side = 0; side < 2; ++side) {
      QPainterPath c;
      c.setFillRule(Qt::WindingFill);
      const double x = side == 0 ? 60 : 340;
      c.addEllipse(QPointF(x - 30, 290), 38, 32);
      c.addEllipse(QPointF(x + 10, 275), 45, 42);
      c.addEllipse(QPointF(x + 45, 295), 32, 28);
      fillPath(p, c.simplified(), Qt::white, QColor(190, 205, 230), 2);
    }
  });

  // Celebration.
  save(dir, party, "red balloon", [](QPainter& p) {
    balloon(p, {200, 150}, 120, QColor(220, 40, 50), {200, 395});
  });
  save(dir, party, "balloon bunch", [](QPainter& p) {
    balloon(p, {120, 140}, 80, QColor(60, 140, 230), {200, 395});
    balloon(p, {280, 135}, 80, QColor(250, 190, 40), {200, 395});
    balloon(p, {200, 110}, 88, QColor(230, 60, 120), {200, 395});
  });
  save(dir, party, "gift box", [](QPainter& p) {
    const QRectF box(70, 170, 260, 200), lid(55, 130, 290, 55);
    QPainterPath b;
    b.addRect(box);
    fillPath(p, b, gloss(box, QColor(40, 150, 170)));
    QPainterPath l;
    l.addRoundedRect(lid, 6, 6);
    fillPath(p, l, gloss(lid, QColor(50, 170, 190)));
    p.fillRect(QRectF(180, 130, 40, 240), QColor(240, 70, 90));
    for (int side = -1; side <= 1; side += 2) {
      QPainterPath bow;
      bow.moveTo(200, 130);
      bow.cubicTo(200 + side * 40, 40, 200 + side * 120, 70, 200 + side * 20, 128);
      fillPath(p, bow, QColor(240, 70, 90), QColor(190, 40, 60), 3);
    }
  });
  save(dir, party, "gold star", [](QPainter& p) {
    const QPainterPath s = star({200, 210}, 185, 80, 5);
    QLinearGradient g(60, 40, 340, 380);
    g.setColorAt(0, QColor(255, 235, 150));
    g.setColorAt(0.5, QColor(235, 175, 40));
    g.setColorAt(1, QColor(180, 120, 20));
    fillPath(p, s, g, QColor(160, 100, 10), 4);
  });
  save(dir, party, "confetti", [](QPainter& p) {
    Random r(77);
    const QColor colors[] = {
        {235, 70, 90}, {250, 190, 40}, {70, 170, 230}, {110, 200, 120}, {170, 110, 220}};
    for (int i = 0; i < 70; ++i) {
      const double a = r.range(0, 2 * M_PI), d = std::sqrt(r.unit()) * 175;
      p.save();
      p.translate(200 + d * std::cos(a), 200 + d * std::sin(a));
      p.rotate(r.range(0, 360));
      p.setPen(Qt::NoPen);
      p.setBrush(colors[r.below(5)]);
      if (r.below(2) == 0)
        p.drawRect(QRectF(-10, -5, 20, 10));
      else
        p.drawEllipse(QPointF(0, 0), 7, 7);
      p.restore();
    }
  });
  save(dir, party, "party hat", [](QPainter& p) {
    QPainterPath cone;
    cone.moveTo(200, 50);
    cone.lineTo(310, 350);
    cone.quadTo(200, 385, 90, 350);
    cone.closeSubpath();
    p.save();
    p.setClipPath(cone);
    for (int i = -6; i < 12; ++i) {
      p.setPen(Qt::NoPen);
      p.setBrush(i % 2 ? QColor(250, 90, 130) : QColor(255, 210, 70));
      QPolygonF stripe;
      stripe << QPointF(i * 45, 400) << QPointF(i * 45 + 25, 400) << QPointF(i * 45 + 225, 0)
             << QPointF(i * 45 + 200, 0);
      p.drawPolygon(stripe);
    }
    p.restore();
    QPainterPath pom;
    pom.addEllipse(QPointF(200, 50), 30, 30);
    fillPath(p, pom, gloss(QRectF(170, 20, 60, 60), QColor(80, 170, 230)));
  });
  save(dir, party, "birthday cake", [](QPainter& p) {
    const QRectF lower(70, 230, 260, 120), upper(110, 150, 180, 90);
    QPainterPath a;
    a.addRoundedRect(lower, 14, 14);
    fillPath(p, a, QColor(250, 210, 220), QColor(220, 150, 170), 3);
    QPainterPath b;
    b.addRoundedRect(upper, 12, 12);
    fillPath(p, b, QColor(255, 240, 230), QColor(220, 170, 150), 3);
    p.setPen(QPen(QColor(240, 90, 130), 10, Qt::SolidLine, Qt::RoundCap));
    QPainterPath icing;
    icing.moveTo(75, 250);
    for (int i = 0; i < 8; ++i) icing.quadTo(90 + i * 32, 275, 107 + i * 32, 250);
    p.setBrush(Qt::NoBrush);
    p.drawPath(icing);
    for (int i = 0; i < 3; ++i) {
      const double x = 150 + i * 50;
      p.fillRect(QRectF(x - 6, 95, 12, 55), QColor(120, 180, 240));
      QPainterPath flame;
      flame.moveTo(x, 60);
      flame.cubicTo(x + 14, 80, x + 10, 95, x, 95);
      flame.cubicTo(x - 10, 95, x - 14, 80, x, 60);
      fillPath(p, flame, QColor(255, 180, 40));
    }
  });
  save(dir, party, "bunting", [](QPainter& p) {
    QPainterPath rope;
    rope.moveTo(0, 90);
    rope.quadTo(200, 200, 400, 90);
    p.setPen(QPen(QColor(110, 90, 80), 4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(rope);
    const QColor colors[] = {{230, 70, 80},   {250, 190, 50},  {70, 160, 220},
                             {120, 200, 120}, {240, 130, 180}, {150, 110, 210}};
    for (int i = 0; i < 6; ++i) {
      const QPointF a = rope.pointAtPercent(0.06 + i * 0.155),
                    b = rope.pointAtPercent(0.06 + i * 0.155 + 0.12);
      QPainterPath flag;
      flag.moveTo(a);
      flag.lineTo(b);
      flag.lineTo((a + b) / 2 + QPointF(0, 110));
      flag.closeSubpath();
      fillPath(p, flag, colors[i]);
    }
  });
  save(dir, party, "firework", [](QPainter& p) {
    Random r(91);
    const QColor colors[] = {{255, 200, 60}, {250, 90, 120}, {90, 190, 250}};
    for (int ring = 0; ring < 3; ++ring)
      for (int i = 0; i < 24; ++i) {
        const double a = qDegreesToRadians(i * 15.0 + ring * 5);
        const double r0 = 30 + ring * 20, r1 = 120 + ring * 30 + r.range(-10, 10);
        p.setPen(QPen(colors[ring], 6 - ring, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(200 + r0 * std::cos(a), 200 + r0 * std::sin(a)),
                   QPointF(200 + r1 * std::cos(a), 200 + r1 * std::sin(a)));
        p.setPen(Qt::NoPen);
        p.setBrush(colors[ring]);
        p.drawEllipse(QPointF(200 + (r1 + 10) * std::cos(a), 200 + (r1 + 10) * std::sin(a)), 5, 5);
      }
  });
  save(dir, party, "champagne", [](QPainter& p) {
    for (int side = -1; side <= 1; side += 2) {
      p.save();
      p.translate(200 + side * 55, 390);
      p.rotate(side * 12);
      QPainterPath glass;
      glass.moveTo(-40, -350);
      glass.lineTo(40, -350);
      glass.cubicTo(40, -250, 20, -200, 4, -190);
      glass.lineTo(4, -30);
      glass.lineTo(45, -8);
      glass.lineTo(-45, -8);
      glass.lineTo(-4, -30);
      glass.lineTo(-4, -190);
      glass.cubicTo(-20, -200, -40, -250, -40, -350);
      fillPath(p, glass, QColor(230, 240, 250, 150), QColor(150, 170, 190), 3);
      QPainterPath wine;
      wine.moveTo(-36, -300);
      wine.lineTo(36, -300);
      wine.cubicTo(36, -240, 18, -205, 0, -200);
      wine.cubicTo(-18, -205, -36, -240, -36, -300);
      fillPath(p, wine, QColor(245, 210, 110, 220));
      p.restore();
    }
  });

  // Decorations.
  save(dir, deco, "ribbon banner", [](QPainter& p) {
    for (int side = -1; side <= 1; side += 2) {
      QPainterPath end;
      end.moveTo(200 + side * 130, 170);
      end.lineTo(200 + side * 195, 170);
      end.lineTo(200 + side * 165, 210);
      end.lineTo(200 + side * 195, 250);
      end.lineTo(200 + side * 130, 250);
      end.closeSubpath();
      fillPath(p, end, QColor(170, 30, 50));
    }
    QPainterPath band;
    band.addRect(QRectF(45, 145, 310, 80));
    QLinearGradient g(0, 145, 0, 225);
    g.setColorAt(0, QColor(235, 70, 90));
    g.setColorAt(1, QColor(195, 40, 60));
    fillPath(p, band, g);
    p.setPen(QPen(QColor(255, 255, 255, 160), 3, Qt::DashLine));
    p.drawLine(QPointF(55, 155), QPointF(345, 155));
    p.drawLine(QPointF(55, 215), QPointF(345, 215));
  });
  save(dir, deco, "rosette", [](QPainter& p) {
    for (int side = -1; side <= 1; side += 2) {
      QPainterPath tail;
      tail.moveTo(200, 200);
      tail.lineTo(200 + side * 30, 390);
      tail.lineTo(200 + side * 60, 360);
      tail.lineTo(200 + side * 90, 380);
      tail.closeSubpath();
      fillPath(p, tail, QColor(40, 90, 170));
    }
    fillPath(p, star({200, 170}, 150, 128, 24), QColor(230, 180, 40));
    QPainterPath disc;
    disc.addEllipse(QPointF(200, 170), 108, 108);
    fillPath(p, disc, gloss(QRectF(92, 62, 216, 216), QColor(50, 110, 200)), Qt::white, 6);
    fillPath(p, star({200, 172}, 55, 24, 5), QColor(255, 230, 120));
  });
  save(dir, deco, "washi tape", [](QPainter& p) {
    p.translate(200, 200);
    p.rotate(-28);
    QPainterPath tape;
    tape.moveTo(-190, -45);
    for (int i = 0; i <= 6; ++i) tape.lineTo(-190 + (i % 2) * 8, -45 + i * 15);
    tape.lineTo(190, 45);
    for (int i = 0; i <= 6; ++i) tape.lineTo(190 - (i % 2) * 8, 45 - i * 15);
    tape.closeSubpath();
    p.save();
    p.setClipPath(tape);
    p.fillRect(QRectF(-200, -60, 400, 120), QColor(250, 225, 200, 215));
    for (int i = -12; i < 12; ++i) {
      QPolygonF stripe;
      stripe << QPointF(i * 30, -60) << QPointF(i * 30 + 14, -60) << QPointF(i * 30 + 44, 60)
             << QPointF(i * 30 + 30, 60);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(235, 120, 140, 200));
      p.drawPolygon(stripe);
    }
    p.restore();
  });
  save(dir, deco, "paper clip", [](QPainter& p) {
    p.translate(200, 200);
    p.rotate(20);
    QPainterPath clip;
    clip.moveTo(-25, 120);
    clip.lineTo(-25, -110);
    clip.arcTo(QRectF(-25, -150, 80, 80), 180, -180);
    clip.lineTo(55, 140);
    clip.arcTo(QRectF(-45, 100, 100, 100), 0, -180);
    clip.lineTo(-45, -70);
    p.setPen(QPen(QColor(150, 155, 165), 14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(clip);
    p.setPen(QPen(QColor(235, 238, 245), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(clip);
  });
  save(dir, deco, "push pin", [](QPainter& p) {
    p.setPen(QPen(QColor(150, 150, 155), 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(200, 250), QPointF(200, 380));
    QPainterPath body;
    body.addRoundedRect(QRectF(150, 130, 100, 130), 20, 20);
    fillPath(p, body, gloss(QRectF(150, 130, 100, 130), QColor(220, 40, 50)));
    QPainterPath head;
    head.addEllipse(QRectF(105, 40, 190, 120));
    fillPath(p, head, gloss(QRectF(105, 40, 190, 120), QColor(230, 50, 60)));
    shine(p, QRectF(140, 60, 60, 40));
  });
  save(dir, deco, "speech bubble", [](QPainter& p) {
    QPainterPath b;
    b.setFillRule(Qt::WindingFill);
    b.addRoundedRect(QRectF(30, 60, 340, 220), 60, 60);
    QPolygonF tail;
    tail << QPointF(110, 260) << QPointF(80, 370) << QPointF(190, 275);
    b.addPolygon(tail);
    fillPath(p, b, Qt::white, QColor(60, 60, 70), 8);
  });
  save(dir, deco, "curved arrow", [](QPainter& p) {
    QPainterPath arc;
    arc.moveTo(60, 320);
    arc.cubicTo(80, 120, 250, 70, 320, 150);
    p.setPen(QPen(QColor(240, 110, 60), 22, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
    QPainterPath head;
    head.moveTo(365, 200);
    head.lineTo(270, 170);
    head.lineTo(345, 95);
    head.closeSubpath();
    fillPath(p, head, QColor(240, 110, 60), QColor(240, 110, 60), 8);
  });
  save(dir, deco, "gift tag", [](QPainter& p) {
    p.translate(200, 200);
    p.rotate(-15);
    QPainterPath tag;
    tag.moveTo(-150, -90);
    tag.lineTo(90, -90);
    tag.lineTo(165, 0);
    tag.lineTo(90, 90);
    tag.lineTo(-150, 90);
    tag.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(QPointF(100, 0), 16, 16);
    fillPath(p, tag.subtracted(hole), QColor(235, 215, 175), QColor(170, 140, 100), 4);
    p.setPen(QPen(QColor(200, 60, 70), 5));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(100, -60, 120, 120), 90 * 16, 120 * 16);
    p.drawArc(QRectF(100, -60, 120, 120), 150 * 16, 120 * 16);
  });
  save(dir, deco, "photo corners", [](QPainter& p) {
    const QPointF corners[] = {{40, 40}, {360, 40}, {360, 360}, {40, 360}};
    for (int i = 0; i < 4; ++i) {
      p.save();
      p.translate(corners[i]);
      p.rotate(i * 90);
      QPainterPath c;
      c.moveTo(0, 0);
      c.lineTo(110, 0);
      c.lineTo(0, 110);
      c.closeSubpath();
      fillPath(p, c, QColor(40, 40, 45), QColor(90, 90, 95), 2);
      p.restore();
    }
  });
  save(dir, deco, "sparkles", [](QPainter& p) {
    const struct {
      QPointF c;
      double r;
    } sparks[] = {{{170, 190}, 150}, {{310, 90}, 70}, {{310, 300}, 55}, {{80, 330}, 40}};
    for (const auto& s : sparks) {
      QRadialGradient g(s.c, s.r);
      g.setColorAt(0, QColor(255, 255, 240));
      g.setColorAt(0.5, QColor(255, 225, 120));
      g.setColorAt(1, QColor(240, 170, 40));
      fillPath(p, star(s.c, s.r, s.r * 0.18, 4), g);
    }
  });
  makeOccasionCliparts(dir);
}

}  // namespace assetgen
