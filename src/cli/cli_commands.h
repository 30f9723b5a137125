#pragma once

#include <QStringList>

namespace fotelle::cli {

// Each command takes the arguments after its name and returns the exit code.
int runConvert(const QStringList& args);
int runFilter(const QStringList& args);

}  // namespace fotelle::cli
