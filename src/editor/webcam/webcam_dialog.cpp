/*
 * Shows the live camera picture beside the last captured one and returns the captured one if the
 * user accepts. run() starts the camera before the window is shown, so a failed start gives a
 * message and no dialog. The CaptureSession holds both pictures; its signals repaint the panels
 * and enable or disable the buttons. Every way of closing the dialog stops the session first.
 */
#include "editor/webcam/webcam_dialog.h"

#include "editor/dialog_runner.h"
#include "i18n/language.h"
#include "imaging/picture_error.h"
#include "imaging/prompter.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>

namespace fotelle {

namespace {

// A black panel that shows a picture of its own size.
class PicturePanel : public QWidget {
 public:
  PicturePanel(const Bitmap32& picture, QWidget* parent) : QWidget(parent), picture_(picture) {
    // Qt no longer clears the background, so paintEvent() must cover the whole panel, which its
    // black fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!picture_.empty()) painter.drawImage(QPoint(0, 0), picture_.image());
  }

 private:
  // No copy is made: the bitmap must stay in place as long as the panel can paint, and a plain
  // update() shows whatever it holds by then.
  const Bitmap32& picture_;
};

}  // namespace

WebcamDialog::WebcamDialog(std::unique_ptr<FrameSource> source, const Translator& texts,
                           Prompter& prompter, QWidget* parent)
    : QDialog(parent),
      texts_(texts),
      prompter_(prompter),
      captions_(texts),
      session_(std::make_unique<CaptureSession>(std::move(source), kPanelSize)) {
  setWindowTitle(texts.text("Webcam", "WebCam"));
  setFixedSize(699, 384);

  const auto group = [this](const char* key, const char* design, int left) {
    auto* box = new QGroupBox(this);
    box->setGeometry(left, 40, 321, 282);
    captions_.addCustom(box, [this, box, key, design] {
      box->setTitle(texts_.text(key, design));
      box->setAccessibleName(box->title());
    });
    return box;
  };
  live_ = new PicturePanel(session_->live(), group("Webcam", "WebCam", 16));
  live_->setGeometry(7, 16, kPanelSize.width(), kPanelSize.height());
  captured_ =
      new PicturePanel(session_->captured(), group("Captured Photo", "Captured Photo", 359));
  captured_->setGeometry(8, 16, kPanelSize.width(), kPanelSize.height());

  const auto button = [this](const char* key, const char* design, QRect geometry) {
    auto* b = new QPushButton(this);
    b->setGeometry(geometry);
    // QDialog would otherwise make one of these its default button, and Enter would press it.
    b->setAutoDefault(false);
    captions_.add(b, key, design);
    return b;
  };
  capture_ = button("Capture", "Ca&pture", {105, 344, 114, 25});
  save_ = button("Save to File", "&Save to File", {367, 344, 114, 25});
  ok_ = button("OK", "&OK", {507, 344, 75, 25});
  cancel_ = button("Cancel", "&Cancel", {605, 344, 75, 25});
  // Nothing to keep or save until a frame was frozen.
  save_->setEnabled(false);
  ok_->setEnabled(false);

  connect(capture_, &QPushButton::clicked, session_.get(), &CaptureSession::requestCapture);
  connect(save_, &QPushButton::clicked, this, &WebcamDialog::saveToFile);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(session_.get(), &CaptureSession::liveChanged, live_, qOverload<>(&QWidget::update));
  // Save and OK stay enabled from the first capture on; a later streaming failure turns off only
  // Capture.
  connect(session_.get(), &CaptureSession::captureTaken, this, [this] {
    captured_->update();
    save_->setEnabled(true);
    ok_->setEnabled(true);
  });
  connect(session_.get(), &CaptureSession::streamingFailed, this, [this](CaptureFailure failure) {
    // What was captured can still be saved or kept.
    capture_->setEnabled(false);
    showFailure(failure);
  });
}

WebcamDialog::~WebcamDialog() {
  // done() has already stopped the session if the dialog was closed; this covers one that never
  // ran, as after a failed startCamera().
  session_->stop();
}

bool WebcamDialog::startCamera() {
  const std::optional<CaptureFailure> failure = session_->start();
  if (!failure) return true;
  showFailure(*failure);
  return false;
}

void WebcamDialog::showFailure(CaptureFailure failure) {
  prompter_.information(
      captureFailureMessage(failure, [this](const QString& text) { return texts_.text(text); }));
}

std::optional<Bitmap32> WebcamDialog::run(DialogRunner& dialogs, QWidget* parent,
                                          std::unique_ptr<FrameSource> source,
                                          const Translator& texts, Prompter& prompter) {
  WebcamDialog dialog(std::move(source), texts, prompter, parent);
  if (!dialog.startCamera()) return std::nullopt;
  // Accepting is not enough by itself: without a captured frame the caller still gets no photo.
  if (dialogs.run(dialog) != QDialog::Accepted || !dialog.session().hasCapture())
    return std::nullopt;
  // The returned copy is made before the local dialog, and the session with it, is destroyed.
  return dialog.session().captured();
}

void WebcamDialog::saveToFile() {
  if (!session_->hasCapture()) return;
  int entry = 1;
  const QString file = prompter_.chooseSaveFileEntry(
      accessibleCaption(texts_.text("Save to File", "&Save to File")),
      exportFilter([this](const QString& text) { return texts_.text(text); }), {}, entry);
  if (file.isEmpty()) return;
  const PictureTarget target = pictureTargetOf(file, entry);
  // A failed save only shows its message. The dialog stays open with the captured picture, so the
  // user can choose another file.
  try {
    session_->saveCaptured(target.path, target.format);
  } catch (const PictureError& e) {
    prompter_.error(QString::fromStdString(e.what()));
  }
}

// QDialog sends both accept() and reject() through here, so OK, Cancel and Escape share this one
// stop.
void WebcamDialog::done(int result) {
  // The camera stops before the dialog hides, so no frame reaches a panel
  // that is going away.
  session_->stop();
  QDialog::done(result);
}

}  // namespace fotelle
