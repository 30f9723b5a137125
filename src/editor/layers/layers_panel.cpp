#include "editor/layers/layers_panel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>

namespace fotelle {

namespace {

constexpr int kThumbnailSide = 40;
constexpr int kLockWidth = 26;
constexpr int kLockedRole = Qt::UserRole + 1;

// A padlock, shut and dark when locked, open and faint when not.
void paintPadlock(QPainter& p, const QRect& area, bool locked) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  const QColor colour = locked ? QColor(40, 40, 40) : QColor(150, 150, 150);
  const QRectF body(area.center().x() - 6.5, area.center().y() - 1, 13, 10);
  QPainterPath shackle;
  const double left = body.left() + 3, right = body.right() - 3;
  const double lift = locked ? 0 : 4;  // an open shackle stands up on one side
  shackle.moveTo(left, body.top() - lift);
  shackle.lineTo(left, body.top() - 4 - lift);
  shackle.arcTo(QRectF(left, body.top() - 8 - lift, right - left, 8), 180, -180);
  shackle.lineTo(right, locked ? body.top() : body.top() - 4 - lift);
  p.setPen(QPen(colour, 1.8));
  p.setBrush(Qt::NoBrush);
  p.drawPath(shackle);
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawRoundedRect(body, 2, 2);
  p.restore();
}

class LineDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem rest = option;
    rest.rect.setRight(option.rect.right() - kLockWidth);
    QStyledItemDelegate::paint(p, rest, index);
    // The padlock's column shares the line's highlight.
    if (option.state & QStyle::State_Selected)
      p->fillRect(QRect(rest.rect.right() + 1, option.rect.top(), kLockWidth, option.rect.height()),
                  option.palette.highlight());
    const QRect lock(option.rect.right() - kLockWidth + 1, option.rect.top(), kLockWidth,
                     option.rect.height());
    paintPadlock(*p, lock, index.data(kLockedRole).toBool());
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    return {s.width() + kLockWidth, std::max(s.height(), kThumbnailSide + 6)};
  }
};

}  // namespace

LayersPanel::LayersPanel(QWidget* parent) : QListWidget(parent) {
  setObjectName("LayersList");
  // The document holds the selection; the list only shows it.
  setSelectionMode(QAbstractItemView::MultiSelection);
  setIconSize(QSize(kThumbnailSide, kThumbnailSide));
  setItemDelegate(new LineDelegate(this));
  setUniformItemSizes(true);
  setTextElideMode(Qt::ElideRight);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void LayersPanel::setLineCount(int n) {
  while (count() > n) delete takeItem(count() - 1);
  while (count() < n) addItem(new QListWidgetItem);
}

void LayersPanel::setLine(int row, const Line& line) {
  QListWidgetItem* it = item(row);
  if (it == nullptr) return;
  it->setText(line.text);
  it->setData(Qt::AccessibleTextRole, line.accessible);
  it->setToolTip(line.accessible);
  it->setIcon(QIcon(QPixmap::fromImage(line.thumbnail)));
  it->setData(kLockedRole, line.locked);
  it->setSelected(line.selected);
}

bool LayersPanel::lineLocked(int row) const {
  const QListWidgetItem* it = item(row);
  return it != nullptr && it->data(kLockedRole).toBool();
}

QRect LayersPanel::lockRect(int row) const {
  const QRect r = visualItemRect(item(row));
  return {r.right() - kLockWidth + 1, r.top(), kLockWidth, r.height()};
}

int LayersPanel::gapAt(QPoint point) const {
  for (int row = 0; row < count(); ++row) {
    const QRect r = visualItemRect(item(row));
    if (point.y() < r.center().y()) return row;
  }
  return count();
}

// Qt's own press would change the list's selection and start its drag: the
// document decides both, so the list reports and waits for the refresh.
void LayersPanel::mousePressEvent(QMouseEvent* event) {
  setFocus();
  if (event->button() != Qt::LeftButton) return;
  const QModelIndex index = indexAt(event->position().toPoint());
  if (!index.isValid()) return;
  const int row = index.row();
  if (lockRect(row).contains(event->position().toPoint())) {
    emit lockClicked(row);
    return;
  }
  pressedRow_ = row;
  pressPoint_ = event->position().toPoint();
  dragging_ = false;
  emit lineClicked(row, event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier));
}

void LayersPanel::mouseMoveEvent(QMouseEvent* event) {
  if (!pressedRow_) return;
  const QPoint at = event->position().toPoint();
  if (!dragging_ && (at - pressPoint_).manhattanLength() < QApplication::startDragDistance())
    return;
  dragging_ = true;
  const int gap = gapAt(at);
  if (gap != dropGap_) {
    dropGap_ = gap;
    viewport()->update();
  }
}

void LayersPanel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressedRow_) return;
  const int from = *pressedRow_;
  const bool dropped = dragging_;
  const int gap = gapAt(event->position().toPoint());
  pressedRow_.reset();
  dragging_ = false;
  dropGap_ = -1;
  viewport()->update();
  if (!dropped) return;
  // A gap below the line itself leaves it where it is.
  const int to = gap > from ? gap - 1 : gap;
  if (to != from) emit lineDragged(from, to);
}

void LayersPanel::mouseDoubleClickEvent(QMouseEvent* event) {
  // A quick second click on the padlock toggles again, like the first; on the
  // rest of the line it changes nothing more.
  const QModelIndex index = indexAt(event->position().toPoint());
  if (event->button() == Qt::LeftButton && index.isValid() &&
      lockRect(index.row()).contains(event->position().toPoint()))
    emit lockClicked(index.row());
}

// Keys would move the list's own selection away from the document's; they go
// to the window (Undo, Delete and the rest act as anywhere else).
void LayersPanel::keyPressEvent(QKeyEvent* event) {
  event->ignore();
}

void LayersPanel::paintEvent(QPaintEvent* event) {
  QListWidget::paintEvent(event);
  if (!dragging_ || dropGap_ < 0 || count() == 0) return;
  const QRect first = visualItemRect(item(0));
  const int y = dropGap_ < count() ? visualItemRect(item(dropGap_)).top()
                                   : visualItemRect(item(count() - 1)).bottom() + 1;
  QPainter p(viewport());
  p.setPen(QPen(palette().color(QPalette::Highlight), 3));
  p.drawLine(first.left() + 2, y, first.right() - 2, y);
}

}  // namespace fotelle
