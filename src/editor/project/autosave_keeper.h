#pragma once

#include "editor/editor_state.h"
#include "persistence/autosave_store.h"

#include <QObject>
#include <QTimer>

namespace fotelle {

// Keeps a recovery copy of the open document while it has unsaved changes:
// a few minutes (the setting) after the first change since the last copy,
// the document is snapshotted on the interface thread (its pictures are
// shared, not copied) and written by a worker, never over the user's project.
// A save of the project or a clean exit removes the copy; after a crash or a
// kill the next start offers it.
class AutosaveKeeper : public QObject {
  Q_OBJECT

 public:
  AutosaveKeeper(EditorState& state, QObject* parent = nullptr);
  ~AutosaveKeeper() override;

  // A copy left by a session that ended without a clean exit.
  std::optional<AutosaveRecovery> pendingRecovery() const { return store_.pendingRecovery(); }
  // Opens it as the open document (its project's path, unsaved).
  bool restore(ProjectContext& context, const AutosaveRecovery& recovery);
  void discardRecovery(const AutosaveRecovery& recovery) { store_.discardRecovery(recovery); }

  // Takes a copy now (what the timer does); false when there is nothing new
  // or the previous copy is still being written.
  bool saveNow();
  void waitForWrite() { store_.waitForWrite(); }
  // A clean exit: this session's copies go.
  void discard() { store_.discard(); }

  QTimer& timer() { return timer_; }

 private:
  void changed(bool modified);
  // Tells the status bar once of a copy that could not be written.
  void reportWhenWritten();

  EditorState& state_;
  AutosaveStore store_;
  QTimer timer_;
  bool changedSinceCopy_ = false;
  bool restoring_ = false;
  QTimer written_;         // watches a write in flight
  QString reportedError_;  // the failure told last
};

}  // namespace fotelle
