/*
 * Ties the Edit menu's actions to commands that work on the shared state's context, clipboard and
 * canvas. Undo and redo fetch a history context, run the step and then emit stepApplied, while
 * their actions are switched on and off by the state's signals. Image settings are applied only
 * when the dialog comes back with a value.
 */
#include "editor/edit_controller.h"

#include "commands/page_settings_commands.h"
#include "editor/canvas/canvas_view.h"
#include "editor/design/image_settings_dialog.h"

#include <QAction>

namespace fotelle {

EditController::EditController(EditorState& state, ActionSet& actions, EditorSurface& surface,
                               QObject* parent)
    : Controller(state, actions, surface, parent) {
  attach(ActionId::Undo, [this] { undo(); });
  attach(ActionId::Redo, [this] { redo(); });
  attach(ActionId::Cut, [this] { CutLayers(context(), state_.clipboard()); });
  attach(ActionId::Copy, [this] { CopyLayers(document(), state_.clipboard()); });
  attach(ActionId::Paste, [this] { PasteLayers(context(), state_.clipboard()); });
  attach(ActionId::Delete, [this] { DeleteLayers(context()); });
  attach(ActionId::SelectAll, [this] { surface_.canvas().selectAll(); });
  attach(ActionId::FlipH, [this] { FlipLayers(context(), false); });
  attach(ActionId::FlipV, [this] { FlipLayers(context(), true); });
  attach(ActionId::ImageSettings, [this] { imageSettings(); });

  QAction* undoAction = action(ActionId::Undo);
  QAction* redoAction = action(ActionId::Redo);
  // The state signals only later changes, so the starting look is set by hand.
  undoAction->setEnabled(false);
  redoAction->setEnabled(false);
  connect(&state_, &EditorState::undoEnabledChanged, undoAction, &QAction::setEnabled);
  connect(&state_, &EditorState::redoEnabledChanged, redoAction, &QAction::setEnabled);
}

void EditController::undo() {
  HistoryContext h = context().historyContext();
  Undo(h);
  // Emitted after Undo returns, so listeners read the document as the step left it.
  emit stepApplied();
}

void EditController::redo() {
  HistoryContext h = context().historyContext();
  Redo(h);
  emit stepApplied();
}

void EditController::imageSettings() {
  const std::optional<PageSettings> accepted =
      ImageSettingsDialog::run(surface_.dialogParent(), document().Settings, state_.programDir(),
                               state_.prompter(), state_.dialogs(), state_.texts());
  if (!accepted) return;
  CanvasView& canvas = surface_.canvas();
  // Gestures are reset before ApplyPageSettings works on the page, so none begun on the old page
  // runs on into the new one.
  canvas.resetGestures();
  surface_.showPageBuild(
      ApplyPageSettings(context(), *accepted, canvas.viewport()->size(), state_.text("Size")));
}

}  // namespace fotelle
