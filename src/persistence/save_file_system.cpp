/*
 * Carries out the disk steps of a save one at a time through Linux system calls, behind the
 * SaveFileSystem interface. A failed step throws SaveStepError with a path and the system's
 * reason, while linkFile and exchange return false when the file system cannot do what was asked,
 * so that the caller can take another way. Writing and copying do not sync: data and names survive
 * a power cut only after syncFile and syncFolder, and that order is the caller's to keep.
 */
#include "persistence/save_file_system.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fotelle {

namespace {

QByteArray native(const QString& path) {
  return QFile::encodeName(path);
}

[[noreturn]] void fail(const QString& path, int error) {
  throw SaveStepError(path, QString::fromLocal8Bit(std::strerror(error)));
}

// Closes a descriptor when it goes out of scope unless it was closed on purpose.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
  void close(const QString& path) {
    const int result = ::close(fd);
    // Cleared before the check, because fail throws and the destructor would otherwise close the
    // same number again.
    fd = -1;
    if (result != 0) fail(path, errno);  // NFS and full disks may report only here
  }
};

// A write may take only part of the data: if 40000 of 65536 bytes are accepted, the next round
// offers the remaining 25536.
void writeAll(int fd, const char* data, size_t size, const QString& path) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(path, errno);
    }
    data += n;
    size -= size_t(n);
  }
}

int openNew(const QString& path) {
  // O_EXCL makes an existing name, even a dangling link, an error, so nothing is overwritten or
  // written through a link.
  const int fd = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) fail(path, errno);
  return fd;
}

void syncPath(const QString& path, int flags) {
  Descriptor d{::open(native(path).constData(), O_RDONLY | O_CLOEXEC | flags)};
  if (d.fd < 0) fail(path, errno);
  if (::fsync(d.fd) != 0) fail(path, errno);
  d.close(path);
}

// FTW_DP marks a folder whose contents were already visited, so rmdir finds it empty. A nonzero
// result ends the walk.
int removeEntry(const char* path, const struct stat*, int type, struct FTW*) {
  return type == FTW_DP ? ::rmdir(path) : ::unlink(path);
}

class SystemSaveFileSystem : public SaveFileSystem {
 public:
  Entry entryAt(const QString& path) override {
    struct stat st;
    // lstat does not follow links, so a link counts as Other whatever it points to.
    if (::lstat(native(path).constData(), &st) != 0) return Entry::None;
    if (S_ISREG(st.st_mode)) return Entry::File;
    if (S_ISDIR(st.st_mode)) return Entry::Folder;
    return Entry::Other;
  }

  void makeFolder(const QString& path) override {
    if (::mkdir(native(path).constData(), 0777) != 0) fail(path, errno);
  }

  void writeFile(const QString& path, const QByteArray& bytes) override {
    Descriptor d{openNew(path)};
    writeAll(d.fd, bytes.constData(), size_t(bytes.size()), path);
    d.close(path);
  }

  void copyFile(const QString& from, const QString& to) override {
    // O_NONBLOCK keeps the open from hanging on a pipe without a writer; the check below then
    // refuses whatever is not a regular file.
    Descriptor in{::open(native(from).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (in.fd < 0) fail(from, errno);
    struct stat st;
    if (::fstat(in.fd, &st) != 0) fail(from, errno);
    if (!S_ISREG(st.st_mode)) fail(from, EINVAL);
    Descriptor out{openNew(to)};
    // The kernel copies (or shares extents) without the data passing through us;
    // a file system that cannot falls back to plain reads and writes.
    off_t left = st.st_size;
    while (left > 0) {
      const ssize_t n = ::copy_file_range(in.fd, nullptr, out.fd, nullptr, size_t(left), 0);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
        // Null offsets above made the kernel advance both descriptors, so reading resumes where a
        // partial copy stopped.
        copyByReading(in.fd, out.fd, from, to);
        break;
      }
      if (n < 0) fail(to, errno);
      if (n == 0) break;  // the source shrank meanwhile
      left -= n;
    }
    out.close(to);
  }

  bool linkFile(const QString& from, const QString& to) override {
    if (::link(native(from).constData(), native(to).constData()) == 0) return true;
    // No links on this file system (FAT, some network shares), or too many
    // names for the file already.
    if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS || errno == EMLINK ||
        errno == EXDEV) {
      return false;
    }
    fail(to, errno);
  }

  void syncFile(const QString& path) override { syncPath(path, 0); }
  // Syncing a file does not secure its name; new and renamed entries need their folder synced.
  void syncFolder(const QString& path) override { syncPath(path, O_DIRECTORY); }

  void rename(const QString& from, const QString& to) override {
    if (::rename(native(from).constData(), native(to).constData()) != 0) fail(from, errno);
  }

  bool exchange(const QString& a, const QString& b) override {
    // Swaps both names atomically, so neither is ever absent; both must exist.
    if (::renameat2(AT_FDCWD, native(a).constData(), AT_FDCWD, native(b).constData(),
                    RENAME_EXCHANGE) == 0) {
      return true;
    }
    if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) return false;
    fail(a, errno);
  }

  void removeFile(const QString& path) override {
    if (::unlink(native(path).constData()) != 0) fail(path, errno);
  }

  void removeTree(const QString& path) override {
    // Depth first and physical: links are removed as entries, never followed.
    if (::nftw(native(path).constData(), removeEntry, 16, FTW_DEPTH | FTW_PHYS) != 0) {
      fail(path, errno);
    }
  }

 private:
  static void copyByReading(int in, int out, const QString& from, const QString& to) {
    char buffer[1 << 16];
    for (;;) {
      const ssize_t n = ::read(in, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) fail(from, errno);
      if (n == 0) return;
      writeAll(out, buffer, size_t(n), to);
    }
  }
};

}  // namespace

SaveFileSystem& systemSaveFileSystem() {
  // One stateless object, built on first use and shared; callers must not delete it.
  static SystemSaveFileSystem fileSystem;
  return fileSystem;
}

}  // namespace fotelle
