/*
 * Decides, before a command writes, whether its output path would destroy or redirect something,
 * and answers with the reason or an empty text. Paths are compared in resolved form, so two
 * spellings of one file count as the same. The project check builds on the general one and adds
 * the rules for a project and the folder saved with it.
 */
#include "cli/output_checks.h"

#include "persistence/info_file.h"
#include "persistence/project_xml.h"

#include <QFileInfo>

namespace fotelle::cli {

namespace {

// One spelling for a path, links and ".." resolved as far as the path exists.
QString resolved(const QString& path) {
  const QFileInfo info(path);
  const QString canonical = info.canonicalFilePath();
  if (!canonical.isEmpty()) return canonical;
  // A file yet to be written has no canonical path, so its folder is resolved and the name added:
  // with /a linked to /b, /a/new.jpg becomes /b/new.jpg.
  const QString dir = QFileInfo(info.absolutePath()).canonicalFilePath();
  return dir.isEmpty() ? info.absoluteFilePath() : dir + "/" + info.fileName();
}

// Whether `path` lies inside `folder` (or is it), links resolved.
bool inside(const QString& path, const QString& folder) {
  if (folder.isEmpty()) return false;
  const QString p = resolved(path), f = resolved(folder);
  // The added slash keeps a neighbour such as /p/x_FCG2 from passing as part of /p/x_FCG.
  return p == f || p.startsWith(f + "/");
}

// The project folder of a project input: its pictures may not be written over.
QString inputFolder(const QString& input) {
  if (QFileInfo(input).suffix().compare("fcg", Qt::CaseInsensitive) != 0) return {};
  try {
    return ReadProjectFolder(input);
  } catch (const ProjectFileError&) {
    return projectFolderFor(input);  // unreadable: reported when it is opened
  }
}

}  // namespace

QString refusedOutput(const QString& out, const QStringList& inputs) {
  // Asked before isDir(), which follows a link and would describe its target.
  if (QFileInfo(out).isSymLink()) return "the output is a symbolic link";
  if (QFileInfo(out).isDir()) return "the output is a folder";
  for (const QString& in : inputs) {
    if (resolved(in) == resolved(out)) return "the output would replace an input: " + in;
    const QString folder = inputFolder(in);
    if (!folder.isEmpty() && inside(out, folder)) {
      return "the output would be written into the project folder of an input: " + in;
    }
  }
  return {};
}

QString refusedProjectOutput(const QString& out, const QString& templateFile,
                             const QStringList& photos) {
  if (QFileInfo(out).suffix().compare("fcg", Qt::CaseInsensitive) != 0) {
    return "the output must be a project file named *.fcg";
  }
  // No inputs here: the template is compared below, with messages of its own.
  const QString refused = refusedOutput(out, {});
  if (!refused.isEmpty()) return refused;
  if (resolved(out) == resolved(templateFile))
    return "the filled project would replace its template";
  const QString templateFolder = inputFolder(templateFile);
  // An empty templateFolder, from a template not named .fcg, lets this pass.
  if (inside(out, templateFolder)) return "the output would be written into the template's folder";
  const QString folder = projectFolderFor(out);
  if (QFileInfo(folder).isSymLink()) return "the output's project folder is a symbolic link";
  if (QFileInfo::exists(folder) && !QFileInfo(folder).isDir()) {
    return "a file of the name of the output's project folder is in the way: " + folder;
  }
  for (const QString& photo : photos) {
    if (inside(photo, folder)) {
      return "a photo lies in the project folder the output would replace: " + photo;
    }
  }
  // Both sides are resolved, so a folder reached through a link is still recognised.
  if (!templateFolder.isEmpty() && resolved(folder) == resolved(templateFolder))
    return "the output would replace the template's folder";
  return {};
}

}  // namespace fotelle::cli
