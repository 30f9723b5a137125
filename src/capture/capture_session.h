#pragma once

#include "capture/frame_source.h"
#include "imaging/save_formats.h"

#include <QObject>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

namespace fotelle {

// The texts the webcam shows when it cannot give pictures.
inline constexpr const char* kNoCameraText = "Fail to detect camera!";
inline constexpr const char* kConfirmCameraText =
    "Please confirm the camera has been connected to your computer";
inline constexpr const char* kCameraNotUsedText = "and it is not used by other programs.";
inline constexpr const char* kCameraSetupText = "Fail to create camera window!";  // not translated
inline constexpr const char* kCameraFormatText =
    "The camera sends no picture format this program can read.";
inline constexpr const char* kCameraStoppedText = "The camera stopped sending pictures.";

// The message for a failure, its lines joined with carriage returns; `translate`
// gives a text in the user's language.
QString captureFailureMessage(CaptureFailure failure,
                              const std::function<QString(const QString&)>& translate);

// The webcam dialog's logic without its widgets: the live picture stretched
// to the live panel's size, a capture request that freezes the next frame as
// the captured photo (of the panel's size too), and saving that photo.
class CaptureSession : public QObject {
  Q_OBJECT

 public:
  CaptureSession(std::unique_ptr<FrameSource> source, QSize panelSize, QObject* parent = nullptr);
  // Stops the source before anything of the session goes.
  ~CaptureSession() override;

  std::optional<CaptureFailure> start();
  void stop();
  bool isStreaming() const { return source_->isStreaming(); }

  // The next frame becomes the captured photo (a later request wins).
  void requestCapture() { captureRequested_ = true; }
  bool captureRequested() const { return captureRequested_; }
  bool hasCapture() const { return !captured_.empty(); }
  // The last frame as the live panel shows it; empty before the first one
  // and after the camera went away.
  const Bitmap32& live() const { return live_; }
  const Bitmap32& captured() const { return captured_; }
  QSize panelSize() const { return panelSize_; }

  // Writes the captured photo in `format`. Throws PictureError.
  void saveCaptured(const QString& path, ExportFormat format) const;

  FrameSource& source() { return *source_; }

 signals:
  void liveChanged();
  void captureTaken();
  // The camera went away while streaming; what was captured stays.
  void streamingFailed(fotelle::CaptureFailure failure);

 private:
  void takeFrame(const Bitmap32& frame);

  std::unique_ptr<FrameSource> source_;
  QSize panelSize_;
  bool captureRequested_ = false;
  Bitmap32 live_;
  Bitmap32 captured_;
};

}  // namespace fotelle
