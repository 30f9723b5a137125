/*
 * A slider and a spin box, each from 0 to 100, show one layer's transparency and pass the user's
 * changes to session_. Each control mirrors the other with signals blocked, so one change reaches
 * the session once. An event filter on the slider tells the session where a drag begins and ends.
 * Showing, refreshing and following the selection all go through showTransparency, which fills
 * both controls without reporting a change.
 */
#include "editor/design/transparency_popup.h"

#include "core/new_rot_layer.h"
#include "i18n/language.h"

#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

namespace fotelle {

TransparencyPopup::TransparencyPopup(EditContext& context, const Translator& texts, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), session_(context), context_(context) {
  setFixedSize(268, 44);
  // Frameless, it needs an edge of its own to stand out from the toolbar.
  auto* border = new QFrame(this);
  border->setFrameShape(QFrame::Box);
  border->setGeometry(rect());

  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setRange(0, 100);
  slider_->setGeometry(8, 10, 124, 24);
  spin_ = new QSpinBox(this);
  spin_->setRange(0, 100);
  spin_->setGeometry(138, 10, 54, 24);
  close_ = new QPushButton(this);
  close_->setGeometry(198, 9, 62, 26);
  applyTexts(texts);

  connect(slider_, &QSlider::valueChanged, this, [this](int value) {
    // While blocked, spin_ takes the value without emitting valueChanged, which would otherwise
    // call session_.change again for the same move.
    const QSignalBlocker block(spin_);
    spin_->setValue(value);
    session_.change(value);
  });
  connect(spin_, &QSpinBox::valueChanged, this, [this](int value) {
    const QSignalBlocker block(slider_);
    slider_->setValue(value);
    session_.change(value);
  });
  connect(close_, &QPushButton::clicked, this, &QWidget::hide);
  // Any press on the slider (handle or groove) starts a gesture that becomes
  // one undo step when it ends elsewhere.
  slider_->installEventFilter(this);
}

bool TransparencyPopup::eventFilter(QObject* watched, QEvent* event) {
  const bool press = event->type() == QEvent::MouseButtonPress;
  const bool release = event->type() == QEvent::MouseButtonRelease;
  if (watched == slider_ && (press || release) &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    if (press) {
      // The filter runs before the slider handles the press, so value() is still the value from
      // before the gesture.
      session_.sliderPressed(slider_->value());
    } else {
      // The value is already final here: the slider moves on press and drag.
      session_.sliderReleased(slider_->value());
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TransparencyPopup::toggleBelow(const QWidget* button) {
  if (isVisible()) {
    hide();
    return;
  }
  showBelow(button);
}

void TransparencyPopup::showBelow(const QWidget* button) {
  if (button != nullptr) {
    const QPoint corner = button->mapToGlobal(QPoint(0, button->height()));
    // Half the difference in width goes to each side: for a button 60 wide at x 300, x is 300 -
    // (268 - 60) / 2 = 196, and both centres lie at 330.
    QPoint at(corner.x() - (width() - button->width()) / 2, corner.y());
    if (parentWidget() != nullptr && !isWindow()) at = parentWidget()->mapFromGlobal(at);
    move(at);
  }
  show();
  raise();
}

void TransparencyPopup::showEvent(QShowEvent* event) {
  showTransparency(context_.document.SelectedLayer());
  QWidget::showEvent(event);
}

void TransparencyPopup::followSelection(const TNewRotLayer* layer) {
  // A layer already shown is skipped here; refresh has no such test, so it can read the same layer
  // again after its opacity changed.
  if (!isVisible() || layer == nullptr || reference_ == layer) return;
  showTransparency(layer);
}

void TransparencyPopup::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier) {
    QWidget::keyPressEvent(event);
    return;
  }
  hide();
  event->accept();
}

void TransparencyPopup::refresh() {
  showTransparency(context_.document.SelectedLayer());
}

void TransparencyPopup::showTransparency(const TNewRotLayer* layer) {
  // Set even for null: the controls then keep their old values, but no layer counts as shown, so
  // the next one selected is read.
  reference_ = layer;
  if (layer == nullptr) return;
  const int shown = TransparencyOfOpacity(layer->Opacity);
  // Without the blockers, merely showing a layer would reach session_.change as if the user had
  // moved a control.
  const QSignalBlocker blockSlider(slider_);
  const QSignalBlocker blockSpin(spin_);
  slider_->setValue(shown);
  spin_->setValue(shown);
}

void TransparencyPopup::applyTexts(const Translator& texts) {
  close_->setText(texts.text("Close", "&Close"));
  setWindowTitle(texts.text("Transparent"));
}

}  // namespace fotelle
