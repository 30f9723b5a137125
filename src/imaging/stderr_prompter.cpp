/*
 * Prints messages and yes/no/cancel questions to stderr and answers at once, without reading
 * input; file choosers print nothing and return an empty result. Only error() changes the object:
 * it sets sawError_, which nothing here clears, so the flag covers the prompter's whole life.
 */
#include "imaging/stderr_prompter.h"

#include <cstdio>

namespace fotelle {

namespace {

void print(const char* kind, const QString& text, const QString& detail) {
  // Both arguments are filled in by one call, so a "%1" or "%2" inside the text stays as it is.
  QString line = QString("%1: %2").arg(kind, text);
  if (!detail.isEmpty()) line += "\n" + detail;
  std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
}

}  // namespace

void StderrPrompter::error(const QString& text, const QString& detail) {
  sawError_ = true;
  print("Error", text, detail);
}

void StderrPrompter::information(const QString& text, const QString& detail) {
  print("Information", text, detail);
}

bool StderrPrompter::askYesNo(const QString& text, const QString& detail) {
  print("Question (answered No)", text, detail);
  return false;
}

Prompter::Answer StderrPrompter::askYesNoCancel(const QString& text, const QString& detail) {
  print("Question (cancelled)", text, detail);
  return Answer::Cancel;
}

QString StderrPrompter::chooseOpenFile(const QString&, const QString&, const QString&) {
  return {};
}

QString StderrPrompter::chooseSaveFile(const QString&, const QString&, const QString&) {
  return {};
}

QStringList StderrPrompter::chooseOpenFiles(const QString&, const QString&, const QString&) {
  return {};
}

}  // namespace fotelle
