#pragma once

#include <QStringList>

namespace fotelle::cli {

// fotelle-cli batch MANIFEST.csv [-j N] [--shard I/N] [--line L]: every row
// of the manifest (or every N-th from the I-th, or the row at line L alone,
// in this process) run, N rows at once, each in a process of its own.
int runBatch(const QStringList& args);

}  // namespace fotelle::cli
