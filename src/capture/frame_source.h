#pragma once

#include "imaging/bitmap32.h"

#include <QObject>

#include <optional>

namespace fotelle {

// Why a camera gives no pictures.
enum class CaptureFailure {
  NoDevice,     // no video capture device is there
  Busy,         // the device is in use by another program
  Unsupported,  // the device offers no picture format we can convert
  SetupFailed,  // the device refused to stream for another reason
  Stopped,      // the device went away or failed while streaming
};

// A source of live video frames: a camera (V4L2Source) or generated frames for
// tests and benchmarks (FakeFrameSource). Frames arrive as signals on the
// thread that owns the source, so the receiver draws them without locking;
// a source never blocks that thread while it waits for the next frame.
class FrameSource : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // Starts streaming; nothing on success, else why not (and nothing streams).
  virtual std::optional<CaptureFailure> start() = 0;
  // Stops streaming and releases the device; no frame arrives afterwards.
  // Safe to call at any time, also when not streaming.
  virtual void stop() = 0;
  virtual bool isStreaming() const = 0;

 signals:
  // One frame, opaque, at the size the device delivers.
  void frameArrived(const fotelle::Bitmap32& frame);
  // Streaming ended by itself (the device went away); the source has stopped.
  void streamingFailed(fotelle::CaptureFailure failure);
};

}  // namespace fotelle
