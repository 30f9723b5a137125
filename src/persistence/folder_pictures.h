#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace fotelle {

// A file as the file system knows it: which file it is and when its content
// last changed. A file written again, replaced or touched gets another stamp.
struct FileStamp {
  uint64_t device = 0, inode = 0;
  int64_t size = 0, modifiedNs = 0;
  // The regular file at `path`; none otherwise. A final link is followed only
  // when asked (a source file the user chose may be one; a project's own
  // files are taken as they are).
  static std::optional<FileStamp> of(const QString& path, bool followLinks = false);
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// What a picture of a project folder is a copy of: a source file as it was
// when copied, or pixels by their Bitmap32::contentKey() (meaningful in this
// process only, which is why records of it are kept in memory).
struct PictureKey {
  QString source;  // the source file; empty for encoded pixels
  FileStamp sourceStamp;
  int64_t pixels = 0;
  friend bool operator==(const PictureKey&, const PictureKey&) = default;
};

// The pictures of a project folder this process wrote, each with what it is a
// copy of and the file's stamp when written. The next write of the same
// folder keeps a picture whose key it finds, under the stamp it recorded,
// instead of copying or encoding it again: anything that changed the file
// since (another program, a save of another process) changes its stamp.
class FolderPictures {
 public:
  // The file (relative to `folder`) holding `key`'s picture, if the folder
  // still holds it as written; empty otherwise.
  QString find(const QString& folder, const PictureKey& key) const;
  void add(const QString& relativePath, const PictureKey& key, const FileStamp& file);
  void clear() { entries_.clear(); }
  bool empty() const { return entries_.empty(); }

 private:
  struct Entry {
    QString relativePath;
    PictureKey key;
    FileStamp file;
  };
  std::vector<Entry> entries_;
};

// The record of the last save of this process into a project folder (by its
// absolute path), kept for the next save of the same project; empty when
// there is none. Safe from any thread; a few folders are remembered.
FolderPictures savedFolderPictures(const QString& folder);
void rememberFolderPictures(const QString& folder, FolderPictures pictures);

}  // namespace fotelle
