#pragma once

#include <QStringList>

namespace fotelle::cli {

// Each command takes the arguments after its name and returns the exit code.
int runRender(const QStringList& args);
int runInfo(const QStringList& args);
int runFill(const QStringList& args);
int runProtect(const QStringList& args);
int runUnprotect(const QStringList& args);

}  // namespace fotelle::cli
