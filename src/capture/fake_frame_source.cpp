/*
 * Generates YUYV pictures and sends them through convertFrame() to frameArrived, either from a
 * timer or on a direct call to deliverFrame(). start() has to succeed first, since deliverFrame()
 * does nothing while streaming_ is false.
 */
#include "capture/fake_frame_source.h"

#include "capture/frame_conversion.h"

#include <algorithm>
#include <cmath>

namespace fotelle {

FakeFrameSource::FakeFrameSource(QSize size, double framesPerSecond, uint32_t pixelFormat,
                                 QObject* parent)
    : FrameSource(parent), size_(size), pixelFormat_(pixelFormat == 0 ? kFourCcYuyv : pixelFormat) {
  timer_.setTimerType(Qt::PreciseTimer);
  // 30 frames a second round to an interval of 33 ms. At a rate of 0 the interval stays 0, which
  // start() takes as no timer.
  if (framesPerSecond > 0) timer_.setInterval(int(std::lround(1000.0 / framesPerSecond)));
  connect(&timer_, &QTimer::timeout, this, &FakeFrameSource::deliverFrame);
  clock_.start();
}

FakeFrameSource::~FakeFrameSource() {
  stop();
}

std::optional<CaptureFailure> FakeFrameSource::start() {
  if (startFailure_) return startFailure_;
  // As a real camera: formats are agreed on before anything streams.
  if (!canConvert(pixelFormat_)) return CaptureFailure::Unsupported;
  streaming_ = true;
  if (timer_.interval() > 0) timer_.start();
  return std::nullopt;
}

void FakeFrameSource::stop() {
  // Counts only stops that end streaming, so a repeated stop adds nothing.
  if (streaming_) ++stops_;
  streaming_ = false;
  timer_.stop();
}

void FakeFrameSource::deliverFrame() {
  if (!streaming_) return;
  const int n = ++frameNumber_;
  const int w = size_.width(), h = size_.height();
  // Two pixels share four bytes and an odd width rounds up: 5 pixels take 12 bytes.
  const int bytesPerLine = (w + 1) / 2 * 4;
  bytes_.resize(size_t(bytesPerLine) * h);
  // A horizontal ramp of brightness whose colour turns with the frame number.
  const uint8_t u = uint8_t(128 + 100 * std::sin(n * 0.7));
  const uint8_t v = uint8_t(128 + 100 * std::cos(n * 0.7));
  for (int y = 0; y < h; ++y) {
    uint8_t* row = bytes_.data() + size_t(y) * bytesPerLine;
    for (int x = 0; x < w; x += 2, row += 4) {
      const uint8_t luma = uint8_t(16 + (x * 219 / std::max(1, w - 1) + n * 7) % 220);
      row[0] = luma;
      row[1] = u;
      row[2] = luma;
      row[3] = v;
    }
  }
  // Taken before the conversion, so a delay measured from here includes it.
  lastReadyNs_ = clock_.nsecsElapsed();
  const RawFrame raw{pixelFormat_, w, h, bytesPerLine, {bytes_.data(), bytes_.size()}};
  if (convertFrame(raw, frame_)) emit frameArrived(frame_);
}

void FakeFrameSource::disappear() {
  if (!streaming_) return;
  // Stopped first, so a receiver already sees isStreaming() false.
  stop();
  emit streamingFailed(CaptureFailure::Stopped);
}

}  // namespace fotelle
