#pragma once

#include "capture/frame_source.h"
#include "editor/controller.h"

#include <QPointF>

#include <functional>
#include <memory>
#include <optional>

namespace fotelle {

// The webcam: "Add Photo From WebCam" (the Design menu and the tool column's
// WebCam button) makes the captured photo a new layer at the page's corner;
// the canvas pop-up's WebCam puts it into the photo under the point where
// the menu opened. The Design menu's item and the pop-up's show only while a
// camera is there (looked for each time a menu opens, so one plugged in later
// shows them); the tool column's button stays hidden, as the window's design
// has it. The actions work all the same.
class CaptureController : public Controller {
  Q_OBJECT

 public:
  using SourceFactory = std::function<std::unique_ptr<FrameSource>()>;

  CaptureController(EditorState& state, ActionSet& actions, EditorSurface& surface,
                    QObject* parent = nullptr);

  // Where the dialog's frames come from: the system's first camera unless
  // changed (tests give a fake one).
  void setSourceFactory(SourceFactory factory) { sourceFactory_ = std::move(factory); }
  // Where video device nodes are looked for ("/dev"; tests give their own).
  void setDeviceFolder(const QString& folder);

  // Whether a video device is there to capture from.
  bool cameraPresent() const;
  // Shows the Design menu's item exactly when a camera is there.
  void showCameraEntries();

  void addFromWebcam();
  void putFromWebcam(QPointF viewPoint);

 private:
  std::optional<Bitmap32> capturePhoto();

  QString deviceFolder_ = "/dev";
  SourceFactory sourceFactory_;
};

}  // namespace fotelle
