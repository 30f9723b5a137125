#pragma once

#include <QString>
#include <QStringList>

namespace fotelle::cli {

// Why a command may not write its output at `out`, or an empty text when it
// may: a symbolic link (writing would change the link's target, somewhere
// else), the same file as one of the command's `inputs`, or a file inside the
// project folder of an input project (`render p.fcg p_FCG/UserImage/1.jpg`
// once wrote over the project's own photo).
QString refusedOutput(const QString& out, const QStringList& inputs);

// The same for the project `fill` writes from `templateFile` with `photos`:
// a ".fcg" name that is not the template, not inside the template's folder,
// not sharing its folder with it (a thumbnail's name beside the template would
// turn its folder into the filled project's), whose project folder is no
// regular file (a save would replace it with a folder) and holds none of the
// photos (the save replaces that folder).
QString refusedProjectOutput(const QString& out, const QString& templateFile,
                             const QStringList& photos = {});

}  // namespace fotelle::cli
