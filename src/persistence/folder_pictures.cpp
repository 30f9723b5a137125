/*
 * Lets a save find picture files it can keep, by matching both what a picture was made from and
 * the file's present stamp on disk. Records are held per folder in one list for the process,
 * behind a mutex, and handed out as copies, so callers search and extend theirs without the lock.
 */
#include "persistence/folder_pictures.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include <deque>
#include <mutex>
#include <utility>

namespace fotelle {

namespace {

// Projects saved in one session; a record costs a few hundred bytes a picture.
constexpr size_t kRememberedFolders = 8;

struct Remembered {
  std::mutex mutex;
  std::deque<std::pair<QString, FolderPictures>> folders;  // newest first
};

Remembered& remembered() {
  static Remembered r;
  return r;
}

}  // namespace

std::optional<FileStamp> FileStamp::of(const QString& path, bool followLinks) {
  struct stat st;
  const QByteArray name = QFile::encodeName(path);
  const int result = followLinks ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st);
  if (result != 0 || !S_ISREG(st.st_mode)) {
    return std::nullopt;
  }
  // Seconds and nanoseconds join into one number: 2 s and 5 ns give 2000000005.
  return FileStamp{uint64_t(st.st_dev), uint64_t(st.st_ino), int64_t(st.st_size),
                   int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

QString FolderPictures::find(const QString& folder, const PictureKey& key) const {
  for (const Entry& e : entries_) {
    // The key is compared first, so the disk is asked only about matching entries. A file that is
    // gone has no stamp, which equals no recorded one, and the search goes on.
    if (e.key == key && FileStamp::of(QDir(folder).filePath(e.relativePath)) == e.file) {
      return e.relativePath;
    }
  }
  return {};
}

void FolderPictures::add(const QString& relativePath, const PictureKey& key,
                         const FileStamp& file) {
  entries_.push_back({relativePath, key, file});
}

FolderPictures savedFolderPictures(const QString& folder) {
  Remembered& r = remembered();
  std::lock_guard lock(r.mutex);
  for (const auto& [name, pictures] : r.folders) {
    if (name == folder) return pictures;
  }
  return {};
}

void rememberFolderPictures(const QString& folder, FolderPictures pictures) {
  Remembered& r = remembered();
  std::lock_guard lock(r.mutex);
  // Dropping the old record first keeps one per folder and moves a folder saved again to the
  // front.
  std::erase_if(r.folders, [&](const auto& entry) { return entry.first == folder; });
  r.folders.emplace_front(folder, std::move(pictures));
  // A ninth folder pushes out the one remembered longest ago; looking a record up does not renew
  // its place.
  if (r.folders.size() > kRememberedFolders) r.folders.pop_back();
}

}  // namespace fotelle
