#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <span>

namespace fotelle {

// The whole content of a file, read at once. Throws PictureError when the file
// cannot be read.
class FileBytes {
 public:
  explicit FileBytes(const QString& path);
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;

  std::span<const uint8_t> bytes() const { return bytes_; }

 private:
  QFile file_;
  QByteArray copy_;
  std::span<const uint8_t> bytes_;
};

// Replaces the file at `path` with `bytes` so that it is either fully written or
// untouched: the data goes to a temporary file in the same folder that is renamed
// over the target only when everything was written. Throws PictureError.
void writeFileAtomically(const QString& path, const QByteArray& bytes);

}  // namespace fotelle
