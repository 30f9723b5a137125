#pragma once

#include <QString>
#include <QStringList>

namespace fotelle::cli {

// Why a command may not write its output at `out`, or an empty text when it
// may: a symbolic link (writing would change the link's target, somewhere
// else), or the same file as one of the command's `inputs`.
QString refusedOutput(const QString& out, const QStringList& inputs);

// The same for the project `fill` writes from `templateFile`, which must also
// be a ".fcg" name and may not be, nor share its folder with, the template
// (a thumbnail's name beside the template would turn its folder into the
// filled project's).
QString refusedProjectOutput(const QString& out, const QString& templateFile);

}  // namespace fotelle::cli
