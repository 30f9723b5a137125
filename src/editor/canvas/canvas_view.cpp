#include "editor/canvas/canvas_view.h"

#include "commands/layer_commands.h"
#include "core/document.h"
#include "core/new_rot_layer.h"
#include "core/page_settings.h"
#include "core/selection.h"
#include "editor/editor_state.h"
#include "imaging/picture_format.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace fotelle {

namespace {

// The asset travels as UTF-8 lines: kind, path, category, file name.
QByteArray encodeAsset(const Asset& asset) {
  const QStringList lines{QString::number(int(asset.kind)), asset.path, asset.category,
                          asset.fileName};
  return lines.join('\n').toUtf8();
}

std::optional<Asset> decodeAsset(const QByteArray& data) {
  const QStringList lines = QString::fromUtf8(data).split('\n');
  if (lines.size() != 4) return std::nullopt;
  bool ok = false;
  const int kind = lines[0].toInt(&ok);
  if (!ok) return std::nullopt;
  switch (AssetKind(kind)) {
    case AssetKind::Photo:
    case AssetKind::Clipart:
    case AssetKind::Text:
    case AssetKind::Frame:
    case AssetKind::Mask:
    case AssetKind::SubFrame:
    case AssetKind::CustomClipart:
      break;
    default:
      return std::nullopt;  // a value no browser sends
  }
  return Asset{AssetKind(kind), lines[1], lines[2], lines[3]};
}

// The pointer over a frame's rotation handle: a round arrow, black with a white
// rim so that it shows on dark and light photos alike.
QCursor makeRotateCursor() {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing, true);
  QPainterPath arc;
  const QRectF circle(7, 7, 18, 18);
  arc.arcMoveTo(circle, 60);
  arc.arcTo(circle, 60, 280);
  // The arrow head at the arc's end, pointing along the turn.
  const QPointF end = arc.currentPosition();
  QPainterPath head;
  head.moveTo(end + QPointF(-5, -4));
  head.lineTo(end + QPointF(4, -1));
  head.lineTo(end + QPointF(-2, 6));
  head.closeSubpath();
  for (const auto& [colour, width] : {std::pair{QColor(Qt::white), 5.0}, {Qt::black, 2.0}}) {
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
    p.setBrush(colour);
    p.drawPath(head);
  }
  p.end();
  return QCursor(pixmap, 16, 16);
}

}  // namespace

QMimeData* MakeAssetMimeData(const Asset& asset, const QStringList& photos) {
  auto* mime = new QMimeData;
  mime->setData(kAssetMimeType, encodeAsset(asset));
  if (photos.size() > 1) mime->setData(kPhotoListMimeType, photos.join('\n').toUtf8());
  return mime;
}

QStringList DroppedPhotos(const QMimeData* mime) {
  if (mime == nullptr) return {};
  QStringList photos;
  if (mime->hasFormat(kPhotoListMimeType)) {
    photos = QString::fromUtf8(mime->data(kPhotoListMimeType)).split('\n', Qt::SkipEmptyParts);
  } else if (!mime->hasFormat(kAssetMimeType) && mime->hasUrls()) {
    for (const QUrl& url : mime->urls()) {
      const QFileInfo file(url.toLocalFile());
      if (url.isLocalFile() && file.isFile() &&
          photoExtensions().contains(file.suffix().toLower())) {
        photos << file.absoluteFilePath();
      }
    }
  }
  return photos.size() > 1 ? photos : QStringList();
}

std::optional<Asset> ReadAssetDrag(const QMimeData* mime) {
  if (mime == nullptr) return std::nullopt;
  if (mime->hasFormat(kAssetMimeType)) return decodeAsset(mime->data(kAssetMimeType));
  if (mime->hasUrls()) {
    for (const QUrl& url : mime->urls()) {
      if (url.isLocalFile()) return Asset{AssetKind::Photo, url.toLocalFile(), {}, {}};
    }
  }
  return std::nullopt;
}

QString DroppedProjectFile(const QList<QUrl>& urls) {
  if (urls.isEmpty()) return {};
  const QString file = urls.last().toLocalFile().left(255);
  const QFileInfo info(file);
  return info.isFile() && info.suffix().compare("fcg", Qt::CaseInsensitive) == 0 ? file : QString();
}

// --- construction -----------------------------------------------------------------------

CanvasView::CanvasView(EditorState& state, QWidget* parent)
    : CanvasView(state.context(), state.clipboard(), parent) {
  // Whatever a change touched, the canvas shows it.
  for (const auto signal : {&EditorState::layersChanged, &EditorState::selectionChanged,
                            &EditorState::pageChanged, &EditorState::viewChanged}) {
    connect(&state, signal, viewport(), qOverload<>(&QWidget::update));
  }
}

CanvasView::CanvasView(EditContext& context, LayerClipboard& clipboard, QWidget* parent)
    : QAbstractScrollArea(parent), c_(context), clipboard_(clipboard), session_(context) {
  setFocusPolicy(Qt::StrongFocus);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  viewport()->setMouseTracking(true);
  // Everything is painted from the view picture: no background erase first.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent, true);
  horizontalScrollBar()->setSingleStep(20);
  verticalScrollBar()->setSingleStep(20);
  rotateCursor_ = makeRotateCursor();
  wheelRest_ = new QTimer(this);
  wheelRest_->setSingleShot(true);
  wheelRest_->setInterval(250);
  connect(wheelRest_, &QTimer::timeout, this, &CanvasView::refreshLayers);

  // The document's frames may outlive the canvas (the state is the window's
  // member, the canvas its child): what a frame calls checks that the canvas
  // is still there.
  const QPointer<CanvasView> self(this);
  ConnectFrames(c_.document, session_, [self](TRotRubberbandLayer& frame) {
    frame.OnDblClick = [self](TRotRubberbandLayer& f) {
      if (self && f.ChildLayer) emit self->frameDoubleClicked(f.ChildLayer);
    };
    if (self) self->setFocus();
  });
  session_.layerPressed = [this](TNewRotLayer& layer) {
    emit layerPressed(&layer);
    showScaleOf(layer);
    setFocus();
  };
  session_.layerScaleChanged = [this](TNewRotLayer& layer) { showScaleOf(layer); };

  buildMenu();
  scale_ = c_.document.viewScale();
  percent_ = int(std::lround(scale_ * 100));
  layoutView();
}

// The document is not touched here: it may be gone already.
CanvasView::~CanvasView() = default;

void CanvasView::buildMenu() {
  menu_ = new QMenu(this);
  const auto add = [this](QMenu* menu, Command command, const char* caption) {
    QAction* a = menu->addAction(QString::fromUtf8(caption));
    actions_[size_t(command)] = a;
    connect(a, &QAction::triggered, this, [this, command] { emit commandRequested(command); });
  };
  add(menu_, Command::Cut, "C&ut");
  add(menu_, Command::Copy, "&Copy");
  add(menu_, Command::Paste, "&Paste");
  menu_->addSeparator();
  add(menu_, Command::SetShadow, "Set &Shadow");
  add(menu_, Command::DeleteShadow, "&Del Shadow");
  add(menu_, Command::DeleteMask, "Del &Mask");
  add(menu_, Command::DeleteSubFrame, "Del Sub&Frame");
  add(menu_, Command::Crop, "C&rop");
  menu_->addSeparator();
  add(menu_, Command::WebCam, "&WebCam");
  menu_->addSeparator();
  add(menu_, Command::Rotate90, "Rotate90");
  add(menu_, Command::FlipHorizontally, "Flip &Horizontally");
  add(menu_, Command::FlipVertically, "Flip &Vertically");
  menu_->addSeparator();
  add(menu_, Command::Delete, "&Delete");
  menu_->addSeparator();
  QMenu* layer = menu_->addMenu(QStringLiteral("&Layer"));
  layerMenuAction_ = layer->menuAction();
  add(layer, Command::SendToFront, "Send to &Front");
  add(layer, Command::SendToBack, "Send to &Back");
  add(layer, Command::LayerTop, "Layer &Top");
  add(layer, Command::LayerBottom, "Layer Botto&m");
  menu_->addSeparator();
  add(menu_, Command::Lock, "Lock");
  add(menu_, Command::Unlock, "Unlock");
  // Hidden items leave their separators behind; the menu folds runs of them.
  menu_->setSeparatorsCollapsible(true);
}

// --- the view ------------------------------------------------------------------------------

void CanvasView::setViewScale(int percent) {
  setViewScale(percent, QRectF(viewport()->rect()).center());
}

void CanvasView::setViewScale(int percent, QPointF anchor) {
  percent = std::clamp(percent, 3, 500);
  if (percent == percent_ && scale_ == percent / 100.0f &&
      c_.document.Layers.view() == expectedView_)
    return;
  // The page point under the anchor stays there.
  const QPointF pagePoint = c_.document.Layers.view().viewToPage(anchor);
  percent_ = percent;
  scale_ = percent / 100.0f;
  layoutView();
  // Scrolled so the page point is under the anchor again; the view's offset
  // inside the viewport (a page smaller than the view is centred) counts.
  const QPointF moved = c_.document.Layers.view().pageToView(pagePoint);
  horizontalScrollBar()->setValue(horizontalScrollBar()->value() +
                                  int(std::lround(moved.x() - anchor.x())));
  verticalScrollBar()->setValue(verticalScrollBar()->value() +
                                int(std::lround(moved.y() - anchor.y())));
}

void CanvasView::setZoomPreview(bool on) {
  LayerCollection& layers = c_.document.Layers;
  for (int i = 0; i < layers.count(); ++i) {
    if (TNewRotLayer* l = layers.contentAt(i)) l->ZoomPreview = on;
  }
  viewport()->update();
}

void CanvasView::refreshLayers() {
  ensureView();
  {
    CanvasUpdate update(c_.document);
    c_.document.RefreshAllLayers([this](int done, int total) { emit layersRebuilt(done, total); });
  }
  emit layersRebuilt(1, 1);
  viewport()->update();
}

void CanvasView::syncView() {
  scale_ = c_.document.viewScale();
  percent_ = std::clamp(int(std::lround(scale_ * 100)), 3, 500);
  layoutView();
  emit viewScaleChanged(percent_);
}

void CanvasView::ensureView() {
  if (c_.document.Layers.view() != expectedView_) syncView();
}

QPoint CanvasView::canvasPosition() const {
  return {-horizontalScrollBar()->value(), -verticalScrollBar()->value()};
}

void CanvasView::layoutView() {
  const Bitmap32& pagePicture = c_.document.Page;
  const QSize page(pagePicture.width(), pagePicture.height());
  QSize box = maximumViewportSize();
  QSize control = fotelle::viewControlSize(box, page, scale_);
  // A scroll bar along one side takes room from the other direction: without
  // this the page would get a second, useless scroll bar.
  const int barHeight = horizontalScrollBar()->sizeHint().height();
  const int barWidth = verticalScrollBar()->sizeHint().width();
  if (control.width() > box.width()) box.rheight() -= barHeight;
  if (control.height() > box.height()) box.rwidth() -= barWidth;
  control = fotelle::viewControlSize(box.expandedTo(QSize(1, 1)), page, scale_);
  control_ = control;
  c_.canvasSize = control;

  layingOut_ = true;
  const QSize visible = viewport()->size();
  horizontalScrollBar()->setRange(0, std::max(0, control.width() - visible.width()));
  horizontalScrollBar()->setPageStep(visible.width());
  verticalScrollBar()->setRange(0, std::max(0, control.height() - visible.height()));
  verticalScrollBar()->setPageStep(visible.height());
  layingOut_ = false;
  placeView();
}

void CanvasView::placeView() {
  Document& d = c_.document;
  CanvasUpdate update(d);
  d.setViewScale(scale_, control_);
  ViewTransform view = d.Layers.view();
  view.shiftX -= float(horizontalScrollBar()->value());
  view.shiftY -= float(verticalScrollBar()->value());
  d.Layers.setView(view);
  expectedView_ = view;
  viewport()->update();
}

void CanvasView::scrollContentsBy(int, int) {
  if (!layingOut_) placeView();
}

void CanvasView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  layoutView();
}

void CanvasView::setViewPreview(const ViewPreview* preview) {
  if (preview != nullptr) {
    // Nothing may stay half-done under a view that shows something else.
    pressedFrame_.reset();
    marquee_.reset();
    setDropTarget(nullptr);
  }
  preview_ = preview;
  viewport()->update();
}

void CanvasView::paintEvent(QPaintEvent*) {
  ensureView();
  const QSize size = viewport()->size();
  if (size.isEmpty()) return;
  if (image_.size() != size) image_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
  c_.document.paintView(image_, preview_);
  {
    // The drop outline and the marquee invert what lies under them, so they
    // show on any picture.
    QPainter p(&image_);
    p.setCompositionMode(QPainter::CompositionMode_Difference);
    p.setBrush(Qt::NoBrush);
    if (TNewRotLayer* target = dropTarget()) {
      const std::array<QPoint, 4> outline = DropOutline(*target);
      p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
      p.drawPolygon(outline.data(), int(outline.size()));
    }
    if (marquee_) {
      p.setPen(QPen(Qt::white, 1));
      p.drawRect(QRect(marquee_->first, marquee_->second).normalized());
    }
  }
  paintGuides();
  QPainter w(viewport());
  w.drawImage(0, 0, image_);
}

// The lines a dragged frame snapped to, in one colour that no photo is
// likely to hide, a pixel wide at any scale.
void CanvasView::paintGuides() {
  const std::vector<SnapGuide>& guides = session_.guides();
  if (guides.empty()) return;
  const ViewTransform view = c_.document.Layers.view();
  QPainter p(&image_);
  p.setPen(QPen(QColor(255, 0, 200), 1));
  for (const SnapGuide& g : guides) {
    const double at = g.vertical ? g.position * view.scaleX + view.shiftX
                                 : g.position * view.scaleY + view.shiftY;
    const double from =
        g.vertical ? g.from * view.scaleY + view.shiftY : g.from * view.scaleX + view.shiftX;
    const double to =
        g.vertical ? g.to * view.scaleY + view.shiftY : g.to * view.scaleX + view.shiftX;
    // On the pixel the edge starts in, so a guide at the page's right edge shows.
    const int line =
        std::min(int(std::floor(at)), (g.vertical ? image_.width() : image_.height()) - 1);
    const int a = int(std::floor(from)), b = int(std::ceil(to));
    if (g.vertical) {
      p.drawLine(line, a, line, b);
    } else {
      p.drawLine(a, line, b, line);
    }
  }
}

// --- helpers --------------------------------------------------------------------------------

TNewRotLayer* CanvasView::dropTarget() const {
  return dropTarget_.get();
}

void CanvasView::showScaleOf(const TNewRotLayer& layer) {
  if (const std::optional<int> percent = LayerScaleOf(layer)) emit layerScaleShown(*percent);
}

QCursor CanvasView::cursorFor(FrameCursor cursor, int16_t rotateCursorId) const {
  switch (cursor) {
    case FrameCursor::Rotate:
      return rotateCursorId == kRotateCursorId ? rotateCursor_ : QCursor(Qt::ArrowCursor);
    case FrameCursor::FourWay:
      return Qt::SizeAllCursor;
    case FrameCursor::SizeHorizontal:
      return Qt::SizeHorCursor;
    case FrameCursor::SizeVertical:
      return Qt::SizeVerCursor;
    case FrameCursor::SizeNESW:
      return Qt::SizeBDiagCursor;
    case FrameCursor::SizeNWSE:
      return Qt::SizeFDiagCursor;
    case FrameCursor::Unchanged:
    case FrameCursor::Default:
      break;
  }
  return Qt::ArrowCursor;
}

void CanvasView::updateHoverCursor(QPointF viewPoint) {
  CanvasLayer* entry = c_.document.FindLayerAt(viewPoint);
  if (entry != nullptr && entry->layerClass() == CanvasLayer::Class::SelectionFrame) {
    auto* frame = static_cast<TRotRubberbandLayer*>(entry);
    frame->move(float(viewPoint.x()), float(viewPoint.y()));
    if (frame->requestedCursor() != FrameCursor::Unchanged) {
      viewport()->setCursor(cursorFor(frame->requestedCursor(), frame->RotateCursor));
    }
  } else {
    viewport()->setCursor(Qt::ArrowCursor);
  }
}

void CanvasView::resetGestures() {
  if (TRotRubberbandLayer* frame = pressedFrame_.get(); frame && frame->IsDragging) {
    frame->IsDragging = false;
  }
  pressedFrame_.reset();
  marquee_.reset();
  dropTarget_.reset();
  viewport()->update();
}

// --- commands of the canvas ----------------------------------------------------------------

void CanvasView::selectAll() {
  {
    CanvasUpdate update(c_.document);
    SelectAll(c_.document);
  }
  setFocus();
}

void CanvasView::zoomIn() {
  ZoomIn(c_);
  if (TNewRotLayer* l = c_.document.SelectedLayer()) showScaleOf(*l);
}

void CanvasView::zoomOut() {
  ZoomOut(c_);
  if (TNewRotLayer* l = c_.document.SelectedLayer()) showScaleOf(*l);
}

// --- pointer ---------------------------------------------------------------------------------

void CanvasView::mousePressEvent(QMouseEvent* event) {
  ensureView();
  setFocus();
  if (preview_ != nullptr) return;
  Document& d = c_.document;
  const QPointF at = event->position();
  CanvasLayer* entry = d.FindLayerAt(at);
  const bool onFrame =
      entry != nullptr && entry->layerClass() == CanvasLayer::Class::SelectionFrame;
  // A second button pressed during a gesture does not start another one.
  if (pressedFrame_ || marquee_) return;

  // Ctrl or Shift adds to the selection, as in every editor.
  const bool adding = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
  if (d.Layers.count() > 0 && !onFrame && !adding) {
    CanvasUpdate update(d);
    DeselectAll(d);
  }
  if (onFrame) {
    // The frame keeps the pointer until the button is let go. Only the left
    // button drags: a right press opens the menu over the selection as it is.
    if (event->button() == Qt::LeftButton && !session_.active()) {
      auto* frame = static_cast<TRotRubberbandLayer*>(entry);
      pressedFrame_ = frame;
      frame->press(float(at.x()), float(at.y()));
    }
    return;
  }
  if (entry != nullptr) {
    auto* layer = static_cast<TNewRotLayer*>(entry);
    emit layerPressed(layer);
    showScaleOf(*layer);
    SelectLayer(d, layer);
    takeOverWithFrame(event);
    return;
  }
  if (event->button() == Qt::LeftButton) {
    marquee_.emplace(at.toPoint(), at.toPoint());
    viewport()->update();
  }
}

// A press that selected a layer goes on as a press on its new frame, so the
// same drag moves it (one gesture, the frame's own undo step). Only the inside
// of the frame takes over, the pan mark in its middle included: a press near
// an edge of an unselected layer must not turn into a resize, nor a press on
// its middle into panning the picture the user has not seen selected yet.
void CanvasView::takeOverWithFrame(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || session_.active()) return;
  const QPointF at = event->position();
  CanvasLayer* entry = c_.document.FindLayerAt(at);
  if (entry == nullptr || entry->layerClass() != CanvasLayer::Class::SelectionFrame) return;
  auto* frame = static_cast<TRotRubberbandLayer*>(entry);
  const uint8_t part = frame->dragStateAt(float(at.x()), float(at.y()));
  if (part != FrameDrag::Move && part != FrameDrag::Pan) return;
  pressedFrame_ = frame;
  frame->press(float(at.x()), float(at.y()), true);
}

void CanvasView::wheelEvent(QWheelEvent* event) {
  if (!(event->modifiers() & Qt::ControlModifier)) {
    QAbstractScrollArea::wheelEvent(event);
    return;
  }
  event->accept();
  // Touchpads send small deltas: whole notches of 120 make a step.
  wheelAngle_ += event->angleDelta().y();
  const int steps = wheelAngle_ / 120;
  if (steps == 0) return;
  wheelAngle_ -= steps * 120;
  ensureView();
  // The layers stretch their pictures while the wheel turns and are rebuilt
  // once it rests, as while the "Page:" slider is held.
  setZoomPreview(true);
  setViewScale(wheelZoomPercent(percent_, steps), event->position());
  emit viewScaleChanged(percent_);
  wheelRest_->start();
}

int CanvasView::wheelZoomPercent(int percent, int steps) {
  double next = percent * std::pow(1.1, steps);
  // Small scales still move by at least one percent a notch.
  if (steps > 0) next = std::max(next, double(percent + steps));
  if (steps < 0) next = std::min(next, double(percent + steps));
  return std::clamp(int(std::lround(next)), 3, 500);
}

void CanvasView::mouseMoveEvent(QMouseEvent* event) {
  ensureView();
  const QPointF at = event->position();
  // Alt held places freely, for this move only.
  session_.snapping.suspended = event->modifiers() & Qt::AltModifier;
  // A frame whose layer went away (a key deleted it) moves no more.
  if (TRotRubberbandLayer* frame = pressedFrame_.get()) {
    frame->move(float(at.x()), float(at.y()));
    return;
  }
  if (marquee_) {
    marquee_->second = at.toPoint();
    viewport()->update();
    return;
  }
  updateHoverCursor(at);
}

void CanvasView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  ensureView();
  const QPointF at = event->position();
  if (TRotRubberbandLayer* frame = std::exchange(pressedFrame_, {}).get()) {
    frame->release(float(at.x()), float(at.y()));
    updateHoverCursor(at);
    viewport()->update();  // the guides go
    return;
  }
  if (marquee_) {
    const QPoint start = marquee_->first;
    marquee_.reset();
    SelectInMarquee(c_.document, start, at.toPoint());
    viewport()->update();
  }
}

void CanvasView::mouseDoubleClickEvent(QMouseEvent* event) {
  ensureView();
  if (preview_ != nullptr) return;
  const QPointF at = event->position();
  CanvasLayer* entry = c_.document.FindLayerAt(at);
  if (entry != nullptr && entry->layerClass() == CanvasLayer::Class::SelectionFrame &&
      event->button() == Qt::LeftButton) {
    // The picture dialog comes next: nothing may stay half-dragged behind it.
    pressedFrame_.reset();
    marquee_.reset();
    static_cast<TRotRubberbandLayer*>(entry)->doubleClick();
    return;
  }
  // Quick clicks elsewhere pick as single clicks do.
  mousePressEvent(event);
}

void CanvasView::keyPressEvent(QKeyEvent* event) {
  // The window's keyboard commands (arrows move the selected layers) must see
  // every key, so the canvas does not scroll with them.
  event->ignore();
}

void CanvasView::contextMenuEvent(QContextMenuEvent* event) {
  ensureView();
  if (preview_ != nullptr) return;
  preparePopupMenu(event->pos());
  menu_->popup(event->globalPos());
}

void CanvasView::preparePopupMenu(QPointF viewPoint) {
  popupPoint_ = viewPoint;
  const CanvasMenuItems items = CanvasMenuFor(c_.document, clipboard_.empty(), viewPoint);
  const auto show = [this](Command command, bool on) { action(command)->setVisible(on); };
  show(Command::Cut, items.cut);
  show(Command::Copy, items.copy);
  show(Command::Paste, items.paste);
  show(Command::SetShadow, items.setShadow);
  show(Command::DeleteShadow, items.delShadow);
  show(Command::DeleteMask, items.delMask);
  show(Command::DeleteSubFrame, items.delSubFrame);
  show(Command::Crop, items.crop);
  show(Command::WebCam, cameraPresent && cameraPresent());
  show(Command::Rotate90, items.rotate90);
  show(Command::FlipHorizontally, items.flipHorizontally);
  show(Command::FlipVertically, items.flipVertically);
  show(Command::Delete, items.deleteLayers);
  layerMenuAction_->setVisible(items.layerOrder);
  show(Command::Lock, items.lock);
  show(Command::Unlock, items.unlock);
}

// --- asset drags -----------------------------------------------------------------------------

void CanvasView::setDropTarget(TNewRotLayer* layer) {
  if (dropTarget_ == layer) return;
  dropTarget_ = layer;
  viewport()->update();
}

void CanvasView::trackDrop(QPointF viewPoint, AssetKind kind) {
  ensureView();
  setDropTarget(TracksDropTarget(kind) ? DropTargetAt(c_.document, viewPoint, kind) : nullptr);
}

void CanvasView::dragEnterEvent(QDragEnterEvent* event) {
  dragMoveEvent(event);  // entering is the first move
}

// Accepts what a drag brings when it is an asset and follows its drop target.
std::optional<Asset> CanvasView::acceptDrag(QDropEvent* event) {
  std::optional<Asset> asset = ReadAssetDrag(event->mimeData());
  if (!asset || preview_ != nullptr) {
    event->ignore();
    return std::nullopt;
  }
  event->acceptProposedAction();
  // Several photos go into no one slot: they become a collage.
  if (!DroppedPhotos(event->mimeData()).isEmpty()) {
    setDropTarget(nullptr);
    return asset;
  }
  trackDrop(event->position(), asset->kind);
  return asset;
}

void CanvasView::dragMoveEvent(QDragMoveEvent* event) {
  acceptDrag(event);
}

void CanvasView::dragLeaveEvent(QDragLeaveEvent*) {
  setDropTarget(nullptr);
}

void CanvasView::dropEvent(QDropEvent* event) {
  const QString project = event->mimeData()->hasFormat(kAssetMimeType)
                              ? QString()
                              : DroppedProjectFile(event->mimeData()->urls());
  if (!project.isEmpty()) {
    event->acceptProposedAction();
    setDropTarget(nullptr);
    emit projectFileDropped(project);
    return;
  }
  const std::optional<Asset> asset = acceptDrag(event);
  if (!asset) return;
  if (const QStringList photos = DroppedPhotos(event->mimeData()); !photos.isEmpty()) {
    emit photosDropped(photos);
    return;
  }
  TNewRotLayer* target = dropTarget();
  setDropTarget(nullptr);
  showPlaced(PlaceAsset(c_, *asset, AssetPlacement::drop(event->position(), target)));
  setFocus();  // the keyboard follows the drop: Ctrl+Z takes it back at once
}

void CanvasView::placeAsset(const Asset& asset) {
  const PlacedAsset placed = PlaceAsset(
      c_, asset, AssetPlacement::doubleClick(VisibleTopLeft(c_.document, canvasPosition())));
  showPlaced(placed);
  // Ctrl+Z and the arrow keys act on what was just placed.
  if (placed.changed) setFocus();
}

void CanvasView::showPlaced(const PlacedAsset& placed) {
  if (placed.layer != nullptr) emit layerScaleShown(PlacedScalePercent(*placed.layer));
}

}  // namespace fotelle
