#include "editor/open_progress.h"

#include <QProgressDialog>

namespace fotelle {

namespace {
constexpr int kShownAfterMs = 1000;
}

OpenProgress::OpenProgress(QWidget* parent, const QString& label, const QString& cancelText)
    : dialog_(std::make_unique<QProgressDialog>(label, cancelText, 0, 1, parent)) {
  dialog_->setObjectName("OpenProgress");
  dialog_->setWindowTitle(label);
  dialog_->setAccessibleName(label);
  dialog_->setWindowModality(Qt::ApplicationModal);
  dialog_->setMinimumDuration(kShownAfterMs);
  dialog_->setAutoReset(false);
  dialog_->setAutoClose(false);
  // Starts the clock of the minimum duration.
  dialog_->setValue(0);
}

OpenProgress::~OpenProgress() = default;

void OpenProgress::step(int done, int total) {
  if (total <= 0) return;
  if (dialog_->maximum() != total) dialog_->setMaximum(total);
  // A modal progress dialog takes the pending events here, once it shows.
  dialog_->setValue(std::min(done, total));
}

bool OpenProgress::cancelled() const {
  return dialog_->wasCanceled();
}

}  // namespace fotelle
