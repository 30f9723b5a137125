/*
 * Shows a scrolling grid of filter tiles and reports which filter was double-clicked. The tiles
 * share one reduced source picture; replacing it recomputes each preview, while adding a tile
 * computes just that one. The grid is laid out again whenever a tile is added or the area is
 * resized.
 */
#include "editor/filters/filter_list.h"

#include "commands/filter_commands.h"
#include "editor/pages/pic_file_list.h"

#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace fotelle {

namespace {

constexpr int kTileSide = 80;
constexpr int kColumnStep = 82;
// Rows leave room for a second line of a name under the tile above.
constexpr int kRowStep = 92;

}  // namespace

FilterList::FilterList(QWidget* parent) : QScrollArea(parent) {
  // placeTiles sizes the inner widget by hand, and the scroll range follows from that size.
  setWidgetResizable(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFrameShape(QFrame::NoFrame);
  setWidget(new QWidget(this));
}

void FilterList::AddFilter(const FilterInfo& filter, const QString& name) {
  auto* tile = new PicPanel(QSize(kTileSide, kTileSide), widget());
  tile->setShowName(ShowName);
  tile->setText(name);
  tile->setFileName(QString::fromLatin1(filter.name));
  connect(tile, &PicPanel::clicked, this, [this](PicPanel* t) {
    // One tile at most is selected. The second test spares a tile that is clicked again from being
    // switched off and on.
    if (selected_ && selected_ != t) selected_->setSelected(false);
    selected_ = t;
    t->setSelected(true);
    setFocus();
    emit clicked();
  });
  // Only the address is kept, so the filter must outlive this list.
  const FilterInfo* info = &filter;
  connect(tile, &PicPanel::doubleClicked, this, [this, info] { emit filterDoubleClicked(info); });
  entries_.push_back({tile, info});
  showPreview(entries_.back());
  placeTiles();
}

void FilterList::setSourceBmp(const Bitmap32& picture) {
  source_ = FilterTileSource(picture);
  for (const Entry& entry : entries_) showPreview(entry);
}

void FilterList::showPreview(const Entry& entry) {
  // Every filter with its defaults: the all-zero block.
  entry.tile->ShowBitmap(source_.empty() ? QImage()
                                         : FilteredPreview(source_, *entry.filter, {}).image());
}

void FilterList::setName(int n, const QString& name) {
  if (n >= 0 && n < tileCount()) entries_[size_t(n)].tile->setText(name);
}

void FilterList::placeTiles() {
  // A column counts once 42 of its 82 pixels fit: a viewport 124 wide gives 164 / 82 = 2 columns,
  // one 123 wide gives 1. The minimum of 1 also keeps the divisions below from dividing by zero.
  const int columns = std::max(1, (viewport()->width() + 40) / kColumnStep);
  int bottom = 0;
  for (size_t k = 0; k < entries_.size(); ++k) {
    // With 2 columns, tile 3 lands in column 1 of row 1, at (84, 94).
    const QPoint at(int(k) % columns * kColumnStep + 2, int(k) / columns * kRowStep + 2);
    entries_[k].tile->move(at);
    entries_[k].tile->show();
    bottom = std::max(bottom, at.y() + kRowStep);
  }
  widget()->resize(viewport()->width(), bottom);
}

void FilterList::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  placeTiles();
}

void FilterList::wheelEvent(QWheelEvent* event) {
  QScrollBar* bar = verticalScrollBar();
  bar->triggerAction(event->angleDelta().y() < 0 ? QAbstractSlider::SliderSingleStepAdd
                                                 : QAbstractSlider::SliderSingleStepSub);
  event->accept();
}

}  // namespace fotelle
