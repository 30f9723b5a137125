#include "editor/filters/filter_controller.h"

#include "commands/filter_commands.h"
#include "editor/canvas/canvas_view.h"
#include "editor/filters/filter_list.h"
#include "editor/filters/filter_parameter_page.h"
#include "editor/language/captions.h"

#include <QAction>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace fotelle {

FilterController::FilterController(EditorState& state, ActionSet& actions, EditorSurface& surface,
                                   QObject* parent)
    : Controller(state, actions, surface, parent) {
  attach(ActionId::PhotoFilter, [this] { photoFilter(); });
}

void FilterController::buildPages(QWidget* filterPage, QWidget* parameterPage, Captions& captions) {
  filterPage_ = filterPage;
  parameterPageHolder_ = parameterPage;
  // The tiles and the page's controls need the panel's whole width.
  filterPage->layout()->setContentsMargins(2, 4, 2, 2);
  parameterPage->layout()->setContentsMargins(4, 4, 4, 4);
  list_ = new FilterList(filterPage);
  filterPage->layout()->addWidget(list_);
  static_cast<QVBoxLayout*>(filterPage->layout())->setStretchFactor(list_, 1);
  for (const FilterInfo& filter : filterTable()) {
    list_->AddFilter(filter, state_.text(QString::fromLatin1(filter.name)));
  }
  captions.addCustom(list_, [this] {
    applyNames();
    list_->setAccessibleName(state_.text("Filter"));
  });
  connect(list_, &FilterList::filterDoubleClicked, this, &FilterController::useFilter);

  page_ = new FilterParameterPage(state_.texts(), captions, parameterPage);
  page_->setFixedSize(186, 420);
  parameterPage->layout()->addWidget(page_);
  static_cast<QVBoxLayout*>(parameterPage->layout())->addStretch(1);
  connect(page_, &FilterParameterPage::parametersChanged, this, &FilterController::requestPreview);
  connect(page_, &FilterParameterPage::applyRequested, this, &FilterController::apply);
  connect(page_, &FilterParameterPage::cancelRequested, this, &FilterController::cancel);

  // Leaving the parameter page in any way gives the canvas back the layer's look.
  book_ = qobject_cast<QStackedWidget*>(parameterPage->parentWidget());
  if (book_) {
    connect(book_, &QStackedWidget::currentChanged, this, [this] {
      if (!showing(parameterPageHolder_)) stopCanvasPreview();
      // Away from the filter pages the work copy's memory goes back.
      if (!showing(parameterPageHolder_) && !showing(filterPage_)) workCopy_.clear();
    });
  }
  // The canvas shows a filter only on the selected photo: another selection
  // (a press, a marquee, Select All, a deleted layer) moves or ends the
  // canvas preview.
  connect(&state_, &EditorState::selectionChanged, this, &FilterController::followCanvasTarget);
  connect(&state_, &EditorState::layersChanged, this, &FilterController::followCanvasTarget);
  // Undo and redo of a picture: the pages follow the selected photo.
  connect(&state_, &EditorState::pictureRestored, this,
          [this] { followPhoto(document().SelectedLayer(lkPhoto)); });
}

bool FilterController::showing(QWidget* page) const {
  return book_ && page != nullptr && book_->currentWidget() == page;
}

void FilterController::applyNames() {
  for (int n = 0; n < list_->tileCount(); ++n) {
    list_->setName(n, state_.text(QString::fromLatin1(list_->filterOf(n).name)));
  }
}

void FilterController::photoFilter() {
  if (showing(filterPage_)) return;
  surface_.showPage(SidePage::Filter);
  if (TNewRotLayer* photo = document().SelectedLayer(lkPhoto)) showTiles(*photo);
}

void FilterController::followPhoto(TNewRotLayer* layer) {
  if (layer == nullptr || layer->Kind != lkPhoto) return;
  if (showing(filterPage_)) {
    showTiles(*layer);
  } else if (showing(parameterPageHolder_) && page_->number() >= 0) {
    FilterWorkBitmap = FilterPreviewSource(layer->Bitmap, FilterParameterPage::previewBox());
    if (!layer->Locked) workCopy_.prepare(layer->Bitmap);
    requestPreview();
  }
}

void FilterController::useFilter(const FilterInfo* filter) {
  if (filter == nullptr) return;
  TNewRotLayer* photo = document().SelectedLayer(lkPhoto);
  // A locked photo keeps its picture: nothing to apply or to try. The user
  // is told why the double-click did nothing.
  if (photo == nullptr || photo->Bitmap.empty()) {
    state_.ShowStatus("Filters change photos: select a photo layer first.");
    return;
  }
  if (photo->Locked) {
    state_.ShowStatus("The layer is locked!");
    return;
  }
  if (FilterAppliesAtOnce(*filter)) {
    page_->close();
    if (TNewRotLayer* changed =
            ApplyFilter(context(), *filter, {}, workCopy_.take(photo->Bitmap))) {
      showTiles(*changed);
    }
    return;
  }
  FilterWorkBitmap = FilterPreviewSource(photo->Bitmap, FilterParameterPage::previewBox());
  workCopy_.prepare(photo->Bitmap);
  page_->open(*filter);
  surface_.showPage(SidePage::FilterParameter);
  previewAsked_ = true;
  runPreview();  // the page opens showing the filter with its start positions
}

void FilterController::apply() {
  const FilterInfo* filter = page_->filter();
  TNewRotLayer* photo = document().SelectedLayer(lkPhoto);
  if (filter != nullptr && photo != nullptr) {
    if (TNewRotLayer* changed =
            ApplyFilter(context(), *filter, page_->params(), workCopy_.take(photo->Bitmap))) {
      showTiles(*changed);
    }
  }
  // The filtered layer's Refresh has dropped its preview already; this gives
  // the look back when nothing was applied.
  stopCanvasPreview();
  page_->close();
  surface_.showPage(SidePage::Filter);
  surface_.canvas().setFocus(Qt::OtherFocusReason);
}

void FilterController::cancel() {
  stopCanvasPreview();
  page_->close();
  surface_.showPage(SidePage::Filter);
  surface_.canvas().setFocus(Qt::OtherFocusReason);
}

void FilterController::showTiles(TNewRotLayer& photo) {
  list_->setSourceBmp(photo.Bitmap);
  // Ready for Apply by the time the user has chosen a filter.
  if (!photo.Locked) workCopy_.prepare(photo.Bitmap);
}

void FilterController::requestPreview() {
  if (previewAsked_) return;
  previewAsked_ = true;
  QTimer::singleShot(0, this, &FilterController::runPreview);
}

void FilterController::flushPreview() {
  if (previewAsked_) runPreview();
}

void FilterController::runPreview() {
  if (!previewAsked_) return;
  previewAsked_ = false;
  const FilterInfo* filter = page_->filter();
  if (filter == nullptr || !showing(parameterPageHolder_)) return;
  page_->showPreview(FilteredPreview(FilterWorkBitmap, *filter, page_->params()));
  previewOnCanvas();
}

TNewRotLayer* FilterController::canvasTarget() {
  TNewRotLayer* photo = document().SelectedLayer(lkPhoto);
  return photo != nullptr && !photo->Locked ? photo : nullptr;
}

void FilterController::followCanvasTarget() {
  if (page_ == nullptr || page_->filter() == nullptr || !showing(parameterPageHolder_) ||
      canvasLayer_ == canvasTarget()) {
    return;
  }
  stopCanvasPreview();
  requestPreview();
}

void FilterController::previewOnCanvas() {
  TNewRotLayer* photo = canvasTarget();
  if (canvasLayer_ != photo) stopCanvasPreview();
  if (photo == nullptr) return;
  // The view-size crop is taken again only when the picture, its crop or its
  // view size changed since.
  const qint64 key = photo->Bitmap.image().cacheKey();
  const QSize size = photo->viewSize();
  if (canvasLayer_ != photo || key != canvasSourceKey_ || size != canvasSourceSize_ ||
      photo->CropRect != canvasSourceCrop_) {
    canvasLayer_ = photo;
    canvasSource_ = photo->ViewCrop();
    canvasSourceKey_ = key;
    canvasSourceSize_ = size;
    canvasSourceCrop_ = photo->CropRect;
  }
  if (canvasSource_.empty()) return;
  const FilterInfo& filter = *page_->filter();
  const double scale =
      photo->CropRect.width() > 0 ? double(canvasSource_.width()) / photo->CropRect.width() : 1.0;
  photo->ShowFilterPreview(
      FilteredPreview(canvasSource_, filter, ViewScaledParams(filter, page_->params(), scale)));
}

void FilterController::stopCanvasPreview() {
  if (TNewRotLayer* layer = canvasLayer_.get(); layer && layer->showsFilterPreview()) {
    layer->ShowFilterPreview(Bitmap32());
  }
  canvasLayer_.reset();
  canvasSource_ = Bitmap32();
}

}  // namespace fotelle
