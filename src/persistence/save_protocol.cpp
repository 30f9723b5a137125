#include "persistence/save_protocol.h"

#include "imaging/fast_png.h"
#include "imaging/parallel.h"
#include "imaging/picture_error.h"
#include "persistence/layer_texts.h"
#include "persistence/project_xml.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace fotelle {

namespace {

using Entry = SaveFileSystem::Entry;

constexpr const char* kSubFolders[] = {"UserImage", "Clipart", "Clipart/Customize"};

bool present(SaveFileSystem& fs, const QString& path) {
  return fs.entryAt(path) != Entry::None;
}

// Best effort: a leftover that cannot go now is found again by the next save.
template <typename Step>
void tryStep(Step step) {
  try {
    step();
  } catch (const SaveStepError&) {
  }
}

// What the picture is a copy of; no key (nothing to look for) for a source
// file that is not there, which its copy then reports.
PictureKey keyOf(const ProjectPicture& p) {
  if (p.sourceFile.isEmpty()) return {{}, {}, p.bitmap.contentKey()};
  const std::optional<FileStamp> stamp = FileStamp::of(p.sourceFile, true);
  if (!stamp) return {};
  return {p.sourceFile, *stamp, 0};
}

// Where a picture of the new folder comes from.
struct Placing {
  const ProjectPicture* picture;
  QString to;
  QString linkFrom;  // a file of the old folder that holds it already
  PictureKey key;
  bool linked = false;
};

// A second name for a file of the old folder: it is never written again, so
// the old project and the new one can share it; a copy where links fail.
// True when linked.
bool keep(SaveFileSystem& fs, const QString& from, const QString& to) {
  if (fs.linkFile(from, to)) return true;
  fs.copyFile(from, to);
  return false;
}

QByteArray encoded(const ProjectPicture& p, const QString& to) {
  try {
    return encodeFastPng(p.bitmap, 300);
  } catch (const PictureError& e) {
    throw SaveStepError(to, QString::fromStdString(e.what()));
  }
}

// Writes the new folder; returns the record of its pictures (their stamps
// under the staged name, which the swap keeps).
FolderPictures writeStagedFolder(const SaveNames& n, const ProjectPayload& payload,
                                 SaveFileSystem& fs, const FolderPictures* old,
                                 const std::function<void(int, int)>& progress) {
  const QString s = n.stagedFolder;
  fs.makeFolder(s);
  for (const char* sub : kSubFolders) fs.makeFolder(s + "/" + sub);
  const int total = int(payload.pictures.size());
  int placed = 0;
  // Told when it grows: a batch's pictures count once encoded, not again when
  // written.
  int told = 0;
  if (progress) progress(0, total);
  const auto tell = [&](int done) {
    if (done <= told) return;
    told = done;
    if (progress) progress(done, total);
  };
  std::vector<Placing> placings;
  std::vector<const Placing*> toEncode;
  for (const ProjectPicture& p : payload.pictures) {
    Placing& at = placings.emplace_back(Placing{&p, s + "/" + p.relativePath, {}, keyOf(p)});
    // A copy of a file of the old folder (a photo saved before), or a picture
    // the old folder holds as this process wrote it.
    const QString source = QDir::cleanPath(QFileInfo(p.sourceFile).absoluteFilePath());
    if (!p.sourceFile.isEmpty() && source.startsWith(n.folder + "/") &&
        fs.entryAt(source) == Entry::File) {
      at.linkFrom = source;
    } else if (old != nullptr && (at.key.pixels != 0 || !at.key.source.isEmpty())) {
      const QString kept = old->find(n.folder, at.key);
      if (!kept.isEmpty()) at.linkFrom = n.folder + "/" + kept;
    }
  }
  for (Placing& at : placings) {
    if (!at.linkFrom.isEmpty()) {
      at.linked = keep(fs, at.linkFrom, at.to);
    } else if (!at.picture->sourceFile.isEmpty()) {
      fs.copyFile(at.picture->sourceFile, at.to);
    } else {
      toEncode.push_back(&at);
      continue;
    }
    tell(++placed);
  }
  // Encoded a few at a time on the workers (each PNG held until written), and
  // written here in order.
  const int batch = std::max(1, WorkerCount());
  for (size_t first = 0; first < toEncode.size(); first += size_t(batch)) {
    const int count = int(std::min(toEncode.size() - first, size_t(batch)));
    std::vector<QByteArray> pngs(static_cast<size_t>(count));
    ParallelFor(
        count,
        [&](int i) {
          const Placing& at = *toEncode[first + size_t(i)];
          pngs[size_t(i)] = encoded(*at.picture, at.to);
        },
        [&](int ended) { tell(placed + ended); });
    for (int i = 0; i < count; ++i) {
      fs.writeFile(toEncode[first + size_t(i)]->to, pngs[size_t(i)]);
      pngs[size_t(i)].clear();
      tell(++placed);
    }
  }
  // A linked file's content was made durable by the save that wrote it; its
  // new name is made durable with its folder below.
  QStringList written;
  for (const Placing& at : placings) {
    if (!at.linked) written << at.to;
  }
  fs.writeFile(s + "/Info.fcd", payload.info);
  written << s + "/Info.fcd";
  const std::pair<const char*, const QByteArray*> sideFiles[] = {
      {kOriginalNamesFile, &payload.originalNames}, {kLayerTextsFile, &payload.layerTexts}};
  for (const auto& [name, bytes] : sideFiles) {
    if (bytes->isEmpty()) continue;
    const QString path = s + "/" + name;
    fs.writeFile(path, *bytes);
    written << path;
  }
  // Contents first, then the names that lead to them.
  for (const QString& file : written) fs.syncFile(file);
  fs.syncFolder(s + "/Clipart/Customize");
  fs.syncFolder(s + "/Clipart");
  fs.syncFolder(s + "/UserImage");
  fs.syncFolder(s);
  FolderPictures record;
  for (const Placing& at : placings) {
    if (const std::optional<FileStamp> stamp = FileStamp::of(at.to)) {
      record.add(at.picture->relativePath, at.key, *stamp);
    }
  }
  return record;
}

// Removes what a failed save made; the project's own names are not touched.
// The journal stays while anything it stands for is left, so the next save
// knows those names as its own leftovers and clears them.
void removeStaged(const SaveNames& n, SaveFileSystem& fs) {
  if (present(fs, n.stagedFolder)) tryStep([&] { fs.removeTree(n.stagedFolder); });
  if (present(fs, n.stagedFile)) tryStep([&] { fs.removeFile(n.stagedFile); });
  if (!present(fs, n.stagedFolder) && !present(fs, n.stagedFile))
    tryStep([&] { fs.removeFile(n.journal); });
}

// One writer at a time in a folder of projects: an advisory lock (flock) on
// the folder that holds the project, taken by every save and by leftover
// recovery, across processes and threads (each takes it through its own open
// of the folder). The system drops it when its holder ends, however it ends,
// so a journal found while holding it was left by a writer that is gone.
class SaveLock {
 public:
  // Waits up to `wait` for another writer to finish; held() tells whether
  // the lock was taken. A folder that cannot be locked at all (a file system
  // without locks) counts as taken: saving must not depend on it.
  SaveLock(const QString& folder, std::chrono::milliseconds wait) {
    fd_ = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
      held_ = true;
      return;
    }
    const QDeadlineTimer deadline(wait);
    for (;;) {
      if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        held_ = true;
        return;
      }
      if (errno != EWOULDBLOCK && errno != EINTR) {
        held_ = true;  // no locks here
        return;
      }
      if (deadline.hasExpired()) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  ~SaveLock() {
    if (fd_ >= 0) ::close(fd_);  // closing drops the lock
  }
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;
  bool held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

constexpr std::chrono::seconds kWaitForOtherWriter{20};

// A path of the protocol's hidden names as the user knows it: inside the
// project's folder, or the project file.
QString shownPath(const SaveNames& n, const QString& path) {
  for (const auto& [hidden, shown] :
       {std::pair{n.stagedFolder, n.folder}, std::pair{n.asideFolder, n.folder},
        std::pair{n.stagedFile, n.file}, std::pair{n.journal, n.file}}) {
    if (path == hidden) return shown;
    if (path.startsWith(hidden + "/")) return shown + path.mid(hidden.size());
  }
  return path;
}

void recoverLocked(const SaveNames& n, SaveFileSystem& fs);
void writeLocked(const SaveNames& n, const ProjectPayload& payload, SaveFileSystem& fs,
                 FolderPictures* pictures, const std::function<void(int, int)>& progress);

}  // namespace

SaveNames SaveNames::of(const QString& projectFile) {
  const QFileInfo info(projectFile);
  SaveNames n;
  n.dir = info.absolutePath();
  n.file = QDir(n.dir).filePath(info.fileName());
  n.folder = projectFolderFor(n.file);
  const QString folderName = QFileInfo(n.folder).fileName();
  n.stagedFile = QDir(n.dir).filePath("." + info.fileName() + ".fotelle-new");
  n.stagedFolder = QDir(n.dir).filePath("." + folderName + ".fotelle-new");
  n.asideFolder = QDir(n.dir).filePath("." + folderName + ".fotelle-old");
  n.journal = QDir(n.dir).filePath("." + info.fileName() + ".fotelle-save");
  return n;
}

void recoverInterruptedSave(const QString& projectFile, SaveFileSystem& fs) {
  const SaveNames n = SaveNames::of(projectFile);
  if (fs.entryAt(n.journal) != Entry::File) return;
  // A writer at work holds the lock: its names are not leftovers.
  const SaveLock lock(n.dir, std::chrono::milliseconds(0));
  if (lock.held()) recoverLocked(n, fs);
}

QString readableProjectFolder(const QString& projectFile, const QString& folder) {
  if (QFileInfo(folder).isDir()) return folder;
  const SaveNames n = SaveNames::of(projectFile);
  if (!QFileInfo(n.journal).isFile()) return folder;
  // Between the two renames of a file system that cannot swap names: the
  // new folder once its project file was staged, else the old one.
  if (QFileInfo(n.stagedFolder).isDir() && QFileInfo::exists(n.stagedFile)) return n.stagedFolder;
  if (QFileInfo(n.asideFolder).isDir()) return n.asideFolder;
  return folder;
}

namespace {

void recoverLocked(const SaveNames& n, SaveFileSystem& fs) {
  if (fs.entryAt(n.journal) != Entry::File) return;
  tryStep([&] {
    if (!present(fs, n.folder)) {
      // Killed between the two renames of a file system that cannot swap, or
      // before a first save's folder got its name: the new folder is complete
      // once its project file was staged; else the old one goes back.
      if (present(fs, n.stagedFolder) && present(fs, n.stagedFile)) {
        fs.rename(n.stagedFolder, n.folder);
      } else if (present(fs, n.asideFolder)) {
        fs.rename(n.asideFolder, n.folder);
      }
    }
    if (!present(fs, n.file) && present(fs, n.stagedFile) && present(fs, n.folder)) {
      fs.rename(n.stagedFile, n.file);
    }
    fs.syncFolder(n.dir);
  });
  // Whatever is left under the protocol's names is a half-written new project
  // or an old one already replaced.
  for (const QString& folder : {n.stagedFolder, n.asideFolder}) {
    if (present(fs, folder)) tryStep([&] { fs.removeTree(folder); });
  }
  if (present(fs, n.stagedFile)) tryStep([&] { fs.removeFile(n.stagedFile); });
  if (!present(fs, n.stagedFolder) && !present(fs, n.asideFolder) && !present(fs, n.stagedFile)) {
    tryStep([&] { fs.removeFile(n.journal); });
  }
}

}  // namespace

void writeProject(const QString& projectFile, const ProjectPayload& payload, SaveFileSystem& fs,
                  FolderPictures* pictures, const std::function<void(int, int)>& progress) {
  const SaveNames n = SaveNames::of(projectFile);
  const SaveLock lock(n.dir, kWaitForOtherWriter);
  if (!lock.held())
    throw SaveStepError(n.file, "Another program is saving a project in this folder.");
  try {
    writeLocked(n, payload, fs, pictures, progress);
  } catch (const SaveStepError& e) {
    throw SaveStepError(shownPath(n, e.path()), e.reason());
  }
}

namespace {

void writeLocked(const SaveNames& n, const ProjectPayload& payload, SaveFileSystem& fs,
                 FolderPictures* pictures, const std::function<void(int, int)>& progress) {
  recoverLocked(n, fs);
  for (const QString& name : {n.journal, n.stagedFile, n.stagedFolder, n.asideFolder}) {
    if (present(fs, name)) {
      throw SaveStepError(name,
                          "An earlier save left files beside the project that cannot be removed.");
    }
  }
  fs.writeFile(n.journal, QByteArray("Fotelle save in progress\n"));
  bool swapped = false, movedAside = false;
  FolderPictures written;
  try {
    written = writeStagedFolder(n, payload, fs, pictures, progress);
    fs.writeFile(n.stagedFile, projectXml(QFileInfo(n.folder).fileName(), payload.preview));
    fs.syncFile(n.stagedFile);
    fs.syncFolder(n.dir);

    // From here the new project is complete on disk.
    if (present(fs, n.folder)) {
      if (fs.exchange(n.stagedFolder, n.folder)) {
        swapped = true;
      } else {
        fs.rename(n.folder, n.asideFolder);
        movedAside = true;
        fs.rename(n.stagedFolder, n.folder);
        swapped = true;
      }
    } else {
      fs.rename(n.stagedFolder, n.folder);
      swapped = true;
    }
    fs.rename(n.stagedFile, n.file);
  } catch (const SaveStepError&) {
    // Put the old folder back under its name before anything else goes.
    if (swapped && !movedAside && present(fs, n.stagedFolder)) {
      tryStep([&] { fs.exchange(n.stagedFolder, n.folder); });
    } else if (swapped && !movedAside) {
      tryStep([&] { fs.rename(n.folder, n.stagedFolder); });  // a first save: no old folder
    } else if (movedAside) {
      tryStep([&] {
        if (swapped) fs.rename(n.folder, n.stagedFolder);
        fs.rename(n.asideFolder, n.folder);
      });
    }
    removeStaged(n, fs);
    throw;
  }
  // The new project is in place: a failure to make its names durable now is
  // no failed save (the old project is gone from under its name already).
  if (pictures != nullptr) *pictures = std::move(written);
  tryStep([&] { fs.syncFolder(n.dir); });
  const QString old = movedAside ? n.asideFolder : n.stagedFolder;
  if (present(fs, old)) tryStep([&] { fs.removeTree(old); });
  if (!present(fs, old)) tryStep([&] { fs.removeFile(n.journal); });
}

}  // namespace

}  // namespace fotelle
