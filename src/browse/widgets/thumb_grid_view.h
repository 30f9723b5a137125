#pragma once

#include "browse/thumbs_browser.h"
#include "browse/thumbs_lists.h"

#include <QAbstractScrollArea>

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QStringList>

#include <functional>

namespace fotelle {

// The colours of a thumbnail grid.
struct ThumbGridColours {
  QColor frame = QColor(0x00, 0x80, 0xFF);  // the component's own default
  // Frame and caption background of a selected thumbnail; invalid: the frame
  // colour with every channel inverted.
  QColor frameSelected;
  QColor background = Qt::white;  // fill of each thumbnail box
  QColor control = Qt::white;     // fill around the boxes

  QColor selected() const;
};

// A colour given as a 0x00BBGGRR value (the way the asset pages keep them).
QColor ColourFromRgbValue(uint32_t bgr);

// The scrolling grid of a thumbnail browser: boxes with framed pictures and
// captions in rows that fill left to right, scrolling vertically. It owns its
// browser (the items, the loader and the cache) and draws what the browser
// holds; the browser's signals make it repaint. It knows nothing of what its
// thumbnails are used for: it tells its owner of double-clicks and of drags
// that passed the system's drag distance, and the owner acts.
//
// A click selects one thumbnail; Ctrl+click adds one to the selection or takes
// it out, Shift+click selects the run from the last thumbnail clicked, and
// Ctrl+A selects them all.
class ThumbGridView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit ThumbGridView(const TThumbsSettings& settings = {}, const ThumbGridColours& colours = {},
                         QWidget* parent = nullptr);
  ~ThumbGridView() override;

  TThumbsBrowser& browser() { return browser_; }
  const TThumbsBrowser& browser() const { return browser_; }
  const ThumbGridColours& colours() const { return colours_; }
  void setColours(const ThumbGridColours& colours);
  // How an item's name line shows (the asset pages give the name in the
  // language); none: the file's name as it is. Call update() after a change.
  std::function<QString(const QString& name)> nameShown;

  // The grid as laid out for the current size and items.
  const ThumbGrid& grid() const { return grid_; }
  QSize boxSize() const { return box_; }
  // The box of visible item `index` in viewport pixels (scrolled).
  QRect itemRect(int index) const;
  // The visible item whose box holds `viewportPoint`, or -1 (between items).
  int itemAt(QPoint viewportPoint) const;
  // The index of the first selected item among the visible ones, or -1.
  int selectedIndex() const;
  // The full file name of the first selected item; empty without one.
  QString selectedFile() const;
  // The full file names of every selected item, in the order they were
  // selected (a Shift+click's run in the grid's order).
  QStringList selectedFiles() const;
  bool isSelected(int index) const;
  // Selects one visible item and brings it into view (-1 clears).
  void selectIndex(int index);
  // The caption line as drawn: shortened to fit the box.
  QString shownCaption(int index, int line) const;
  // A picture of a thumbnail for a drag: its picture at display size.
  QPixmap dragPixmap(int index) const;
  int scrollOffset() const;

 signals:
  // The selection changed by a click (or Ctrl+A): `index` is the thumbnail
  // clicked.
  void selectionChanged(int index);
  // A thumbnail was double-clicked; it is the selection now.
  void itemDoubleClicked(int index);
  // The pointer moved the system's drag distance with the button held on a
  // thumbnail, which is now the selection; the owner starts the drag.
  void dragStarted(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void relayout();
  void thumbLoaded(int index);
  const QImage& scaledThumb(const TThumbEx& item) const;
  int captionLineCount() const;
  void drawItem(QPainter& p, int index, QRect box) const;

  TThumbsBrowser browser_;
  ThumbGridColours colours_;
  ThumbGrid grid_;
  QSize box_;
  bool layingOut_ = false;
  // Pictures at display size, made once per loaded thumbnail.
  mutable QHash<const TThumbEx*, QImage> scaled_;

  QPoint pressPoint_;
  int pressIndex_ = -1;
  int anchor_ = -1;  // where a Shift+click's run starts
  bool pressed_ = false;
  bool afterDoubleClick_ = false;
  int wheelRemainder_ = 0;
};

}  // namespace fotelle
