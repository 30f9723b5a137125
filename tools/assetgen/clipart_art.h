#pragma once

// What the clip art drawings share: 400 x 400 pictures, a few shapes and
// fills, and the writer that gives each its soft contact shadow.

#include <QBrush>
#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <functional>

namespace assetgen {

inline constexpr int kSize = 400;

QPainterPath heart(QRectF r);
QPainterPath star(QPointF c, double outer, double inner, int points);
// A glossy fill: a radial gradient from a light spot at the upper left.
QBrush gloss(QRectF r, QColor base);
// A soft white highlight in `r`.
void shine(QPainter& p, QRectF r);
void fillPath(QPainter& p, const QPainterPath& path, const QBrush& brush, QColor outline = {},
              double width = 0);

using Art = std::function<void(QPainter&)>;
// Draws `art` on a 400 x 400 picture and writes it with its shadow as
// Cliparts/<category>/<name>.png.
void save(const QString& dir, const QString& category, const QString& name, const Art& art);

// The clip art of the holidays, school, baby, pets and sport.
void makeOccasionCliparts(const QString& dir);

}  // namespace assetgen
