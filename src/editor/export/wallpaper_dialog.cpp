/*
 * Lets the user pick one of three wallpaper styles, with a drawing that follows the checked radio
 * button. Checking a button fires its toggled handler, which paints a fresh illustration. OK
 * copies the checked style into the result before closing, and any other way out leaves the result
 * empty. The style's number serves as index for both the captions and the buttons.
 */
#include "editor/export/wallpaper_dialog.h"

#include "i18n/language.h"
#include "imaging/prompter.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace fotelle {

namespace {

// Indexed by the numeric value of WallpaperStyle, as are the radio buttons, so the order here must
// match the enum.
constexpr const char* kStyleKeys[3] = {"Center", "Tile", "Stretch"};

// A screen with the picture (a little landscape) as the style places it.
QPixmap illustrationOf(WallpaperStyle style, qreal ratio) {
  const QSize size(178, 160);
  // The pixmap gets physical pixels while the drawing stays in logical ones: at ratio 2 it holds
  // 356 x 320 pixels, yet all the coordinates below still refer to 178 x 160.
  QPixmap pixmap(size * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF screen(8, 8, 162, 112);
  p.setPen(QPen(QColor(60, 60, 60), 3));
  p.setBrush(QColor(40, 70, 110));
  p.drawRoundedRect(screen.adjusted(-4, -4, 4, 4), 4, 4);
  p.drawRect(QRectF(74, 124, 30, 14));
  p.drawRect(QRectF(54, 138, 70, 6));
  const auto picture = [&p](const QRectF& r) {
    p.save();
    p.setClipRect(r);
    p.fillRect(r, QColor(135, 195, 235));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 215, 90));
    // The scene is laid out in fractions of the rectangle, so the same code draws a small tile and
    // the full screen. Only the sun's two radii both follow the width, which keeps it round when
    // the picture is stretched.
    p.drawEllipse(QPointF(r.left() + r.width() * 0.75, r.top() + r.height() * 0.3), r.width() * 0.1,
                  r.width() * 0.1);
    p.setBrush(QColor(70, 150, 80));
    p.drawPolygon(QPolygonF({r.bottomLeft(), QPointF(r.left() + r.width() * 0.4, r.center().y()),
                             QPointF(r.left() + r.width() * 0.7, r.bottom() - r.height() * 0.2),
                             r.bottomRight()}));
    p.restore();
  };
  p.setClipRect(screen);
  switch (style) {
    case WallpaperStyle::Center:
      // The screen's centre is (89, 64), and taking off half of 72 x 48 puts the top left corner
      // at (53, 40).
      picture(QRectF(screen.center() - QPointF(36, 24), QSizeF(72, 48)));
      break;
    case WallpaperStyle::Tile:
      for (qreal y = screen.top(); y < screen.bottom(); y += 40)
        for (qreal x = screen.left(); x < screen.right(); x += 54) picture(QRectF(x, y, 54, 40));
      break;
    case WallpaperStyle::Stretch:
      picture(screen);
      break;
  }
  return pixmap;
}

}  // namespace

WallpaperDialog::WallpaperDialog(const Translator& texts, Prompter& prompter, QWidget* parent)
    : QDialog(parent), texts_(texts), prompter_(prompter) {
  setFixedSize(493, 310);
  for (int i = 0; i < 3; ++i) {
    radios_[i] = new QRadioButton(this);
    radios_[i]->setGeometry(48, 80 + 36 * i, 140, 24);
    const auto style = WallpaperStyle(i);
    // Changing the choice toggles two buttons, one off and one on; only the one switched on
    // redraws.
    connect(radios_[i], &QRadioButton::toggled, this, [this, style](bool on) {
      if (on) showIllustration(style);
    });
  }
  illustration_ = new QLabel(this);
  illustration_->setGeometry(200, 49, 178, 161);
  ok_ = new QPushButton(this);
  ok_->setGeometry(139, 272, 75, 25);
  ok_->setDefault(true);
  cancel_ = new QPushButton(this);
  cancel_->setGeometry(283, 272, 75, 25);
  connect(ok_, &QPushButton::clicked, this, &WallpaperDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &WallpaperDialog::reject);
  // This already runs the toggled handler, so the illustration label has to exist by now.
  radios_[0]->setChecked(true);
  showIllustration(WallpaperStyle::Center);
  applyTexts(texts);
}

void WallpaperDialog::applyTexts(const Translator& texts) {
  setWindowTitle(texts.text("Desktop Wallpaper Option"));
  for (int i = 0; i < 3; ++i) {
    radios_[i]->setText(texts.text(kStyleKeys[i]));
    radios_[i]->setAccessibleName(radios_[i]->text());
    radios_[i]->adjustSize();  // a click beside a short caption would miss it
  }
  ok_->setText(texts.text("OK", "&OK"));
  cancel_->setText(texts.text("Cancel", "&Cancel"));
  ok_->setAccessibleName(ok_->text());
  cancel_->setAccessibleName(cancel_->text());
}

void WallpaperDialog::showIllustration(WallpaperStyle style) {
  illustration_->setPixmap(illustrationOf(style, devicePixelRatioF()));
  illustration_->setAccessibleName(texts_.text(kStyleKeys[int(style)]));
}

// Overrides the dialog's own accept so that the style is stored before the dialog closes. With no
// button checked, a message appears and the dialog stays open.
void WallpaperDialog::accept() {
  for (int i = 0; i < 3; ++i) {
    if (radios_[i]->isChecked()) {
      chosen_ = WallpaperStyle(i);
      QDialog::accept();
      return;
    }
  }
  prompter_.information(texts_.text("Please select an option for wallpaper!"));
}

}  // namespace fotelle
