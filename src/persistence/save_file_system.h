#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace fotelle {

// A file-system step of a save that failed: `path` names the file or folder,
// `reason` is the system's own text ("No space left on device").
class SaveStepError : public std::runtime_error {
 public:
  SaveStepError(const QString& path, const QString& reason)
      : std::runtime_error((path + ": " + reason).toStdString()), path_(path), reason_(reason) {}
  const QString& path() const { return path_; }
  const QString& reason() const { return reason_; }

 private:
  QString path_, reason_;
};

// The file-system steps a project save is made of. The save protocol calls
// nothing else that changes the disk, so tests can fail (or stop dead) at any
// single step by wrapping the real implementation. Every step throws
// SaveStepError on failure.
class SaveFileSystem {
 public:
  virtual ~SaveFileSystem() = default;

  // What is at a path, without following a final symbolic link.
  enum class Entry { None, File, Folder, Other };
  virtual Entry entryAt(const QString& path) = 0;

  virtual void makeFolder(const QString& path) = 0;  // one level; fails when it exists
  // Creates a new file (never replaces one) holding `bytes`. Not yet durable.
  virtual void writeFile(const QString& path, const QByteArray& bytes) = 0;
  // Copies a regular file into a new file. Not yet durable.
  virtual void copyFile(const QString& from, const QString& to) = 0;
  // Gives a regular file a second name (a hard link) in a folder of the same
  // file system. False, nothing changed, when the file system cannot link
  // there; the caller then copies.
  virtual bool linkFile(const QString& from, const QString& to) = 0;
  // Makes a file's content, or a folder's list of names, durable (fsync).
  virtual void syncFile(const QString& path) = 0;
  virtual void syncFolder(const QString& path) = 0;
  // Renames, replacing a file at `to`.
  virtual void rename(const QString& from, const QString& to) = 0;
  // Swaps two names in one atomic step. False (and nothing changed) when the
  // file system cannot do that.
  virtual bool exchange(const QString& a, const QString& b) = 0;
  virtual void removeFile(const QString& path) = 0;
  // Removes a folder and everything below it; links are removed, never followed.
  virtual void removeTree(const QString& path) = 0;
};

// The real file system (POSIX calls).
SaveFileSystem& systemSaveFileSystem();

}  // namespace fotelle
