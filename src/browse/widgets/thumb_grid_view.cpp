/*
 * Lays out a browser's thumbnails as a scrolling grid, paints them, and turns mouse, wheel and key
 * input into selection changes and signals. relayout() works out the box size, the grid and the
 * scroll bar's range from the settings, the visible items and the widget's size. Painting,
 * hit-testing and scrolling read that stored result, so relayout() has to run again when one of
 * its inputs changes. Scrolling tells the browser which item comes first on screen, and the
 * browser's signals drop outdated scaled pictures and cause repaints. A press only records where
 * it happened; the selection changes on release, or when the pointer has moved far enough to be a
 * drag.
 */
#include "browse/widgets/thumb_grid_view.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>

namespace fotelle {

// With no valid frameSelected the default frame (0, 128, 255) gives (255, 127, 0).
QColor ThumbGridColours::selected() const {
  if (frameSelected.isValid()) return frameSelected;
  return QColor(255 - frame.red(), 255 - frame.green(), 255 - frame.blue());
}

// Red is in the lowest byte: 0x00FF8000 becomes red 0, green 128, blue 255. The top byte is
// ignored.
QColor ColourFromRgbValue(uint32_t bgr) {
  return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

ThumbGridView::ThumbGridView(const TThumbsSettings& settings, const ThumbGridColours& colours,
                             QWidget* parent)
    : QAbstractScrollArea(parent), browser_(settings), colours_(colours) {
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::StrongFocus);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Qt no longer clears the background with this attribute, so paintEvent() has to fill the whole
  // exposed area itself.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  QFont f = font();
  // Qt accepts only point sizes above zero, so a setting of 0 or less becomes 1.
  f.setPointSize(std::max(1, settings.CaptionFontPoints));
  setFont(f);
  connect(&browser_, &TThumbsBrowser::listChanged, this, [this] {
    // The pictures are keyed by item address, so none may be kept once the list has changed.
    scaled_.clear();
    anchor_ = -1;  // positions may have moved
    relayout();
    viewport()->update();
  });
  connect(&browser_, &TThumbsBrowser::thumbLoaded, this, &ThumbGridView::thumbLoaded);
  relayout();
}

ThumbGridView::~ThumbGridView() {
  // The loader is stopped before the view's pieces go.
  browser_.blockSignals(true);
  // Signals are blocked by now, so nothing the browser emits while stopping can reach a view that
  // is being destroyed.
  browser_.stopLoader();
}

void ThumbGridView::setColours(const ThumbGridColours& colours) {
  colours_ = colours;
  viewport()->update();
}

// Counts one line for each caption flag that is set: three flags, one of them cap_ShowFileExt,
// give 2 lines.
int ThumbGridView::captionLineCount() const {
  const TThumbsSettings& s = browser_.settings();
  if (!s.ShowCaptions) return 0;
  // Only the extension flag adds no line of its own.
  int lines = 0;
  // The test for 0 ends the loop should the shift ever push the bit out of the 32.
  for (uint32_t bit = 1; bit != 0 && bit <= cap_ShowEXIF_XPComment; bit <<= 1) {
    if ((s.ThumbCaption_Settings & bit) != 0 && bit != cap_ShowFileExt) ++lines;
  }
  return lines;
}

void ThumbGridView::relayout() {
  // Changing the scroll bar below can bring a resize event straight back into this method; the
  // flag makes that inner call do nothing.
  if (layingOut_) return;
  layingOut_ = true;
  const TThumbsSettings& s = browser_.settings();
  const auto& visible = browser_.visibleItems();
  // Every box has the size of the first one; the lines the settings ask for
  // stand in for an item not loaded yet.
  box_ = BoxSize(s, captionLineCount());
  if (!visible.empty() && visible.front()->boxWidth > 0 && visible.front()->boxHeight > 0) {
    box_ = QSize(visible.front()->boxWidth, visible.front()->boxHeight);
  }
  const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  // The widget's full size goes in, not the viewport's, so the result does not depend on whether
  // the bar is showing at the moment.
  grid_ = LayoutGrid(width(), height(), barWidth, int(visible.size()), box_, s.ThumbsSpacing);
  setVerticalScrollBarPolicy(grid_.scrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  QScrollBar* bar = verticalScrollBar();
  // The range is the part that does not fit: 1000 pixels of rows in a height of 400 scroll from 0
  // to 600.
  const int maximum = grid_.scrollBar ? std::max(0, grid_.totalHeight - height()) : 0;
  bar->setRange(0, maximum);
  // One row a small step, two rows a large one.
  bar->setSingleStep(std::max(1, grid_.cellHeight));
  bar->setPageStep(std::max(1, 2 * grid_.cellHeight));
  // Needed besides scrollContentsBy(), which runs only when the bar's value changes: a new column
  // count changes the first index even at the same value. It follows setRange(), which may have
  // clamped the value.
  browser_.setFirstVisibleIndex(grid_.firstVisibleIndex(bar->value()));
  layingOut_ = false;
}

int ThumbGridView::scrollOffset() const {
  return grid_.scrollBar ? verticalScrollBar()->value() : 0;
}

QRect ThumbGridView::itemRect(int index) const {
  const QPoint at = grid_.itemPosition(index, browser_.settings().ThumbsSpacing, scrollOffset());
  return QRect(at, box_);
}

// Example with cells of 110 x 130, spacing 10, left offset 5, 4 columns and a scroll offset of
// 130: the point (130, 20) becomes x 125, y 150, so column 1, row 1, index 5. Inside the cell it
// lies at (5, 10), which is in the box.
int ThumbGridView::itemAt(QPoint viewportPoint) const {
  const int count = int(browser_.visibleItems().size());
  if (count == 0 || grid_.cellWidth <= 0 || grid_.cellHeight <= 0) return -1;
  const int spacing = browser_.settings().ThumbsSpacing;
  const int x = viewportPoint.x() - grid_.leftOffset;
  const int y = viewportPoint.y() + scrollOffset();
  // Integer division rounds toward zero, so a small negative value would otherwise count as column
  // or row 0.
  if (x < 0 || y < 0) return -1;
  const int column = x / grid_.cellWidth;
  const int row = y / grid_.cellHeight;
  // Without this check a point right of the last column would get the index of an item in the next
  // row.
  if (column >= grid_.columns) return -1;
  const int index = row * grid_.columns + column;
  if (index >= count) return -1;
  // Inside the cell, only the box counts: the spacing round it is "between".
  const int cx = x - column * grid_.cellWidth - spacing;
  const int cy = y - row * grid_.cellHeight - spacing;
  if (cx < 0 || cy < 0 || cx >= box_.width() || cy >= box_.height()) return -1;
  return index;
}

// Looks up only the front of the selection. If that item is not among the visible ones the result
// is -1, though selectedFile() still names it.
int ThumbGridView::selectedIndex() const {
  const auto& selection = browser_.selection();
  if (selection.empty()) return -1;
  const auto& visible = browser_.visibleItems();
  const auto found = std::find(visible.begin(), visible.end(), selection.front());
  return found == visible.end() ? -1 : int(found - visible.begin());
}

QString ThumbGridView::selectedFile() const {
  const auto& selection = browser_.selection();
  return selection.empty() ? QString() : selection.front()->fileName;
}

QStringList ThumbGridView::selectedFiles() const {
  QStringList files;
  for (const TThumbEx* item : browser_.selection()) files << item->fileName;
  return files;
}

bool ThumbGridView::isSelected(int index) const {
  const auto& visible = browser_.visibleItems();
  return index >= 0 && index < int(visible.size()) && visible[size_t(index)]->selected;
}

// Emits nothing: callers that act for the user emit selectionChanged themselves. Passing -1 also
// clears the anchor, so the next Shift+click acts as a plain click.
void ThumbGridView::selectIndex(int index) {
  browser_.selectOnly(index);
  anchor_ = index;
  if (index >= 0 && grid_.scrollBar) {
    const QRect r = itemRect(index);
    QScrollBar* bar = verticalScrollBar();
    if (r.top() < 0) {
      // The rectangle is already scrolled, so a negative top is the distance hidden above. A top
      // of -30 with spacing 10 scrolls back by 40 and leaves the box 10 below the edge.
      bar->setValue(bar->value() + r.top() - browser_.settings().ThumbsSpacing);
    } else if (r.bottom() >= viewport()->height()) {
      // QRect::bottom() is the last row inside the box, hence the 1. A bottom of 449 in a viewport
      // of 400 with spacing 10 scrolls by 60, which puts the bottom at 389 with 10 free rows under
      // it.
      bar->setValue(bar->value() + r.bottom() - viewport()->height() + 1 +
                    browser_.settings().ThumbsSpacing);
    }
  }
  viewport()->update();
}

// Uses the item's stored captions, or builds them from the settings while it has none. An index or
// line out of range gives an empty text, which drawItem() takes as the end of the caption.
QString ThumbGridView::shownCaption(int index, int line) const {
  const auto& visible = browser_.visibleItems();
  if (index < 0 || index >= int(visible.size())) return {};
  const TThumbEx& item = *visible[size_t(index)];
  const TThumbsSettings& s = browser_.settings();
  const QStringList lines =
      item.captions.isEmpty() ? CaptionLines(item, s.ThumbCaption_Settings) : item.captions;
  if (line < 0 || line >= lines.size()) return {};
  const QFontMetrics metrics(font());
  // Only the file name line carries the extension, and only when it is shown.
  const bool nameLine = line == 0 && (s.ThumbCaption_Settings & cap_ShowFileName) != 0;
  const QString ext =
      nameLine && (s.ThumbCaption_Settings & cap_ShowFileExt) != 0 ? item.ext : QString();
  const QString caption = nameLine && nameShown ? nameShown(lines[line]) : lines[line];
  // The text gets 4 pixels less than the box: a box 104 wide leaves 100. Widths are measured in
  // the widget's font, the one the viewport's painter starts with.
  return ShortenCaption(caption, ext, box_.width() - 4,
                        [&](const QString& text) { return metrics.horizontalAdvance(text); });
}

// An item without a picture gets a null image stored as well, so thumbLoaded() must remove the
// entry before the real picture can show. The returned reference points into the hash, so use it
// before the hash changes again.
const QImage& ThumbGridView::scaledThumb(const TThumbEx& item) const {
  auto found = scaled_.find(&item);
  if (found != scaled_.end()) return *found;
  QImage image;
  if (!item.thumb.image().isNull() && item.displayWidth > 0 && item.displayHeight > 0) {
    const QSize target(item.displayWidth, item.displayHeight);
    image =
        item.thumb.image().size() == target
            ? item.thumb.image()
            : item.thumb.image().scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  return *scaled_.insert(&item, image);
}

// An item without a picture is dragged as a plain square, as wide as the box, in the selection
// colour.
QPixmap ThumbGridView::dragPixmap(int index) const {
  const auto& visible = browser_.visibleItems();
  if (index < 0 || index >= int(visible.size())) return {};
  const QImage& image = scaledThumb(*visible[size_t(index)]);
  if (image.isNull()) {
    QPixmap blank(box_.width(), box_.width());
    blank.fill(colours_.selected());
    return blank;
  }
  return QPixmap::fromImage(image);
}

// The top of the box is a square of its full width for picture and frame; any height beyond that
// is the caption. The index is not checked here, so the caller must pass a valid one.
void ThumbGridView::drawItem(QPainter& p, int index, QRect box) const {
  const TThumbEx& item = *browser_.visibleItems()[size_t(index)];
  const TThumbsSettings& s = browser_.settings();
  const int b = box.width();
  p.fillRect(box, colours_.background);
  const QImage& picture = scaledThumb(item);
  if (!picture.isNull()) {
    // Centres the picture in the square: 120 x 90 in a box 160 wide starts 20 from the left and 35
    // from the top.
    p.drawImage(box.left() + (b - picture.width()) / 2, box.top() + (b - picture.height()) / 2,
                picture);
  }
  const QColor frame = item.selected ? colours_.selected() : colours_.frame;
  if (s.ThumbsFrameSize > 0) {
    // A pen of the frame's width whose middle runs half a frame inside the
    // square's border: the frame lies wholly inside the box.
    const int fs = s.ThumbsFrameSize;
    QPen pen(frame, fs);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const qreal half = fs / 2.0;
    // With a frame of 4 and a box 100 wide the pen's middle runs from 2 to 98, so the ink covers 0
    // to 100.
    p.drawRect(QRectF(box.left() + half, box.top() + half, b - fs, b - fs));
  }
  if (box.height() > b) {
    const QRect caption(box.left(), box.top() + b, b, box.height() - b);
    if (item.selected) p.fillRect(caption, colours_.selected());
    p.setPen(palette().color(QPalette::Text));
    const int lineStep = 2 * std::max(1, s.CaptionFontPoints);
    for (int k = 0; k * lineStep < caption.height(); ++k) {
      const QString text = shownCaption(index, k);
      // The first empty text ends the caption, so lines after it are not drawn.
      if (text.isEmpty()) break;
      p.drawText(QRect(caption.left(), caption.top() + k * lineStep, b, lineStep),
                 Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
  }
}

void ThumbGridView::paintEvent(QPaintEvent* event) {
  QPainter p(viewport());
  p.fillRect(event->rect(), colours_.control);
  const auto& visible = browser_.visibleItems();
  if (visible.empty() || grid_.cellHeight <= 0) return;
  const int first = grid_.firstVisibleIndex(scrollOffset());
  const QRect area = event->rect();
  for (int i = first; i < int(visible.size()); ++i) {
    const QRect r = itemRect(i);
    // Boxes never move up as the index grows, so the first one below the exposed area ends the
    // loop. Boxes beside or above it are only skipped.
    if (r.top() > area.bottom()) break;
    if (!r.intersects(area)) continue;
    drawItem(p, i, r);
  }
}

void ThumbGridView::thumbLoaded(int index) {
  const auto& visible = browser_.visibleItems();
  if (index < 0 || index >= int(visible.size())) return;
  // Drops what was stored before the item loaded, which may be a null image, so that the next
  // paint scales the new picture.
  scaled_.remove(visible[size_t(index)]);
  // The first item sets every box: its loading may change the grid.
  if (index == 0 && QSize(visible.front()->boxWidth, visible.front()->boxHeight) != box_ &&
      visible.front()->boxWidth > 0) {
    relayout();
    viewport()->update();
    return;
  }
  viewport()->update(itemRect(index));
}

void ThumbGridView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // Read while grid_ still has the old columns. At an offset of two rows, going from 5 columns to
  // 4 moves the first index from 10 to 8.
  const int firstBefore = grid_.firstVisibleIndex(scrollOffset());
  relayout();
  // Loading starts again from what is on screen now.
  if (browser_.isLoading() && grid_.firstVisibleIndex(scrollOffset()) != firstBefore) {
    browser_.sizeChanged();
  }
  viewport()->update();
}

// The distances are not needed: the whole viewport is drawn again from the bar's new value.
void ThumbGridView::scrollContentsBy(int, int) {
  browser_.setFirstVisibleIndex(grid_.firstVisibleIndex(scrollOffset()));
  viewport()->update();
}

void ThumbGridView::wheelEvent(QWheelEvent* event) {
  // With nothing to scroll the event is left to the parent widget.
  if (!grid_.scrollBar) {
    event->ignore();
    return;
  }
  // One row a notch; fine-grained wheels add up to whole notches.
  wheelRemainder_ += event->angleDelta().y();
  // Qt reports 120 for one notch of a common wheel. Three events of 50 add up to 150, which
  // scrolls one row and keeps 30 for later. A positive angle scrolls up, hence the subtraction
  // below.
  const int notches = wheelRemainder_ / 120;
  wheelRemainder_ -= notches * 120;
  QScrollBar* bar = verticalScrollBar();
  bar->setValue(bar->value() - notches * bar->singleStep());
  event->accept();
}

// The arrow, page, Home and End keys move the scroll bar and leave the selection alone.
void ThumbGridView::keyPressEvent(QKeyEvent* event) {
  QScrollBar* bar = verticalScrollBar();
  switch (event->key()) {
    case Qt::Key_PageUp:
      bar->triggerAction(QAbstractSlider::SliderPageStepSub);
      break;
    case Qt::Key_PageDown:
      bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
      break;
    case Qt::Key_Up:
      bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
      break;
    case Qt::Key_Down:
      bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
      break;
    case Qt::Key_Home:
      bar->triggerAction(QAbstractSlider::SliderToMinimum);
      break;
    case Qt::Key_End:
      bar->triggerAction(QAbstractSlider::SliderToMaximum);
      break;
    case Qt::Key_A:
      // Only Ctrl alone with A selects; other modifiers, or an empty grid, go to the base class.
      if (event->modifiers() != Qt::ControlModifier || browser_.visibleItems().empty()) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
      }
      browser_.selectRange(0, int(browser_.visibleItems().size()) - 1);
      viewport()->update();
      // No thumbnail was clicked, so the first index is given. The anchor stays where it was.
      emit selectionChanged(0);
      break;
    default:
      QAbstractScrollArea::keyPressEvent(event);
      return;
  }
  event->accept();
}

void ThumbGridView::mousePressEvent(QMouseEvent* event) {
  pressPoint_ = event->position().toPoint();
  // Stays -1 for a press between boxes or with another button, which keeps mouseMoveEvent() from
  // starting a drag.
  pressIndex_ = event->button() == Qt::LeftButton ? itemAt(pressPoint_) : -1;
  pressed_ = event->button() == Qt::LeftButton;
  // Focus stays where it is while the release that ends a double-click is still awaited.
  if (!afterDoubleClick_) setFocus(Qt::MouseFocusReason);
  event->accept();
}

void ThumbGridView::mouseMoveEvent(QMouseEvent* event) {
  if (!pressed_ || pressIndex_ < 0 || !(event->buttons() & Qt::LeftButton)) return;
  if ((event->position().toPoint() - pressPoint_).manhattanLength() <
      QApplication::startDragDistance()) {
    return;
  }
  // The drag carries the thumbnail it started on, selected or not before;
  // one started on a thumbnail of a selection of several carries them all.
  const int index = pressIndex_;
  // Cleared before the signals, because a receiver may run a whole drag inside dragStarted.
  // Further moves cannot start a second drag, and a later release does not count as a click.
  pressed_ = false;
  pressIndex_ = -1;
  if (!isSelected(index) || browser_.selection().size() < 2) {
    selectIndex(index);
    emit selectionChanged(index);
  }
  emit dragStarted(index);
}

void ThumbGridView::mouseReleaseEvent(QMouseEvent* event) {
  const bool wasPressed = pressed_;
  pressed_ = false;
  pressIndex_ = -1;
  // Qt sends press, release, double-click, release. This last release must not select again, so it
  // only clears the flag.
  if (afterDoubleClick_) {
    afterDoubleClick_ = false;
    return;
  }
  if (!wasPressed || event->button() != Qt::LeftButton) return;
  const int index = itemAt(event->position().toPoint());
  if (index < 0) return;  // between items: nothing changes
  const Qt::KeyboardModifiers keys = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
  if (keys == Qt::ControlModifier) {
    browser_.toggleSelected(index);
    // The anchor moves here even when the click took the thumbnail out of the selection.
    anchor_ = index;
    viewport()->update();
  } else if (keys == Qt::ShiftModifier && anchor_ >= 0) {
    browser_.selectRange(anchor_, index);  // the run's start stays for the next Shift+click
    viewport()->update();
  } else {
    // A plain click comes here, and so do Ctrl+Shift together and a Shift+click without an anchor.
    selectIndex(index);
  }
  emit selectionChanged(index);
}

void ThumbGridView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // Set even for a double-click between thumbnails, since its release follows in either case.
  afterDoubleClick_ = true;
  pressed_ = false;
  // Only a double-click on a thumbnail places it: one between the thumbnails
  // does not place the one chosen earlier.
  const int index = itemAt(event->position().toPoint());
  if (index < 0) return;
  // The thumbnail double-clicked is the one placed, whatever else was selected.
  if (index != selectedIndex() || browser_.selection().size() > 1) {
    // The selection is settled and announced first, so a receiver of itemDoubleClicked already
    // finds this thumbnail selected.
    selectIndex(index);
    emit selectionChanged(index);
  }
  emit itemDoubleClicked(index);
}

}  // namespace fotelle
