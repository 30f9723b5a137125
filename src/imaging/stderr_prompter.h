#pragma once

#include "imaging/prompter.h"

namespace fotelle {

// For programs that run unattended (the command-line tool, benchmarks):
// messages go to stderr and questions take their default without asking.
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
  QStringList chooseOpenFiles(const QString& title, const QString& filter,
                              const QString& folder) override;

  bool sawError() const { return sawError_; }

 private:
  bool sawError_ = false;
};

// For reading that reports its own failures (or has a fallback): every message
// goes nowhere and every question is declined.
class SilentPrompter : public Prompter {
 public:
  void error(const QString&, const QString& = {}) override {}
  void information(const QString&, const QString& = {}) override {}
  bool askYesNo(const QString&, const QString& = {}) override { return false; }
  Answer askYesNoCancel(const QString&, const QString& = {}) override { return Answer::Cancel; }
  QString chooseOpenFile(const QString&, const QString&, const QString&) override { return {}; }
  QString chooseSaveFile(const QString&, const QString&, const QString&) override { return {}; }
  QStringList chooseOpenFiles(const QString&, const QString&, const QString&) override {
    return {};
  }
};

}  // namespace fotelle
