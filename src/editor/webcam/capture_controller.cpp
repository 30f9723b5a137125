/*
 * Ties the two webcam actions to the capture dialog and places the photo it returns. Both go
 * through capturePhoto(), and an empty result leaves the document as it was. The device folder
 * decides whether the Design menu's item shows and is also handed to the default camera source.
 */
#include "editor/webcam/capture_controller.h"

#include "capture/v4l2_source.h"
#include "commands/placing.h"
#include "editor/canvas/canvas_view.h"
#include "editor/webcam/webcam_dialog.h"

#include <QAction>

namespace fotelle {

// The default factory reads deviceFolder_ when it is called, not here, so a later
// setDeviceFolder() also applies to the next capture.
CaptureController::CaptureController(EditorState& state, ActionSet& actions, EditorSurface& surface,
                                     QObject* parent)
    : Controller(state, actions, surface, parent),
      sourceFactory_([this] { return std::make_unique<V4L2Source>(deviceFolder_); }) {
  attach(ActionId::AddWebCam, [this] { addFromWebcam(); });
  action(ActionId::AddWebCam)->setVisible(cameraPresent());
  // The canvas pop-up's item runs this one; it is in no menu, and a hidden
  // action would count as disabled.
  attach(ActionId::PutWebCam, [this] { putFromWebcam(surface_.canvas().popupPoint()); });
}

void CaptureController::setDeviceFolder(const QString& folder) {
  deviceFolder_ = folder;
  showCameraEntries();
}

bool CaptureController::cameraPresent() const {
  return !videoDeviceNodes(deviceFolder_).isEmpty();
}

void CaptureController::showCameraEntries() {
  action(ActionId::AddWebCam)->setVisible(cameraPresent());
}

std::optional<Bitmap32> CaptureController::capturePhoto() {
  return WebcamDialog::run(state_.dialogs(), surface_.dialogParent(), sourceFactory_(),
                           state_.texts(), state_.prompter());
}

void CaptureController::addFromWebcam() {
  const std::optional<Bitmap32> photo = capturePhoto();
  // The canvas takes the focus only if a layer was really added.
  if (!photo || AddCapturedPhoto(context(), *photo) == nullptr) return;
  surface_.canvas().setFocus();
}

void CaptureController::putFromWebcam(QPointF viewPoint) {
  if (const std::optional<Bitmap32> photo = capturePhoto()) {
    PutCapturedPhoto(context(), *photo, viewPoint);
  }
}

}  // namespace fotelle
