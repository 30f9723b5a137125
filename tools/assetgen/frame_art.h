#pragma once

// What the frame drawings share. A frame is a picture with a transparent
// opening and a grey mask: white where the frame or the photo shows, black
// where neither does, grey where only the frame's shadow falls (the frame
// picture is black there, and the mask sets how dark the shadow is).

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <functional>
#include <vector>

namespace assetgen {

struct FrameArt {
  QImage picture;  // transparent opening
  QImage mask;     // white inside the outer outline
};

// Light from the top left: the band between `outer` and `inner` gets a shade
// per side.
void bevel(QPainter& p, QRectF outer, QRectF inner, double strength);
// Makes `opening` transparent.
void clearOpening(QPainter& p, const QPainterPath& opening);
// Writes Frames/<category>/<name>.frm (PNG) and its .msk (GIF).
void saveFrame(const QString& dir, const QString& category, const QString& name,
               const FrameArt& art);

// Frames with depth and texture: wood, brushed metal, deckled paper, a film
// frame, an instant photo, torn paper and a rounded print with its shadow.
// Each is added to `frames` as the drawing and writing of one frame.
void addTexturedFrames(const QString& dir, std::vector<std::function<void()>>& frames);

}  // namespace assetgen
