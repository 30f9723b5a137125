/*
 * Changes the shadow, transparency and crop of layers and records the undo steps for them. Shadow
 * and transparency edits reach the selected layers while a control moves, so the values from
 * before are remembered first: when the shadow session opens, or when the slider is pressed.
 * Applying the shadow or releasing the slider turns those values into one step, while cancelling
 * the shadow writes them back. Remembered layers are found again by index. The crop functions work
 * out sizes and rectangles for the crop window, and only ApplyCrop touches a layer.
 */
#include "commands/property_dialogs.h"

#include "core/rot_rubberband_layer.h"
#include "core/selection.h"
#include "imaging/picture_geometry.h"

#include <algorithm>
#include <utility>

namespace fotelle {

// --- shadow ---------------------------------------------------------------------------

std::unique_ptr<ShadowDialogSession> ShadowDialogSession::open(EditContext& context) {
  // Returns null when no layer is selected, so a caller must test the result before using the
  // session.
  Document& d = context.document;
  TNewRotLayer* reference = d.SelectedLayer();
  if (reference == nullptr) return nullptr;
  std::unique_ptr<ShadowDialogSession> session(new ShadowDialogSession(context));
  for (TRotRubberbandLayer* frame : SelectionFrames(d)) {
    TNewRotLayer* layer = frame->ChildLayer;
    if (layer == nullptr) continue;
    // Taken before changeAll below overwrites the layers; cancel and the undo step both depend on
    // these earlier values.
    session->remembered_.push_back(
        {layer->index(), layer, ShadowState::of(*layer), layer->ShadowColor});
  }
  Values& v = session->values_;
  v.offsetX = reference->ShadowOffsetX;
  v.offsetY = reference->ShadowOffsetY;
  v.opacity = reference->ShadowOpacity;
  v.softness = reference->ShadowSoftness;
  // The top byte is forced to full, so the session's colour is opaque even if the layer's own is
  // not.
  v.color = reference->ShadowColor | 0xFF000000u;
  v.on = reference->ShadowOn;
  // The selected layers take the reference layer's numbers at once (not its
  // colour: each keeps its own until the colour is chosen), and its on/off.
  session->changeAll([&v](TNewRotLayer& layer) {
    layer.beginUpdate();
    layer.SetShadowOffsetX(v.offsetX);
    layer.SetShadowOffsetY(v.offsetY);
    layer.SetShadowOpacity(v.opacity);
    layer.SetShadowSoftness(v.softness);
    layer.SetShadow(v.on);
    layer.endUpdate();
  });
  return session;
}

// May still change layers, so the context and its document must outlive the session.
ShadowDialogSession::~ShadowDialogSession() {
  // Closing the window without Apply is a Cancel.
  if (!finished_) cancel();
}

// Runs the change on each remembered layer inside one CanvasUpdate. After apply or cancel it does
// nothing, so late calls to the setters no longer reach the layers.
template <typename Change>
void ShadowDialogSession::changeAll(Change change) {
  if (finished_) return;
  CanvasUpdate update(c_.document);
  for (const Remembered& r : remembered_) {
    // The stored pointer is only compared until the document yields the same one at that index; a
    // layer since removed or moved is skipped, not dereferenced.
    if (TNewRotLayer* layer = c_.document.Layers.contentAt(r.index); layer == r.layer) {
      change(*layer);
    }
  }
}

void ShadowDialogSession::setOffsetX(int value) {
  // Out-of-range input is clamped, not refused: 150 becomes 100, and the session keeps the clamped
  // number.
  values_.offsetX = std::clamp(value, -100, 100);
  changeAll([this](TNewRotLayer& l) { l.SetShadowOffsetX(values_.offsetX); });
}

void ShadowDialogSession::setOffsetY(int value) {
  values_.offsetY = std::clamp(value, -100, 100);
  changeAll([this](TNewRotLayer& l) { l.SetShadowOffsetY(values_.offsetY); });
}

void ShadowDialogSession::setOpacity(int value) {
  values_.opacity = std::clamp(value, 0, 100);
  changeAll([this](TNewRotLayer& l) { l.SetShadowOpacity(values_.opacity); });
}

void ShadowDialogSession::setSoftness(int value) {
  values_.softness = std::clamp(value, 0, 10);
  changeAll([this](TNewRotLayer& l) { l.SetShadowSoftness(values_.softness); });
}

void ShadowDialogSession::setColor(uint32_t pixel) {
  values_.color = pixel | 0xFF000000u;
  changeAll([this](TNewRotLayer& l) { l.SetShadowColor(values_.color); });
}

void ShadowDialogSession::setShadowOn(bool on) {
  values_.on = on;
  changeAll([on](TNewRotLayer& l) { l.SetShadow(on); });
}

void ShadowDialogSession::apply() {
  if (finished_) return;
  if (!values_.on) changeAll([](TNewRotLayer& l) { l.SetShadow(false); });
  // Set after the last changeAll, which would otherwise return at once; it also keeps the
  // destructor from cancelling what was applied.
  finished_ = true;
  if (!remembered_.empty()) {
    UndoStep& step = c_.record(ukShadow);
    for (const Remembered& r : remembered_) {
      TNewRotLayer* layer = c_.document.Layers.contentAt(r.index);
      if (layer != r.layer) continue;
      // What each layer shows now, so a redo gives back exactly this.
      step.append(ShadowNode{r.index, ShadowState::of(*layer), r.state});
    }
  }
  c_.hooks.SetModified(true);
}

void ShadowDialogSession::cancel() {
  if (finished_) return;
  // Each layer gets back its own values, not the reference layer's. The fields are written
  // directly and SetShadow comes last, when they are all in place. No undo step is recorded.
  changeAll([this](TNewRotLayer& layer) {
    for (const Remembered& r : remembered_) {
      if (r.layer != &layer) continue;
      layer.beginUpdate();
      layer.ShadowOffsetX = r.state.OffsetX;
      layer.ShadowOffsetY = r.state.OffsetY;
      layer.ShadowOpacity = r.state.Opacity;
      layer.ShadowSoftness = r.state.Softness;
      layer.ShadowColor = r.color;
      layer.SetShadow(r.state.On);
      layer.endUpdate();
    }
  });
  finished_ = true;
}

// --- transparency ---------------------------------------------------------------------

// Both conversions are done on whole numbers over 255 (not over a binary
// 2.55, which is slightly below 2.55), so a percentage halfway between two
// opacities is an exact half and rounds to even: 50 % gives 128.
int TransparencyOfOpacity(int opacity) {
  // Different opacities can share a percentage: 127 gives 49.8 and 128 gives 50.2, so both show as
  // 50.
  return 100 - roundEven(double(std::clamp(opacity, 0, 255)) * 100 / 255);
}

int OpacityOfTransparency(int transparency) {
  return roundEven(double(100 - std::clamp(transparency, 0, 100)) * 255 / 100);
}

std::optional<int> TransparencySession::shownTransparency() const {
  const TNewRotLayer* layer = c_.document.SelectedLayer();
  if (layer == nullptr) return std::nullopt;
  return TransparencyOfOpacity(layer->Opacity);
}

// Applies the value at once but records no undo step; that is left to the press and release of the
// slider.
void TransparencySession::change(int transparency) {
  const int opacity = OpacityOfTransparency(transparency);
  bool changed = false;
  {
    CanvasUpdate update(c_.document);
    for (TRotRubberbandLayer* frame : SelectionFrames(c_.document)) {
      TNewRotLayer* layer = frame->ChildLayer;
      if (layer == nullptr || layer->Opacity == opacity) continue;
      layer->Opacity = opacity;
      changed = true;
    }
    if (changed) c_.document.Layers.notifyChanged();
  }
  if (changed) c_.hooks.SetModified(true);
}

void TransparencySession::sliderPressed(int position) {
  remembered_.clear();
  for (TRotRubberbandLayer* frame : SelectionFrames(c_.document)) {
    if (const TNewRotLayer* layer = frame->ChildLayer) {
      // Both opacities start as the present one; sliderReleased fills in After.
      remembered_.push_back(OpacityNode{layer->index(), layer->Opacity, layer->Opacity});
    }
  }
  pressedAt_ = position;
}

void TransparencySession::sliderReleased(int position) {
  // Both members are emptied before any return, so a release without a press records nothing and
  // no old values leak into the next drag.
  const std::optional<int> pressedAt = std::exchange(pressedAt_, std::nullopt);
  std::vector<OpacityNode> remembered = std::exchange(remembered_, {});
  if (!pressedAt || position == *pressedAt || remembered.empty()) return;
  UndoStep& step = c_.record(ukOpacity);
  for (OpacityNode node : remembered) {
    const TNewRotLayer* layer = c_.document.Layers.contentAt(node.Index);
    if (layer == nullptr) continue;
    node.After = layer->Opacity;
    step.append(node);
  }
}

// --- crop -----------------------------------------------------------------------------

TNewRotLayer* CropTarget(const Document& document, std::optional<QPointF> popupPoint) {
  // The layer under the popup point wins over the selection; with neither, the result is null.
  if (popupPoint) {
    if (TNewRotLayer* layer = document.PickLayerAt(*popupPoint)) return layer;
  }
  return document.SelectedLayer();
}

int CropInitialZoom(QSize picture, QSize view) {
  const int W = picture.width(), H = picture.height();
  if (W <= 0 || H <= 0) return 100;
  int w = view.width() - 20, h = view.height() - 20;
  FitWithin(W, H, w, h);
  if (w <= 0 || h <= 0) return 3;  // no room: the smallest zoom
  // The axis with the larger reduction decides. A 4000 x 3000 picture in an 820 x 620 view has 800
  // x 600 to fill, and 600 * 100 / 3000 gives 20 %.
  const int zoom = double(H) / h >= double(W) / w ? roundEven(double(h) * 100 / H)
                                                  : roundEven(double(w) * 100 / W);
  return std::clamp(zoom, 3, 200);
}

QSize CropViewControlSize(QSize scrollBox, QSize picture, int zoom) {
  const double scale = zoom / 100.0;
  // Never smaller than the scroll box less 8 pixels: with a box 608 wide, a picture 1000 wide at
  // 50 % needs 500 but gets 600.
  return {std::max(scrollBox.width() - 8, roundEven(picture.width() * scale)),
          std::max(scrollBox.height() - 8, roundEven(picture.height() * scale))};
}

QRect CropOverlayHole(const FloatRect& cropFrame, QSize picture) {
  const int l = std::max(roundEven(cropFrame.Left), 0);
  const int t = std::max(roundEven(cropFrame.Top), 0);
  // QRect built from two points includes its last pixel, hence the 1 taken off: edges 10 and 50
  // cover pixels 10 to 49. A frame wholly outside the picture gives an empty rectangle.
  const int r = std::min(roundEven(cropFrame.Right) - 1, picture.width() - 1);
  const int b = std::min(roundEven(cropFrame.Bottom) - 1, picture.height() - 1);
  if (l > r || t > b) return {};
  return QRect(QPoint(l, t), QPoint(r, b));
}

// Unlike the overlay hole, right and bottom stay one past the last pixel, and nothing is clamped
// to the picture.
IntRect CropResultOf(const FloatRect& cropFrame) {
  return {roundEven(cropFrame.Left), roundEven(cropFrame.Top), roundEven(cropFrame.Right),
          roundEven(cropFrame.Bottom)};
}

bool ApplyCrop(EditContext& c, TNewRotLayer& layer, const IntRect& crop) {
  if (crop.width() <= 0 || crop.height() <= 0) {
    c.prompter.error(QStringLiteral("The crop area is empty."));
    return false;
  }
  // An unchanged crop counts as success but leaves no undo step and does not mark the document
  // modified.
  if (crop == layer.CropRect) return true;
  {
    CanvasUpdate update(c.document);
    // Must come before SetCropRect, while the layer still holds the old rectangle.
    c.record(ukCrop).append(CropNode{layer.index(), layer.CropRect, crop});
    layer.SetCropRect(crop);
    layer.SetShadow(layer.ShadowOn);
    layer.Refresh();
    SyncRubberband(c.document, layer.Rubberband);
  }
  c.hooks.SetModified(true);
  return true;
}

}  // namespace fotelle
