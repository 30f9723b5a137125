/*
 * Streams pictures from the first usable V4L2 capture device through buffers shared with the
 * driver. start() opens a device, agrees on a format and queues the buffers, in that order,
 * because each step needs the one before. After that a socket notifier calls readFrame() whenever
 * the device has something to read; it takes a filled buffer, converts it, gives the buffer back
 * and emits the frame. release() undoes all of it from any stage, and serves failed starts, stops
 * and failures while streaming alike.
 */
#include "capture/v4l2_source.h"

#include "capture/frame_conversion.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace fotelle {

namespace {

// The frame asked for; the driver answers with its nearest size.
constexpr int kRequestedWidth = 176;
constexpr int kRequestedHeight = 144;
// This is only a request: the driver may grant another number, and startBuffers() works with what
// it gets.
constexpr unsigned kBufferCount = 4;

// ioctl, tried again when a signal interrupts it.
int xioctl(int fd, unsigned long request, void* argument) {
  int result;
  do {
    result = ioctl(fd, request, argument);
  } while (result == -1 && errno == EINTR);
  return result;
}

// Reads errno, so call it straight after the failed call, before anything else can change it.
CaptureFailure failureOfErrno(CaptureFailure otherwise) {
  return errno == EBUSY ? CaptureFailure::Busy : otherwise;
}

// The number after "video" in a node's name, or -1.
int nodeNumber(const QString& name) {
  bool ok = false;
  // Skips the five letters of "video": "video10" gives 10, while a name with other text after them
  // gives -1.
  const int n = name.mid(5).toInt(&ok);
  return ok && n >= 0 ? n : -1;
}

bool capturesByStreaming(int fd) {
  v4l2_capability caps{};
  if (xioctl(fd, VIDIOC_QUERYCAP, &caps) == -1) return false;
  // A device with several nodes says per node what this one does.
  const uint32_t nodeCaps =
      (caps.capabilities & V4L2_CAP_DEVICE_CAPS) ? caps.device_caps : caps.capabilities;
  return (nodeCaps & V4L2_CAP_VIDEO_CAPTURE) && (nodeCaps & V4L2_CAP_STREAMING);
}

}  // namespace

QStringList videoDeviceNodes(const QString& deviceFolder) {
  // QDir::System is needed because device nodes are not regular files.
  QStringList names = QDir(deviceFolder).entryList({"video*"}, QDir::System | QDir::Files);
  names.erase(std::remove_if(names.begin(), names.end(),
                             [](const QString& n) { return nodeNumber(n) < 0; }),
              names.end());
  // Sorted by number, since sorting as text would put video10 before video2.
  std::sort(names.begin(), names.end(),
            [](const QString& a, const QString& b) { return nodeNumber(a) < nodeNumber(b); });
  QStringList paths;
  for (const QString& name : names) paths << QDir(deviceFolder).filePath(name);
  return paths;
}

V4L2Source::V4L2Source(QString deviceFolder, QObject* parent)
    : FrameSource(parent), deviceFolder_(std::move(deviceFolder)) {}

V4L2Source::~V4L2Source() {
  stop();
}

std::optional<CaptureFailure> V4L2Source::start() {
  // A second start() thus lets go of the earlier device and buffers first.
  stop();
  std::optional<CaptureFailure> failure = openFirstDevice();
  if (!failure) failure = negotiateFormat();
  if (!failure) failure = startBuffers();
  if (failure) {
    release();
    return failure;
  }
  streaming_ = true;
  // Made last, when the buffers are queued and streaming_ is set, so readFrame() never runs on a
  // half-prepared device.
  notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { readFrame(); });
  return std::nullopt;
}

std::optional<CaptureFailure> V4L2Source::openFirstDevice() {
  bool busy = false;
  for (const QString& path : videoDeviceNodes(deviceFolder_)) {
    // O_NONBLOCK makes taking a buffer fail with EAGAIN when none is filled, so the owning thread
    // never waits there.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd == -1) {
      // A busy node does not end the search. Busy is reported only if no other node can be used.
      busy = busy || errno == EBUSY;
      continue;
    }
    if (capturesByStreaming(fd)) {
      fd_ = fd;
      devicePath_ = path;
      return std::nullopt;
    }
    ::close(fd);
  }
  return busy ? CaptureFailure::Busy : CaptureFailure::NoDevice;
}

std::optional<CaptureFailure> V4L2Source::negotiateFormat() {
  // YUYV needs no decoding; Motion JPEG is what many cameras offer besides.
  bool hasYuyv = false, hasMjpeg = false;
  v4l2_fmtdesc description{};
  description.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  // The driver lists one format per index and fails past the last one, which ends the loop.
  for (description.index = 0; xioctl(fd_, VIDIOC_ENUM_FMT, &description) == 0;
       ++description.index) {
    hasYuyv = hasYuyv || description.pixelformat == kFourCcYuyv;
    hasMjpeg = hasMjpeg || description.pixelformat == kFourCcMjpeg;
  }
  if (!hasYuyv && !hasMjpeg) return CaptureFailure::Unsupported;

  v4l2_format format{};
  format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  format.fmt.pix.width = kRequestedWidth;
  format.fmt.pix.height = kRequestedHeight;
  format.fmt.pix.pixelformat = hasYuyv ? kFourCcYuyv : kFourCcMjpeg;
  format.fmt.pix.field = V4L2_FIELD_NONE;
  if (xioctl(fd_, VIDIOC_S_FMT, &format) == -1) return failureOfErrno(CaptureFailure::SetupFailed);
  // The driver may have answered with another format or an absurd size.
  pixelFormat_ = format.fmt.pix.pixelformat;
  // Limited while still unsigned, so a huge answer cannot turn negative in the conversion to int.
  width_ = int(std::min<uint32_t>(format.fmt.pix.width, kMaxPictureSide));
  height_ = int(std::min<uint32_t>(format.fmt.pix.height, kMaxPictureSide));
  bytesPerLine_ = int(std::min<uint32_t>(format.fmt.pix.bytesperline, 1u << 30));
  if (!canConvert(pixelFormat_)) return CaptureFailure::Unsupported;
  if (width_ <= 0 || height_ <= 0) return CaptureFailure::SetupFailed;
  // YUYV takes two bytes a pixel, so a row 176 wide needs at least 352 bytes, even if the driver
  // reports fewer.
  if (pixelFormat_ == kFourCcYuyv && bytesPerLine_ < width_ * 2) bytesPerLine_ = width_ * 2;

  // About 30 frames a second, as the live view wants; a driver may ignore it.
  v4l2_streamparm rate{};
  rate.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  rate.parm.capture.timeperframe = {1, 30};
  xioctl(fd_, VIDIOC_S_PARM, &rate);
  return std::nullopt;
}

std::optional<CaptureFailure> V4L2Source::startBuffers() {
  v4l2_requestbuffers request{};
  request.count = kBufferCount;
  request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  request.memory = V4L2_MEMORY_MMAP;
  if (xioctl(fd_, VIDIOC_REQBUFS, &request) == -1)
    return failureOfErrno(CaptureFailure::SetupFailed);
  // With two buffers the driver can fill one while the other is being read.
  if (request.count < 2) return CaptureFailure::SetupFailed;
  for (unsigned i = 0; i < request.count; ++i) {
    v4l2_buffer buffer{};
    buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buffer.memory = V4L2_MEMORY_MMAP;
    buffer.index = i;
    if (xioctl(fd_, VIDIOC_QUERYBUF, &buffer) == -1) return CaptureFailure::SetupFailed;
    void* start =
        mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, buffer.m.offset);
    if (start == MAP_FAILED) return CaptureFailure::SetupFailed;
    // Recorded as soon as it is mapped, so release() unmaps it if a later step fails.
    buffers_.push_back({start, buffer.length});
    if (xioctl(fd_, VIDIOC_QBUF, &buffer) == -1) return CaptureFailure::SetupFailed;
  }
  v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  if (xioctl(fd_, VIDIOC_STREAMON, &type) == -1) return failureOfErrno(CaptureFailure::SetupFailed);
  return std::nullopt;
}

void V4L2Source::readFrame() {
  if (!streaming_) return;
  v4l2_buffer buffer{};
  buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  buffer.memory = V4L2_MEMORY_MMAP;
  if (xioctl(fd_, VIDIOC_DQBUF, &buffer) == -1) {
    if (errno == EAGAIN) return;    // woken without a filled buffer
    fail(CaptureFailure::Stopped);  // unplugged (ENODEV) or broken (EIO)
    return;
  }
  bool converted = false;
  // A buffer the driver marks as damaged is not converted, but it still goes back to the queue
  // below.
  if (buffer.index < buffers_.size() && !(buffer.flags & V4L2_BUF_FLAG_ERROR)) {
    const Buffer& b = buffers_[buffer.index];
    // Motion JPEG frames vary in length, so only the bytes filled are passed on, and never more
    // than were mapped.
    const size_t used = std::min<size_t>(buffer.bytesused, b.length);
    const RawFrame raw{
        pixelFormat_, width_, height_, bytesPerLine_, {static_cast<const uint8_t*>(b.start), used}};
    converted = convertFrame(raw, frame_);
  }
  // The buffer goes back to the driver before anyone draws the frame.
  if (xioctl(fd_, VIDIOC_QBUF, &buffer) == -1) {
    fail(CaptureFailure::Stopped);
    return;
  }
  // Emitted last: a receiver may call stop() here, and nothing after it touches the device.
  if (converted) emit frameArrived(frame_);
}

void V4L2Source::fail(CaptureFailure failure) {
  // Everything is released before the signal, so a receiver may call start() again from it.
  stop();
  emit streamingFailed(failure);
}

void V4L2Source::stop() {
  release();
}

void V4L2Source::release() {
  // A failure is found inside the notifier's own signal: it goes later.
  if (notifier_ != nullptr) {
    notifier_->setEnabled(false);
    notifier_->deleteLater();
    notifier_ = nullptr;
  }
  // Streaming is turned off before the buffers are unmapped and the device closed. After a failed
  // start streaming_ is still false and this step is left out.
  if (fd_ != -1 && streaming_) {
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    xioctl(fd_, VIDIOC_STREAMOFF, &type);
  }
  streaming_ = false;
  for (const Buffer& b : buffers_) munmap(b.start, b.length);
  buffers_.clear();
  if (fd_ != -1) ::close(fd_);
  // Marks the device as gone, so calling this again closes nothing twice.
  fd_ = -1;
}

}  // namespace fotelle
