/*
 * Shows one template category as a page of tiles over a TemplateBrowser, which holds the current
 * view. Navigation handlers ask the browser to move and call showView() to rebuild the page only
 * when the move succeeds. showView() replaces the tiles, the selection and the picture counters
 * together, opens a new loader batch and asks for one thumbnail per tile. pictureLoaded() later
 * matches each answer to its tile by index, so tiles_ must keep the order of browser_.tiles().
 * Mouse and keyboard both lead to select() and openTile(), and the dialog is accepted once the
 * callback reports that a template was opened.
 */
#include "editor/project/template_browser_dialog.h"

#include "editor/language/captions.h"
#include "i18n/language.h"
#include "imaging/prompter.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace fotelle {

namespace {

// The fixed message of an empty Find.
constexpr const char* kFindWhatText = "Please enter the item which you want to find";

// The default pictures: an empty card for a template, a folder for a folder.
void paintDefaultPicture(QPainter& p, bool folder, const QRectF& box) {
  // The matching restore() puts back the pen, brush and render hints, so the caller goes on
  // drawing with the state it had set.
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  if (folder) {
    // A 125 x 90 box gives a front of 113 x 72. The tab starts 8 pixels above it and is 14 high,
    // so its lower 6 pixels lie under the front, which is painted second and hides the tab's
    // bottom corners.
    const QRectF body = box.adjusted(6, 14, -6, -4);
    QPainterPath tab;
    tab.addRoundedRect(QRectF(body.left(), body.top() - 8, body.width() * 0.4, 14), 3, 3);
    p.fillPath(tab, QColor(222, 170, 60));
    QPainterPath front;
    front.addRoundedRect(body, 4, 4);
    p.fillPath(front, QColor(245, 196, 82));
  } else {
    p.setPen(QPen(QColor(200, 205, 215), 1, Qt::DashLine));
    p.setBrush(QColor(246, 247, 250));
    p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 4, 4);
  }
  p.restore();
}

}  // namespace

// --- a tile ---------------------------------------------------------------------------

TemplateTileWidget::TemplateTileWidget(const TemplateTile& tile, const QString& caption,
                                       QWidget* parent)
    : QWidget(parent), tile_(tile), caption_(caption) {
  setFixedSize(kSize);
  setCursor(Qt::PointingHandCursor);
  setAccessibleName(caption);
  setToolTip(caption);
}

void TemplateTileWidget::setPicture(const QImage& picture) {
  // The pixmap keeps the image's device pixel ratio, from which paintEvent() works out the size in
  // tile pixels.
  picture_ = QPixmap::fromImage(picture);
  update();
}

void TemplateTileWidget::setSelected(bool selected) {
  if (selected_ == selected) return;
  selected_ = selected;
  update();
}

void TemplateTileWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // The tile's card.
  QLinearGradient card(0, 0, 0, height());
  card.setColorAt(0, QColor(252, 252, 253));
  card.setColorAt(1, QColor(236, 239, 243));
  p.fillRect(rect(), card);

  // This flag, not the tile's kind, selects the box and the placement. showView() passes the same
  // flag to the loader, so the thumbnail is read at the size laid out here.
  const bool folderBox = tile_.scaledPicture;
  // The picture in tile pixels; the pixmap may carry more device pixels.
  const QSizeF shown = picture_.isNull() ? QSizeF(folderBox ? QSizeF(125, 90) : QSizeF(135, 92))
                                         : picture_.deviceIndependentSize();
  // Both branches give whole-pixel corners. A 125 x 90 folder picture lands at (19, 14), as 18.5
  // and 13.5 round away from zero.
  QRectF at;
  if (folderBox) {
    // Centred across, 12 pixels above the middle.
    at = QRectF(std::round((width() - shown.width()) / 2),
                std::round((height() - shown.height()) / 2 - 12), shown.width(), shown.height());
  } else {
    // int() applies to the difference, so the halving is an integer division: a 135 x 92 picture
    // sits at (12, 12), and one 100 wide starts at 59 / 2 = 29.
    at = QRectF(int(159 - shown.width()) / 2, int(116 - shown.height()) / 2, shown.width(),
                shown.height());
  }
  if (picture_.isNull()) {
    paintDefaultPicture(p, tile_.kind == TemplateTile::Folder, at);
  } else {
    // The source rectangle counts the pixmap's own pixels while the target counts tile pixels; a
    // high-density picture is thus drawn whole at its tile size.
    p.drawPixmap(at, picture_, QRectF(picture_.rect()));
  }

  p.setPen(QColor(0, 0, 255));
  const QRect captionBox(7, 112, width() - 14, height() - 114);
  p.drawText(captionBox, Qt::AlignLeft | Qt::AlignVCenter,
             fontMetrics().elidedText(caption_, Qt::ElideRight, captionBox.width()));
  if (selected_) {
    p.setPen(QPen(QColor(0, 0, 255), 2));
    // The two points are inclusive corners, so the frame spans 142 x 100 pixels and clears a full
    // 135 x 92 thumbnail at (12, 12).
    p.drawRect(QRect(QPoint(9, 9), QPoint(150, 108)));
  }
}

void TemplateTileWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit clicked(this);
}

void TemplateTileWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt sends an ordinary press before the double click, so clicked has already selected this tile.
  if (event->button() == Qt::LeftButton) emit doubleClicked(this);
}

// --- the browser ----------------------------------------------------------------------

TemplateBrowserDialog::TemplateBrowserDialog(const QString& categoryPath,
                                             const QString& categoryCaption,
                                             const Translator& texts, Prompter& prompter,
                                             OpenTemplate openTemplate, QWidget* parent)
    : QDialog(parent),
      texts_(texts),
      prompter_(prompter),
      openTemplate_(std::move(openTemplate)),
      browser_(categoryPath, texts) {
  setWindowTitle(texts.text("Template"));
  setFixedSize(742, 554);
  const auto caption = [&texts](const char* key, const char* design) {
    return texts.text(key, design);
  };
  const auto named = [](QWidget* w, const QString& text) {
    w->setAccessibleName(accessibleCaption(text));
    // Enter belongs to the tiles and the search box, not to a default button.
    if (auto* button = qobject_cast<QPushButton*>(w)) button->setAutoDefault(false);
    return w;
  };

  auto* headline =
      new QLabel(texts.text("CHOOSE %s TEMPLATE").replace("%s", categoryCaption), this);
  QFont big = headline->font();
  big.setPointSize(16);
  big.setBold(true);
  headline->setFont(big);
  headline->setGeometry(20, 12, 700, 36);
  named(headline, headline->text());

  // The order matters: highlightLevel() compares each index with browser_.level() and passes it to
  // hasLevel().
  const char* const levelKeys[] = {"CATEGORIES", "PRODUCTS", "ITEMS"};
  for (int i = 0; i < 3; ++i) {
    auto* b = new QPushButton(caption(levelKeys[i], levelKeys[i]), this);
    b->setFlat(true);
    b->setGeometry(16, 70 + i * 40, 150, 32);
    named(b, b->text());
    levels_[i] = b;
  }
  connect(levels_[0], &QPushButton::clicked, this, &TemplateBrowserDialog::showCategories);
  connect(levels_[1], &QPushButton::clicked, this, &TemplateBrowserDialog::showProducts);
  connect(levels_[2], &QPushButton::clicked, this, &TemplateBrowserDialog::showItems);
  auto* back = new QPushButton(caption("BACKWARD", "BACKWARD"), this);
  back->setFlat(true);
  back->setGeometry(16, 250, 150, 32);
  named(back, back->text());
  connect(back, &QPushButton::clicked, this, &TemplateBrowserDialog::backward);

  area_ = new QScrollArea(this);
  area_->setFrameShape(QFrame::Panel);
  area_->setFrameShadow(QFrame::Sunken);
  area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // With the bar always present, the viewport keeps one width however many tiles a view has.
  area_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  area_->setBackgroundRole(QPalette::Base);
  area_->setStyleSheet("QScrollArea { background: white; }");
  area_->setGeometry(180, 56, 540, 400);
  area_->setFocusPolicy(Qt::StrongFocus);
  // The filter sees arrow keys and Enter before the scroll area does, which would otherwise scroll
  // instead of moving the selection.
  area_->installEventFilter(this);
  // One step is one tile row, the same 149 pixels as in TemplateTileWidget::position().
  area_->verticalScrollBar()->setSingleStep(149);
  named(area_, texts.text("Template"));

  search_ = new QLineEdit(this);
  search_->setGeometry(180, 466, 240, 26);
  named(search_, caption("Find", "Find"));
  connect(search_, &QLineEdit::returnPressed, this, &TemplateBrowserDialog::findClicked);
  auto* find = new QPushButton(caption("Find", "Find"), this);
  find->setGeometry(428, 465, 80, 28);
  named(find, find->text());
  connect(find, &QPushButton::clicked, this, &TemplateBrowserDialog::findClicked);

  progress_ = new QProgressBar(this);
  progress_->setGeometry(180, 500, 540, 12);
  progress_->setTextVisible(false);
  progress_->hide();

  auto* ok = new QPushButton(texts.text("OK", "&OK"), this);
  ok->setGeometry(540, 516, 85, 28);
  named(ok, ok->text());
  connect(ok, &QPushButton::clicked, this, &TemplateBrowserDialog::okClicked);
  auto* cancel = new QPushButton(texts.text("Cancel", "&Cancel"), this);
  cancel->setGeometry(635, 516, 85, 28);
  named(cancel, cancel->text());
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  // The loader delivers through the event loop, so no picture can arrive before showView() has
  // filled tiles_.
  connect(&loader_, &TemplateThumbLoader::loaded, this, &TemplateBrowserDialog::pictureLoaded);
  browser_.start();
  showView();
}

void TemplateBrowserDialog::showCategories() {
  // When the browser refuses the move, the present tiles, selection and pending thumbnails stay
  // untouched.
  if (browser_.showCategories()) showView();
}

void TemplateBrowserDialog::showProducts() {
  if (browser_.showProducts()) showView();
}

void TemplateBrowserDialog::showItems() {
  if (browser_.showItems()) showView();
}

void TemplateBrowserDialog::findClicked() {
  if (search_->text().trimmed().isEmpty()) {
    prompter_.information(kFindWhatText);
    search_->setFocus();
    return;
  }
  if (browser_.find(search_->text())) showView();
}

void TemplateBrowserDialog::backward() {
  if (browser_.back()) {
    showView();
    return;
  }
  // Set before reject() ends the dialog, so the caller can tell this way out from Cancel, which
  // also rejects but leaves the flag true.
  backToChooser_ = false;
  reject();
}

void TemplateBrowserDialog::okClicked() {
  // With no tile selected, OK closes the dialog as accepted without calling openTemplate_.
  if (selected_ == nullptr) {
    accept();
    return;
  }
  openTile(selected_, false);
}

void TemplateBrowserDialog::openTile(TemplateTileWidget* tile, bool remember) {
  // The position in tiles_ is also the index in the browser's list, since showView() builds one
  // from the other in order.
  const auto n = std::find(tiles_.begin(), tiles_.end(), tile) - tiles_.begin();
  const TemplateBrowser::Opening opening = browser_.open(int(n), remember);
  switch (opening.what) {
    case TemplateBrowser::Opening::FolderShown:
      // The browser has already moved to the folder's view; only the widgets have to follow.
      showView();
      break;
    case TemplateBrowser::Opening::OpenTemplate:
      // A template that cannot be read has been reported; the browser stays.
      if (openTemplate_ && openTemplate_(opening.projectFile)) accept();
      break;
    case TemplateBrowser::Opening::Nothing:
      break;
  }
}

void TemplateBrowserDialog::showView() {
  highlightLevel();
  // This has to come before the new tiles are set up: an answer still under way for the old view
  // carries an index that would also fit a new tile, and the batch number is what drops it.
  batch_ = loader_.startBatch();
  // Both are cleared before setWidget() deletes the old tiles, so neither keeps a pointer to a
  // deleted widget.
  selected_ = nullptr;
  tiles_.clear();
  picturesShown_ = picturesAnswered_ = 0;

  // Without a parent until setWidget() hands it to the scroll area. The tiles are its children and
  // are deleted with it; tiles_ only refers to them.
  auto* content = new QWidget;
  content->setAutoFillBackground(true);
  QPalette white = content->palette();
  white.setColor(QPalette::Window, Qt::white);
  content->setPalette(white);
  const QList<TemplateTile>& list = browser_.tiles();
  const qreal ratio = devicePixelRatioF();
  for (int n = 0; n < list.size(); ++n) {
    auto* tile = new TemplateTileWidget(list[n], TileCaption(list[n], texts_), content);
    tile->move(TemplateTileWidget::position(n));
    connect(tile, &TemplateTileWidget::clicked, this, [this](TemplateTileWidget* t) {
      select(t);
      // Keys reach eventFilter() only while the area has the focus, so a click also readies the
      // arrow keys.
      area_->setFocus();
    });
    connect(tile, &TemplateTileWidget::doubleClicked, this,
            [this](TemplateTileWidget* t) { openTile(t, true); });
    tiles_.push_back(tile);
    // Asked in tile order, so the first screen arrives first.
    loader_.load(batch_, n, list[n].thumbnail, list[n].scaledPicture, ratio);
  }
  // Three tiles across, whatever the viewport says before the window is laid out.
  const int rows = (int(list.size()) + 2) / 3;
  // Seven tiles need (7 + 2) / 3 = 3 rows, hence 8 + 3 * 149 = 455 pixels. A smaller page is
  // stretched to fill the viewport.
  content->resize(std::max(area_->viewport()->width(), 8 + 3 * 170),
                  std::max(area_->viewport()->height(), 8 + rows * 149));
  area_->setWidget(content);  // the old tiles go with the old content
  area_->verticalScrollBar()->setValue(0);

  // A range of 0 to 0 would turn the bar into a busy indicator, hence at least 1. An empty view
  // hides the bar, as no answer would come to do so.
  progress_->setRange(0, std::max(1, int(list.size())));
  progress_->setValue(0);
  progress_->setVisible(!list.isEmpty());
}

void TemplateBrowserDialog::pictureLoaded(int tile, const QImage& picture) {
  if (tile < 0 || tile >= int(tiles_.size())) return;
  if (!picture.isNull()) {
    tiles_[size_t(tile)]->setPicture(picture);
    ++picturesShown_;
  }
  // Unreadable pictures count here too, or the bar would never finish: with one bad file among six
  // tiles, picturesShown_ ends at 5 and picturesAnswered_ at 6.
  progress_->setValue(++picturesAnswered_);
  if (picturesAnswered_ == int(tiles_.size())) progress_->hide();
}

void TemplateBrowserDialog::select(TemplateTileWidget* tile) {
  // The old frame goes first, so at most one tile is marked. A null tile just clears the
  // selection.
  if (selected_ && selected_ != tile) selected_->setSelected(false);
  selected_ = tile;
  if (tile) {
    tile->setSelected(true);
    area_->ensureWidgetVisible(tile, 0, 8);
  }
}

void TemplateBrowserDialog::highlightLevel() {
  for (int i = 0; i < 3; ++i) {
    QPushButton* b = levels_[i];
    const bool on = browser_.level() == i;
    // A level with nothing to show is no way to an empty pane.
    b->setEnabled(browser_.hasLevel(i));
    QFont f = b->font();
    f.setBold(on);
    b->setFont(f);
    QPalette pal = b->palette();
    pal.setColor(QPalette::ButtonText, on ? QColor(Qt::red) : QColor(Qt::black));
    b->setPalette(pal);
  }
}

bool TemplateBrowserDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched != area_ || event->type() != QEvent::KeyPress)
    return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (tiles_.empty()) return false;
  // With nothing selected n is -1, and each arrow then picks tile 0. Down needs its own test for
  // this, as -1 + 3 would give 2.
  int n = selected_ ? int(std::find(tiles_.begin(), tiles_.end(), selected_) - tiles_.begin()) : -1;
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter is consumed even without a selection, so it goes no further than the tile area.
      if (selected_) openTile(selected_, true);
      return true;
    case Qt::Key_Right:
      n = std::min(n + 1, int(tiles_.size()) - 1);
      break;
    case Qt::Key_Left:
      n = std::max(n - 1, 0);
      break;
    case Qt::Key_Down:
      // Moves one row, but stops at the last tile even in another column: among seven tiles, Down
      // from index 4 gives min(7, 6) = 6.
      n = n < 0 ? 0 : std::min(n + 3, int(tiles_.size()) - 1);
      break;
    case Qt::Key_Up:
      n = std::max(n - 3, 0);
      break;
    default:
      return false;
  }
  select(tiles_[size_t(n)]);
  return true;
}

}  // namespace fotelle
