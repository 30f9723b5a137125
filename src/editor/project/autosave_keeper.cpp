#include "editor/project/autosave_keeper.h"

namespace fotelle {

namespace {
constexpr int kRetryMs = 5000;  // a copy still being written: try again soon
}

AutosaveKeeper::AutosaveKeeper(EditorState& state, QObject* parent)
    : QObject(parent), state_(state) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] {
    if (!saveNow() && changedSinceCopy_) timer_.start(kRetryMs);
  });
  connect(&state_, &EditorState::modifiedChanged, this, &AutosaveKeeper::changed);
  written_.setInterval(250);
  connect(&written_, &QTimer::timeout, this, &AutosaveKeeper::reportWhenWritten);
}

void AutosaveKeeper::reportWhenWritten() {
  if (store_.writing()) return;
  written_.stop();
  const QString error = store_.lastError();
  if (error.isEmpty() || error == reportedError_) {
    if (error.isEmpty()) reportedError_.clear();
    return;
  }
  reportedError_ = error;
  state_.ShowStatus("The recovery copy could not be written: %1", error);
}

AutosaveKeeper::~AutosaveKeeper() {
  store_.waitForWrite();
}

void AutosaveKeeper::changed(bool modified) {
  if (restoring_) return;
  if (!modified) {
    // Saved (or a new or opened project): nothing to recover any more.
    changedSinceCopy_ = false;
    timer_.stop();
    store_.discard();
    return;
  }
  changedSinceCopy_ = true;
  const int minutes = state_.settings().AutosaveMinutes;
  if (minutes > 0 && !timer_.isActive()) timer_.start(minutes * 60 * 1000);
}

bool AutosaveKeeper::saveNow() {
  if (!changedSinceCopy_ || !state_.isModified() || state_.busy()) return false;
  ProjectContext c = state_.projectContext({});
  if (!store_.writeAsync(store_.takeSnapshot(c))) {
    reportWhenWritten();  // a session folder that cannot be made
    return false;
  }
  changedSinceCopy_ = false;
  written_.start();
  return true;
}

bool AutosaveKeeper::restore(ProjectContext& context, const AutosaveRecovery& recovery) {
  // Opening the copy marks the document saved for a moment; the restored
  // files it reads its pictures from must stay.
  restoring_ = true;
  const bool restored = store_.restore(context, recovery);
  restoring_ = false;
  if (restored) {
    // A copy of this session's own at once: the restored work survives the
    // next crash, and the timer runs as after any change.
    changedSinceCopy_ = true;
    saveNow();
    const int minutes = state_.settings().AutosaveMinutes;
    if (minutes > 0) timer_.start(minutes * 60 * 1000);
  }
  return restored;
}

}  // namespace fotelle
