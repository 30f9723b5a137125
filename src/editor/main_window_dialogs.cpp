// The main window's dialogs: image settings, shadow, transparency, crop and
// Save as Template.

#include "commands/page_settings_commands.h"
#include "commands/property_dialogs.h"
#include "commands/template_commands.h"
#include "editor/canvas_view.h"
#include "editor/crop_dialog.h"
#include "editor/image_settings_dialog.h"
#include "editor/main_window.h"
#include "editor/scale_controls.h"
#include "editor/shadow_dialog.h"
#include "editor/transparency_popup.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QToolBar>

namespace fotelle {

void MainWindow::SaveAsTemplateCommand() {
  const QString file = prompter_.chooseSaveFile(texts_.text("Save as Template"),
                                                texts_.text("Template File") + "(*.fcg)|*.fcg",
                                                QDir(programDir_).filePath("template"));
  // An empty name means the user cancelled; nothing is written.
  if (file.isEmpty()) return;
  ProjectContext c = projectContext();
  // A name without a suffix gets one: "party" becomes "party.fcg". A name that has a suffix is
  // passed on as typed.
  SaveAsTemplate(c, QFileInfo(file).suffix().isEmpty() ? file + ".fcg" : file);
}

void MainWindow::imageSettings() {
  const std::optional<PageSettings> accepted =
      ImageSettingsDialog::run(this, document_.Settings, programDir_, prompter_, texts_);
  // Without accepted settings the command ends before the gestures or the page are touched.
  if (!accepted) return;
  // Ends gestures in progress first, so none carries over to the page as the new settings lay it
  // out.
  canvas_->resetGestures();
  showPageBuild(
      ApplyPageSettings(context_, *accepted, canvas_->viewport()->size(), texts_.text("Size")));
}

void MainWindow::shadowDialog() {
  ShadowDialog::run(this, context_, texts_);
}

void MainWindow::transparency() {
  // The popup is built on the first call and then reused, with the window as its parent and owner.
  // The connection is made in the same branch, so a press on a layer reaches followSelection once,
  // however often the popup is toggled.
  if (transparency_ == nullptr) {
    transparency_ = new TransparencyPopup(context_, texts_, this);
    connect(canvas_, &CanvasView::layerPressed, transparency_,
            [this](TNewRotLayer* layer) { transparency_->followSelection(layer); });
  }
  QToolBar* bar = findChild<QToolBar*>();
  QWidget* button = nullptr;
  if (bar) {
    for (QAction* a : bar->actions()) {
      // The button is found by the object name of its action, so renaming that action would send
      // the popup to the fallback place below.
      if (a->objectName() == "TransparentButton") button = bar->widgetForAction(a);
    }
  }
  // Without a toolbar, or without a widget for the action, the popup is placed by the canvas
  // instead.
  transparency_->toggleBelow(button ? button : static_cast<QWidget*>(canvas_));
}

void MainWindow::crop(std::optional<QPointF> popupPoint) {
  TNewRotLayer* target = CropTarget(document_, popupPoint);
  if (target == nullptr) return;
  // A cancelled dialog, a crop that was not applied and a layer without a scale each leave the
  // scale control as it was.
  if (const std::optional<IntRect> result = CropDialog::run(this, *target, texts_)) {
    if (ApplyCrop(context_, *target, *result)) {
      if (const std::optional<int> percent = LayerScaleOf(*target)) {
        scaleControls_->showLayerScale(*percent);
      }
    }
  }
}

}  // namespace fotelle
