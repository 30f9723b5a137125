/*
 * Wires two menu actions to the editor. Preview flattens the current document into a local bitmap
 * and shows it in a full-screen form, while the snapping item writes its checked state to the
 * settings and from there to the canvas's drag session.
 */
#include "editor/canvas/view_controller.h"

#include "editor/canvas/canvas_view.h"
#include "editor/canvas/full_screen_preview.h"
#include "output/flatten.h"
#include "persistence/settings_file.h"

#include <QAction>

namespace fotelle {

ViewController::ViewController(EditorState& state, ActionSet& actions, EditorSurface& surface,
                               QObject* parent)
    : Controller(state, actions, surface, parent) {
  attach(ActionId::Preview, [this] { preview(); });
  // A checked item: its handler is the toggled signal's below.
  attach(ActionId::Snapping, [] {});
  QAction* snap = action(ActionId::Snapping);
  snap->setCheckable(true);
  // Set before the toggled signal is connected, so showing the stored value neither writes the
  // setting back nor reaches for the canvas during construction.
  snap->setChecked(state_.settings().Snapping);
  connect(snap, &QAction::toggled, this, [this](bool on) {
    state_.settings().Snapping = on;
    applySnapping();
  });
}

void ViewController::applySnapping() {
  surface_.canvas().dragSession().snapping.enabled = state_.settings().Snapping;
}

void ViewController::preview() {
  Bitmap32 page;
  FlattenPage(document(), page);
  FullScreenPreview form(page.image(), state_.texts(), surface_.dialogParent());
  form.setWindowState(Qt::WindowFullScreen);
  state_.dialogs().run(form);
}

}  // namespace fotelle
