#include "editor/layers/layers_panel_controller.h"

#include "core/new_rot_layer.h"
#include "editor/actions/action_set.h"
#include "editor/editor_state.h"
#include "editor/language/captions.h"
#include "editor/layers/layers_panel.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDockWidget>

namespace fotelle {

LayersPanelController::LayersPanelController(EditorState& state, ActionSet& actions,
                                             EditorSurface& surface, QObject* parent)
    : Controller(state, actions, surface, parent) {
  // A checked item: its handler is the toggled signal's below.
  attach(ActionId::LayersPanel, [] {});
  QAction* show = action(ActionId::LayersPanel);
  show->setCheckable(true);
  show->setChecked(state_.settings().LayersPanel);
  connect(show, &QAction::toggled, this, &LayersPanelController::showPanel);

  // The lines show the layers and which of them are selected. The state tells
  // of a change once the command is done, so the refresh runs at once.
  connect(&state_, &EditorState::layersChanged, this, &LayersPanelController::refresh);
  connect(&state_, &EditorState::selectionChanged, this, &LayersPanelController::refresh);
  connect(&state_, &EditorState::languageChanged, this, [this] {
    shown_.clear();  // every line's kind is shown in the new language
    refresh();
  });
}

LayersPanelController::~LayersPanelController() = default;

QDockWidget* LayersPanelController::buildDock(QWidget* window, Captions& captions) {
  dock_ = new QDockWidget(window);
  dock_->setObjectName("LayersDock");
  // Only the View menu hides it, so the menu's tick and the setting always
  // say what shows.
  dock_->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  captions.addCustom(dock_, [this] {
    dock_->setWindowTitle(state_.text("Layers"));
    dock_->setAccessibleName(dock_->windowTitle());
    // Qt names its title bar buttons once, when the dock is made: name them
    // again from Qt's catalogue, which follows the language.
    for (auto* button : dock_->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
      if (button->objectName() == "qt_dockwidget_floatbutton")
        button->setAccessibleName(QCoreApplication::translate("QDockWidget", "Float"));
      else if (button->objectName() == "qt_dockwidget_closebutton")
        button->setAccessibleName(QCoreApplication::translate("QDockWidget", "Close"));
    }
  });
  panel_ = new LayersPanel(dock_);
  captions.addCustom(panel_, [this] { panel_->setAccessibleName(state_.text("Layers")); });
  dock_->setWidget(panel_);
  dock_->setMinimumWidth(190);
  dock_->setVisible(state_.settings().LayersPanel);
  connect(panel_, &LayersPanel::lineClicked, this, &LayersPanelController::selectRow);
  connect(panel_, &LayersPanel::lockClicked, this, &LayersPanelController::toggleLock);
  connect(panel_, &LayersPanel::lineDragged, this, &LayersPanelController::moveRow);
  refresh();
  return dock_;
}

void LayersPanelController::showPanel(bool on) {
  state_.settings().LayersPanel = on;
  if (dock_ == nullptr) return;
  dock_->setVisible(on);
  if (on) refresh();
}

void LayersPanelController::refresh() {
  if (panel_ == nullptr || !dock_->isVisibleTo(dock_->parentWidget())) return;
  std::vector<LayerRow> rows = LayerRows(document());
  if (rows == shown_) return;
  thumbnails_.keepOnly(rows);
  panel_->setLineCount(int(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    const LayerRow& row = rows[i];
    if (i < shown_.size() && shown_[i] == row) continue;
    LayersPanel::Line line;
    const QString kind = state_.text(LayerKindKey(row.kind));
    line.text = row.name.isEmpty() ? kind : kind + ": " + row.name;
    line.accessible = row.locked ? line.text + ", " + state_.text("Locked") : line.text;
    line.thumbnail = thumbnails_.of(*row.layer, row.pictureKey);
    line.selected = row.selected;
    line.locked = row.locked;
    panel_->setLine(int(i), line);
  }
  shown_ = std::move(rows);
}

TNewRotLayer* LayersPanelController::layerOfRow(int row) const {
  if (row < 0 || size_t(row) >= shown_.size()) return nullptr;
  return shown_[size_t(row)].layer.get();
}

void LayersPanelController::selectRow(int row, bool adding) {
  TNewRotLayer* layer = layerOfRow(row);
  if (layer == nullptr) return;
  SelectFromList(document(), layer, adding);
  if (layer->Rubberband != nullptr) emit layerChosen(layer);
  refresh();
}

void LayersPanelController::toggleLock(int row) {
  TNewRotLayer* layer = layerOfRow(row);
  if (layer == nullptr) return;
  SetLayerLocked(context(), *layer, !layer->Locked);
  refresh();
}

void LayersPanelController::moveRow(int from, int to) {
  TNewRotLayer* layer = layerOfRow(from);
  TNewRotLayer* target = layerOfRow(to);
  if (layer == nullptr || target == nullptr) return;
  MoveLayerInStack(context(), *layer, target->index());
  refresh();
}

}  // namespace fotelle
