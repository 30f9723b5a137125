#include "imaging/file_io.h"

#include "imaging/picture_error.h"

#include <QSaveFile>

namespace fotelle {

FileBytes::FileBytes(const QString& path) : file_(path) {
  if (!file_.open(QIODevice::ReadOnly)) {
    throw PictureError("Cannot open " + path.toStdString() + ": " +
                       file_.errorString().toStdString());
  }
  // A plain read, not a memory map: mapping costs one page fault per 4 KiB,
  // which on virtual machines is slower than copying the file.
  copy_ = file_.readAll();
  if (file_.error() != QFile::NoError) {
    throw PictureError("Cannot read " + path.toStdString() + ": " +
                       file_.errorString().toStdString());
  }
  bytes_ = {reinterpret_cast<const uint8_t*>(copy_.constData()), size_t(copy_.size())};
}

void writeFileAtomically(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    throw PictureError("Cannot write " + path.toStdString() + ": " +
                       file.errorString().toStdString());
  }
}

}  // namespace fotelle
