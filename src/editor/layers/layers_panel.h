#pragma once

#include <QImage>
#include <QListWidget>
#include <QString>

#include <optional>

namespace fotelle {

// The list of the layers panel: one line per layer, top of the stack first,
// with a small picture, the layer's kind and name, and a padlock at the right
// that locks and unlocks. It only shows and reports: a click on a line, on its
// padlock, or a line dragged to another place is a signal, and the
// controller's refresh shows what the document then holds. The drag is done
// here on plain mouse events (no drag-and-drop session), so a drop names only
// lines of this list.
class LayersPanel : public QListWidget {
  Q_OBJECT

 public:
  explicit LayersPanel(QWidget* parent = nullptr);

  // What one line shows.
  struct Line {
    QString text;        // "Photo: beach.jpg"
    QString accessible;  // the text, and whether the layer is locked
    QImage thumbnail;
    bool selected = false, locked = false;
  };
  void setLineCount(int count);
  void setLine(int row, const Line& line);
  bool lineLocked(int row) const;
  // The padlock's place in a line (viewport pixels), for the tests.
  QRect lockRect(int row) const;

 signals:
  void lineClicked(int row, bool adding);
  void lockClicked(int row);
  // The line `from` is to go to `to` (both rows of the list as it shows).
  void lineDragged(int from, int to);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // The gap between lines nearest to a viewport point: 0 above the first,
  // count() below the last.
  int gapAt(QPoint point) const;

  std::optional<int> pressedRow_;
  QPoint pressPoint_;
  bool dragging_ = false;
  int dropGap_ = -1;
};

}  // namespace fotelle
