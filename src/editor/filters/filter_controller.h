#pragma once

#include "commands/filter_commands.h"
#include "editor/controller.h"
#include "imaging/bitmap32.h"
#include "imaging/bmp_filter.h"

#include <QPointer>

class QStackedWidget;

namespace fotelle {

class Captions;
class FilterList;
class FilterParameterPage;

// The filter panel: the "Photo Filter" button, the "Filter" page's preview
// tiles and the "Filter Parameter" page. While the parameter page is open the
// canvas shows the selected photo with the filter as the parameters move,
// computed on the layer's view-size picture; Apply filters the full-size
// picture as one undo step, Cancel gives the layer back its look.
//
// Previews are computed on the interface thread, but never more than one per
// turn of the event loop: a parameter change only asks for a preview, and the
// preview then reads the parameters as they are, so a slider drag never
// leaves stale previews queued behind it.
class FilterController : public Controller {
  Q_OBJECT

 public:
  FilterController(EditorState& state, ActionSet& actions, EditorSurface& surface,
                   QObject* parent = nullptr);

  // Fills the two side pages (their parent is the side panel's page book).
  void buildPages(QWidget* filterPage, QWidget* parameterPage, Captions& captions);
  FilterList* filterList() const { return list_; }
  FilterParameterPage* parameterPage() const { return page_; }

  // The "Photo Filter" button: shows the "Filter" page with the selected
  // photo's previews.
  void photoFilter();
  // A layer was pressed on the canvas, or undo or redo gave a layer another
  // picture: the page on show follows the selected photo.
  void followPhoto(TNewRotLayer* layer);
  // A double-click on a tile.
  void useFilter(const FilterInfo* filter);
  void apply();
  void cancel();
  // Runs a preview asked for and not yet run (tests, benchmarks).
  void flushPreview();

 private:
  bool showing(QWidget* page) const;
  void applyNames();
  void showTiles(TNewRotLayer& photo);
  void requestPreview();
  void runPreview();
  void previewOnCanvas();
  void stopCanvasPreview();
  // The photo the canvas preview belongs on: the selected one, unless locked.
  TNewRotLayer* canvasTarget();
  // Moves the canvas preview to the photo it belongs on, or ends it.
  void followCanvasTarget();

  QPointer<QStackedWidget> book_;
  QWidget* filterPage_ = nullptr;
  QWidget* parameterPageHolder_ = nullptr;
  FilterList* list_ = nullptr;
  FilterParameterPage* page_ = nullptr;
  // The parameter page's preview source: the photo fitted into the preview
  // box, left as it is while parameters are tried.
  Bitmap32 FilterWorkBitmap;
  // The layer showing a filter on the canvas, and the view-size crop of its
  // picture the canvas preview is computed from (with what it was made of).
  LayerHandle<TNewRotLayer> canvasLayer_;
  Bitmap32 canvasSource_;
  qint64 canvasSourceKey_ = 0;
  QSize canvasSourceSize_;
  IntRect canvasSourceCrop_;
  // A copy of the selected photo's picture for Apply, made in the background.
  FilterWorkCopy workCopy_;
  bool previewAsked_ = false;
};

}  // namespace fotelle
