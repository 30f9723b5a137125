/*
 * Stands in for the user: a call first logs an entry, then a question or chooser takes its reply
 * from the front of a queue the test filled beforehand. Both kinds of question share one queue,
 * and the open, save and folder choosers share another, so replies must be queued in the order the
 * calls will come. An empty queue never blocks: it gives Yes or an empty choice.
 */
#include "support/recording_prompter.h"

namespace fotelle::test {

void RecordingPrompter::error(const QString& text, const QString& detail) {
  entries.push_back({"error", text, detail, {}});
}

void RecordingPrompter::information(const QString& text, const QString& detail) {
  entries.push_back({"information", text, detail, {}});
}

bool RecordingPrompter::askYesNo(const QString& text, const QString& detail) {
  entries.push_back({"yesno", text, detail, {}});
  // Any queued answer other than Yes counts as false here.
  return nextAnswer() == Answer::Yes;
}

Prompter::Answer RecordingPrompter::askYesNoCancel(const QString& text, const QString& detail) {
  entries.push_back({"yesnocancel", text, detail, {}});
  return nextAnswer();
}

QString RecordingPrompter::chooseOpenFile(const QString& title, const QString&, const QString&) {
  entries.push_back({"open", title, {}, {}});
  if (files.empty()) return {};
  QString f = files.front();
  files.pop_front();
  return f;
}

QStringList RecordingPrompter::chooseOpenFiles(const QString& title, const QString& filter,
                                               const QString&) {
  // Unlike the single-file choosers, this one logs the filter and draws on its own queue of lists.
  entries.push_back({"openfiles", title, filter, {}});
  if (fileLists.empty()) return {};
  QStringList chosen = fileLists.front();
  fileLists.pop_front();
  return chosen;
}

QString RecordingPrompter::chooseFolder(const QString& title, const QString&) {
  entries.push_back({"folder", title, {}, {}});
  if (files.empty()) return {};
  QString f = files.front();
  files.pop_front();
  return f;
}

QString RecordingPrompter::chooseSaveFile(const QString& title, const QString&, const QString&) {
  entries.push_back({"save", title, {}, {}});
  if (files.empty()) return {};
  QString f = files.front();
  files.pop_front();
  return f;
}

QString RecordingPrompter::chooseSaveFileEntry(const QString& title, const QString& filter,
                                               const QString& suggestedPath, int& entry) {
  // Taken before the path, so a save that then gets no file still uses up one queued entry. With
  // none queued, `entry` keeps the caller's value.
  if (!filterEntries.empty()) {
    entry = filterEntries.front();
    filterEntries.pop_front();
  }
  return chooseSaveFile(title, filter, suggestedPath);
}

Prompter::Answer RecordingPrompter::askYesNoCancelTitled(const QString& title, const QString& text,
                                                         const QString& detail) {
  const Answer answer = askYesNoCancel(text, detail);
  // The call above has just pushed its entry, so back() is this question; its kind stays
  // "yesnocancel".
  entries.back().title = title;
  return answer;
}

QStringList RecordingPrompter::errors() const {
  QStringList out;
  for (const Entry& e : entries) {
    if (e.kind == "error") out << e.text;
  }
  return out;
}

Prompter::Answer RecordingPrompter::nextAnswer() {
  if (answers.empty()) return Answer::Yes;
  Answer a = answers.front();
  answers.pop_front();
  return a;
}

}  // namespace fotelle::test
