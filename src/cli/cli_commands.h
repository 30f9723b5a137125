#pragma once

#include <QStringList>

namespace fotelle::cli {

// Each command takes the arguments after its name and returns the exit code.
int runConvert(const QStringList& args);
int runFilter(const QStringList& args);
// Adds a downloaded template pack to the user's own templates, as the
// editor's "Download More Templates" does.
int runAddTemplates(const QStringList& args);

}  // namespace fotelle::cli
