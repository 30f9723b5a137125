#pragma once

#include "imaging/prompter.h"

#include <QString>
#include <QStringList>

#include <deque>

namespace fotelle::test {

// A Prompter that records every message and answers questions from a script.
class RecordingPrompter : public Prompter {
 public:
  struct Entry {
    // "error", "information", "yesno", "yesnocancel", "open", "openfiles", "save", "folder"
    QString kind;
    QString text;    // a message, or the title of a chooser
    QString detail;  // a message's detail, or the filter of a several-file chooser
    QString title;   // the caption of a titled question
  };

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
  QString chooseFolder(const QString& title, const QString& folder) override;
  QString chooseSaveFileEntry(const QString& title, const QString& filter,
                              const QString& suggestedPath, int& entry) override;
  Answer askYesNoCancelTitled(const QString& title, const QString& text,
                              const QString& detail = {}) override;

  std::deque<Answer> answers;         // consumed by the questions, Yes when empty
  std::deque<QString> files;          // consumed by the file choosers, empty when none
  std::deque<QStringList> fileLists;  // consumed by chooseOpenFiles, none (cancel) when empty
  std::deque<int> filterEntries;      // the filter entries chosen in save dialogs, kept when none
  std::vector<Entry> entries;

  // The texts of the recorded errors, in order.
  QStringList errors() const;

 private:
  Answer nextAnswer();
};

}  // namespace fotelle::test
