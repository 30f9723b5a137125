/*
 * Shows four number settings, a colour and an on/off box for a shadow, and passes each change
 * straight to a ShadowDialogSession. The session is opened in the constructor and may be null, so
 * every use of it is guarded, and run returns without showing the dialog in that case. Closing
 * decides what becomes of the changes: Apply calls the session's apply, and reject calls its
 * cancel.
 */
#include "editor/design/shadow_dialog.h"

#include "editor/dialog_runner.h"
#include "i18n/language.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

#include <functional>

namespace fotelle {

namespace {

// The alpha byte is forced to opaque, so pixel 0x80102030 gives the colour #102030.
QColor colorOfPixel(uint32_t pixel) {
  return QColor::fromRgb(QRgb(pixel | 0xFF000000u));
}

}  // namespace

ShadowDialog::ShadowDialog(EditContext& context, const Translator& texts, DialogRunner& dialogs,
                           QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), session_(ShadowDialogSession::open(context)) {
  setWindowTitle(texts.text("Shadow"));
  setFixedSize(372, 236);

  struct Row {
    const char* key;
    int minimum, maximum;
    void (ShadowDialogSession::*set)(int);
  };
  // The row number is also the index into spins_, sliders_ and initial, and the header's accessors
  // rely on it: row 0 must stay the X offset.
  static const Row rows[4] = {
      {"Offset_X", -100, 100, &ShadowDialogSession::setOffsetX},
      {"Offset_Y", -100, 100, &ShadowDialogSession::setOffsetY},
      {"Opacity", 0, 100, &ShadowDialogSession::setOpacity},
      {"Smoothness", 0, 10, &ShadowDialogSession::setSoftness},
  };
  const ShadowDialogSession::Values shown =
      session_ ? session_->values() : ShadowDialogSession::Values{};
  const int initial[4] = {shown.offsetX, shown.offsetY, shown.opacity, shown.softness};
  for (int i = 0; i < 4; ++i) {
    const int y = 14 + i * 34;
    auto* label = new QLabel(texts.text(rows[i].key), this);
    label->setGeometry(14, y, 90, 24);
    auto* spin = new QSpinBox(this);
    // The range has to come before the value: Qt starts with 0 to 99, which would turn an offset
    // of -20 into 0.
    spin->setRange(rows[i].minimum, rows[i].maximum);
    spin->setGeometry(106, y, 64, 24);
    auto* slider = new QSlider(Qt::Horizontal, this);
    slider->setRange(rows[i].minimum, rows[i].maximum);
    slider->setGeometry(180, y, 178, 24);
    // Set before the signals are connected, so opening the dialog does not send the session its
    // own values back.
    spin->setValue(initial[i]);
    slider->setValue(initial[i]);
    label->setBuddy(spin);
    // Each control mirrors the other without running its handler again.
    const auto set = rows[i].set;
    connect(spin, &QSpinBox::valueChanged, this, [this, slider, set](int value) {
      // The blocked slider cannot echo the change, so the session's setter runs once for it. The
      // get() is needed because unique_ptr has no ->* operator.
      const QSignalBlocker block(slider);
      slider->setValue(value);
      if (session_) (session_.get()->*set)(value);
    });
    connect(slider, &QSlider::valueChanged, this, [this, spin, set](int value) {
      const QSignalBlocker block(spin);
      spin->setValue(value);
      if (session_) (session_.get()->*set)(value);
    });
    spins_[i] = spin;
    sliders_[i] = slider;
  }

  auto* colorLabel = new QLabel(texts.text("Show Color"), this);
  colorLabel->setGeometry(14, 150, 90, 24);
  colorButton_ = new QPushButton(this);
  colorButton_->setGeometry(106, 150, 64, 24);
  colorLabel->setBuddy(colorButton_);
  showColor(shown.color);
  connect(colorButton_, &QPushButton::clicked, this, [this] {
    const uint32_t current = session_ ? session_->values().color : 0xFF000000u;
    const QColor chosen = dialogs_.chooseColor(colorOfPixel(current), this);
    if (chosen.isValid()) chooseColor(chosen.rgb());
  });

  setShadow_ = new QCheckBox(texts.text("Set Shadow"), this);
  setShadow_->setGeometry(180, 150, 178, 24);
  setShadow_->setChecked(shown.on);
  // The box is not connected yet, so its initial state has to be passed on directly.
  enableParameters(shown.on);
  connect(setShadow_, &QCheckBox::toggled, this, [this](bool on) {
    enableParameters(on);
    if (session_) session_->setShadowOn(on);
  });

  apply_ = new QPushButton(texts.text("Apply", "&Apply"), this);
  apply_->setGeometry(170, 196, 90, 28);
  apply_->setDefault(true);
  cancel_ = new QPushButton(texts.text("Cancel", "&Cancel"), this);
  cancel_->setGeometry(268, 196, 90, 28);
  connect(apply_, &QPushButton::clicked, this, [this] {
    // accept() does not go through reject(), so the session is not cancelled after being applied.
    if (session_) session_->apply();
    accept();
  });
  connect(cancel_, &QPushButton::clicked, this, &ShadowDialog::reject);

  // Beside the main window's top-left corner, not over the canvas centre.
  if (parent != nullptr) move(parent->window()->pos() + QPoint(10, 10));
}

ShadowDialog::~ShadowDialog() = default;

void ShadowDialog::run(DialogRunner& dialogs, QWidget* parent, EditContext& context,
                       const Translator& texts) {
  ShadowDialog dialog(context, texts, dialogs, parent);
  if (!dialog.hasSession()) return;
  dialogs.run(dialog);
}

void ShadowDialog::chooseColor(uint32_t pixel) {
  showColor(pixel);
  if (session_) session_->setColor(pixel);
}

void ShadowDialog::reject() {
  // QDialog brings Escape and the close box here as well as Cancel, so the live changes are taken
  // back on each of these ways out.
  if (session_) session_->cancel();
  QDialog::reject();
}

void ShadowDialog::enableParameters(bool on) {
  // The Set Shadow box is left out: if it were disabled too, a shadow switched off could not be
  // switched on again.
  for (int i = 0; i < 4; ++i) {
    spins_[i]->setEnabled(on);
    sliders_[i]->setEnabled(on);
  }
  colorButton_->setEnabled(on);
}

void ShadowDialog::showColor(uint32_t pixel) {
  const QColor color = colorOfPixel(pixel);
  // Disabled, the swatch fades towards the dialog's grey, so a black shadow
  // colour does not look like an active control.
  const QColor faded((color.red() + 224) / 2, (color.green() + 224) / 2, (color.blue() + 224) / 2);
  // Each faded channel is the average with 224: black becomes 112, 112, 112 and pure red 239, 112,
  // 112.
  colorButton_->setStyleSheet(
      QStringLiteral("QPushButton { background-color: %1; border: 1px solid #707070; }"
                     "QPushButton:disabled { background-color: %2; border: 1px solid #b0b0b0; }")
          .arg(color.name(), faded.name()));
  colorButton_->setToolTip(color.name());
}

}  // namespace fotelle
