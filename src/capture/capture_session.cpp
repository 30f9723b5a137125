/*
 * Passes camera frames from a source it owns to a live picture of the panel's size, and copies
 * that picture as the photo when a capture has been requested. The source's signals drive
 * everything after start(): each frame goes through takeFrame(), and a failure empties the live
 * picture but not the photo.
 */
#include "capture/capture_session.h"

#include "imaging/resample.h"

namespace fotelle {

QString captureFailureMessage(CaptureFailure failure,
                              const std::function<QString(const QString&)>& translate) {
  switch (failure) {
    case CaptureFailure::NoDevice:
    case CaptureFailure::Busy:
      return translate(kNoCameraText) + "\r" + translate(kConfirmCameraText) + "\r" +
             translate(kCameraNotUsedText);
    case CaptureFailure::SetupFailed:
      return kCameraSetupText;
    case CaptureFailure::Unsupported:
      return translate(kCameraFormatText);
    case CaptureFailure::Stopped:
      break;
  }
  return translate(kCameraStoppedText);
}

CaptureSession::CaptureSession(std::unique_ptr<FrameSource> source, QSize panelSize,
                               QObject* parent)
    : QObject(parent), source_(std::move(source)), panelSize_(panelSize) {
  connect(source_.get(), &FrameSource::frameArrived, this, &CaptureSession::takeFrame);
  connect(source_.get(), &FrameSource::streamingFailed, this, [this](CaptureFailure failure) {
    // Emptied before either signal, so listeners to both find live() empty.
    live_ = Bitmap32();
    emit liveChanged();
    emit streamingFailed(failure);
  });
}

CaptureSession::~CaptureSession() {
  stop();
}

std::optional<CaptureFailure> CaptureSession::start() {
  return source_->start();
}

void CaptureSession::stop() {
  source_->stop();
}

void CaptureSession::takeFrame(const Bitmap32& frame) {
  // The camera's frame stretched over the whole panel, as the live view shows
  // it; a frozen photo is exactly that picture.
  live_ = resampled(frame, panelSize_.width(), panelSize_.height());
  live_.drawMode = DrawMode::dmBlend;
  emit liveChanged();
  // Checked after liveChanged, so a request made directly from a slot of that signal still
  // captures this very frame.
  if (captureRequested_) {
    // Cleared before captureTaken goes out, so a slot may request the next photo without losing
    // it.
    captureRequested_ = false;
    captured_ = live_;
    emit captureTaken();
  }
}

// Writes whatever captured_ holds, so callers should check hasCapture() first.
void CaptureSession::saveCaptured(const QString& path, ExportFormat format) const {
  SavePictureAs(path, captured_, format);
}

}  // namespace fotelle
