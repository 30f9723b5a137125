// The main window's keyboard handling and the handlers of its menu items,
// toolbar and tool column that run the layer commands.

#include "commands/canvas_gestures.h"
#include "commands/placing.h"
#include "core/rot_rubberband_layer.h"
#include "editor/canvas_view.h"
#include "editor/main_window.h"
#include "editor/program_info.h"
#include "editor/transparency_popup.h"
#include "imaging/picture_file.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QUrl>

namespace fotelle {

// --- keyboard -------------------------------------------------------------------------

bool MainWindow::canvasHasFocus() const {
  // A canvas that has not been created yet counts as not focused.
  return canvas_ && canvas_->hasFocus();
}

// Shifts both edges of each selected layer by the same amount, so its size is kept: a layer from
// Left 10 to Right 110 moved by dx 10 ends at 20 to 120.
void MainWindow::moveSelectedLayers(int dx, int dy) {
  // Nudging is not recorded and leaves the saved state as it is.
  CanvasUpdate update(document_);
  for (TRotRubberbandLayer* frame : SelectionFrames(document_)) {
    TNewRotLayer* layer = frame->ChildLayer;
    // A selection frame without a child layer has nothing to move.
    if (layer == nullptr) continue;
    const FloatRect& r = layer->Location;
    layer->SetLocation({r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy});
    // The frame is set from the layer's location after the move, so the two stay on the same
    // rectangle.
    frame->SetLocation(layer->Location);
  }
}

// Sorts key presses in three stages: keys for the focused canvas, then F1, Ctrl+N and Ctrl+S
// whatever control has the focus, then the Ctrl letters for the canvas. Returning true consumes
// the key; handing it to the base class lets it travel on to the watched object.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // While another window, such as a dialog, is active, its keys pass through untouched.
  if (event->type() != QEvent::KeyPress || !isActiveWindow()) {
    return QMainWindow::eventFilter(watched, event);
  }
  auto* key = static_cast<QKeyEvent*>(event);
  const bool ctrl = key->modifiers() & Qt::ControlModifier;
  if (canvasHasFocus()) {
    // Arrow keys move by 1, or by 10 with Ctrl. Auto-repeat is filtered further down, so holding
    // an arrow keeps the layers moving.
    const int step = ctrl ? 10 : 1;
    switch (key->key()) {
      case Qt::Key_Left:
        moveSelectedLayers(-step, 0);
        return true;
      case Qt::Key_Right:
        moveSelectedLayers(step, 0);
        return true;
      case Qt::Key_Up:
        moveSelectedLayers(0, -step);
        return true;
      case Qt::Key_Down:
        moveSelectedLayers(0, step);
        return true;
      case Qt::Key_Delete:
        deleteLayers();
        return true;
      default:
        break;
    }
  }
  // Stands outside the canvas branch, so help opens from other controls too.
  if (key->key() == Qt::Key_F1) {
    helpContents();
    return true;
  }
  // From here on a key needs Ctrl and must be a first press: holding Ctrl+S down saves once rather
  // than over and over.
  if (!ctrl || key->isAutoRepeat()) return QMainWindow::eventFilter(watched, event);
  switch (key->key()) {
    case Qt::Key_N:
      NewProject();
      return true;
    case Qt::Key_S:
      SaveProjectCommand();
      return true;
    default:
      break;
  }
  // The remaining letters act on the canvas only when it has the focus, so Ctrl+C in a text field
  // still copies that field's text.
  if (!canvasHasFocus()) return QMainWindow::eventFilter(watched, event);
  // Left to other controls as well (the keys are not consumed).
  switch (key->key()) {
    case Qt::Key_A:
      selectAll();
      break;
    case Qt::Key_C:
      copy();
      break;
    case Qt::Key_F:
      flipVertically();
      break;
    case Qt::Key_H:
      flipHorizontally();
      break;
    case Qt::Key_I:
      zoomIn();
      break;
    case Qt::Key_O:
      zoomOut();
      break;
    case Qt::Key_R:
      redo();
      break;
    case Qt::Key_V:
      paste();
      break;
    case Qt::Key_X:
      cut();
      break;
    case Qt::Key_Z:
      undo();
      break;
    default:
      break;
  }
  return QMainWindow::eventFilter(watched, event);
}

// --- layer commands -------------------------------------------------------------------

void MainWindow::undo() {
  HistoryContext h = context_.historyContext();
  Undo(h);
  // The popup is created on first use by transparency(), so it may still be null. Once it exists
  // it is refreshed, because the step just undone may have changed what it shows.
  if (transparency_) transparency_->refresh();
}
void MainWindow::redo() {
  HistoryContext h = context_.historyContext();
  Redo(h);
  if (transparency_) transparency_->refresh();
}
void MainWindow::cut() {
  CutLayers(context_, clipboard_);
}
void MainWindow::copy() {
  CopyLayers(document_, clipboard_);
}
void MainWindow::paste() {
  PasteLayers(context_, clipboard_);
}
void MainWindow::deleteLayers() {
  DeleteLayers(context_);
}
void MainWindow::selectAll() {
  canvas_->selectAll();
}
void MainWindow::flipHorizontally() {
  // The flag picks the direction: false flips horizontally, true vertically.
  FlipLayers(context_, false);
}
void MainWindow::flipVertically() {
  FlipLayers(context_, true);
}
void MainWindow::rotate90() {
  RotateLayers90(context_);
}
void MainWindow::sendToFront() {
  RestackLayers(context_, StackMove::SendToFront);
}
void MainWindow::sendToBack() {
  RestackLayers(context_, StackMove::SendToBack);
}
void MainWindow::layerTop() {
  RestackLayers(context_, StackMove::LayerTop);
}
void MainWindow::layerBottom() {
  RestackLayers(context_, StackMove::LayerBottom);
}
void MainWindow::lock() {
  LockLayers(context_, true);
}
void MainWindow::unlock() {
  LockLayers(context_, false);
}
void MainWindow::deleteMask() {
  DeleteMasks(context_);
}
void MainWindow::deleteSubFrame() {
  DeleteSubFrames(context_);
}
void MainWindow::deleteShadow() {
  DeleteShadows(context_);
}
void MainWindow::deleteFrame() {
  DeletePageFrame(context_);
}
void MainWindow::zoomIn() {
  ZoomIn(context_);
}
void MainWindow::zoomOut() {
  ZoomOut(context_);
}

void MainWindow::helpContents() {
  const QString help = QDir(programDir_).filePath("help/index.html");
  // Checked before the desktop is asked, so a missing help page is reported with its path.
  if (!QFileInfo::exists(help)) {
    prompter_.error(kPictureMissingText, help);
    return;
  }
  // fromLocalFile turns the path into a proper file URL, also when it holds spaces or a drive
  // letter.
  QDesktopServices::openUrl(QUrl::fromLocalFile(help));
}

void MainWindow::about() {
  // Both texts go into one arg call, which fills %1 and %2 in a single pass, so a percent sign and
  // digit within the caption would not be taken for a placeholder.
  QMessageBox::about(this, texts_.text("About"),
                     QString("<b>%1</b><p>%2</p>")
                         .arg(baseCaption(), tr("A photo collage editor: photos, masks, frames, "
                                                "clip art and text on one page at 300 dpi.")));
}

void MainWindow::exitProgram() {
  // Goes through closeEvent, so a modified project still brings up the save question.
  close();
}

}  // namespace fotelle
