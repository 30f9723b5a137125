#include "persistence/autosave_store.h"

#include "persistence/project_xml.h"
#include "persistence/settings_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSaveFile>

#include <algorithm>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace fotelle {

namespace {

constexpr char kCopyName[] = "autosave.fcg";
constexpr char kOriginName[] = "origin.json";
constexpr char kLockName[] = "lock";
// A restored copy lives on in the restoring session under this prefix (its
// photo layers read their pictures from there until the project is saved).
constexpr char kRestoredPrefix[] = "restored-";
// A session whose copy could not be opened is kept under this prefix, never
// offered again and never deleted.
constexpr char kDamagedPrefix[] = "damaged-";
// A larger origin file is not read; the recovery then has no project path and takes the copy's
// file time.
constexpr qint64 kMaxOriginBytes = 64 * 1024;

// True when no running process holds the session's lock: the lock of a killed
// or crashed process is released by the kernel.
bool sessionEnded(const QString& session) {
  // The lock belongs to this one opening of the file, so the test also works against a lock held
  // elsewhere in the same process.
  const int fd =
      ::open(QFile::encodeName(session + "/" + kLockName).constData(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return true;
  // LOCK_NB makes the call fail at once when the lock is held, where it would otherwise wait for
  // the other session to end.
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);  // also releases the lock just taken
  return free;
}

// QSaveFile puts the file in place only at commit, so a crash midway leaves the previous origin
// whole. The time is UTC with milliseconds, which pendingRecovery compares between sessions.
void writeOrigin(const QString& session, const QString& projectPath) {
  QJsonObject origin{{"projectPath", projectPath},
                     {"savedAt", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)}};
  QSaveFile file(session + "/" + kOriginName);
  const QByteArray bytes = QJsonDocument(origin).toJson();
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    throw SaveStepError(file.fileName(), file.errorString());
  }
}

// The copy a session leaves: its own, else the newest copy it restored and
// had not copied again when it ended (a second crash right after a restore).
QString copyOf(const QString& session) {
  const QString own = session + "/" + kCopyName;
  recoverInterruptedSave(own, systemSaveFileSystem());
  if (QFileInfo(own).isFile()) return own;
  QStringList restored =
      QDir(session).entryList({QString(kRestoredPrefix) + "*"}, QDir::Dirs | QDir::NoSymLinks);
  // Newest first, compared as numbers: restored-1000 comes before restored-999, which text order
  // would turn round.
  std::sort(restored.begin(), restored.end(), [](const QString& a, const QString& b) {
    return a.mid(int(strlen(kRestoredPrefix))).toLongLong() >
           b.mid(int(strlen(kRestoredPrefix))).toLongLong();
  });
  // A restored folder whose copy is gone is passed over for the next older one.
  for (const QString& name : restored) {
    const QString copy = session + "/" + name + "/" + kCopyName;
    if (QFileInfo(copy).isFile()) return copy;
  }
  return {};
}

std::optional<AutosaveRecovery> recoveryIn(const QString& session) {
  const QString copy = copyOf(session);
  if (copy.isEmpty()) return std::nullopt;
  AutosaveRecovery r;
  r.sessionFolder = session;
  r.projectFile = copy;
  // The file's time is the fallback; a valid savedAt in the origin replaces it below.
  r.savedAt = QFileInfo(copy).lastModified().toUTC();
  // Read from beside the copy, not from the session's top folder: a copy in a restored- folder has
  // its own origin there.
  QFile origin(QFileInfo(copy).absolutePath() + "/" + kOriginName);
  if (origin.open(QIODevice::ReadOnly) && origin.size() <= kMaxOriginBytes) {
    const QJsonObject o = QJsonDocument::fromJson(origin.readAll()).object();
    r.projectPath = o.value("projectPath").toString();
    const QDateTime at = QDateTime::fromString(o.value("savedAt").toString(), Qt::ISODateWithMs);
    if (at.isValid()) r.savedAt = at;
  }
  return r;
}

// `pictures`: what the session's copy holds, for the next copy to keep.
void writeCopy(const QString& session, const AutosaveSnapshot& snapshot, FolderPictures& pictures) {
  writeProject(session + "/" + kCopyName, snapshot.payload, systemSaveFileSystem(), &pictures);
  writeOrigin(session, snapshot.projectPath);
}

}  // namespace

// Makes no session folder yet; sessionFolder does that when the first copy is written or restored.
AutosaveStore::AutosaveStore(const QString& folder)
    : folder_(folder.isEmpty() ? defaultFolder() : folder) {}

AutosaveStore::~AutosaveStore() {
  // Destroying a thread that is still joinable ends the program, and the lock must be held until
  // the worker has finished writing.
  join();
  if (lockFd_ >= 0) ::close(lockFd_);  // the copy stays: only a clean exit discards it
}

QString AutosaveStore::defaultFolder() {
  return QDir(userDataFolder()).filePath("autosave");
}

QString AutosaveStore::sessionFolder() {
  if (!session_.isEmpty()) return session_;
  // Process ids are used again, so a random number follows, padded to eight hex digits:
  // 4711-00c0ffee.
  const QString name = QString("%1-%2")
                           .arg(QCoreApplication::applicationPid())
                           .arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0'));
  const QString session = QDir(folder_).filePath(name);
  if (!QDir().mkpath(session)) throw SaveStepError(session, "The folder cannot be made");
  const int fd = ::open(QFile::encodeName(session + "/" + kLockName).constData(),
                        O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (fd >= 0) ::close(fd);
    throw SaveStepError(session + "/" + kLockName, "The session lock cannot be taken");
  }
  // Set only once the lock is held, so after a failure the next call starts afresh with a new
  // name. The descriptor stays open because closing it would release the lock.
  lockFd_ = fd;
  session_ = session;
  return session_;
}

// Gathers what a write needs, so that the worker is handed a snapshot and not the context.
AutosaveSnapshot AutosaveStore::takeSnapshot(const ProjectContext& context) const {
  return {TakeProjectPayload(context.document, context.fileHead, false), context.projectPath};
}

bool AutosaveStore::writeAsync(AutosaveSnapshot snapshot) {
  if (writing_) return false;
  join();
  QString session;
  try {
    session = sessionFolder();
  } catch (const SaveStepError& e) {
    std::lock_guard lock(errorMutex_);
    lastError_ = e.what();
    return false;
  }
  writing_ = true;
  worker_ = std::thread([this, session, s = std::move(snapshot)] {
    QString error;
    try {
      writeCopy(session, s, copyPictures_);
    } catch (const std::exception& e) {
      error = QString::fromStdString(e.what());
    }
    {
      std::lock_guard lock(errorMutex_);
      lastError_ = error;
    }
    writing_ = false;
  });
  return true;
}

void AutosaveStore::write(const AutosaveSnapshot& snapshot) {
  join();
  writeCopy(sessionFolder(), snapshot, copyPictures_);
}

void AutosaveStore::join() {
  if (worker_.joinable()) worker_.join();
}

void AutosaveStore::waitForWrite() {
  join();
}

QString AutosaveStore::lastError() const {
  std::lock_guard lock(errorMutex_);
  return lastError_;
}

std::optional<AutosaveRecovery> AutosaveStore::pendingRecovery() const {
  std::optional<AutosaveRecovery> newest;
  const QDir dir(folder_);
  for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QString session = dir.filePath(name);
    // Leaves out copies set aside as damaged, this store's own session and sessions still running.
    if (name.startsWith(kDamagedPrefix) || session == session_ || !sessionEnded(session)) continue;
    std::optional<AutosaveRecovery> r = recoveryIn(session);
    // With equal times the session listed first stays.
    if (r && (!newest || r->savedAt > newest->savedAt)) newest = r;
  }
  return newest;
}

// Moves the copy into this session, opens it there and deletes the old session only after that
// worked. Each failure returns false after telling the user, except when a damaged session cannot
// be set aside.
bool AutosaveStore::restore(ProjectContext& context, const AutosaveRecovery& recovery) {
  QString target;
  try {
    // The number is the time in milliseconds, by which copyOf finds the newest restored copy.
    target = sessionFolder() + "/restored-" + QString::number(QDateTime::currentMSecsSinceEpoch());
  } catch (const SaveStepError& e) {
    context.prompter.error(e.what());
    return false;
  }
  const QString copy = target + "/" + kCopyName;
  QDir().mkpath(target);
  // Its origin goes along, so a copy restored and then lost again in a crash
  // is offered with the project it belongs to.
  QFile::copy(QFileInfo(recovery.projectFile).absolutePath() + "/" + kOriginName,
              target + "/" + kOriginName);
  // The project file and its folder belong together: if the folder cannot follow, the file is
  // moved back.
  if (!QDir().rename(recovery.projectFile, copy) ||
      !QDir().rename(projectFolderFor(recovery.projectFile), projectFolderFor(copy))) {
    QDir().rename(copy, recovery.projectFile);
    context.prompter.error("The recovered project cannot be moved.", recovery.sessionFolder);
    return false;
  }
  if (!OpenProject(context, copy, false)) {
    // Everything is put back first, so the session folder set aside below holds the copy again.
    // rmdir removes the target only if it is empty.
    QDir().rename(copy, recovery.projectFile);
    QDir().rename(projectFolderFor(copy), projectFolderFor(recovery.projectFile));
    QFile::remove(target + "/" + kOriginName);
    QDir().rmdir(target);
    // Offered once: kept aside, out of the way of later starts, never deleted.
    const QString aside =
        QDir(folder_).filePath(kDamagedPrefix + QFileInfo(recovery.sessionFolder).fileName());
    if (sessionEnded(recovery.sessionFolder) && QDir().rename(recovery.sessionFolder, aside)) {
      context.prompter.information(kDamagedCopyText, QDir::toNativeSeparators(aside));
    }
    return false;
  }
  // The project was opened from the copy's path; this points it back to the user's own file, and
  // the modified mark shows that the recovered state is not saved there.
  context.projectPath = recovery.projectPath;
  context.setModified(true);
  discardRecovery(recovery);
  return true;
}

void AutosaveStore::discardRecovery(const AutosaveRecovery& recovery) {
  // Never deletes this store's own session or one whose lock is still held.
  if (recovery.sessionFolder != session_ && sessionEnded(recovery.sessionFolder)) {
    DeleteFolderTree(recovery.sessionFolder);
  }
}

void AutosaveStore::discard() {
  join();
  if (session_.isEmpty()) return;
  DeleteFolderTree(session_);
  copyPictures_.clear();
  ::close(lockFd_);
  lockFd_ = -1;
  session_.clear();
}

}  // namespace fotelle
