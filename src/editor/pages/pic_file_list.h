#pragma once

#include <QColor>
#include <QFrame>
#include <QPixmap>
#include <QRect>
#include <QScrollArea>
#include <QString>

class QLabel;

#include <vector>

namespace fotelle {

// Which files a tile list shows.
enum class TileFiles { AnyPicture, Photos, Masks, Frames };

// Whether a file name belongs in a tile list of `which` (by its extension,
// case ignored).
bool TileListAccepts(const QString& fileName, TileFiles which);
// Columns of tiles across a list `listWidth` wide.
int TileColumns(int listWidth, int extraWidth, int boxWidth, int border);
// The k-th tile's top-left corner (k from 0).
QPoint TilePosition(int k, int columns, int boxWidth, int boxHeight, int border);
// Where a picture of `picture` size goes in a tile of `tile` size with a
// label `labelHeight` high: shrunk (never enlarged) into the inner area and
// centred.
QRect TilePictureRect(QSize picture, QSize tile, int labelHeight);

// One tile: a picture scaled to fit, a thin frame, hover and selection frames,
// and a name under the picture when ShowName is on.
class PicPanel : public QFrame {
  Q_OBJECT

 public:
  PicPanel(QSize size, QWidget* parent = nullptr);

  // Draws a picture file into the tile; false when it cannot be read.
  bool LoadFile(const QString& fileName);
  // Draws a picture made in memory, shrunk (never enlarged) into the picture
  // area above the name.
  void ShowBitmap(const QImage& picture);
  const QString& fileName() const { return fileName_; }
  void setFileName(const QString& fileName) { fileName_ = fileName; }
  // Where the picture is drawn in the tile.
  QRect pictureRect() const { return pictureRect_; }
  // The name under the picture; a line break in it ("\r\n") starts a second
  // line. It is also the tile's accessible name.
  void setText(const QString& text);
  QString text() const;
  void setShowName(bool show);
  bool selected() const { return selected_; }
  void setSelected(bool selected);

  QColor borderColor = QColor(192, 192, 192);
  QColor backgroundColor = Qt::white;
  QColor selectBorderColor = QColor(0, 0, 128);
  QColor mouseOverColor = Qt::blue;

 signals:
  void clicked(fotelle::PicPanel* tile);
  void doubleClicked(const QString& fileName);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  int labelHeight() const;
  // The name's size on the tile, and its font and line breaks so it fits.
  QSize labelSize() const;
  void fitName();
  void placeLabel();

  QLabel* label_ = nullptr;
  QPixmap picture_;
  QRect pictureRect_;
  QString fileName_;
  bool selected_ = false;
  bool hovered_ = false;
};

// A scrolling list of tiles, one per picture file of a folder, in the order
// the file system lists them.
class PicFileList : public QScrollArea {
  Q_OBJECT

 public:
  explicit PicFileList(QWidget* parent = nullptr);

  // Rebuilds the tiles when the folder exists and differs from the current one.
  void setDirectory(const QString& folder);
  const QString& directory() const { return directory_; }
  // Selects the n-th tile and scrolls it to the top; false when there is none.
  // Only a click takes the focus: the program choosing a tile leaves it where
  // the user has it.
  bool SelectIndex(int n);
  // Selects the tile of a file (runs of backslashes count as one) and scrolls it
  // to the top; false when there is none.
  bool SelectFile(const QString& fileName);
  PicPanel* selectedTile() const { return selected_; }
  int tileCount() const { return int(tiles_.size()); }
  PicPanel* tile(int n) const { return tiles_[size_t(n)]; }

  TileFiles files = TileFiles::AnyPicture;
  int boxWidth = 48, boxHeight = 48, border = 1, extraWidth = 10;

 signals:
  void tileClicked(const QString& fileName);
  void tileDoubleClicked(const QString& fileName);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void rebuild();
  void placeTiles();
  void select(PicPanel* tile, bool scroll);

  QString directory_;
  std::vector<PicPanel*> tiles_;
  PicPanel* selected_ = nullptr;
};

}  // namespace fotelle
