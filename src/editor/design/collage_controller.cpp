#include "editor/design/collage_controller.h"

#include "editor/canvas/canvas_view.h"
#include "editor/design/collage_page.h"
#include "editor/design/collage_preview.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace fotelle {

CollageController::CollageController(EditorState& state, ActionSet& actions, EditorSurface& surface,
                                     QObject* parent)
    : Controller(state, actions, surface, parent),
      preview_(new CollagePreview(state.document(), this)) {
  attach(ActionId::MakeCollage, [this] { makeCollage(); });
  // The page's photos come and go (and get locked), the page changes size.
  const auto followDocument = [this] {
    if (preview_->active()) preview_->documentChanged();
    updateEnabled();
  };
  connect(&state_, &EditorState::layersChanged, this, followDocument);
  connect(&state_, &EditorState::pageChanged, this, followDocument);
  connect(preview_, &CollagePreview::changed, this, &CollageController::showState);
  connect(&state_, &EditorState::languageChanged, this, &CollageController::showState);
  updateEnabled();
}

// The window deletes its canvas before its controllers: the canvas never
// holds the preview beyond it.
CollageController::~CollageController() = default;

void CollageController::buildPage(QWidget* page, Captions& captions) {
  pageHolder_ = page;
  page->layout()->setContentsMargins(6, 4, 6, 6);
  page_ = new CollagePage(state_.texts(), captions, page);
  // The page's own stretch keeps OK and Cancel at the bottom.
  static_cast<QVBoxLayout*>(page->layout())->addWidget(page_, 1);
  page_->showOptions(preview_->options());
  connect(page_, &CollagePage::modeChosen, preview_, &CollagePreview::setMode);
  connect(page_, &CollagePage::spacingChanged, preview_, &CollagePreview::setSpacing);
  connect(page_, &CollagePage::marginChanged, preview_, &CollagePreview::setMargin);
  connect(page_, &CollagePage::shuffleRequested, preview_, &CollagePreview::shuffle);
  connect(page_, &CollagePage::accepted, this, &CollageController::accept);
  connect(page_, &CollagePage::cancelled, this, &CollageController::cancel);
  // Leaving the page any other way (another page's button) leaves the page's
  // layers as they are.
  book_ = qobject_cast<QStackedWidget*>(page->parentWidget());
  if (book_) {
    connect(book_, &QStackedWidget::currentChanged, this, [this] {
      if (!ending_ && preview_->active() && book_->currentWidget() != pageHolder_) end(false);
    });
  }
}

void CollageController::updateEnabled() {
  const bool chosen = surface_.chosenPhotos().size() > 1;
  action(ActionId::MakeCollage)->setEnabled(chosen || !CollagePhotosOf(document(), {}).empty());
}

void CollageController::makeCollage() {
  // One photo chosen is what any click leaves: only a choice of several
  // means these photos.
  QStringList chosen = surface_.chosenPhotos();
  if (chosen.size() < 2) chosen.clear();
  begin(CollagePhotosOf(document(), chosen));
}

void CollageController::offer(const QStringList& photos) {
  begin(CollagePhotosOf(document(), photos));
}

void CollageController::begin(const std::vector<CollagePhoto>& photos) {
  if (photos.empty() || page_ == nullptr) return;
  if (!preview_->active()) {
    const SidePage shown = surface_.currentPage();
    returnTo_ = shown == SidePage::Collage ? SidePage::ImportPhoto : shown;
  }
  preview_->start(photos, pictureBox(int(photos.size())));
  page_->showOptions(preview_->options());
  surface_.canvas().setViewPreview(preview_->viewPreview());
  surface_.showPage(SidePage::Collage);
  showState();
  page_->okButton()->setFocus(Qt::OtherFocusReason);
}

void CollageController::end(bool backToPage) {
  ending_ = true;
  surface_.canvas().setViewPreview(nullptr);
  preview_->stop();
  if (backToPage) surface_.showPage(returnTo_.value_or(SidePage::ImportPhoto));
  returnTo_.reset();
  ending_ = false;
}

void CollageController::accept() {
  if (!preview_->layout()) return;
  const std::vector<CollagePhoto> photos = preview_->photos();
  const layout::Options options = preview_->options();
  end(true);
  // The full pictures are decoded now, on the workers.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  MakeCollage(context(), photos, options);
  QApplication::restoreOverrideCursor();
  // Ctrl+Z takes the collage back at once.
  surface_.canvas().setFocus(Qt::OtherFocusReason);
}

void CollageController::cancel() {
  end(true);
  surface_.canvas().setFocus(Qt::OtherFocusReason);
}

int CollageController::pictureBox(int photos) const {
  const QRect page = state_.document().pageViewRect();
  const int side = std::max({page.width(), page.height(), 1});
  const double share = std::sqrt(double(page.width()) * page.height() / std::max(photos, 1));
  return std::clamp(int(std::ceil(2 * share)), 128, std::max(side, 128));
}

void CollageController::showState() {
  if (page_ != nullptr) page_->showState(*preview_);
  surface_.canvas().viewport()->update();
}

}  // namespace fotelle
