// How a content layer becomes pixels: the caches at view scale, the shadow,
// painting on screen from the caches, the full-quality page render and the
// hit test.

#include "core/layer_collection.h"
#include "core/new_rot_layer.h"
#include "imaging/pixel_ops.h"
#include "imaging/resample.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace fotelle {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Maps p to R(p - pivotIn) + pivotOut, where R turns positive angles
// counter-clockwise on screen:
//   x' = cos a (x - px) + sin a (y - py),  y' = -sin a (x - px) + cos a (y - py).
QTransform rotationAbout(double angleDegrees, QPointF pivotIn, QPointF pivotOut) {
  const double a = angleDegrees * kPi / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  // QTransform maps x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy.
  const double dx = pivotOut.x() - (c * pivotIn.x() + s * pivotIn.y());
  const double dy = pivotOut.y() - (-s * pivotIn.x() + c * pivotIn.y());
  return QTransform(c, -s, s, c, dx, dy);
}

QPointF centreOf(const FloatRect& r) {
  return {(double(r.Left) + r.Right) / 2, (double(r.Top) + r.Bottom) / 2};
}

// A premultiplied copy for drawing (QPainter would convert on every draw).
QImage paintCopy(const Bitmap32& b) {
  if (b.empty()) return {};
  return b.image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The same with a one-pixel transparent border. Drawn with linear resampling
// through a rotation or a fractional shift, the picture's edge then fades into
// that border over one pixel, which is the edge pixels' coverage: smooth edges
// for the price of two rows and two columns, at no cost per repaint. Drawing
// goes through withBorderOffset.
constexpr int kClearBorder = 1;

QImage paintCopyWithClearBorder(const Bitmap32& b) {
  if (b.empty()) return {};
  const int w = b.width() + 2 * kClearBorder, h = b.height() + 2 * kClearBorder;
  QImage out(w, h, QImage::Format_ARGB32);
  if (out.isNull()) return {};  // out of memory: the layer is not drawn
  // Plain row copies, then premultiplied in place: as fast as converting.
  std::fill_n(reinterpret_cast<uint32_t*>(out.scanLine(0)), w, 0u);
  std::fill_n(reinterpret_cast<uint32_t*>(out.scanLine(h - 1)), w, 0u);
  for (int y = 0; y < b.height(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(out.scanLine(y + kClearBorder));
    row[0] = 0;
    std::copy_n(b.row(y), b.width(), row + kClearBorder);
    row[w - 1] = 0;
  }
  out.convertTo(QImage::Format_ARGB32_Premultiplied);
  return out;
}

// The size of the picture inside a copy made by paintCopyWithClearBorder.
QSize innerSize(const QImage& bordered) {
  if (bordered.isNull()) return {};
  return bordered.size() - QSize(2 * kClearBorder, 2 * kClearBorder);
}

// The transformation that draws a bordered copy where `transform` draws the picture.
QTransform withBorderOffset(const QTransform& transform) {
  return QTransform::fromTranslate(-kClearBorder, -kClearBorder) * transform;
}

void drawPicture(QImage& target, const QImage& picture, const QTransform& transform,
                 int masterAlpha, const QRect& clip) {
  if (picture.isNull() || masterAlpha <= 0) return;
  QPainter p(&target);
  p.setClipRect(clip);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  p.setTransform(transform);
  p.setOpacity(masterAlpha / 255.0);
  p.drawImage(QPointF(0, 0), picture);
}

bool isIntegerTranslation(const QTransform& t) {
  return t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) &&
         t.dy() == std::floor(t.dy());
}

}  // namespace

// Draws a picture through a transformation on screen. A rotated picture is
// resampled once into a cache and then only blended: moving a layer by whole
// view pixels, or repainting anything else, reuses the cache. The cache holds
// exactly what drawing through the transformation gives, shifted by whole pixels.
void TransformedPicture::draw(QImage& target, const QImage& picture, const QTransform& transform,
                              int masterAlpha, const QRect& clip) {
  if (picture.isNull() || masterAlpha <= 0) return;
  if (isIntegerTranslation(transform)) {
    drawPicture(target, picture, transform, masterAlpha, clip);
    return;
  }
  const double ix = std::floor(transform.dx()), iy = std::floor(transform.dy());
  const QTransform base(transform.m11(), transform.m12(), transform.m21(), transform.m22(),
                        transform.dx() - ix, transform.dy() - iy);
  if (image_.isNull() || sourceKey_ != picture.cacheKey() || base_ != base) {
    const QRect bounds =
        base.mapRect(QRectF(picture.rect())).toAlignedRect().adjusted(-1, -1, 1, 1);
    image_ = QImage(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    image_.fill(Qt::transparent);
    QPainter p(&image_);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.setTransform(base * QTransform::fromTranslate(-bounds.left(), -bounds.top()));
    p.drawImage(QPointF(0, 0), picture);
    origin_ = bounds.topLeft();
    base_ = base;
    sourceKey_ = picture.cacheKey();
  }
  QPainter p(&target);
  p.setClipRect(clip);
  p.setOpacity(masterAlpha / 255.0);
  p.drawImage(origin_ + QPoint(int(ix), int(iy)), image_);
}

namespace {

// The crop of a source picture into a whole picture of the given size.
Bitmap32 cropInto(const Bitmap32& source, const IntRect& crop, QSize size) {
  Bitmap32 out(size.width(), size.height(), 0);
  if (!source.empty() && !out.empty()) {
    resampleInto(out, QRect(QPoint(0, 0), size), source,
                 QRect(crop.Left, crop.Top, crop.width(), crop.height()));
  }
  return out;
}

// Whole-picture resampling with an empty result for an empty source.
Bitmap32 fitted(const Bitmap32& source, QSize size) {
  if (source.empty() || size.isEmpty()) return {};
  return resampled(source, size.width(), size.height());
}

int shadowAlpha(int shadowOpacity, int opacity) {
  return roundEven(shadowOpacity / 100.0 * opacity);
}

}  // namespace

// ---------------------------------------------------------------------------
// Caches

bool TNewRotLayer::deferred() {
  if (updating_ == 0) return false;
  stale_ = true;
  return true;
}

void TNewRotLayer::endUpdate() {
  if (updating_ > 0) --updating_;
  if (updating_ > 0 || !stale_) return;
  stale_ = false;
  if (ShadowOn) rebuildShadow();
  Refresh();
}

void TNewRotLayer::Refresh() {
  if (deferred()) return;
  // The picture or the view changed: a filter tried before no longer fits.
  filterPreview_ = Bitmap32();
  const QSize v = viewSize();
  if (CropRect.width() != 0) ScaleX = float(v.width()) / float(CropRect.width());
  if (CropRect.height() != 0) ScaleY = float(v.height()) / float(CropRect.height());
  if (!viewShown()) {
    dropViewCaches();
    changed();
    return;
  }
  // The whole picture at view scale lets a crop change (panning a photo in its
  // frame) rebuild the composed picture without touching the source. When the
  // crop is a small part of a large picture shown large, that picture would be
  // huge; then the composed picture is made from the source directly.
  const int64_t sw = roundEven(Bitmap.width() * double(ScaleX));
  const int64_t sh = roundEven(Bitmap.height() * double(ScaleY));
  const int64_t viewPixels = int64_t(v.width()) * v.height();
  if (!Bitmap.empty() && sw > 0 && sh > 0 &&
      sw * sh <= std::max<int64_t>(4 * viewPixels, 1 << 22)) {
    ScaledBitmap = resampled(Bitmap, int(sw), int(sh));
  } else {
    ScaledBitmap = Bitmap32();
  }
  ScaledBitmap.drawMode = DrawMode::dmBlend;
  if (ShadowOn) rebuildShadowView();
  rebuildFitted();
  rebuildComposed();
  changed();
}

void TNewRotLayer::dropViewCaches() {
  ScaledBitmap = Bitmap32();
  SubFrameFitted = SubFrameMaskFitted = MaskFitted = Bitmap32();
  ComposedBitmap = ShadowView = Bitmap32();
  composedPaint_ = shadowViewPaint_ = QImage();
  lastPictureTransform_ = viewPictureTransform(QSize());
}

bool TNewRotLayer::viewShown() const {
  return collection() == nullptr || collection()->viewShown();
}

void TNewRotLayer::rebuildFitted() {
  if (deferred() || !viewShown()) return;
  const QSize v = viewSize();
  SubFrameFitted = fitted(SubFrameBitmap, v);
  SubFrameMaskFitted = fitted(SubFrameMask, v);
  MaskFitted = fitted(MaskBitmap, v);
}

void TNewRotLayer::rebuildComposed() {
  if (deferred() || !viewShown()) return;
  const QSize v = viewSize();
  if (v.isEmpty() || Bitmap.empty()) {
    ComposedBitmap = Bitmap32();
    composedPaint_ = QImage();
    lastPictureTransform_ = viewPictureTransform(QSize());
    return;
  }
  ComposedBitmap.setSize(v.width(), v.height());
  const QRect whole(QPoint(0, 0), v);
  if (filterPreview_.width() == v.width() && filterPreview_.height() == v.height()) {
    std::copy_n(filterPreview_.constBits(), filterPreview_.pixelCount(), ComposedBitmap.bits());
  } else {
    drawViewCrop(ComposedBitmap);
  }
  if (!SubFrameFitted.empty()) {
    drawBlend(ComposedBitmap, SubFrameFitted, QTransform(), 255, whole);
    if (!SubFrameMaskFitted.empty()) MaskAlpha(ComposedBitmap, SubFrameMaskFitted);
  }
  if (!MaskFitted.empty()) MaskAlpha(ComposedBitmap, MaskFitted);
  composedPaint_ = paintCopyWithClearBorder(ComposedBitmap);
  lastPictureTransform_ = viewPictureTransform(v);
}

void TNewRotLayer::drawViewCrop(Bitmap32& target) const {
  target.clear(0);
  const QRect whole(0, 0, target.width(), target.height());
  if (!ScaledBitmap.empty()) {
    const QRect region(
        QPoint(roundEven(CropRect.Left * double(ScaleX)), roundEven(CropRect.Top * double(ScaleY))),
        QPoint(roundEven(CropRect.Right * double(ScaleX)) - 1,
               roundEven(CropRect.Bottom * double(ScaleY)) - 1));
    resampleInto(target, whole, ScaledBitmap, region);
  } else {
    resampleInto(target, whole, Bitmap,
                 QRect(CropRect.Left, CropRect.Top, CropRect.width(), CropRect.height()));
  }
}

Bitmap32 TNewRotLayer::ViewCrop() const {
  const QSize v = viewSize();
  if (v.isEmpty() || Bitmap.empty()) return {};
  Bitmap32 crop(v.width(), v.height());
  drawViewCrop(crop);
  return crop;
}

void TNewRotLayer::ShowFilterPreview(const Bitmap32& viewCrop) {
  filterPreview_ = viewCrop;
  rebuildComposed();
  changed();
}

void TNewRotLayer::rebuildShadow() {
  if (deferred()) return;
  const int s = std::max(0, ShadowSoftness);
  const int w = roundEven(Location.width()), h = roundEven(Location.height());
  if (w <= 0 || h <= 0 || Bitmap.empty()) {
    ShadowBitmap = Bitmap32();
    ShadowView = Bitmap32();
    shadowViewPaint_ = QImage();
    return;
  }
  const QSize size(w, h);
  const int margin = s * (s + 1) + 20;
  ShadowBitmap = Bitmap32(w + margin, h + margin, 0);
  ShadowBitmap.drawMode = DrawMode::dmBlend;
  ShadowBitmap.masterAlpha = 255;

  // The silhouette of what the layer shows, in the shadow colour.
  Bitmap32 silhouette(w, h, ShadowColor);
  CopyAlpha(silhouette, pageCrop(size));
  if (!SubFrameBitmap.empty()) {
    AlphaUnion(silhouette, fitted(SubFrameBitmap, size));
    if (!SubFrameMask.empty()) MaskAlpha(silhouette, fitted(SubFrameMask, size));
  }
  if (!MaskBitmap.empty()) MaskAlpha(silhouette, fitted(MaskBitmap, size));

  // Drawn onto a transparent picture, so the blend is a copy.
  const int left = (ShadowBitmap.width() - w) / 2, top = (ShadowBitmap.height() - h) / 2;
  for (int y = 0; y < h; ++y) {
    std::copy_n(silhouette.row(y), w, ShadowBitmap.row(top + y) + left);
  }
  BlurAlpha(ShadowBitmap, s);
  Colourise(ShadowBitmap, ShadowColor);
  rebuildShadowView();
}

void TNewRotLayer::rebuildShadowView() {
  if (ShadowBitmap.empty() || !viewShown()) {
    ShadowView = Bitmap32();
    shadowViewPaint_ = QImage();
    return;
  }
  const ViewTransform view = collection() ? collection()->view() : ViewTransform();
  const int w = roundEven(ShadowBitmap.width() * double(view.scaleX));
  const int h = roundEven(ShadowBitmap.height() * double(view.scaleY));
  ShadowView = fitted(ShadowBitmap, QSize(w, h));
  ShadowView.drawMode = DrawMode::dmBlend;
  shadowViewPaint_ = paintCopy(ShadowView);
  changed();
}

const Bitmap32& TNewRotLayer::pageCrop(QSize size) {
  // The image's cache key changes whenever its pixels are written.
  const qint64 source = Bitmap.image().cacheKey();
  if (pageCrop_.empty() || source != pageCropSource_ || CropRect != pageCropRect_ ||
      size != pageCropSize_) {
    pageCrop_ = cropInto(Bitmap, CropRect, size);
    pageCropSource_ = source;
    pageCropRect_ = CropRect;
    pageCropSize_ = size;
  }
  return pageCrop_;
}

// ---------------------------------------------------------------------------
// Transformations

QTransform TNewRotLayer::viewPictureTransform(QSize size) const {
  const QPointF pivot(roundEven(size.width() / 2.0), roundEven(size.height() / 2.0));
  const FloatRect v = PageToView(Location);
  return rotationAbout(Angle, pivot, pivot + QPointF(v.Left, v.Top));
}

QTransform TNewRotLayer::viewShadowTransform(QSize size) const {
  const ViewTransform view = collection() ? collection()->view() : ViewTransform();
  const QPointF centre = centreOf(PageToView(Location));
  const double sx = Scaled ? view.scaleX : 1.0, sy = Scaled ? view.scaleY : 1.0;
  return rotationAbout(Angle, QPointF(size.width() / 2.0, size.height() / 2.0),
                       centre + QPointF(ShadowOffsetX * sx, ShadowOffsetY * sy));
}

QTransform TNewRotLayer::pagePictureTransform(QSize size) const {
  const double bw = Bitmap.empty() ? 1 : Bitmap.width(), bh = Bitmap.empty() ? 1 : Bitmap.height();
  const QPointF pivot(roundEven(size.width() * BitmapCenter.x() / bw),
                      roundEven(size.height() * BitmapCenter.y() / bh));
  return rotationAbout(Angle, pivot, pivot + QPointF(Location.Left, Location.Top));
}

QTransform TNewRotLayer::pageShadowTransform(QSize size) const {
  return rotationAbout(Angle, QPointF(size.width() / 2.0, size.height() / 2.0),
                       centreOf(Location) + QPointF(ShadowOffsetX, ShadowOffsetY));
}

// ---------------------------------------------------------------------------
// Painting

void TNewRotLayer::Paint(QImage& target, const QRect& pageRect) {
  if (Bitmap.empty()) return;
  const QRect clip = pageRect.intersected(target.rect());
  if (!ZoomPreview) {
    if (ShadowOn && !shadowViewPaint_.isNull()) {
      shadowOnScreen_.draw(target, shadowViewPaint_, viewShadowTransform(shadowViewPaint_.size()),
                           shadowAlpha(ShadowOpacity, Opacity), clip);
    }
    lastPictureTransform_ = viewPictureTransform(innerSize(composedPaint_));
    pictureOnScreen_.draw(target, composedPaint_, withBorderOffset(lastPictureTransform_), Opacity,
                          clip);
  } else {
    // The view scale changed and the caches are not rebuilt yet: stretch them.
    const FloatRect vs = PageToViewSize(Location);
    const QSize size(roundEven(vs.width()), roundEven(vs.height()));
    const ViewTransform view = collection() ? collection()->view() : ViewTransform();
    if (ShadowOn && !ShadowBitmap.empty()) {
      const QSize shadowSize(roundEven(ShadowBitmap.width() * double(view.scaleX)),
                             roundEven(ShadowBitmap.height() * double(view.scaleY)));
      if (!shadowSize.isEmpty() && !shadowViewPaint_.isNull()) {
        const QImage stretched =
            shadowViewPaint_.scaled(shadowSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        drawPicture(target, stretched, viewShadowTransform(shadowSize),
                    shadowAlpha(ShadowOpacity, Opacity), clip);
      }
    }
    if (!size.isEmpty() && !composedPaint_.isNull()) {
      // Stretched while drawn, border and all, so the edges stay smooth.
      const QSize inner = innerSize(composedPaint_);
      const QTransform stretch = QTransform::fromScale(double(size.width()) / inner.width(),
                                                       double(size.height()) / inner.height());
      lastPictureTransform_ = viewPictureTransform(size);
      drawPicture(target, composedPaint_, withBorderOffset(stretch * lastPictureTransform_),
                  Opacity, clip);
    }
  }
  drawPlaceholderHint(target, PageToView(Location), clip);
}

void TNewRotLayer::PaintToPage(QImage& target) {
  DrawPagePaint(PreparePagePaint(), target, target.rect());
}

TNewRotLayer::PagePaint TNewRotLayer::PreparePagePaint() {
  PagePaint paint;
  if (Bitmap.empty()) return paint;
  const bool wasScaled = Scaled;
  Scaled = false;
  if (ShadowOn && !ShadowBitmap.empty()) {
    paint.shadow = paintCopy(ShadowBitmap);
    paint.shadowTransform = pageShadowTransform(ShadowBitmap.image().size());
    paint.shadowAlpha = shadowAlpha(ShadowOpacity, Opacity);
  }
  const QSize size(roundEven(Location.width()), roundEven(Location.height()));
  if (!size.isEmpty()) {
    ViewBitmap = pageCrop(size);
    if (!SubFrameBitmap.empty()) {
      drawBlend(ViewBitmap, fitted(SubFrameBitmap, size), QTransform(), 255,
                QRect(QPoint(0, 0), size));
      if (!SubFrameMask.empty()) MaskAlpha(ViewBitmap, fitted(SubFrameMask, size));
    }
    if (!MaskBitmap.empty()) MaskAlpha(ViewBitmap, fitted(MaskBitmap, size));
    paint.picture = paintCopyWithClearBorder(ViewBitmap);
    paint.pictureTransform = withBorderOffset(pagePictureTransform(size));
    paint.alpha = Opacity;
    // A work picture only: a page of layers would otherwise keep one page-scale
    // copy of every layer after an export. The page-scale crop stays only for
    // a shadow to be rebuilt from.
    ViewBitmap = Bitmap32();
    if (!ShadowOn) pageCrop_ = Bitmap32();
  }
  paint.hint = Kind == lkPlaceholder && !HintLine1.isEmpty();
  Scaled = wasScaled;
  lastPictureTransform_ = viewPictureTransform(innerSize(composedPaint_));
  return paint;
}

void TNewRotLayer::DrawPagePaint(const PagePaint& paint, QImage& target, const QRect& clip) const {
  drawPicture(target, paint.shadow, paint.shadowTransform, paint.shadowAlpha, clip);
  drawPicture(target, paint.picture, paint.pictureTransform, paint.alpha, clip);
  if (paint.hint) drawPlaceholderHint(target, Location, clip);
}

void TNewRotLayer::ReleasePictures() {
  Bitmap = ViewBitmap = Bitmap32();
  SubFrameBitmap = SubFrameMask = MaskBitmap = ShadowBitmap = Bitmap32();
  filterPreview_ = pageCrop_ = Bitmap32();
  dropViewCaches();
}

void TNewRotLayer::drawPlaceholderHint(QImage& target, const FloatRect& r,
                                       const QRect& clip) const {
  if (Kind != lkPlaceholder || HintLine1.isEmpty()) return;
  QPainter p(&target);
  // The hint belongs to the layer: like its picture it stops at the page edge.
  p.setClipRect(clip);
  QFont font = p.font();
  font.setPointSize(9);
  p.setFont(font);
  p.setPen(Qt::black);
  const QFontMetrics metrics(font);
  const int w1 = metrics.horizontalAdvance(HintLine1), h1 = metrics.height();
  const int w2 = HintLine2.isEmpty() ? 0 : metrics.horizontalAdvance(HintLine2);
  const int h2 = HintLine2.isEmpty() ? 0 : metrics.height();
  const double sumX = double(r.Left) + r.Right, sumY = double(r.Top) + r.Bottom;
  // Text is placed by its top-left corner; QPainter draws at the baseline.
  const QPoint first(roundEven((sumX - w1) / 2), roundEven((sumY - h1 - h2 - 3) / 2));
  p.drawText(first + QPoint(0, metrics.ascent()), HintLine1);
  if (!HintLine2.isEmpty()) {
    const QPoint second(roundEven((sumX - w2) / 2), roundEven((sumY + h1 - h2 + 3) / 2));
    p.drawText(second + QPoint(0, metrics.ascent()), HintLine2);
  }
}

// ---------------------------------------------------------------------------
// Hit test

bool TNewRotLayer::hitTest(QPointF viewPoint) const {
  if (Kind == lkFrame) return false;
  bool invertible = false;
  const QPointF local = lastPictureTransform_.inverted(&invertible).map(viewPoint);
  if (!invertible) return false;
  const int px = int(std::floor(local.x())), py = int(std::floor(local.y()));
  const FloatRect v = PageToView(Location);
  const int vw = roundEven(v.width()), vh = roundEven(v.height());
  const bool inside = px >= 0 && px < vw && py >= 0 && py < vh;
  if (!inside || !AlphaHit) return inside;
  if (ComposedBitmap.empty()) return false;
  const int sx = roundEven(double(px) * ComposedBitmap.width() / vw);
  const int sy = roundEven(double(py) * ComposedBitmap.height() / vh);
  if (sx < 0 || sy < 0 || sx >= ComposedBitmap.width() || sy >= ComposedBitmap.height()) {
    return false;
  }
  return alphaOf(ComposedBitmap.pixel(sx, sy)) >= 1;
}

}  // namespace fotelle
