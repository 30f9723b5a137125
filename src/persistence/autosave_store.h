#pragma once

#include "persistence/project_io.h"
#include "persistence/save_protocol.h"

#include <QDateTime>
#include <QString>

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

namespace fotelle {

// What an autosave writes: the open document's save payload and the project it
// belongs to. Pictures in it share pixels with the layers (copy-on-write), so
// it is cheap to take and safe to hand to another thread.
struct AutosaveSnapshot {
  ProjectPayload payload;
  QString projectPath;  // the user's project file; empty while untitled
};

// Said when a recovery copy cannot be opened, with the folder it is kept in.
inline constexpr const char* kDamagedCopyText =
    "The recovery copy could not be opened. It was kept in this folder:";

// A recovery copy left by a session that ended without a clean exit.
struct AutosaveRecovery {
  QString sessionFolder;
  QString projectFile;  // the copy, a complete project
  QString projectPath;  // the user's project it was taken from; empty when untitled
  QDateTime savedAt;
};

// Recovery copies of the open document, kept in the user's data folder
// (FOTELLE_DATA_DIR/autosave when that is set, else the per-user data folder
// + "/Fotelle/autosave"), never over the user's project and never changing the
// document or its saved state. Each session writes into a folder of its own
// whose lock file it holds while it runs, so a second instance never offers a
// running editor's copy; a session killed or crashed leaves its lock free and
// its copy is offered at the next start.
//
// A copy after the first writes only what changed: the pictures the previous
// copy holds are linked into the new one (writeProject keeps a record of
// them), the others are copied from their source files or encoded fast.
//
// Threading: takeSnapshot() runs on the interface thread (it reads the
// document; no pixels are copied and nothing is written). writeAsync() hands
// the snapshot to one worker thread that writes it through the save protocol
// (save_protocol.h), so a kill at any moment leaves the previous copy or the
// new one. Every other member is for the interface thread; the destructor and
// discard() wait for a write in flight.
class AutosaveStore {
 public:
  // `folder` empty: the default folder described above.
  explicit AutosaveStore(const QString& folder = {});
  ~AutosaveStore();
  AutosaveStore(const AutosaveStore&) = delete;
  AutosaveStore& operator=(const AutosaveStore&) = delete;

  static QString defaultFolder();

  AutosaveSnapshot takeSnapshot(const ProjectContext& context) const;
  // Starts writing on the worker; false (nothing started) while the previous
  // write still runs: the caller tries again at its next tick.
  bool writeAsync(AutosaveSnapshot snapshot);
  // Writes on the calling thread. Throws SaveStepError.
  void write(const AutosaveSnapshot& snapshot);
  void waitForWrite();
  bool writing() const { return writing_; }
  // The failure of the last write (file and reason), empty after a success.
  QString lastError() const;

  // The newest copy left by a session that is not running, if any.
  std::optional<AutosaveRecovery> pendingRecovery() const;
  // Opens a recovery as the open document: the path of the project it came
  // from (or untitled), and unsaved. Its files move into this session's
  // folder, as the restored photo layers read their pictures from there until
  // the project is saved; until this session writes a copy of its own, a
  // crash leaves the restored one to be offered again. False, with the
  // open's error shown, when it cannot be opened: the session that left it is
  // then moved aside (kDamagedCopyText names where) and never offered again.
  bool restore(ProjectContext& context, const AutosaveRecovery& recovery);
  // Removes a recovery the user declined.
  void discardRecovery(const AutosaveRecovery& recovery);
  // Removes this session's copies (clean exit).
  void discard();

 private:
  QString sessionFolder();  // made, and locked, on first use
  void join();

  QString folder_;
  QString session_;
  int lockFd_ = -1;
  std::thread worker_;
  // What this session's copy holds; used by one write at a time.
  FolderPictures copyPictures_;
  std::atomic<bool> writing_{false};
  mutable std::mutex errorMutex_;
  QString lastError_;
};

}  // namespace fotelle
