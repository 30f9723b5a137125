#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <span>

namespace fotelle {

// The content of a picture file. Throws PictureError when the file cannot be
// read or is not a regular file (a FIFO, a device, a folder: these would block
// or never end). Files up to kReadWholeBytes are read with one `read`; larger
// or sparse files are mapped, so that a decoder pays only for the bytes it
// looks at (a photo followed by gigabytes of hole costs the photo).
class FileBytes {
 public:
  explicit FileBytes(const QString& path);
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;

  ~FileBytes();

  std::span<const uint8_t> bytes() const { return bytes_; }

  static constexpr int64_t kReadWholeBytes = int64_t(256) << 20;

 private:
  QByteArray copy_;
  void* map_ = nullptr;
  size_t mapSize_ = 0;
  std::span<const uint8_t> bytes_;
};

// The content of a small file (a project, information, settings or language
// file) of at most `maxBytes`. Throws PictureError naming the file and the
// reason for anything else: missing, unreadable, larger, or not a regular
// file (opening never waits on a FIFO).
QByteArray readRegularFile(const QString& path, int64_t maxBytes);

// Replaces the file at `path` with `bytes` so that it is either fully written or
// untouched: the data goes to a temporary file in the same folder that is renamed
// over the target only when everything was written. Throws PictureError.
void writeFileAtomically(const QString& path, const QByteArray& bytes);

}  // namespace fotelle
