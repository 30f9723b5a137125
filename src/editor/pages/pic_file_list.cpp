#include "editor/pages/pic_file_list.h"

#include "imaging/picture_geometry.h"

#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace fotelle {

bool TileListAccepts(const QString& fileName, TileFiles which) {
  const QString ext = QFileInfo(fileName).suffix().toUpper();
  switch (which) {
    case TileFiles::Masks:
      return ext == "MSK";
    case TileFiles::Frames:
      return ext == "FRM";
    case TileFiles::Photos:
      return QStringList{"PNG", "GIF", "BMP", "JPG", "JPEG"}.contains(ext);
    case TileFiles::AnyPicture:
      break;
  }
  return QStringList{"PNG", "GIF", "BMP", "JPG", "JPEG", "MSK", "FRM"}.contains(ext);
}

int TileColumns(int listWidth, int extraWidth, int boxWidth, int border) {
  return std::max(1, (listWidth + extraWidth) / std::max(1, boxWidth + border));
}

QPoint TilePosition(int k, int columns, int boxWidth, int boxHeight, int border) {
  return {(k % columns) * (border + boxWidth) + border,
          (k / columns) * (boxHeight + border + 10) + border};
}

QRect TilePictureRect(QSize picture, QSize tile, int labelHeight) {
  int w = tile.width() - 6, h = tile.height() - labelHeight - 6;
  FitWithin(picture.width(), picture.height(), w, h);
  const QSize fitted(w, h);
  return QRect((tile.width() - fitted.width()) / 2,
               (tile.height() - labelHeight - fitted.height()) / 2, fitted.width(),
               fitted.height());
}

// --- a tile ---------------------------------------------------------------------------

PicPanel::PicPanel(QSize size, QWidget* parent) : QFrame(parent) {
  setFixedSize(size);
  setMouseTracking(true);
  label_ = new QLabel(this);
  label_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  label_->setAutoFillBackground(true);
  // Presses on the name act on the tile.
  label_->setAttribute(Qt::WA_TransparentForMouseEvents);
  label_->hide();
}

void PicPanel::ShowBitmap(const QImage& picture) {
  picture_ = QPixmap();
  pictureRect_ = TilePictureRect(picture.size(), size(), labelHeight());
  if (!picture.isNull() && !pictureRect_.isEmpty()) {
    picture_ = QPixmap::fromImage(
        picture.size() == pictureRect_.size()
            ? picture
            : picture.scaled(pictureRect_.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  }
  update();
}

void PicPanel::setText(const QString& text) {
  QString shown = text;
  shown.replace("\r\n", "\n");
  if (shown == label_->text()) return;
  label_->setText(shown);
  setAccessibleName(QString(shown).replace('\n', ' '));
  fitName();
  placeLabel();
}

QString PicPanel::text() const {
  return label_->text();
}

void PicPanel::setShowName(bool show) {
  label_->setVisible(show);
  placeLabel();
}

int PicPanel::labelHeight() const {
  return label_->isVisibleTo(this) ? labelSize().height() : 0;
}

// The room a name has: the tile's width less a small margin.
static int nameRoom(const QWidget* tile) {
  return tile->width() - 4;
}

QSize PicPanel::labelSize() const {
  if (!label_->wordWrap()) return label_->sizeHint();
  return {nameRoom(this), label_->heightForWidth(nameRoom(this))};
}

void PicPanel::fitName() {
  // A name wider than the tile (a longer word in another language) breaks at
  // its spaces, and a word wider than the tile takes a smaller font: a name
  // is never cut at the tile's edges.
  QFont font = this->font();
  label_->setFont(font);
  label_->setWordWrap(false);
  if (label_->sizeHint().width() <= nameRoom(this)) return;
  label_->setWordWrap(true);
  const QStringList words = label_->text().split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
  const auto widestWord = [&words](const QFont& f) {
    const QFontMetrics metrics(f);
    int widest = 0;
    for (const QString& word : words) widest = std::max(widest, metrics.horizontalAdvance(word));
    return widest;
  };
  qreal points = QFontInfo(font).pointSizeF();
  while (points > 5 && widestWord(font) > nameRoom(this)) {
    points -= 0.5;
    font.setPointSizeF(points);
  }
  // At most two lines: a third would push the name over the picture.
  const auto lines = [&] {
    label_->setFont(font);
    return double(label_->heightForWidth(nameRoom(this))) / QFontMetrics(font).lineSpacing();
  };
  while (points > 5 && lines() > 2.5) {
    points -= 0.5;
    font.setPointSizeF(points);
  }
  label_->setFont(font);
}

void PicPanel::placeLabel() {
  const QSize size = labelSize();
  label_->setGeometry((width() - size.width()) / 2, height() - size.height() - 2, size.width(),
                      size.height());
  update();
}

bool PicPanel::LoadFile(const QString& fileName) {
  if (!QFileInfo(fileName).isFile()) return false;
  // Masks are JPEG data and frames PNG data whatever their extension.
  QImageReader reader(fileName);
  reader.setDecideFormatFromContent(true);
  const QSize full = reader.size();
  if (full.isEmpty()) return false;
  pictureRect_ = TilePictureRect(full, size(), 0);
  reader.setScaledSize(pictureRect_.size());
  const QImage image = reader.read();
  if (image.isNull()) return false;
  picture_ = QPixmap::fromImage(image);
  fileName_ = fileName;
  setToolTip(QFileInfo(fileName).fileName());
  update();
  return true;
}

void PicPanel::setSelected(bool selected) {
  if (selected == selected_) return;
  selected_ = selected;
  // A selected tile's name shows in the selection colour.
  QPalette names = palette();
  if (selected) {
    names.setColor(QPalette::Window, selectBorderColor);
    names.setColor(QPalette::WindowText, Qt::white);
  }
  label_->setPalette(names);
  update();
}

void PicPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int w = width(), h = height() - labelHeight();
  p.fillRect(rect(), palette().window());
  p.fillRect(QRect(QPoint(3, 3), QPoint(w - 4, h - 4)), backgroundColor);
  if (!picture_.isNull()) p.drawPixmap(pictureRect_, picture_);
  p.setPen(borderColor);
  p.drawRect(QRect(QPoint(2, 2), QPoint(w - 3, h - 3)));
  if (selected_ || hovered_) {
    p.setPen(QPen(selected_ ? selectBorderColor : mouseOverColor, 2));
    p.drawRect(QRectF(1, 1, w - 2, h - 2));
  }
}

void PicPanel::enterEvent(QEnterEvent*) {
  hovered_ = true;
  update();
}

void PicPanel::leaveEvent(QEvent*) {
  hovered_ = false;
  update();
}

void PicPanel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit clicked(this);
}

void PicPanel::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit doubleClicked(fileName_);
}

// --- the list -------------------------------------------------------------------------

PicFileList::PicFileList(QWidget* parent) : QScrollArea(parent) {
  setWidgetResizable(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWidget(new QWidget(this));
}

void PicFileList::setDirectory(const QString& folder) {
  if (!QFileInfo(folder).isDir() || QDir(folder) == QDir(directory_)) return;
  directory_ = folder;
  rebuild();
}

void PicFileList::rebuild() {
  auto* content = new QWidget(this);
  tiles_.clear();
  selected_ = nullptr;
  const QDir dir(directory_);
  for (const QString& name :
       dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted)) {
    if (!TileListAccepts(name, files)) continue;
    auto* tile = new PicPanel(QSize(boxWidth, boxHeight), content);
    if (!tile->LoadFile(dir.filePath(name))) {
      delete tile;  // an unreadable picture gets no tile
      continue;
    }
    connect(tile, &PicPanel::clicked, this, [this](PicPanel* t) {
      select(t, false);
      setFocus();
      emit tileClicked(t->fileName());
    });
    connect(tile, &PicPanel::doubleClicked, this, &PicFileList::tileDoubleClicked);
    tiles_.push_back(tile);
  }
  setWidget(content);  // the old content and its tiles go
  placeTiles();
}

void PicFileList::placeTiles() {
  const int columns = TileColumns(viewport()->width(), extraWidth, boxWidth, border);
  int bottom = 0;
  for (size_t k = 0; k < tiles_.size(); ++k) {
    const QPoint at = TilePosition(int(k), columns, boxWidth, boxHeight, border);
    tiles_[k]->move(at);
    tiles_[k]->show();
    bottom = std::max(bottom, at.y() + boxHeight + border);
  }
  widget()->resize(viewport()->width(), bottom);
}

void PicFileList::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  placeTiles();
}

void PicFileList::wheelEvent(QWheelEvent* event) {
  const int notches = event->angleDelta().y() / 120;
  verticalScrollBar()->setValue(verticalScrollBar()->value() - notches * 10);
  event->accept();
}

void PicFileList::select(PicPanel* tile, bool scroll) {
  if (selected_ && selected_ != tile) selected_->setSelected(false);
  selected_ = tile;
  tile->setSelected(true);
  if (scroll) verticalScrollBar()->setValue(tile->y());
}

bool PicFileList::SelectIndex(int n) {
  if (n < 0 || n >= tileCount()) return false;
  select(tiles_[size_t(n)], true);
  return true;
}

bool PicFileList::SelectFile(const QString& fileName) {
  static const QRegularExpression runs("\\\\+");
  QString wanted = fileName;
  wanted.replace(runs, "\\");
  for (PicPanel* t : tiles_) {
    QString name = t->fileName();
    name.replace(runs, "\\");
    if (name == wanted) {
      select(t, true);
      return true;
    }
  }
  return false;
}

}  // namespace fotelle
