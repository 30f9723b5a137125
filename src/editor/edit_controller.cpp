/*
 * Registers the editing actions with their shortcuts and ties each to a command on the editor's
 * context, the clipboard or the canvas. Undo and redo step through the history and then emit
 * stepApplied; whether their actions are enabled follows the signals of EditorState. The image
 * settings go through a dialog first, and only an accepted result reaches the document.
 */
#include "editor/edit_controller.h"

#include "commands/page_settings_commands.h"
#include "editor/canvas_view.h"
#include "editor/image_settings_dialog.h"

#include <QAction>

namespace fotelle {

EditController::EditController(EditorState& state, ActionSet& actions, EditorSurface& surface,
                               QObject* parent)
    : Controller(state, actions, surface, parent) {
  QAction* undoAction = actions_.add(
      "Undo", "&UnDo", "Ctrl+Z", [this] { undo(); }, "UnDo");
  QAction* redoAction = actions_.add(
      "Redo", "&ReDo", "Ctrl+R", [this] { redo(); }, "ReDo");
  actions_.add(
      "Cut", "C&ut", "Ctrl+X", [this] { CutLayers(context(), state_.clipboard()); }, "Cut");
  actions_.add(
      "Copy", "&Copy", "Ctrl+C", [this] { CopyLayers(document(), state_.clipboard()); }, "Copy");
  actions_.add(
      "Paste", "&Paste", "Ctrl+V", [this] { PasteLayers(context(), state_.clipboard()); }, "Paste");
  actions_.add(
      "Delete", "&Delete", "Del", [this] { DeleteLayers(context()); }, "Delete");
  actions_.add(
      "SelectAll", "Select &All", "Ctrl+A", [this] { surface_.canvas().selectAll(); },
      "Select All");
  actions_.add(
      "FlipH", "Flip &Horizontally", "Ctrl+H", [this] { FlipLayers(context(), false); },
      "Flip Horizontally");
  actions_.add(
      "FlipV", "Flip &Vertically", "Ctrl+F", [this] { FlipLayers(context(), true); },
      "Flip Vertically");
  actions_.add(
      "ImageSettings", "Image &Settings", {}, [this] { imageSettings(); }, "Settings");

  // Set by hand, because the signals connected below tell only of later changes.
  undoAction->setEnabled(false);
  redoAction->setEnabled(false);
  connect(&state_, &EditorState::undoEnabledChanged, undoAction, &QAction::setEnabled);
  connect(&state_, &EditorState::redoEnabledChanged, redoAction, &QAction::setEnabled);
}

void EditController::undo() {
  HistoryContext h = context().historyContext();
  Undo(h);
  // Emitted after the step, so listeners find the document as the step left it.
  emit stepApplied();
}

void EditController::redo() {
  HistoryContext h = context().historyContext();
  Redo(h);
  emit stepApplied();
}

// The dialog gives settings only when accepted; without them the method returns before the canvas
// or the document is touched.
void EditController::imageSettings() {
  const std::optional<PageSettings> accepted =
      ImageSettingsDialog::run(surface_.dialogParent(), document().Settings, state_.programDir(),
                               state_.prompter(), state_.dialogs(), state_.texts());
  if (!accepted) return;
  CanvasView& canvas = surface_.canvas();
  // Gestures are reset before the page changes, the same order as when a project is opened.
  canvas.resetGestures();
  // The viewport's size goes in with the settings, and the page build that comes out is what the
  // window shows.
  surface_.showPageBuild(
      ApplyPageSettings(context(), *accepted, canvas.viewport()->size(), state_.text("Size")));
}

}  // namespace fotelle
