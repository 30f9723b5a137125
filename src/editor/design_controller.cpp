#include "editor/design_controller.h"

#include "commands/canvas_gestures.h"
#include "commands/placing.h"
#include "commands/property_dialogs.h"
#include "editor/crop_dialog.h"
#include "editor/shadow_dialog.h"
#include "editor/transparency_popup.h"

#include <QAction>

namespace fotelle {

DesignController::DesignController(EditorState& state, ActionSet& actions, EditorSurface& surface,
                                   QObject* parent)
    : Controller(state, actions, surface, parent) {
  const auto page = [this](const char* caption) {
    return [this, caption] { surface_.showPage(caption); };
  };
  actions_.add("AddPhoto", "Add &Photo", {}, page("Import Photo"), "Add Photo");
  actions_.add("AddClipart", "Add &Clipart", {}, page("Clipart"), "Add Clipart");
  actions_.add("AddText", "Add &Text", {}, page("Text"), "Add Text");
  actions_.add("Mask", "&Mask", {}, page("Mask"));
  actions_.add("DelMask", "&Del Mask", {}, [this] { DeleteMasks(context()); });
  actions_.add("SubFrame", "&SubFrame", {}, page("SubFrame"));
  actions_.add("DelSubFrame", "&Del SubFrame", {}, [this] { DeleteSubFrames(context()); });
  actions_.add("Frame", "&Frame", {}, page("Frame"));
  actions_.add("DelFrame", "&Del Frame", {}, [this] { DeletePageFrame(context()); });
  actions_.add("Shadow", "&Shadow", {}, [this] { shadowDialog(); });
  actions_.add(
      "DelShadow", "&Del Shadow", {}, [this] { DeleteShadows(context()); }, "Delete Shadow");
  actions_.add("Transparent", "Trans&parent", {}, [this] { transparency(); });
  actions_.add("Crop", "&Crop", {}, [this] { crop(); });
  // The canvas's own zoom steps also show the layer's new scale.
  actions_.add("ZoomIn", "Zoom &In", "Ctrl+I", [this] { surface_.canvas().zoomIn(); });
  actions_.add("ZoomOut", "Zoom &Out", "Ctrl+O", [this] { surface_.canvas().zoomOut(); });
}

void DesignController::shadowDialog() {
  ShadowDialog::run(surface_.dialogParent(), context(), state_.texts());
}

void DesignController::transparency() {
  if (!transparency_) {
    transparency_ = new TransparencyPopup(context(), state_.texts(), surface_.dialogParent());
    connect(&state_, &EditorState::languageChanged, transparency_,
            [this] { transparency_->applyTexts(state_.texts()); });
  }
  QWidget* button = surface_.toolbarWidget("Transparent");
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
      CropDialog::run(surface_.dialogParent(), *target, state_.texts());
  if (!result || !ApplyCrop(context(), *target, *result)) return;
  if (const std::optional<int> percent = LayerScaleOf(*target)) surface_.showLayerScale(*percent);
}

void DesignController::choosePictureFor(TNewRotLayer* layer) {
  if (photoFolder_.isEmpty()) photoFolder_ = state_.settings().UserPhoto;
  ChoosePictureForLayer(context(), layer, photoFolder_);
}

QString DesignController::actionOf(CanvasView::Command command) {
  using Command = CanvasView::Command;
  static const std::pair<Command, const char*> kActionOf[] = {
      {Command::Cut, "Cut"},
      {Command::Copy, "Copy"},
      {Command::Paste, "Paste"},
      {Command::SetShadow, "Shadow"},
      {Command::DeleteShadow, "DelShadow"},
      {Command::DeleteMask, "DelMask"},
      {Command::DeleteSubFrame, "DelSubFrame"},
      {Command::Crop, "Crop"},
      {Command::WebCam, "PutWebCam"},
      {Command::Rotate90, "Rotate90"},
      {Command::FlipHorizontally, "FlipH"},
      {Command::FlipVertically, "FlipV"},
      {Command::Delete, "Delete"},
      {Command::SendToFront, "SendToFront"},
      {Command::SendToBack, "SendToBack"},
      {Command::LayerTop, "LayerTop"},
      {Command::LayerBottom, "LayerBottom"},
      {Command::Lock, "Lock"},
      {Command::Unlock, "Unlock"},
  };
  for (const auto& [c, name] : kActionOf) {
    if (c == command) return name;
  }
  return {};
}

void DesignController::runCanvasCommand(CanvasView::Command command) {
  // The pop-up's items run the actions of the menus, but Crop, which crops
  // the layer the menu was opened on.
  if (command == CanvasView::Command::Crop) {
    crop(surface_.canvas().popupPoint());
    return;
  }
  actions_.trigger(actionOf(command));
}

}  // namespace fotelle
