// Picture sizes from headers alone: what opening a project estimates its
// memory from before anything is decoded.

#include "imaging/picture_size.h"

#include "imaging/exif_orientation.h"
#include "imaging/file_io.h"
#include "imaging/heif_codec.h"
#include "imaging/picture_error.h"
#include "imaging/picture_format.h"
#include "imaging/tiff_codec.h"
#include "imaging/webp_codec.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace fotelle {

namespace {

using Bytes = std::span<const uint8_t>;

constexpr off_t kHeaderBytes = 1 << 20;

int bigEndian16(Bytes d, size_t at) {
  return (d[at] << 8) | d[at + 1];
}
int littleEndian16(Bytes d, size_t at) {
  return d[at] | (d[at + 1] << 8);
}
int64_t bigEndian32(Bytes d, size_t at) {
  return (int64_t(d[at]) << 24) | (d[at + 1] << 16) | (d[at + 2] << 8) | d[at + 3];
}
int32_t littleEndian32(Bytes d, size_t at) {
  return int32_t(uint32_t(d[at]) | (uint32_t(d[at + 1]) << 8) | (uint32_t(d[at + 2]) << 16) |
                 (uint32_t(d[at + 3]) << 24));
}

QSize sizeOf(int64_t w, int64_t h) {
  if (w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX) return {};
  return QSize(int(w), int(h));
}

// The first frame header (SOF0..SOF15 but DHT, JPG and DAC) among the
// segments before the scan.
QSize jpegSize(Bytes d) {
  if (d.size() < 4 || d[0] != 0xFF || d[1] != 0xD8) return {};
  size_t at = 2;
  while (at + 4 <= d.size()) {
    if (d[at] != 0xFF) return {};
    const uint8_t marker = d[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    const size_t length = size_t(bigEndian16(d, at + 2));
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (at + 9 > d.size()) return {};
      return sizeOf(bigEndian16(d, at + 7), bigEndian16(d, at + 5));
    }
    if (marker == 0xDA || length < 2) return {};
    at += 2 + length;
  }
  return {};
}

QSize pngSize(Bytes d) {
  static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (d.size() < 24 || std::memcmp(d.data(), signature, 8) != 0 ||
      std::memcmp(d.data() + 12, "IHDR", 4) != 0) {
    return {};
  }
  return sizeOf(bigEndian32(d, 16), bigEndian32(d, 20));
}

// The screen, or the first image's size when the screen has a zero side (the
// decoder draws on the image's size then).
QSize gifSize(Bytes d) {
  if (d.size() < 13 || std::memcmp(d.data(), "GIF8", 4) != 0) return {};
  const int sw = littleEndian16(d, 6), sh = littleEndian16(d, 8);
  if (sw > 0 && sh > 0) return QSize(sw, sh);
  size_t at = 13;
  if (d[10] & 0x80) at += 3 * (size_t(2) << (d[10] & 7));
  while (at < d.size()) {
    if (d[at] == 0x2C) {
      if (at + 9 > d.size()) return {};
      return sizeOf(littleEndian16(d, at + 5), littleEndian16(d, at + 7));
    }
    if (d[at] != 0x21 || at + 2 > d.size()) return {};
    at += 2;  // introducer and label, then sub-blocks up to an empty one
    while (at < d.size() && d[at] != 0) at += 1 + d[at];
    ++at;
  }
  return {};
}

QSize bmpSize(Bytes d) {
  if (d.size() < 26 || d[0] != 'B' || d[1] != 'M') return {};
  if (littleEndian32(d, 14) == 12) {  // OS/2 1.x: 16-bit sides
    return sizeOf(littleEndian16(d, 18), littleEndian16(d, 20));
  }
  // A negative height is a top-down bitmap.
  return sizeOf(littleEndian32(d, 18), std::llabs(int64_t(littleEndian32(d, 22))));
}

// A JPEG's frame size read segment by segment from the file, wherever its
// frame header lies: segments before it (comments, EXIF, colour profiles) may
// fill megabytes, and a size read from a fixed count of bytes would miss it
// (a picture left out of the memory estimate). Reads only the segments'
// headers; gives up on a broken chain or after 65,536 segments.
QSize jpegSizeFromFile(int fd, off_t fileSize) {
  uint8_t head[9];
  const auto readAt = [&](off_t at, size_t bytes) {
    return at + off_t(bytes) <= fileSize && ::pread(fd, head, bytes, at) == ssize_t(bytes);
  };
  if (!readAt(0, 2) || head[0] != 0xFF || head[1] != 0xD8) return {};
  off_t at = 2;
  for (int segment = 0; segment < 65536; ++segment) {
    if (!readAt(at, 2) || head[0] != 0xFF) return {};
    const uint8_t marker = head[1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (!readAt(at, 9)) return {};
      return sizeOf(bigEndian16(Bytes(head, 9), 7), bigEndian16(Bytes(head, 9), 5));
    }
    if (marker == 0xDA || !readAt(at, 4)) return {};
    const int length = bigEndian16(Bytes(head, 4), 2);
    if (length < 2) return {};
    at += 2 + length;
  }
  return {};
}

const char* formatOfExtension(const QString& path) {
  switch (pictureKindOfExtension(path)) {
    case PictureKind::Jpeg:
      return "jpeg";
    case PictureKind::Png:
      return "png";
    case PictureKind::Gif:
      return "gif";
    case PictureKind::Bmp:
      return "bmp";
    case PictureKind::Heif:
      return "heif";
    case PictureKind::Webp:
      return "webp";
    case PictureKind::Tiff:
      return "tiff";
    case PictureKind::Unknown:
      break;
  }
  return nullptr;
}

// Formats whose header may lie anywhere in the file (a TIFF's directory is
// often at its end; a HEIF's item boxes may follow its data): their
// libraries read the whole file, mapped when it is large, and look only at
// what they need.
bool readsWholeFile(const char* format) {
  return std::strcmp(format, "heif") == 0 || std::strcmp(format, "tiff") == 0;
}

}  // namespace

QSize pictureSizeOf(Bytes data, const char* format) {
  const std::string f = format;
  if (f == "jpeg") {
    // The loader turns a photo upright by its EXIF orientation.
    const QSize stored = jpegSize(data);
    return orientationSwapsSides(jpegOrientation(data)) ? stored.transposed() : stored;
  }
  if (f == "png") return pngSize(data);
  if (f == "gif") return gifSize(data);
  if (f == "bmp") return bmpSize(data);
  if (f == "heif") return heifSize(data);
  if (f == "webp") return webpSize(data);
  if (f == "tiff") return tiffSize(data);
  return {};
}

QSize readPictureSize(const QString& path) {
  const char* format = formatOfExtension(path);
  if (format == nullptr) return {};
  if (readsWholeFile(format)) {
    try {
      const FileBytes file(path);  // regular files only, never waits on a FIFO
      return pictureSizeOf(file.bytes(), format);
    } catch (const PictureError&) {
      return {};
    }
  }
  // Only the start is read: headers sit there (a JPEG's frame header after
  // its EXIF segments of at most 64 KiB each). Opening never waits on a FIFO,
  // and only regular files are read.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {};
  struct stat st {};
  std::vector<uint8_t> head;
  QSize jpeg;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    head.resize(size_t(std::min<off_t>(st.st_size, kHeaderBytes)));
    const ssize_t got = ::pread(fd, head.data(), head.size(), 0);
    head.resize(got > 0 ? size_t(got) : 0);
    if (std::strcmp(format, "jpeg") == 0) jpeg = jpegSizeFromFile(fd, st.st_size);
  }
  ::close(fd);
  if (jpeg.isValid()) {
    // The orientation sits in the first segments (EXIF comes first).
    return orientationSwapsSides(jpegOrientation(head)) ? jpeg.transposed() : jpeg;
  }
  return pictureSizeOf(head, format);
}

}  // namespace fotelle
