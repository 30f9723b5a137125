/*
 * Shows one picture on a black frameless dialog that fills the screen, until a click or Esc
 * accepts it. The constructor only builds the labels; each show event measures the screen, asks
 * placement for a centred rectangle and scales the picture to it. The source image is kept, so a
 * later show scales from it again.
 */
#include "editor/canvas/full_screen_preview.h"

#include "editor/language/captions.h"
#include "i18n/language.h"
#include "imaging/bitmap32.h"
#include "imaging/picture_geometry.h"
#include "imaging/resample.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>

namespace fotelle {

FullScreenPreview::FullScreenPreview(const QImage& picture, const Translator& texts,
                                     QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint), source_(picture) {
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::black);
  setPalette(palette);
  picture_ = new QLabel(this);
  picture_->setAccessibleName(accessibleCaption(texts.text("Preview")));
  picture_->installEventFilter(this);
  // A shadowed caption: grey one pixel below and right of the white one.
  const QString hint = texts.text("Click left mouse button or press [Esc] key to close");
  QFont font("Tahoma");
  font.setBold(true);
  font.setPixelSize(12);
  // Later siblings stack on top, so grey must come before white, and both after the picture label,
  // or the picture would cover the hint.
  for (const auto& [colour, at] :
       {std::pair{QColor(Qt::gray), QPoint(8, 8)}, std::pair{QColor(Qt::white), QPoint(7, 7)}}) {
    auto* label = new QLabel(hint, this);
    label->setFont(font);
    label->setStyleSheet(QString("color: %1").arg(colour.name()));
    label->move(at);
    label->adjustSize();
    label->setAccessibleName(hint);
  }
}

// The width and height go into FitWithin as the screen's and come back as the fitted size; halving
// what is left centres it, so a width of 1000 on a 1920 screen starts at x = 460.
QRect FullScreenPreview::placement(QSize picture, QSize screen) {
  int w = screen.width(), h = screen.height();
  FitWithin(picture.width(), picture.height(), w, h);
  return QRect(QPoint((screen.width() - w) / 2, (screen.height() - h) / 2), QSize(w, h));
}

void FullScreenPreview::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  const QSize screen = this->screen() ? this->screen()->size() : size();
  setGeometry(QRect(QPoint(0, 0), screen));
  const QRect at = placement(source_.size(), screen);
  picture_->setGeometry(at);
  // An empty rectangle leaves nothing to scale or show.
  if (at.isEmpty()) return;
  const Bitmap32 shown = at.size() == source_.size()
                             ? Bitmap32(source_)
                             : resampled(Bitmap32(source_), at.width(), at.height());
  picture_->setPixmap(QPixmap::fromImage(shown.image()));
}

void FullScreenPreview::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void FullScreenPreview::mouseReleaseEvent(QMouseEvent*) {
  accept();
}

// Returning true ends the release here; passed on, it could reach the dialog's own handler and
// accept a second time.
bool FullScreenPreview::eventFilter(QObject* watched, QEvent* event) {
  if (watched == picture_ && event->type() == QEvent::MouseButtonRelease) {
    accept();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace fotelle
