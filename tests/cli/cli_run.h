#pragma once

// Runs the command-line tool built beside the tests and gathers its result.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace fotelle::test {

struct CliRun {
  int exitCode;
  QString err;
  QString out;
};

inline CliRun cli(const QStringList& args, int timeoutMs = 120000) {
  QProcess p;
  p.start(QStringLiteral(FOTELLE_CLI), args);
  p.waitForFinished(timeoutMs);
  return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardError()),
          QString::fromLocal8Bit(p.readAllStandardOutput())};
}

}  // namespace fotelle::test
