#pragma once

#include "capture/frame_source.h"

#include <QString>
#include <QStringList>

#include <vector>

class QSocketNotifier;

namespace fotelle {

// The video capture devices under `deviceFolder` ("video0", "video1", ...)
// in the order of their numbers, whether or not they can capture.
QStringList videoDeviceNodes(const QString& deviceFolder = "/dev");

// The first camera of the system through Video4Linux2: the first device node
// that captures video by streaming, asked for a small frame (176 x 144, the
// driver picks its nearest size) in YUYV or, failing that, Motion JPEG, and
// read through memory-mapped buffers. The device is opened without blocking
// and a socket notifier on it hands each filled buffer over on the owner's
// thread, so waiting for a frame never holds up that thread.
class V4L2Source : public FrameSource {
  Q_OBJECT

 public:
  explicit V4L2Source(QString deviceFolder = "/dev", QObject* parent = nullptr);
  ~V4L2Source() override;

  std::optional<CaptureFailure> start() override;
  void stop() override;
  bool isStreaming() const override { return streaming_; }

  // The device streaming and its frame format, for messages and tests.
  const QString& devicePath() const { return devicePath_; }
  uint32_t pixelFormat() const { return pixelFormat_; }
  int frameWidth() const { return width_; }
  int frameHeight() const { return height_; }

 private:
  struct Buffer {
    void* start = nullptr;
    size_t length = 0;
  };
  // Opens the first capture device; the failure when there is none.
  std::optional<CaptureFailure> openFirstDevice();
  std::optional<CaptureFailure> negotiateFormat();
  std::optional<CaptureFailure> startBuffers();
  void readFrame();
  void fail(CaptureFailure failure);
  void release();

  QString deviceFolder_;
  QString devicePath_;
  int fd_ = -1;
  bool streaming_ = false;
  uint32_t pixelFormat_ = 0;
  int width_ = 0, height_ = 0, bytesPerLine_ = 0;
  std::vector<Buffer> buffers_;
  QSocketNotifier* notifier_ = nullptr;
  Bitmap32 frame_;  // reused from frame to frame
};

}  // namespace fotelle
