/*
 * Connects menu actions to side pages, dialogs and edit commands, and lets the canvas pop-up reuse
 * the same actions. An action handled here runs the lambda attached in the constructor. A pop-up
 * item reaches its action through runCanvasCommand and actionOf, except Crop, which needs the
 * point the menu was opened on. The transparency popup is created on first use and then kept;
 * followSelection and refresh forward to it and do nothing until it exists.
 */
#include "editor/design/design_controller.h"

#include "commands/canvas_gestures.h"
#include "commands/placing.h"
#include "commands/property_dialogs.h"
#include "editor/design/crop_dialog.h"
#include "editor/design/shadow_dialog.h"
#include "editor/design/transparency_popup.h"
#include "editor/language/captions.h"

#include <QAction>

namespace fotelle {

DesignController::DesignController(EditorState& state, ActionSet& actions, EditorSurface& surface,
                                   QObject* parent)
    : Controller(state, actions, surface, parent) {
  // The returned lambda holds its own copies of this and page, so it stays valid after the
  // constructor ends and the local show is gone.
  const auto show = [this](SidePage page) { return [this, page] { surface_.showPage(page); }; };
  attach(ActionId::AddPhoto, show(SidePage::ImportPhoto));
  attach(ActionId::AddClipart, show(SidePage::Clipart));
  attach(ActionId::AddText, show(SidePage::Text));
  attach(ActionId::Mask, show(SidePage::Mask));
  attach(ActionId::DelMask, [this] { DeleteMasks(context()); });
  attach(ActionId::SubFrame, show(SidePage::SubFrame));
  attach(ActionId::DelSubFrame, [this] { DeleteSubFrames(context()); });
  attach(ActionId::Frame, show(SidePage::Frame));
  attach(ActionId::DelFrame, [this] { DeletePageFrame(context()); });
  attach(ActionId::Shadow, [this] { shadowDialog(); });
  attach(ActionId::DelShadow, [this] { DeleteShadows(context()); });
  attach(ActionId::Transparent, [this] { transparency(); });
  attach(ActionId::Crop, [this] { crop(); });
  // The canvas's own zoom steps also show the layer's new scale.
  attach(ActionId::ZoomIn, [this] { surface_.canvas().zoomIn(); });
  attach(ActionId::ZoomOut, [this] { surface_.canvas().zoomOut(); });
}

void DesignController::shadowDialog() {
  ShadowDialog::run(state_.dialogs(), surface_.dialogParent(), context(), state_.texts());
}

void DesignController::transparency() {
  // Built once and then reused. The QPointer turns null if the parent window deletes the popup,
  // and the next call builds a new one.
  if (!transparency_) {
    transparency_ = new TransparencyPopup(context(), state_.texts(), surface_.dialogParent());
    // The popup is the connection's context object, so Qt drops the connection with it and the
    // lambda does not run on a null transparency_.
    connect(&state_, &EditorState::languageChanged, transparency_,
            [this] { transparency_->applyTexts(state_.texts()); });
  }
  // When the surface gives no button for the action, the popup is placed against the canvas
  // instead.
  QWidget* button = surface_.toolbarWidget(ActionId::Transparent);
  transparency_->toggleBelow(button ? button : static_cast<QWidget*>(&surface_.canvas()));
}

void DesignController::followSelection(TNewRotLayer* layer) {
  if (transparency_) transparency_->followSelection(layer);
}

void DesignController::refresh() {
  if (transparency_) transparency_->refresh();
}

void DesignController::crop(std::optional<QPointF> popupPoint) {
  TNewRotLayer* target = CropTarget(document(), popupPoint);
  if (target == nullptr) return;
  const std::optional<IntRect> result =
      CropDialog::run(state_.dialogs(), surface_.dialogParent(), *target, state_.texts());
  // A cancelled dialog and a crop that ApplyCrop reports as not done both end here, so the scale
  // display changes only after a real crop.
  if (!result || !ApplyCrop(context(), *target, *result)) return;
  if (const std::optional<int> percent = LayerScaleOf(*target)) surface_.showLayerScale(*percent);
}

void DesignController::choosePictureFor(TNewRotLayer* layer) {
  // UserPhoto is only the starting value; it is not read again once photoFolder_ holds a folder.
  if (photoFolder_.isEmpty()) photoFolder_ = state_.settings().UserPhoto;
  ChoosePictureForLayer(context(), layer, photoFolder_);
}

ActionId DesignController::actionOf(CanvasView::Command command) {
  using C = CanvasView::Command;
  switch (command) {
    case C::Cut:
      return ActionId::Cut;
    case C::Copy:
      return ActionId::Copy;
    case C::Paste:
      return ActionId::Paste;
    case C::SetShadow:
      return ActionId::Shadow;
    case C::DeleteShadow:
      return ActionId::DelShadow;
    case C::DeleteMask:
      return ActionId::DelMask;
    case C::DeleteSubFrame:
      return ActionId::DelSubFrame;
    case C::Crop:
      return ActionId::Crop;
    case C::WebCam:
      return ActionId::PutWebCam;
    case C::Rotate90:
      return ActionId::Rotate90;
    case C::FlipHorizontally:
      return ActionId::FlipH;
    case C::FlipVertically:
      return ActionId::FlipV;
    case C::Delete:
      return ActionId::Delete;
    case C::SendToFront:
      return ActionId::SendToFront;
    case C::SendToBack:
      return ActionId::SendToBack;
    case C::LayerTop:
      return ActionId::LayerTop;
    case C::LayerBottom:
      return ActionId::LayerBottom;
    case C::Lock:
      return ActionId::Lock;
    case C::Unlock:
      return ActionId::Unlock;
  }
  return ActionId::Cut;  // not reached: the switch names every item
}

void DesignController::captionCanvasMenu() {
  CanvasView& canvas = surface_.canvas();
  Captions& captions = actions_.captions();
  // Each item shows its menu action's caption, without the shortcut; Set
  // Shadow has its own text, and Crop keeps its menu action's "&Crop".
  for (int c = 0; c <= int(CanvasView::Command::Unlock); ++c) {
    // This cast relies on Command counting up from 0 without gaps and on Unlock being its last
    // item; one placed after Unlock would get no caption here.
    const auto command = CanvasView::Command(c);
    QAction* item = canvas.action(command);
    QAction* menuAction = action(actionOf(command));
    if (command == CanvasView::Command::SetShadow || command == CanvasView::Command::Crop ||
        item == nullptr)
      continue;
    // The text is read from the menu action whenever this runs, so that action must already have
    // its caption in the new language. Only the part before the first tab is kept: Copy, tab,
    // Ctrl+C gives Copy.
    captions.addCustom(
        item, [item, menuAction] { item->setText(menuAction->text().section('\t', 0, 0)); });
  }
  captions.add(canvas.action(CanvasView::Command::SetShadow), "Set Shadow", "Set &Shadow");
  QAction* crop = canvas.action(CanvasView::Command::Crop);
  QAction* cropAction = action(ActionId::Crop);
  captions.addCustom(crop, [crop, cropAction] { crop->setText(cropAction->text()); });
  captions.add(canvas.layerMenuAction(), "Layer", "&Layer");
}

void DesignController::runCanvasCommand(CanvasView::Command command) {
  // The pop-up's items run the actions of the menus, but Crop, which crops
  // the layer the menu was opened on.
  if (command == CanvasView::Command::Crop) {
    // Triggering ActionId::Crop would lose the point, because its lambda calls crop() without one.
    crop(surface_.canvas().popupPoint());
    return;
  }
  actions_.trigger(actionOf(command));
}

}  // namespace fotelle
