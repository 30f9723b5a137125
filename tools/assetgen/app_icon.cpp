// The program's icon: the splash's three tilted photo cards on its gradient,
// as PNGs at the desktop's usual sizes and as SVG, both from one description
// so they never differ.

#include "generators.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <stdexcept>

namespace assetgen {

namespace {

// In a 256-unit square.
struct Card {
  // The centre of the card, and its turn in degrees, clockwise when positive.
  double x, y, angle;
  QColor fill;
};
// Painted in this order, so later cards lie over earlier ones.
const Card kCards[] = {
    {92, 134, -14, {250, 190, 80}},
    {128, 128, 0, {240, 110, 120}},
    {164, 122, 14, {120, 200, 170}},
};
// The border is centred on the card's edge, so a card of 92 x 112 covers 101 x 121 units with it.
constexpr double kCardW = 92, kCardH = 112, kBorder = 9, kRadius = 48;
// The gradient runs diagonally, so these are the colours of the upper left and lower right
// corners.
const QColor kTop(32, 110, 160), kBottom(120, 60, 140);

QImage drawIcon(int size) {
  QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // From here on coordinates are in the 256-unit square. At size 16 the factor is 1/16, so the
  // border of 9 units becomes about 0.56 pixels.
  p.scale(size / 256.0, size / 256.0);
  QPainterPath back;
  back.addRoundedRect(QRectF(8, 8, 240, 240), kRadius, kRadius);
  QLinearGradient g(0, 0, 256, 256);
  g.setColorAt(0, kTop);
  g.setColorAt(1, kBottom);
  p.fillPath(back, g);
  for (const Card& c : kCards) {
    p.save();
    // Moving before rotating turns the card about its own centre, because its rectangle is drawn
    // around the origin. svgIcon lists its transforms in the same order.
    p.translate(c.x, c.y);
    p.rotate(c.angle);
    p.setPen(QPen(Qt::white, kBorder));
    p.setBrush(c.fill);
    p.drawRect(QRectF(-kCardW / 2, -kCardH / 2, kCardW, kCardH));
    p.restore();
  }
  return img;
}

// Builds the SVG from the constants that drawIcon paints with. Chained arg() calls fill the lowest
// remaining marker, so their order must follow %1 to %9. The gradient's end points and the
// background rectangle are written out in the text and must be changed together with those in
// drawIcon.
QString svgIcon() {
  QString cards;
  for (const Card& c : kCards) {
    cards += QString(
                 "  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\" stroke=\"#fff\" "
                 "stroke-width=\"%6\" transform=\"translate(%7 %8) rotate(%9)\"/>\n")
                 .arg(-kCardW / 2)
                 .arg(-kCardH / 2)
                 .arg(kCardW)
                 .arg(kCardH)
                 .arg(c.fill.name())
                 .arg(kBorder)
                 .arg(c.x)
                 .arg(c.y)
                 .arg(c.angle);
  }
  return QString(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
             "viewBox=\"0 0 256 256\">\n"
             "  <defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"256\" y2=\"256\" "
             "gradientUnits=\"userSpaceOnUse\"><stop offset=\"0\" stop-color=\"%1\"/>"
             "<stop offset=\"1\" stop-color=\"%2\"/></linearGradient></defs>\n"
             "  <rect x=\"8\" y=\"8\" width=\"240\" height=\"240\" rx=\"%3\" fill=\"url(#g)\"/>\n"
             "%4</svg>\n")
      .arg(kTop.name(), kBottom.name())
      .arg(kRadius)
      .arg(cards);
}

}  // namespace

const int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// Draws the picture anew for each size instead of shrinking one image, then writes the SVG beside
// the PNGs. A failed save or open throws, and files written before it stay.
void makeIcons(const QString& dir) {
  const QString folder = dir + "/icons";
  QDir().mkpath(folder);
  for (int size : kIconSizes) {
    const QString file = QString("%1/fotelle-%2.png").arg(folder).arg(size);
    if (!drawIcon(size).save(file, "PNG")) throw std::runtime_error("cannot write icon");
  }
  QFile svg(folder + "/fotelle.svg");
  if (!svg.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write icon");
  svg.write(svgIcon().toUtf8());
}

}  // namespace assetgen
