#include "editor/canvas/scale_controls.h"

#include "editor/canvas/canvas_view.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSlider>

namespace fotelle {

namespace {

constexpr int kMinPercent = 3, kMaxPercent = 500;

QSlider* makeSlider(QWidget* parent) {
  auto* slider = new QSlider(Qt::Horizontal, parent);
  slider->setRange(kMinPercent, kMaxPercent);
  slider->setPageStep(10);
  slider->setValue(100);
  slider->setFixedWidth(120);
  return slider;
}

QLineEdit* makeEdit(QWidget* parent, int maxLength) {
  auto* edit = new QLineEdit(QStringLiteral("100"), parent);
  if (maxLength > 0) edit->setMaxLength(maxLength);
  // Text pasted or dropped in is held to digits as well.
  edit->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
  edit->setContextMenuPolicy(Qt::NoContextMenu);
  edit->setAcceptDrops(false);
  edit->setAlignment(Qt::AlignRight);
  edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
  return edit;
}

}  // namespace

ScaleControls::ScaleControls(EditContext& context, CanvasView& canvas, QWidget* parent)
    : QWidget(parent),
      canvas_(canvas),
      session_(context),
      layerEdit_(makeEdit(this, 0)),
      layerSlider_(makeSlider(this)),
      pageEdit_(makeEdit(this, 3)),
      pageSlider_(makeSlider(this)),
      layerCaption_(new QLabel(QStringLiteral("Image:"), this)),
      pageCaption_(new QLabel(QStringLiteral("Page:"), this)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 0, 4, 0);
  row->setSpacing(4);
  row->addStretch(1);  // the controls keep to the right, as in the status bar
  row->addWidget(layerCaption_);
  row->addWidget(layerEdit_);
  row->addWidget(new QLabel(QStringLiteral("%"), this));
  row->addWidget(layerSlider_);
  row->addSpacing(12);
  row->addWidget(pageCaption_);
  row->addWidget(pageEdit_);
  row->addWidget(new QLabel(QStringLiteral("%"), this));
  row->addWidget(pageSlider_);
  layerEdit_->installEventFilter(this);
  pageEdit_->installEventFilter(this);

  connect(pageSlider_, &QSlider::valueChanged, this, &ScaleControls::pageChanged);
  connect(pageSlider_, &QSlider::sliderPressed, this, [this] { canvas_.setZoomPreview(true); });
  connect(pageSlider_, &QSlider::sliderReleased, this, [this] { canvas_.refreshLayers(); });
  connect(layerSlider_, &QSlider::valueChanged, this, &ScaleControls::layerChanged);
  // The image slider's gesture is the mouse held on it, on the handle or beside
  // it (a page step); its press and release are watched in eventFilter.
  layerSlider_->installEventFilter(this);

  connect(&canvas_, &CanvasView::layerScaleShown, this, &ScaleControls::showLayerScale);
  connect(&canvas_, &CanvasView::viewScaleChanged, this, [this](int percent) {
    const QSignalBlocker block(pageSlider_);
    pageSlider_->setValue(percent);
    pageEdit_->setText(QString::number(pageSlider_->value()));
  });
  showPageScale(canvas_.viewScalePercent());
}

void ScaleControls::showLayerScale(int percent) {
  const QSignalBlocker block(layerSlider_);
  layerSlider_->setValue(percent);
  layerEdit_->setText(QString::number(percent));
}

void ScaleControls::showPageScale(int percent) {
  {
    const QSignalBlocker block(pageSlider_);
    pageSlider_->setValue(percent);
  }
  pageEdit_->setText(QString::number(pageSlider_->value()));
  canvas_.setViewScale(pageSlider_->value());
}

void ScaleControls::pageChanged(int percent) {
  pageEdit_->setText(QString::number(percent));
  canvas_.setViewScale(percent);
  // Held down, the slider previews with stretched pictures until it is let
  // go. A step from the keyboard, the wheel or a click beside the handle has
  // no release to wait for: the layers are rebuilt at once, or they would be
  // drawn at the old size.
  if (!pageSlider_->isSliderDown()) canvas_.refreshLayers();
}

void ScaleControls::layerChanged(int percent) {
  layerEdit_->setText(QString::number(percent));
  // Within a mouse gesture the session records one step on release; a step
  // from the keyboard or the wheel has no release and records nothing.
  session_.change(percent);
}

void ScaleControls::pageEntered() {
  bool ok = false;
  const int percent = pageEdit_->text().toInt(&ok);
  if (!ok) return;  // empty: ignored
  {
    const QSignalBlocker block(pageSlider_);
    pageSlider_->setValue(percent);
  }
  pageEdit_->setText(QString::number(pageSlider_->value()));
  canvas_.setViewScale(pageSlider_->value());
  canvas_.refreshLayers();
}

void ScaleControls::layerEntered() {
  bool ok = false;
  const int percent = layerEdit_->text().toInt(&ok);
  if (!ok) return;
  {
    const QSignalBlocker block(layerSlider_);
    layerSlider_->setValue(percent);
  }
  layerEdit_->setText(QString::number(layerSlider_->value()));
  // Typed in, the scale is set as the slider sets it, without a press and a
  // release around it: the layer changes and no undo step is recorded.
  session_.change(layerSlider_->value());
}

bool ScaleControls::eventFilter(QObject* watched, QEvent* event) {
  if (watched == layerSlider_) {
    // Seen before the slider acts on them, so the press comes before the
    // first change; the slider tracks its value, so no change follows the
    // release.
    if (event->type() == QEvent::MouseButtonPress && !layerMouseHeld_ &&
        layerSlider_->isEnabled()) {
      layerMouseHeld_ = true;
      session_.press();
    } else if (event->type() == QEvent::MouseButtonRelease && layerMouseHeld_ &&
               static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) {
      layerMouseHeld_ = false;
      session_.release();
    }
    return QWidget::eventFilter(watched, event);
  }
  if ((watched == pageEdit_ || watched == layerEdit_) && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if (watched == pageEdit_) {
        pageEntered();
      } else {
        layerEntered();
      }
      return true;
    }
    // Moving the focus on is not editing.
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) return false;
    const bool digit = key->text().size() == 1 && key->text()[0].isDigit() &&
                       !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    return !digit;  // every other key, Backspace included, is turned away
  }
  if ((watched == pageEdit_ || watched == layerEdit_) && event->type() == QEvent::FocusIn) {
    // Without Backspace, a new number is typed over the whole old one.
    auto* edit = static_cast<QLineEdit*>(watched);
    QMetaObject::invokeMethod(edit, &QLineEdit::selectAll, Qt::QueuedConnection);
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace fotelle
