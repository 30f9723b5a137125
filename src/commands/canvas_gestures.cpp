/*
 * Turns pointer gestures, the layer scale slider and the zoom commands into changes of a
 * document's layers, with undo steps for finished gestures. A frame's callbacks lead into
 * FrameDragSession, which saves the state at the press, pans or moves live, and writes layers and
 * history at the release. LayerScaleSession follows the same press, change, release order, while
 * zooming does its whole edit in one call. The before-state has to be captured ahead of any
 * change, because the live steps overwrite it. Marquee selection and the pop-up menu's item choice
 * work on the same selection.
 */
#include "commands/canvas_gestures.h"

#include "commands/layer_steps.h"
#include "commands/text_commands.h"
#include "core/rot_rubberband_layer.h"
#include "core/selection.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace fotelle {

namespace {

// Depends on the numbering of FrameDrag: the side and corner states must stay one unbroken run
// from Left to BottomRight, with Rotate tested apart.
bool isResizeOrRotate(uint8_t state) {
  return state == FrameDrag::Rotate ||
         (state >= FrameDrag::Left && state <= FrameDrag::BottomRight);
}

// A text style follows a manual change of the layer's size: its scales by the
// size ratio, and its placement becomes "custom".
void scaleTextStyle(TNewRotLayer& layer, double ratioX, double ratioY) {
  // Layers without a text style pass through untouched, so callers may use this for clip art as
  // well as text.
  if (!layer.TextStyle) return;
  layer.TextStyle->TextScaleX = float(layer.TextStyle->TextScaleX * ratioX);
  layer.TextStyle->TextScaleY = float(layer.TextStyle->TextScaleY * ratioY);
  layer.TextStyle->HAlign = 3;
  layer.TextStyle->VAlign = 3;
}

FloatRect centredOn(const FloatRect& around, double width, double height) {
  const double cx = (double(around.Left) + around.Right) / 2;
  const double cy = (double(around.Top) + around.Bottom) / 2;
  return {float(cx - width / 2), float(cy - height / 2), float(cx + width / 2),
          float(cy + height / 2)};
}

}  // namespace

// A photo whose crop is 800 pixels wide in a frame 400 page pixels wide gives 400 * 100 / 800 =
// 50. LayerScaleSession::change() does the reverse sum, so the two must stay in step.
std::optional<int> LayerScaleOf(const TNewRotLayer& layer) {
  double base = 0;
  if (layer.Kind == lkPhoto) {
    base = layer.CropRect.width();
  } else if (layer.Kind == lkClipart || layer.Kind == lkText) {
    base = layer.Bitmap.width();
  } else {
    return std::nullopt;
  }
  if (base <= 0) return std::nullopt;
  return roundEven(double(layer.Location.width()) * 100 / base);
}

// --- frame drag -----------------------------------------------------------------------

void FrameDragSession::press(TRotRubberbandLayer& frame, uint8_t /*state*/, float x, float y) {
  // One drag at a time; a frame removed in the middle of its drag (its layer
  // deleted) never reports its release, so it does not block the next one.
  if (frame_) return;
  frame_ = &frame;
  // Both start equal but serve different ends: pressLocation_ stays put to tell at the release
  // whether the frame moved, while lastLocation_ advances with each move step.
  pressLocation_ = lastLocation_ = frame.Location;
  lastPointer_ = pressPointer_ = QPointF(x, y);
  // pan() changes the layer's crop live, so this copy is the only record of the crop that undo has
  // to restore.
  pressCrop_ = frame.ChildLayer ? frame.ChildLayer->CropRect : IntRect{};
  if (frame.ChildLayer && layerPressed) layerPressed(*frame.ChildLayer);
}

// Panning changes the layer at once, and a move carries the other selected frames along. Resizing
// and turning need nothing here, since finishResize() reads the frame's final state at the
// release.
void FrameDragSession::dragStep(TRotRubberbandLayer& frame, uint8_t state, float x, float y) {
  // The frame reports every pointer move over it; only the dragged frame's
  // gesture counts.
  if (frame_ != &frame || !frame.IsDragging) return;
  if (state == FrameDrag::Pan) {
    pan(frame, x, y);
  } else if (state == FrameDrag::Move) {
    moveOthers(frame);
  }
  // Set after pan() has used the old value, so that each step sees only the movement since the
  // step before.
  lastPointer_ = QPointF(x, y);
}

void FrameDragSession::pan(TRotRubberbandLayer& frame, float x, float y) {
  TNewRotLayer* layer = frame.ChildLayer;
  if (layer == nullptr) return;
  const double scale = c_.document.viewScale();
  const double width = layer->Location.width(), height = layer->Location.height();
  if (scale == 0 || width == 0 || height == 0) return;
  // Picture pixels per view pixel. A crop 800 wide in a layer 400 page pixels wide, at view scale
  // 0.5, gives 800 / 400 / 0.5 = 4, so a drag of 10 view pixels shifts the crop by 40.
  const double sx = layer->CropRect.width() / width / scale;
  const double sy = layer->CropRect.height() / height / scale;
  const double ux = (x - lastPointer_.x()) * sx, uy = (y - lastPointer_.y()) * sy;
  // The picture turns with the layer, so the pointer's movement is turned into
  // the picture's axes (with the same 3.1415 the layer's pictures were always
  // panned with, so a drag lands on the same pixels).
  const double a = double(layer->Angle) * 3.1415 / 180;
  const double rx = std::cos(a) * ux - std::sin(a) * uy;
  const double ry = std::sin(a) * ux + std::cos(a) * uy;
  const int dx = roundEven(rx), dy = roundEven(ry);
  if (dx == 0 && dy == 0) return;
  const IntRect& crop = layer->CropRect;
  // The crop stops at the picture's edges, so no empty page is dragged into
  // the frame; a crop already past an edge (or larger than the picture) may
  // still move back, never further out.
  const auto within = [](int start, int span, int size, int shift) {
    // The crop may normally start between lo and hi. A picture 1000 wide with a crop of 400 gives
    // 0..600; a crop of 1200 gives -200..0, so that the whole picture stays inside it.
    const int lo = std::min(0, size - span), hi = std::max(0, size - span);
    // Subtracted because dragging the picture to the right uncovers what lies to the left of the
    // crop.
    const int moved = start - shift;
    // With limits 0..600, start 100 and shift 150 would give -50 and stops at 0. A crop already at
    // -30 stays there for shift 10, but shift -10 brings it back to -20.
    if (moved < lo && moved < start) return std::min(start, lo);
    if (moved > hi && moved > start) return std::max(start, hi);
    return moved;
  };
  const int left = within(crop.Left, crop.width(), layer->Bitmap.width(), dx);
  const int top = within(crop.Top, crop.height(), layer->Bitmap.height(), dy);
  if (left == crop.Left && top == crop.Top) return;
  CanvasUpdate update(c_.document);
  // Only the position changes, never the crop's size. No undo step is written here; finishPan()
  // records the whole drag as one.
  layer->SetCropRect({left, top, left + crop.width(), top + crop.height()});
}

// The step is taken from the dragged frame's Location, not from the pointer, so the other frames
// follow whatever position that frame really took and the group keeps its spacing. Only frames
// move here; their layers follow in finishMove().
void FrameDragSession::moveOthers(TRotRubberbandLayer& frame) {
  const float dx = frame.Location.Left - lastLocation_.Left;
  const float dy = frame.Location.Top - lastLocation_.Top;
  lastLocation_ = frame.Location;
  if (dx == 0 && dy == 0) return;
  CanvasUpdate update(c_.document);
  frame.SetOptions(frame.Options | FrameOptions::Outline);
  for (TRotRubberbandLayer* other : SelectionFrames(c_.document)) {
    // Frames of locked layers stay behind while the rest of the group moves.
    if (other == &frame || other->ChildLayer == nullptr || other->ChildLayer->Locked) continue;
    const FloatRect& r = other->Location;
    other->SetLocation({r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy});
    other->SetOptions(other->Options | FrameOptions::Outline);
  }
}

void FrameDragSession::constrain(TRotRubberbandLayer& frame, FloatRect& rect, uint8_t state) {
  // Cleared before any early return, so that guides from the previous step do not linger when this
  // one does not snap.
  guides_.clear();
  if (frame_ != &frame || !snapping.enabled || snapping.suspended) return;
  const bool move = state == FrameDrag::Move;
  // A turned frame is resized along its own axes, which no page line
  // follows: only its moves snap (by the box around it).
  if (!move && frame.FrameAngle != 0) return;
  const double scale = c_.document.viewScale();
  if (!(scale > 0)) return;
  // The reach is given in screen pixels but compared in page pixels: 6 at view scale 0.5 becomes
  // 12, which feels the same to the hand at any zoom.
  const double reach = snapping.reach / scale;
  const QSizeF page(c_.document.Page.width(), c_.document.Page.height());
  std::vector<FloatRect> others;
  for (int i = 0; i < c_.document.Layers.count(); ++i) {
    const TNewRotLayer* layer = c_.document.Layers.contentAt(i);
    // Selected layers move with the frame; the page frame lies on the page's
    // own lines.
    if (layer == nullptr || layer->Rubberband != nullptr || layer->Kind == lkFrame) continue;
    others.push_back(RotatedBounds(layer->Location, layer->Angle));
  }
  if (move) {
    // The box around the turned frame is what snaps, but the offset found is applied to the
    // unturned rectangle. This works because a shift is the same for both.
    const SnapResult r = SnapBox(RotatedBounds(rect, frame.FrameAngle), others, page, reach);
    rect = {float(rect.Left + r.dx), float(rect.Top + r.dy), float(rect.Right + r.dx),
            float(rect.Bottom + r.dy)};
    guides_ = r.guides;
    return;
  }
  uint8_t edges = 0;
  if (FrameDrag::movesLeft(state)) edges |= SnapEdges::Left;
  if (FrameDrag::movesRight(state)) edges |= SnapEdges::Right;
  if (FrameDrag::movesTop(state)) edges |= SnapEdges::Top;
  if (FrameDrag::movesBottom(state)) edges |= SnapEdges::Bottom;
  // Relies on the corner states being numbered after the four sides. Moves have already returned
  // above, so only the order of the resize states matters here.
  const bool corner = state >= FrameDrag::TopLeft;
  const SnapResize r = SnapResizedBox(rect, edges, corner, others, page, reach);
  // Snapping never takes a frame below its smallest size.
  if (r.box.width() < float(frame.MinWidth) || r.box.height() < float(frame.MinHeight)) return;
  rect = r.box;
  guides_ = r.guides;
}

void FrameDragSession::release(TRotRubberbandLayer& frame, uint8_t state, float x, float y) {
  if (frame_ != &frame) return;
  // The drag ends before the results are applied, so active() is already false when the hooks
  // below run. The finish methods use the frame passed in and the values saved at the press.
  frame_.reset();
  guides_.clear();
  // A plain click on a locked layer tries to change nothing, so it brings up no lock message.
  const bool dragged = QPointF(x, y) != pressPointer_;
  TNewRotLayer* layer = frame.ChildLayer;
  if (layer != nullptr) {
    if (state == FrameDrag::Pan) {
      finishPan(*layer);
    } else if (state == FrameDrag::Move) {
      finishMove(frame);
    } else if (isResizeOrRotate(state)) {
      finishResize(frame);
    }
  }
  if (dragged) reportLocks(frame, state);
}

void FrameDragSession::finishPan(TNewRotLayer& layer) {
  if (layer.CropRect == pressCrop_) return;
  {
    CanvasUpdate update(c_.document);
    // The live pan changed only the crop; the shadow is set again once, here, for the final crop.
    layer.SetShadow(layer.ShadowOn);
    // One node spans the whole drag, from the crop at the press to the final one, however many
    // steps lay between.
    c_.record(ukCrop).append(CropNode{layer.index(), pressCrop_, layer.CropRect});
  }
  c_.hooks.SetModified(true);
}

void FrameDragSession::finishMove(TRotRubberbandLayer& frame) {
  if (frame.Location == pressLocation_) return;
  {
    CanvasUpdate update(c_.document);
    UndoStep& step = c_.record(ukGeometry);
    for (TRotRubberbandLayer* moved : SelectionFrames(c_.document)) {
      TNewRotLayer* layer = moved->ChildLayer;
      // Skips layers whose frame did not leave them, such as locked ones, so the undo step holds
      // nodes only for layers that change.
      if (layer == nullptr || layer->Locked || moved->Location == layer->Location) continue;
      // Must come before the text style and the location are changed below, or the node would keep
      // the new values as its before-state.
      GeometryNode node = geometryBefore(*layer);
      const FloatRect before = layer->Location;
      // A pure move has ratios of 1 and leaves the text scales alone, but it still marks the
      // placement as custom. The zero checks guard the divisions.
      if (layer->Kind == lkText && before.width() != 0 && before.height() != 0) {
        scaleTextStyle(*layer, double(moved->Location.width()) / before.width(),
                       double(moved->Location.height()) / before.height());
      }
      layer->SetLocation(moved->Location);
      if (sizeDiffers(before, layer->Location)) layer->Refresh();
      fillGeometryAfter(node, *layer);
      step.append(node);
    }
  }
  c_.hooks.SetModified(true);
}

void FrameDragSession::finishResize(TRotRubberbandLayer& frame) {
  TNewRotLayer* layer = frame.ChildLayer;
  if (layer->Locked) return;
  if (frame.Location == frame.OldLocation && frame.FrameAngle == frame.OldAngle) return;
  {
    CanvasUpdate update(c_.document);
    const FloatRect before = layer->Location;
    if (layer->Kind == lkText) {
      // Text has a node of its own because resizing renders it anew: besides location and angle,
      // undo needs the old picture, font size, scales and alignment.
      TextResizeNode node;
      node.Index = layer->index();
      node.Before = textResizeStateOf(*layer);
      layer->SetLocation(frame.Location);
      layer->SetAngle(frame.FrameAngle);
      // Text that was only turned keeps its picture; a new rendering is needed only for a new
      // size.
      if (sizeDiffers(before, layer->Location)) {
        RerenderAfterResize(c_, *layer, before, layer->Location);
        layer->Refresh();
      }
      node.After = textResizeStateOf(*layer);
      c_.record(ukTextResize).append(std::move(node));
    } else {
      GeometryNode node = geometryBefore(*layer);
      layer->SetLocation(frame.Location);
      layer->SetAngle(frame.FrameAngle);
      if (sizeDiffers(before, layer->Location)) layer->Refresh();
      fillGeometryAfter(node, *layer);
      c_.record(ukGeometry).append(node);
    }
  }
  if (layerScaleChanged) layerScaleChanged(*layer);
  c_.hooks.SetModified(true);
}

void FrameDragSession::reportLocks(TRotRubberbandLayer& frame, uint8_t state) {
  const TNewRotLayer* dragged = frame.ChildLayer;
  const bool draggedLocked = dragged != nullptr && dragged->Locked;
  // A resize or turn acts on the dragged layer alone, so the locks of other selected layers do not
  // matter.
  if (isResizeOrRotate(state)) {
    if (draggedLocked) c_.hooks.ShowStatus(QStringLiteral("The layer is locked!"));
    return;
  }
  if (state != FrameDrag::Move) return;
  int selected = 0, locked = 0;
  for (const TRotRubberbandLayer* f : SelectionFrames(c_.document)) {
    if (f->ChildLayer == nullptr) continue;
    ++selected;
    locked += f->ChildLayer->Locked ? 1 : 0;
  }
  if (locked == 0) return;
  // The singular message fits when the one layer held back is the one in hand. With three layers
  // selected and only the dragged one locked it is used; if another one is locked instead, the
  // message is about some layers.
  if (selected == 1 || (locked == 1 && draggedLocked)) {
    c_.hooks.ShowStatus(QStringLiteral("The layer is locked!"));
  } else {
    c_.hooks.ShowStatus(QStringLiteral("Some layers have been locked"));
  }
}

void ConnectFrame(TRotRubberbandLayer& frame, FrameDragSession& session) {
  frame.OnPress = [&session](TRotRubberbandLayer& f, uint8_t s, float x, float y) {
    session.press(f, s, x, y);
  };
  frame.OnDragStep = [&session](TRotRubberbandLayer& f, uint8_t s, float x, float y) {
    session.dragStep(f, s, x, y);
  };
  frame.OnRelease = [&session](TRotRubberbandLayer& f, uint8_t s, float x, float y) {
    session.release(f, s, x, y);
  };
  // This callback is not handed its frame, unlike the other three, so it keeps a pointer to the
  // frame that stores it.
  frame.OnConstrain = [&session, f = &frame](const FloatRect&, FloatRect& rect, uint8_t s) {
    session.constrain(*f, rect, s);
  };
}

void ConnectFrames(Document& document, FrameDragSession& session,
                   std::function<void(TRotRubberbandLayer& frame)> alsoWith) {
  document.Selection.frameCreated = [&session,
                                     alsoWith = std::move(alsoWith)](TRotRubberbandLayer& frame) {
    // The session's callbacks are set first, so alsoWith finds them in place and would replace any
    // it assigns itself.
    ConnectFrame(frame, session);
    if (alsoWith) alsoWith(frame);
  };
}

// --- marquee --------------------------------------------------------------------------

int SelectInMarquee(Document& document, QPoint a, QPoint b) {
  if (a.x() == b.x() || a.y() == b.y()) return 0;
  // The corners are sorted so that a marquee can be drawn in any direction.
  const int left = std::min(a.x(), b.x()), right = std::max(a.x(), b.x());
  const int top = std::min(a.y(), b.y()), bottom = std::max(a.y(), b.y());
  // Layers are gathered first and selected after the loop, so selecting cannot disturb the walk by
  // index.
  std::vector<TNewRotLayer*> touched;
  for (int i = 0; i < document.Layers.count(); ++i) {
    TNewRotLayer* layer = document.Layers.contentAt(i);
    // The page frame covers the whole page and is never selected.
    if (layer == nullptr || layer->Rubberband != nullptr || layer->Kind == lkFrame) continue;
    const FloatRect v = layer->PageToView(layer->Location);
    const int l = roundEven(v.Left), t = roundEven(v.Top);
    const int r = roundEven(v.Right), btm = roundEven(v.Bottom);
    if (l <= right && left <= r && t <= bottom && top <= btm) touched.push_back(layer);
  }
  if (touched.empty()) return 0;
  CanvasUpdate update(document);
  for (TNewRotLayer* layer : touched) SelectLayer(document, layer);
  return int(touched.size());
}

// --- layer scale ----------------------------------------------------------------------

void LayerScaleSession::press() {
  TNewRotLayer* target = c_.document.SelectedLayer();
  target_ = target;
  if (target == nullptr) return;
  // change() alters the layer live, so all that undo may need is copied now: the crop for photos,
  // the location for other kinds, and the picture, font size and placement for text.
  crop_ = target->CropRect;
  location_ = target->Location;
  bitmap_ = target->Bitmap;
  angle_ = target->Angle;
  fontSize_ = target->Font ? target->Font->size : 0;
  placement_ = TextPlacement::of(*target);
}

void LayerScaleSession::change(int percent) {
  // The edit's Enter moves the slider without a press: that acts on the
  // selected layer and records nothing.
  // A layer that went away during the drag leaves a change of its own.
  TNewRotLayer* pressed = target_.get();
  const bool gesture = pressed != nullptr;
  TNewRotLayer* layer = gesture ? pressed : c_.document.SelectedLayer();
  if (layer == nullptr) return;
  const int p = std::clamp(percent, 3, 500);
  {
    CanvasUpdate update(c_.document);
    if (layer->Kind == lkPhoto) {
      const IntRect& crop = layer->CropRect;
      // Photos keep their frame and change how much picture it shows. A frame 400 wide at 50
      // percent needs a crop of 400 * 100 / 50 = 800 pixels, so a higher percentage means a
      // smaller crop.
      const int bw = roundEven(double(layer->Location.width()) * 100 / p);
      const int bh = roundEven(double(layer->Location.height()) * 100 / p);
      layer->SetCropRect({(crop.Left + crop.Right - bw) / 2, (crop.Top + crop.Bottom - bh) / 2,
                          (crop.Left + crop.Right + bw) / 2, (crop.Top + crop.Bottom + bh) / 2});
      SyncRubberband(c_.document, layer->Rubberband);
      // No release follows a change of its own: its shadow and sharp picture
      // are made now, as a release would make them, but nothing is recorded.
      if (!gesture) {
        layer->SetShadow(layer->ShadowOn);
        layer->Refresh();
      }
    } else if (layer->Kind == lkClipart || layer->Kind == lkText) {
      if (layer->Bitmap.empty()) return;
      // Measured from the picture, not from the present size, so rounding does not build up over a
      // long drag: a picture 300 wide at 50 percent is 150, whatever came before.
      const int w = roundEven(double(layer->Bitmap.width()) * p / 100);
      const int h = roundEven(double(layer->Bitmap.height()) * p / 100);
      layer->SetLocation(centredOn(layer->Location, w, h));
      MoveFrameToLayer(layer);
      layer->Refresh();
    } else {
      return;
    }
  }
  c_.hooks.SetModified(true);
}

void LayerScaleSession::release() {
  // Emptied first, so every return below ends the gesture and a later change() counts as one
  // without a press.
  TNewRotLayer* layer = std::exchange(target_, {}).get();
  if (layer == nullptr) return;
  CanvasUpdate update(c_.document);
  if (layer->Kind == lkPhoto) {
    layer->SetShadow(layer->ShadowOn);
    // Done before the crop is compared, so the photo is refreshed even when the slider came back
    // to where it started.
    layer->Refresh();
    if (layer->CropRect == crop_) return;
    c_.record(ukCrop).append(CropNode{layer->index(), crop_, layer->CropRect});
  } else if (layer->Kind == lkClipart || layer->Kind == lkText) {
    if (layer->Location == location_) return;
    const double oldW = roundEven(location_.width()), oldH = roundEven(location_.height());
    if (oldW != 0 && oldH != 0) {
      scaleTextStyle(*layer, layer->Location.width() / oldW, layer->Location.height() / oldH);
    }
    if (layer->Kind == lkText) {
      TextResizeNode node;
      node.Index = layer->index();
      // Built from the values saved at the press, because the layer already has its new size and
      // its text style was scaled just above.
      node.Before = {bitmap_,
                     location_,
                     angle_,
                     fontSize_,
                     placement_.TextScaleX,
                     placement_.TextScaleY,
                     placement_.HAlign,
                     placement_.VAlign};
      RerenderAfterResize(c_, *layer, location_, layer->Location);
      layer->Refresh();
      node.After = textResizeStateOf(*layer);
      c_.record(ukTextResize).append(std::move(node));
    } else {
      GeometryNode node = geometryBefore(*layer);
      // geometryBefore() reads the layer as it is now, after the drag, so the values from the
      // press are put in its place.
      node.LocationBefore = location_;
      node.AngleBefore = angle_;
      node.Before = placement_;
      c_.record(ukGeometry).append(node);
    }
  } else {
    return;
  }
  c_.hooks.SetModified(true);
}

// --- zoom -----------------------------------------------------------------------------

namespace {

void zoomPhoto(EditContext& c, TNewRotLayer& layer, bool in) {
  const IntRect old = layer.CropRect;
  // 5 % of the crop, split over both sides; 0.05 is a single-precision
  // constant, whose excess makes an exact half (100 pixels) round up.
  const double step = double(0.05f);
  // A crop of 400 x 200 gives 10 and 5 pixels a side, so zooming in leaves 380 x 190 about the
  // same centre. Below 20 pixels a side's step rounds to 0.
  const int dx = roundEven(old.width() * step / 2);
  const int dy = roundEven(old.height() * step / 2);
  const int sx = in ? dx : -dx, sy = in ? dy : -dy;
  const IntRect crop{old.Left + sx, old.Top + sy, old.Right - sx, old.Bottom - sy};
  // Only zooming in is refused; a crop that is already tiny can still be widened.
  if (in && (crop.width() <= 4 || crop.height() <= 4)) return;
  if (crop == old) return;
  {
    CanvasUpdate update(c.document);
    c.record(ukCrop).append(CropNode{layer.index(), old, crop});
    layer.SetCropRect(crop);
    layer.SetShadow(layer.ShadowOn);
    layer.Refresh();
    SyncRubberband(c.document, layer.Rubberband);
  }
  c.hooks.SetModified(true);
}

void zoomStep(EditContext& c, TNewRotLayer& layer, bool in) {
  const FloatRect old = layer.Location;
  const double ow = old.width(), oh = old.height();
  if (ow <= 0 || oh <= 0) return;
  const double delta = in ? 20 : -20;
  const int nw = roundEven(ow + delta);
  // The height grows by the same proportion as the width: 200 x 100 becomes 220 x 110 going in and
  // 180 x 90 going out.
  const int nh = roundEven(oh * (delta / ow + 1));
  // Shrinking stops where a selection frame could not be made smaller either.
  if (!in && (nw < kMinZoomSize || nh < kMinZoomSize)) return;
  {
    CanvasUpdate update(c.document);
    const int roundedW = roundEven(ow), roundedH = roundEven(oh);
    if (layer.Kind == lkText) {
      TextResizeNode node;
      node.Index = layer.index();
      node.Before = textResizeStateOf(layer);
      // The size is above zero but may still round to 0, as 0.4 does, and would then be divided
      // by.
      if (roundedW != 0 && roundedH != 0) {
        scaleTextStyle(layer, double(nw) / roundedW, double(nh) / roundedH);
      }
      layer.SetLocation(centredOn(old, nw, nh));
      MoveFrameToLayer(&layer);
      // Needs both the old rectangle and the new location, so it follows SetLocation(); the
      // after-state is read only once the new picture is there.
      RerenderAfterResize(c, layer, old, layer.Location);
      layer.Refresh();
      node.After = textResizeStateOf(layer);
      c.record(ukTextResize).append(std::move(node));
    } else {
      GeometryNode node = geometryBefore(layer);
      if (roundedW != 0 && roundedH != 0) {
        scaleTextStyle(layer, double(nw) / roundedW, double(nh) / roundedH);
      }
      layer.SetLocation(centredOn(old, nw, nh));
      MoveFrameToLayer(&layer);
      layer.Refresh();
      fillGeometryAfter(node, layer);
      c.record(ukGeometry).append(node);
    }
  }
  c.hooks.SetModified(true);
}

void zoom(EditContext& c, bool in) {
  TNewRotLayer* layer = c.document.SelectedLayer();
  if (layer == nullptr) return;
  if (layer->Kind == lkPhoto) {
    zoomPhoto(c, *layer, in);
  } else {
    zoomStep(c, *layer, in);
  }
}

}  // namespace

void ZoomIn(EditContext& context) {
  zoom(context, true);
}

void ZoomOut(EditContext& context) {
  zoom(context, false);
}

// --- pop-up menu ----------------------------------------------------------------------

CanvasMenuItems CanvasMenuFor(const Document& document, bool clipboardEmpty, QPointF popupPoint) {
  // Items are switched on in stages, and each early return leaves the later ones hidden: paste
  // needs only the clipboard, the next group a selection, and the last an unlocked selected layer
  // and a layer under the pointer.
  CanvasMenuItems items;
  items.paste = !clipboardEmpty;
  int selected = 0, locked = 0, masked = 0, framed = 0, shadowed = 0;
  for (const TRotRubberbandLayer* frame : SelectionFrames(document)) {
    const TNewRotLayer* layer = frame->ChildLayer;
    if (layer == nullptr) continue;
    ++selected;
    locked += layer->Locked ? 1 : 0;
    masked += layer->MaskBitmap.empty() ? 0 : 1;
    framed += layer->SubFrameBitmap.empty() ? 0 : 1;
    shadowed += layer->ShadowOn ? 1 : 0;
  }
  if (selected == 0) return items;
  items.cut = items.copy = true;
  items.delMask = masked > 0;
  items.delSubFrame = framed > 0;
  items.delShadow = shadowed > 0;
  // With three layers selected and one of them locked, both unlock and lock are shown; with all
  // three locked, only unlock is.
  items.unlock = locked > 0;
  if (locked == selected) return items;
  items.lock = true;
  const TNewRotLayer* pointed = document.PickLayerAt(popupPoint);
  if (pointed == nullptr) return items;
  // From here the layer under the pointer decides, and it is not checked for being selected. Crop
  // and reframe depend on its own lock, not on the counts above.
  items.crop = !pointed->Locked;
  items.reframe = items.crop && pointed->Kind == lkPhoto && !pointed->Bitmap.empty();
  items.rotate90 = items.flipHorizontally = items.flipVertically = true;
  items.deleteLayers = items.layerOrder = true;
  return items;
}

}  // namespace fotelle
