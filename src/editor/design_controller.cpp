/*
 * Registers the design actions and carries them out by showing a page of the surface, calling a
 * command on the edit context or opening a dialog. The canvas pop-up is tied to the same actions
 * through one table, which serves both to find the action to trigger and to copy its caption. Crop
 * stands apart, since from the pop-up it needs the point where the menu opened. The transparency
 * popup is made on first use and then follows the selection and the language.
 */
#include "editor/design_controller.h"

#include "commands/canvas_gestures.h"
#include "commands/placing.h"
#include "commands/property_dialogs.h"
#include "editor/captions.h"
#include "editor/crop_dialog.h"
#include "editor/shadow_dialog.h"
#include "editor/transparency_popup.h"

#include <QAction>

namespace fotelle {

DesignController::DesignController(EditorState& state, ActionSet& actions, EditorSurface& surface,
                                   QObject* parent)
    : Controller(state, actions, surface, parent) {
  // Makes a handler that opens one page. It keeps only the pointer to the caption, so callers must
  // pass text that outlives the action, as the string literals below do.
  const auto page = [this](const char* caption) {
    return [this, caption] { surface_.showPage(caption); };
  };
  actions_.add("AddPhoto", "Add &Photo", {}, page("Import Photo"), "Add Photo");
  actions_.add("AddClipart", "Add &Clipart", {}, page("Clipart"), "Add Clipart");
  actions_.add("AddText", "Add &Text", {}, page("Text"), "Add Text");
  actions_.add("Mask", "&Mask", {}, page("Mask"), "Mask");
  actions_.add(
      "DelMask", "&Del Mask", {}, [this] { DeleteMasks(context()); }, "Delete Mask");
  actions_.add("SubFrame", "&SubFrame", {}, page("SubFrame"), "Sub Frame");
  actions_.add(
      "DelSubFrame", "&Del SubFrame", {}, [this] { DeleteSubFrames(context()); },
      "Delete Sub Frame");
  actions_.add("Frame", "&Frame", {}, page("Frame"), "Frame");
  actions_.add(
      "DelFrame", "&Del Frame", {}, [this] { DeletePageFrame(context()); }, "Delete Frame");
  actions_.add(
      "Shadow", "&Shadow", {}, [this] { shadowDialog(); }, "Shadow");
  actions_.add(
      "DelShadow", "&Del Shadow", {}, [this] { DeleteShadows(context()); }, "Delete Shadow");
  actions_.add(
      "Transparent", "Trans&parent", {}, [this] { transparency(); }, "Transparent");
  // Called without a point here, whereas the pop-up passes one.
  actions_.add(
      "Crop", "&Crop", {}, [this] { crop(); }, "Crop");
  // The canvas's own zoom steps also show the layer's new scale.
  actions_.add(
      "ZoomIn", "Zoom &In", "Ctrl+I", [this] { surface_.canvas().zoomIn(); }, "Zoom In");
  actions_.add(
      "ZoomOut", "Zoom &Out", "Ctrl+O", [this] { surface_.canvas().zoomOut(); }, "Zoom Out");
}

void DesignController::shadowDialog() {
  ShadowDialog::run(state_.dialogs(), surface_.dialogParent(), context(), state_.texts());
}

void DesignController::transparency() {
  // One popup is made at the first call and reused afterwards; the dialog parent is passed as its
  // parent.
  if (!transparency_) {
    transparency_ = new TransparencyPopup(context(), state_.texts(), surface_.dialogParent());
    // The popup is the context of the connection, so Qt drops the connection when the popup is
    // destroyed.
    connect(&state_, &EditorState::languageChanged, transparency_,
            [this] { transparency_->applyTexts(state_.texts()); });
  }
  QWidget* button = surface_.toolbarWidget("Transparent");
  // The popup hangs below its toolbar button, or below the canvas when the surface has no such
  // button.
  transparency_->toggleBelow(button ? button : static_cast<QWidget*>(&surface_.canvas()));
}

void DesignController::followSelection(TNewRotLayer* layer) {
  // Until the popup has been opened once there is nothing to update, here and in refresh().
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
  // A cancelled dialog or a crop that was not applied ends here, so the scale display changes only
  // after a real crop.
  if (!result || !ApplyCrop(context(), *target, *result)) return;
  if (const std::optional<int> percent = LayerScaleOf(*target)) surface_.showLayerScale(*percent);
}

void DesignController::choosePictureFor(TNewRotLayer* layer) {
  // The folder from the settings is only a starting value: it is read while photoFolder_ is empty
  // and not once a folder is held.
  if (photoFolder_.isEmpty()) photoFolder_ = state_.settings().UserPhoto;
  ChoosePictureForLayer(context(), layer, photoFolder_);
}

namespace {

// The main-menu action behind each item of the canvas pop-up.
const std::pair<CanvasView::Command, const char*> kActionOf[] = {
    {CanvasView::Command::Cut, "Cut"},
    {CanvasView::Command::Copy, "Copy"},
    {CanvasView::Command::Paste, "Paste"},
    {CanvasView::Command::SetShadow, "Shadow"},
    {CanvasView::Command::DeleteShadow, "DelShadow"},
    {CanvasView::Command::DeleteMask, "DelMask"},
    {CanvasView::Command::DeleteSubFrame, "DelSubFrame"},
    {CanvasView::Command::Crop, "Crop"},
    {CanvasView::Command::WebCam, "PutWebCam"},
    {CanvasView::Command::Rotate90, "Rotate90"},
    {CanvasView::Command::FlipHorizontally, "FlipH"},
    {CanvasView::Command::FlipVertically, "FlipV"},
    {CanvasView::Command::Delete, "Delete"},
    {CanvasView::Command::SendToFront, "SendToFront"},
    {CanvasView::Command::SendToBack, "SendToBack"},
    {CanvasView::Command::LayerTop, "LayerTop"},
    {CanvasView::Command::LayerBottom, "LayerBottom"},
    {CanvasView::Command::Lock, "Lock"},
    {CanvasView::Command::Unlock, "Unlock"},
};

}  // namespace

// Looks the command up in the table, so WebCam gives "PutWebCam"; a command without a row gives an
// empty string.
QString DesignController::actionOf(CanvasView::Command command) {
  for (const auto& [c, name] : kActionOf) {
    if (c == command) return name;
  }
  return {};
}

// Call this once the canvas items and the menu actions exist, because each caption registered here
// is also applied at once. On a language change the copies read the menu actions again, so those
// must have their new text by then.
void DesignController::captionCanvasMenu() {
  CanvasView& canvas = surface_.canvas();
  Captions& captions = actions_.captions();
  // Each item shows its menu action's caption, without the shortcut; Set
  // Shadow has its own text, and Crop keeps its menu action's "&Crop".
  for (const auto& [command, name] : kActionOf) {
    QAction* item = canvas.action(command);
    QAction* menuAction = actions_.get(name);
    // The two items captioned below are left out so that they are not registered twice, and a row
    // lacking its item or its action is passed over.
    if (command == CanvasView::Command::SetShadow || command == CanvasView::Command::Crop ||
        item == nullptr || menuAction == nullptr)
      continue;
    // A menu text "&Copy\tCtrl+C" gives the item "&Copy". Captions watches only the item, so the
    // menu action has to live at least as long.
    captions.addCustom(
        item, [item, menuAction] { item->setText(menuAction->text().section('\t', 0, 0)); });
  }
  captions.add(canvas.action(CanvasView::Command::SetShadow), "Set Shadow", "Set &Shadow");
  QAction* crop = canvas.action(CanvasView::Command::Crop);
  QAction* cropAction = actions_.get("Crop");
  // The text can be copied whole, since the Crop action is registered without a shortcut. Neither
  // pointer is checked, so both the item and the action must exist.
  captions.addCustom(crop, [crop, cropAction] { crop->setText(cropAction->text()); });
  captions.add(canvas.layerMenuAction(), "Layer", "&Layer");
}

void DesignController::runCanvasCommand(CanvasView::Command command) {
  // The pop-up's items run the actions of the menus, but Crop, which crops
  // the layer the menu was opened on.
  if (command == CanvasView::Command::Crop) {
    // Triggering the "Crop" action instead would lose the point, as its handler calls crop()
    // without one.
    crop(surface_.canvas().popupPoint());
    return;
  }
  // Going through the action gives the pop-up and the menus one shared handler for each command.
  actions_.trigger(actionOf(command));
}

}  // namespace fotelle
