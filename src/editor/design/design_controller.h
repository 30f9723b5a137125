#pragma once

#include "editor/canvas/canvas_view.h"
#include "editor/controller.h"

#include <QPointF>
#include <QPointer>

#include <optional>

namespace fotelle {

class TransparencyPopup;

// The Design menu: the asset pages, removing masks, sub-frames, the page
// frame and shadows, the shadow, transparency and crop dialogs and the zoom
// steps; also the canvas's pop-up menu and a double-click on a layer, which
// offers another picture for it.
class DesignController : public Controller {
  Q_OBJECT

 public:
  DesignController(EditorState& state, ActionSet& actions, EditorSurface& surface,
                   QObject* parent = nullptr);

  void shadowDialog();
  void transparency();
  // Crops the layer under `popupPoint` (the pop-up menu), else the selected one.
  void crop(std::optional<QPointF> popupPoint = {});
  // An item of the canvas's pop-up menu.
  void runCanvasCommand(CanvasView::Command command);
  // The menus' action a pop-up menu item stands for (its icon too).
  static ActionId actionOf(CanvasView::Command command);
  // Puts the canvas pop-up's items in the language: each follows the caption
  // of the menu item it runs. The canvas must exist.
  void captionCanvasMenu();
  // A double-click on a layer's selection frame: another picture for it.
  void choosePictureFor(TNewRotLayer* layer);
  // Controls that show the selected layer follow an undo step or a press.
  void followSelection(TNewRotLayer* layer);
  void refresh();

 private:
  QPointer<TransparencyPopup> transparency_;
  QString photoFolder_;  // where the last picture for a layer was chosen
};

}  // namespace fotelle
