/*
 * Lets the user drag a crop frame over a zoomed picture and hands back the chosen rectangle. The
 * frame lives in picture pixels; painting and hit testing convert it through pictureArea() and the
 * scale, so zooming never alters it. A press records the grip, the pointer and the frame, and each
 * move works out the new frame from that record until the release. The dialog's slider drives
 * showZoom(), which sets the view's scale and size together, and Cut turns the frame into the
 * result before the dialog closes.
 */
#include "editor/design/crop_dialog.h"

#include "commands/property_dialogs.h"
#include "core/new_rot_layer.h"
#include "editor/dialog_runner.h"
#include "i18n/language.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace fotelle {

namespace {

constexpr double kHandleReach = 6;  // view pixels around a handle that grab it
// Odd, so a handle has a middle pixel to sit on the frame's line, with 3 on each side.
constexpr int kHandleSize = 7;
const QColor kViewBackground(128, 128, 128);

}  // namespace

// --- the picture with the crop frame ---------------------------------------------------

CropFrameView::CropFrameView(const Bitmap32& picture, const FloatRect& frame, QWidget* parent)
    : QWidget(parent),
      picture_(picture.image().convertToFormat(QImage::Format_ARGB32_Premultiplied)),
      frame_(frame) {
  // Moves must arrive with no button held too, so the cursor can show what a press would grab.
  setMouseTracking(true);
  // Qt no longer clears the widget before painting, so paintEvent() has to cover every pixel; its
  // background fill does.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void CropFrameView::setZoom(int percent) {
  // Changes the scale only. The widget's size is the dialog's business, in showZoom().
  scale_ = percent / 100.0;
  update();
}

QRectF CropFrameView::pictureArea() const {
  const double w = roundEven(picture_.width() * scale_), h = roundEven(picture_.height() * scale_);
  // Centred, with the corner on a whole pixel: a picture 101 wide in a widget of 200 starts at 49,
  // not 49.5. For a picture larger than the widget the corner is negative.
  return QRectF(std::floor((width() - w) / 2), std::floor((height() - h) / 2), w, h);
}

QPointF CropFrameView::viewPointOf(QPointF p) const {
  const QRectF area = pictureArea();
  // Nothing is held to the picture here, as the frame may reach past it. picturePointOf() undoes
  // exactly this, so the two must change together.
  return area.topLeft() + p * scale_;
}

QPointF CropFrameView::picturePointOf(QPointF v) const {
  const QRectF area = pictureArea();
  // The scale must not be 0; the slider's lowest value of 3 keeps it at 0.03 or more.
  return (v - area.topLeft()) / scale_;
}

void CropFrameView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The picture is centred by the widget's size, so a resize can shift all of it, not just uncover
  // new parts.
  update();
}

void CropFrameView::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  p.setClipRect(event->rect());
  p.fillRect(rect(), kViewBackground);
  const QRectF area = pictureArea();
  // Nearest neighbour, so the user sees the pixels the crop edges fall on.
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p.drawImage(area, picture_);

  // The veil: black at alpha 220 over the picture, clear over the part the
  // crop keeps.
  const QRect hole = CropOverlayHole(frame_, picture_.size());
  QPainterPath veil;
  veil.addRect(area);
  // With no hole the veil stays whole and the entire picture is dark.
  if (!hole.isEmpty()) {
    QPainterPath clear;
    // QRect's right and bottom are the last pixels inside, hence the 1: columns 10 to 19 end at
    // the edge 20.
    clear.addRect(QRectF(viewPointOf(hole.topLeft()),
                         viewPointOf(QPointF(hole.right() + 1, hole.bottom() + 1))));
    veil = veil.subtracted(clear);
  }
  p.fillPath(veil, QColor(0, 0, 0, 220));

  // The frame, in two tones so it shows on light and dark pictures alike.
  const QRectF f(viewPointOf(QPointF(frame_.Left, frame_.Top)),
                 viewPointOf(QPointF(frame_.Right, frame_.Bottom)));
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(Qt::white, 1));
  // A pen one pixel wide draws on the far edge itself; taking 1 off keeps that line inside the
  // frame, on pixels 10 to 29 for edges at 10 and 30.
  p.drawRect(f.adjusted(0, 0, -1, -1));
  // The dashes go over the solid white line, which shows through their gaps. Drawn the other way
  // round, the white would cover them.
  p.setPen(QPen(Qt::black, 1, Qt::DashLine));
  p.drawRect(f.adjusted(0, 0, -1, -1));
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::white);
  const double xs[3] = {f.left(), f.center().x(), f.right() - 1};
  const double ys[3] = {f.top(), f.center().y(), f.bottom() - 1};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      if (i == 1 && j == 1) continue;
      // The pen adds a pixel to the width of 6, which makes the 7 of kHandleSize: around 50 the
      // handle covers 47 to 53.
      p.drawRect(QRectF(std::round(xs[i]) - kHandleSize / 2, std::round(ys[j]) - kHandleSize / 2,
                        kHandleSize - 1, kHandleSize - 1));
    }
  }
}

CropFrameView::Grip CropFrameView::gripAt(QPointF v) const {
  const QRectF f(viewPointOf(QPointF(frame_.Left, frame_.Top)),
                 viewPointOf(QPointF(frame_.Right, frame_.Bottom)));
  // On a small frame the handles reach less far, so its middle still moves it.
  const double reach = std::min({kHandleReach, f.width() / 4, f.height() / 4});
  const auto near = [reach](double a, double b) { return std::abs(a - b) <= reach; };
  const bool inX = v.x() >= f.left() - reach && v.x() <= f.right() + reach;
  const bool inY = v.y() >= f.top() - reach && v.y() <= f.bottom() + reach;
  Grip g;
  // The handles: corners and edge middles.
  const bool atLeft = near(v.x(), f.left()), atRight = near(v.x(), f.right());
  const bool atTop = near(v.y(), f.top()), atBottom = near(v.y(), f.bottom());
  const bool midX = near(v.x(), f.center().x()), midY = near(v.y(), f.center().y());
  if ((atLeft || atRight) && (atTop || atBottom || midY) && inY) {
    g.left = atLeft;
    // Left wins should both edges be near. Left and right together mean a move of the whole frame,
    // so a handle must never set both.
    g.right = atRight && !atLeft;
    g.top = atTop;
    g.bottom = atBottom && !atTop;
    return g;
  }
  if ((atTop || atBottom) && midX && inX) {
    g.top = atTop;
    g.bottom = atBottom && !atTop;
    return g;
  }
  // Inside the frame, or on its line away from the handles, the whole frame is taken. Anywhere
  // else the grip stays empty and a drag does nothing.
  if (f.contains(v)) g.left = g.top = g.right = g.bottom = true;
  return g;
}

void CropFrameView::updateCursor(QPointF v) {
  // During a drag the held grip decides, so the cursor keeps its shape when the pointer runs ahead
  // of an edge that has stopped.
  const Grip g = grip_.any() ? grip_ : gripAt(v);
  // Tested before the diagonals, because a grip on all four edges would pass for a corner as well.
  const bool all = g.left && g.right;
  if (!g.any()) {
    unsetCursor();
  } else if (all) {
    setCursor(Qt::SizeAllCursor);
  } else if ((g.left && g.top) || (g.right && g.bottom)) {
    setCursor(Qt::SizeFDiagCursor);
  } else if ((g.right && g.top) || (g.left && g.bottom)) {
    setCursor(Qt::SizeBDiagCursor);
  } else if (g.left || g.right) {
    setCursor(Qt::SizeHorCursor);
  } else {
    setCursor(Qt::SizeVerCursor);
  }
}

void CropFrameView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  grip_ = gripAt(event->position());
  // Held in picture pixels, like the frame, so the distance dragged needs no further scaling.
  dragStart_ = picturePointOf(event->position());
  frameAtStart_ = frame_;
}

void CropFrameView::mouseMoveEvent(QMouseEvent* event) {
  if (!grip_.any() || !(event->buttons() & Qt::LeftButton)) {
    updateCursor(event->position());
    return;
  }
  // Measured from the press and applied to the frame as it was then, not added up move by move. A
  // frame stopped at a limit therefore follows the pointer again only once that comes back within
  // range.
  const QPointF d = picturePointOf(event->position()) - dragStart_;
  float dx = float(d.x()), dy = float(d.y());
  FloatRect f = frameAtStart_;
  const float pw = float(picture_.width()), ph = float(picture_.height());
  if (grip_.left && grip_.right) {
    // A moved frame may reach past the picture (that part crops to
    // transparent) but keeps at least one pixel on it, so the crop never
    // becomes all transparent and the frame stays where it can be grabbed.
    dx = std::clamp(dx, 1 - f.Right, pw - 1 - f.Left);
    // In a picture 100 high, a frame from 20 to 60 may move by -59 to 79: it ends at -39 to 1 or
    // at 99 to 139, each time with one row on the picture.
    dy = std::clamp(dy, 1 - f.Bottom, ph - 1 - f.Top);
    f = {f.Left + dx, f.Top + dy, f.Right + dx, f.Bottom + dy};
  } else {
    // A resized frame keeps at least one pixel each way and a pixel on the
    // picture; an edge dragged past the opposite one stops there.
    if (grip_.left) f.Left = std::clamp(f.Left + dx, -1e6f, std::min(f.Right - 1, pw - 1));
    // With the left edge at -5 the right one stops at 1, not at -4, so the picture's first column
    // stays in the crop. The far limit of a million is still small enough for a float to hold
    // fractions of a pixel.
    if (grip_.right) f.Right = std::clamp(f.Right + dx, std::max(f.Left + 1, 1.0f), 1e6f);
    if (grip_.top) f.Top = std::clamp(f.Top + dy, -1e6f, std::min(f.Bottom - 1, ph - 1));
    if (grip_.bottom) f.Bottom = std::clamp(f.Bottom + dy, std::max(f.Top + 1, 1.0f), 1e6f);
  }
  // A drag held at its limit gives the same frame again and again; no repaint or signal follows.
  if (f == frame_) return;
  frame_ = f;
  update();
  emit frameChanged();
}

void CropFrameView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  grip_ = {};
  updateCursor(event->position());
}

// --- the dialog ------------------------------------------------------------------------

CropDialog::CropDialog(const Bitmap32& picture, const IntRect& crop, const Translator& texts,
                       QWidget* parent)
    : QDialog(parent), pictureSize_(picture.width(), picture.height()) {
  setWindowTitle(texts.text("Crop"));
  setFixedSize(660, 540);

  scroll_ = new QScrollArea(this);
  scroll_->setGeometry(8, 8, 644, 462);
  // The scroll area must leave the view's size alone, since showZoom() sets it for each zoom.
  scroll_->setWidgetResizable(false);
  scroll_->setAlignment(Qt::AlignCenter);
  scroll_->setBackgroundRole(QPalette::Dark);
  const FloatRect frame{float(crop.Left), float(crop.Top), float(crop.Right), float(crop.Bottom)};
  // Made without a parent: setWidget() below hands it to the scroll area, which then owns it.
  view_ = new CropFrameView(picture, frame);
  scroll_->setWidget(view_);

  zoom_ = new QSlider(Qt::Horizontal, this);
  zoom_->setRange(3, 200);
  zoom_->setGeometry(8, 486, 250, 24);
  zoomLabel_ = new QLabel(this);
  zoomLabel_->setGeometry(266, 486, 60, 24);

  reset_ = new QPushButton(texts.text("Reset", "&Reset"), this);
  reset_->setGeometry(354, 484, 94, 30);
  cut_ = new QPushButton(texts.text("Cut", "C&ut"), this);
  cut_->setGeometry(454, 484, 94, 30);
  cut_->setDefault(true);
  cancel_ = new QPushButton(texts.text("Cancel", "Cancel"), this);
  cancel_->setGeometry(554, 484, 94, 30);

  // Needs the scroll area's final size, so it comes after setGeometry().
  initialZoom_ = CropInitialZoom(pictureSize_, scroll_->size());
  {
    const QSignalBlocker block(zoom_);
    zoom_->setValue(initialZoom_);
  }
  // Called directly, as the slider is connected only afterwards and setting its value has not
  // reached the view.
  showZoom(initialZoom_);
  connect(zoom_, &QSlider::valueChanged, this, &CropDialog::showZoom);
  // Puts back the zoom alone; the crop frame stays as the user left it.
  connect(reset_, &QPushButton::clicked, this, [this] { zoom_->setValue(initialZoom_); });
  connect(cut_, &QPushButton::clicked, this, [this] {
    // Stored before accept() ends the dialog. Cancel stores nothing, so cropResult() stays empty.
    result_ = CropResultOf(view_->frame());
    accept();
  });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void CropDialog::showZoom(int percent) {
  view_->setZoom(percent);
  zoomLabel_->setText(QStringLiteral("%1%").arg(percent));
  // If the size comes out the same there is no resize event, and the repaint comes from setZoom()
  // instead.
  view_->resize(CropViewControlSize(scroll_->size(), pictureSize_, percent));
}

std::optional<IntRect> CropDialog::run(DialogRunner& dialogs, QWidget* parent,
                                       const TNewRotLayer& layer, const Translator& texts) {
  // A layer without pixels gets no dialog, and the caller sees the same empty answer as after
  // Cancel.
  if (layer.Bitmap.empty()) return std::nullopt;
  CropDialog dialog(layer.Bitmap, layer.CropRect, texts, parent);
  if (dialogs.run(dialog) != QDialog::Accepted) return std::nullopt;
  // Returned as a copy, since the dialog that holds the result ends with this function.
  return dialog.cropResult();
}

}  // namespace fotelle
