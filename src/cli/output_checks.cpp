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
  const QString dir = QFileInfo(info.absolutePath()).canonicalFilePath();
  return dir.isEmpty() ? info.absoluteFilePath() : dir + "/" + info.fileName();
}

}  // namespace

QString refusedOutput(const QString& out, const QStringList& inputs) {
  if (QFileInfo(out).isSymLink()) return "the output is a symbolic link";
  for (const QString& in : inputs) {
    if (resolved(in) == resolved(out)) return "the output would replace an input: " + in;
  }
  return {};
}

QString refusedProjectOutput(const QString& out, const QString& templateFile) {
  if (QFileInfo(out).suffix().compare("fcg", Qt::CaseInsensitive) != 0) {
    return "the output must be a project file named *.fcg";
  }
  const QString refused = refusedOutput(out, {});
  if (!refused.isEmpty()) return refused;
  if (resolved(out) == resolved(templateFile))
    return "the filled project would replace its template";
  const QString folder = projectFolderFor(out);
  if (QFileInfo(folder).isSymLink()) return "the output's project folder is a symbolic link";
  try {
    if (resolved(folder) == resolved(ReadProjectFolder(templateFile))) {
      return "the output would replace the template's folder";
    }
  } catch (const ProjectFileError&) {
    // An unreadable template is reported when it is opened.
  }
  return {};
}

}  // namespace fotelle::cli
