#include "imaging/file_io.h"

#include "imaging/picture_error.h"

#include <QSaveFile>

namespace fotelle {

FileBytes::FileBytes(const QString& path) : file_(path) {
  if (!file_.open(QIODevice::ReadOnly)) {
    throw PictureError("Cannot open " + path.toStdString() + ": " +
                       file_.errorString().toStdString());
  }
  const qint64 size = file_.size();
  if (size == 0) {
    return;
  }
  if (uchar* mapped = file_.map(0, size)) {
    bytes_ = {mapped, size_t(size)};
    return;
  }
  copy_ = file_.readAll();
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
