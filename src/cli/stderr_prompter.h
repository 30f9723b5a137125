#pragma once

#include "imaging/prompter.h"

namespace fotelle::cli {

// Messages go to stderr; questions take their default without asking, since
// the command-line tool runs unattended.
class StderrPrompter : public Prompter {
 public:
  void error(const QString& text, const QString& detail = {}) override;
  void information(const QString& text, const QString& detail = {}) override;
  bool askYesNo(const QString& text, const QString& detail = {}) override;
  Answer askYesNoCancel(const QString& text, const QString& detail = {}) override;
  QString chooseOpenFile(const QString& title, const QString& filter,
                         const QString& folder) override;
  QString chooseSaveFile(const QString& title, const QString& filter,
                         const QString& suggestedPath) override;

  bool sawError() const { return sawError_; }

 private:
  bool sawError_ = false;
};

}  // namespace fotelle::cli
