#pragma once

#include "core/document.h"
#include "editor/actions/action_table.h"
#include "editor/actions/side_page.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace fotelle {

class CanvasView;

// What the controllers may ask of the window around them: where dialogs go,
// the canvas, which side page shows, the photo browser's choice, and the
// status bar's indicators. The
// main window implements it; controllers never see the window itself.
class EditorSurface {
 public:
  virtual ~EditorSurface() = default;

  virtual QWidget* dialogParent() = 0;
  virtual CanvasView& canvas() = 0;
  virtual void showPage(SidePage page) = 0;
  // The side page on show.
  virtual SidePage currentPage() const = 0;
  // The photos selected in the photo browser, in the order they were selected.
  virtual QStringList chosenPhotos() const = 0;
  // Rebuilds the page picture (fitting the view when asked) and shows it.
  virtual void rebuildPage(bool fit) = 0;
  // Shows a rebuilt page: its size label, the view scale, the canvas.
  virtual void showPageBuild(const Document::PageBuild& build) = 0;
  // The "Image:" control shows a layer's scale.
  virtual void showLayerScale(int percent) = 0;
  // The widget that shows an action on the toolbar (a pop-up opens below
  // it), or null.
  virtual QWidget* toolbarWidget(ActionId id) = 0;
  // The progress bar of the status bar: `done` of `total` steps; hidden when
  // `done` reaches `total`.
  virtual void showProgress(int done, int total) = 0;
};

}  // namespace fotelle
