#include "imaging/file_io.h"

#include "imaging/picture_error.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fotelle {

namespace {

[[noreturn]] void failure(const char* what, const QString& path, const std::string& reason) {
  throw PictureError(std::string(what) + " " + path.toStdString() + ": " + reason);
}

std::string systemReason() {
  return std::strerror(errno);
}

// Opens a regular file for reading. O_NONBLOCK keeps the open of a FIFO from
// waiting for a writer; the type is then checked on the open descriptor, so a
// name swapped in between cannot slip through.
struct RegularFile {
  int fd = -1;
  struct stat st {};
  RegularFile(const QString& path) {
    fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) failure("Cannot open", path, systemReason());
    if (::fstat(fd, &st) != 0) failure("Cannot read", path, systemReason());
    if (!S_ISREG(st.st_mode)) failure("Cannot read", path, "not a regular file");
  }
  ~RegularFile() { ::close(fd); }
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  // Reads `size` bytes (less when the file shrank meanwhile).
  QByteArray read(const QString& path, int64_t size) const {
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    int64_t done = 0;
    while (done < size) {
      const ssize_t n = ::read(fd, out.data() + done, size_t(size - done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) failure("Cannot read", path, systemReason());
      if (n == 0) break;
      done += n;
    }
    out.truncate(qsizetype(done));
    return out;
  }
};

// A file is sparse when fewer blocks back it than its size needs.
bool isSparse(const struct stat& st) {
  return int64_t(st.st_blocks) * 512 + (int64_t(1) << 20) < int64_t(st.st_size);
}

}  // namespace

FileBytes::FileBytes(const QString& path) {
  const RegularFile file(path);
  const int64_t size = file.st.st_size;
  if (size <= kReadWholeBytes && !isSparse(file.st)) {
    // A plain read, not a memory map: mapping costs one page fault per 4 KiB,
    // which on virtual machines is slower than copying the file.
    copy_ = file.read(path, size);
    bytes_ = {reinterpret_cast<const uint8_t*>(copy_.constData()), size_t(copy_.size())};
    return;
  }
  void* map = ::mmap(nullptr, size_t(size), PROT_READ, MAP_PRIVATE, file.fd, 0);
  if (map == MAP_FAILED) failure("Cannot read", path, systemReason());
  map_ = map;
  mapSize_ = size_t(size);
  bytes_ = {static_cast<const uint8_t*>(map), mapSize_};
}

FileBytes::~FileBytes() {
  if (map_ != nullptr) ::munmap(map_, mapSize_);
}

QByteArray readRegularFile(const QString& path, int64_t maxBytes) {
  const RegularFile file(path);
  if (file.st.st_size > maxBytes) {
    failure("Cannot read", path, "the file is larger than " + std::to_string(maxBytes) + " bytes");
  }
  return file.read(path, file.st.st_size);
}

void writeFileAtomically(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    throw PictureError("Cannot write " + path.toStdString() + ": " +
                       file.errorString().toStdString());
  }
}

}  // namespace fotelle
