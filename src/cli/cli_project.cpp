#include "cli/cli_project.h"

#include "commands/placing.h"
#include "core/layer_kind.h"
#include "output/export_image.h"
#include "persistence/project_xml.h"
#include "persistence/relink.h"
#include "persistence/settings_file.h"

#include <QCoreApplication>

#include <cstdio>
#include <vector>

namespace fotelle::cli {

namespace {

void complain(const QString& text) {
  std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

}  // namespace

CliProject::CliProject()
    : programDir(libraryFolderFor(QCoreApplication::applicationDirPath())),
      context{document, head, projectPath, programDir, prompter, english, QSize(1280, 800)},
      edit{document, history, hooks, prompter, programDir, QSize(1280, 800)} {
  context.forExport = true;  // made and written, never shown
}

bool fillTemplate(CliProject& p, const QString& templateFile, const QStringList& photos) {
  if (!OpenProject(p.context, templateFile, true)) return false;
  if (!p.context.missingPictures.empty()) {
    complain(QString(kMissingPicturesText) + "\n" +
             MissingPictureNames(p.context.missingPictures).join("\n"));
  }
  // The photo slots from the bottom of the stack up.
  std::vector<TNewRotLayer*> placeholders;
  for (int i = 0; i < p.document.Layers.count(); ++i) {
    TNewRotLayer* layer = p.document.Layers.contentAt(i);
    if (layer != nullptr && layer->Kind == lkPlaceholder) placeholders.push_back(layer);
  }
  if (photos.size() > qsizetype(placeholders.size())) {
    complain(QString("Error: %1 photos given, but the template has %2 placeholders.\n%3")
                 .arg(photos.size())
                 .arg(placeholders.size())
                 .arg(templateFile));
    return false;
  }
  // The same command a photo dropped on a placeholder runs, for every photo
  // at once (read and analysed ahead); it reports an unreadable picture
  // itself.
  return ReplacePictures(p.edit, placeholders, photos) == photos.size();
}

bool saveProject(CliProject& p, const QString& out) {
  p.context.preview = PagePreview(p.document, kMaxProjectPreviewBytes);
  if (SaveProject(p.context, out, false)) return true;
  // A failed write was reported with its reason; a refused folder question not.
  if (!p.prompter.sawError()) complain(QString("Error: the project was not saved.\n%1").arg(out));
  return false;
}

}  // namespace fotelle::cli
