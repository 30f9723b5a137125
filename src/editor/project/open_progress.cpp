#include "editor/project/open_progress.h"

#include <QProgressDialog>

#include <algorithm>

namespace fotelle {

namespace {

constexpr int kShownAfterMs = 1000;

// Shown at once when made (the open decides when): then each new value lets
// the program take its events, as a modal progress dialog does once shown.
class ProgressWindow : public QProgressDialog {
 public:
  ProgressWindow(const QString& label, const QString& cancelText, QWidget* parent)
      : QProgressDialog(label, cancelText, 0, 1, parent) {
    setObjectName("OpenProgress");
    setWindowTitle(label);
    setAccessibleName(label);
    setWindowModality(Qt::ApplicationModal);
    setAutoReset(false);
    setAutoClose(false);
    forceShow();
  }
};

}  // namespace

OpenProgress::OpenProgress(QWidget* parent, const QString& label, const QString& cancelText)
    : parent_(parent), label_(label), cancelText_(cancelText) {
  clock_.start();
}

OpenProgress::~OpenProgress() = default;

void OpenProgress::step(int done, int total) {
  if (total <= 0) return;
  // Made only once the open has taken a while: a quick open, or an error box
  // before then, shows no progress window.
  if (!dialog_) {
    if (clock_.elapsed() < kShownAfterMs) return;
    dialog_ = std::make_unique<ProgressWindow>(label_, cancelText_, parent_);
  }
  if (dialog_->maximum() != total) dialog_->setMaximum(total);
  dialog_->setValue(std::min(done, total));
  // Painted now: the next chance may be a whole layer away.
  dialog_->repaint();
}

bool OpenProgress::cancelled() const {
  return dialog_ && dialog_->wasCanceled();
}

}  // namespace fotelle
