#pragma once

#include "commands/layer_list.h"
#include "editor/controller.h"

#include <vector>

class QDockWidget;

namespace fotelle {

class Captions;
class LayersPanel;

// The layers panel: a dock beside the side pages that lists the page's
// layers top first (LayerRows), shows which are selected and locked, and
// lets the user select (Ctrl adds), lock and restack them from the list. The
// "Layers" item of the View menu shows and hides it, and the choice is kept
// in the settings.
//
// The list follows the document, never the other way round: every change of
// the layers or the selection (a command, undo, redo, a click on the canvas)
// that the editor state announces refreshes it, comparing the rows with what
// the list shows and redrawing only the lines that differ.
class LayersPanelController : public Controller {
  Q_OBJECT

 public:
  LayersPanelController(EditorState& state, ActionSet& actions, EditorSurface& surface,
                        QObject* parent = nullptr);
  ~LayersPanelController() override;

  // Makes the dock and its list (the window docks it).
  QDockWidget* buildDock(QWidget* window, Captions& captions);
  QDockWidget* dock() const { return dock_; }
  LayersPanel* panel() const { return panel_; }

  // Brings the list up to date with the document.
  void refresh();
  // The rows the list shows.
  const std::vector<LayerRow>& rows() const { return shown_; }

  void selectRow(int row, bool adding);
  void toggleLock(int row);
  void moveRow(int from, int to);

 signals:
  // A layer was chosen in the list: the side pages follow it, as after a
  // press on the canvas.
  void layerChosen(fotelle::TNewRotLayer* layer);

 private:
  void showPanel(bool on);
  TNewRotLayer* layerOfRow(int row) const;

  QDockWidget* dock_ = nullptr;
  LayersPanel* panel_ = nullptr;
  std::vector<LayerRow> shown_;
  LayerThumbnails thumbnails_{40};
};

}  // namespace fotelle
