#pragma once

#include "capture/frame_source.h"

#include <QElapsedTimer>
#include <QSize>
#include <QTimer>

#include <cstdint>
#include <vector>

namespace fotelle {

// A camera made of generated frames, for tests and benchmarks: it plays YUYV
// frames of a given size at a given rate through the same conversion as a
// real camera. Each frame differs from the one before (its number is in its
// colours), so a test can tell which frame it holds. It can also be told to
// fail at the start as a camera does, or to go away while streaming.
class FakeFrameSource : public FrameSource {
  Q_OBJECT

 public:
  // `framesPerSecond` 0 plays no frames by itself: the test hands each one
  // over with deliverFrame(). `pixelFormat` other than YUYV is a format the
  // source cannot convert.
  explicit FakeFrameSource(QSize size = QSize(640, 480), double framesPerSecond = 0,
                           uint32_t pixelFormat = 0, QObject* parent = nullptr);
  ~FakeFrameSource() override;

  // The failure the next start() gives instead of streaming.
  void failStartWith(CaptureFailure failure) { startFailure_ = failure; }

  std::optional<CaptureFailure> start() override;
  void stop() override;
  bool isStreaming() const override { return streaming_; }

  // Generates and hands over the next frame now (when streaming).
  void deliverFrame();
  // The device goes away: streaming stops with CaptureFailure::Stopped.
  void disappear();

  int framesDelivered() const { return frameNumber_; }
  int stopCount() const { return stops_; }
  // When the last frame's bytes were ready, on the clock of `clock()`: what
  // the live view's delay is measured from.
  qint64 lastFrameReadyNs() const { return lastReadyNs_; }
  const QElapsedTimer& clock() const { return clock_; }

 private:
  QSize size_;
  uint32_t pixelFormat_;
  std::optional<CaptureFailure> startFailure_;
  bool streaming_ = false;
  int frameNumber_ = 0;
  int stops_ = 0;
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 lastReadyNs_ = 0;
  std::vector<uint8_t> bytes_;  // the raw frame, as a driver's buffer
  Bitmap32 frame_;
};

}  // namespace fotelle
