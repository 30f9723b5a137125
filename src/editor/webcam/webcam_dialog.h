#pragma once

#include "capture/capture_session.h"
#include "editor/language/captions.h"

#include <QDialog>

#include <memory>
#include <optional>

class QPushButton;

namespace fotelle {

class DialogRunner;
class Prompter;
class Translator;

// The WebCam dialog: the camera's live picture on the left, the captured photo
// on the right. Capture freezes the next frame; Save to File writes the photo
// in one of the four picture formats and leaves the dialog open; OK hands the
// photo to the caller. Streaming stops before the dialog goes, however it is
// closed.
class WebcamDialog : public QDialog {
  Q_OBJECT

 public:
  // The size of both panels, and so of the captured photo.
  static constexpr QSize kPanelSize{306, 259};

  WebcamDialog(std::unique_ptr<FrameSource> source, const Translator& texts, Prompter& prompter,
               QWidget* parent = nullptr);
  ~WebcamDialog() override;

  // Starts the camera. When it gives no pictures, says why and returns false:
  // the dialog must then not be shown.
  bool startCamera();

  // Opens the dialog modally over `parent`: the captured photo after OK,
  // nothing after Cancel, closing, or a camera that could not start.
  static std::optional<Bitmap32> run(DialogRunner& dialogs, QWidget* parent,
                                     std::unique_ptr<FrameSource> source, const Translator& texts,
                                     Prompter& prompter);

  CaptureSession& session() { return *session_; }
  QWidget* livePanel() const { return live_; }
  QWidget* capturedPanel() const { return captured_; }
  QPushButton* captureButton() const { return capture_; }
  QPushButton* saveButton() const { return save_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }

  void saveToFile();
  void done(int result) override;

 private:
  void showFailure(CaptureFailure failure);

  const Translator& texts_;
  Prompter& prompter_;
  Captions captions_;
  std::unique_ptr<CaptureSession> session_;
  QWidget* live_ = nullptr;
  QWidget* captured_ = nullptr;
  QPushButton* capture_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace fotelle
