#pragma once

#include "commands/edit_context.h"
#include "core/document.h"
#include "i18n/language.h"
#include "imaging/stderr_prompter.h"
#include "persistence/info_file.h"
#include "persistence/project_io.h"

#include <QSize>
#include <QString>
#include <QStringList>

namespace fotelle::cli {

// What a command-line run keeps of one project: the document, what the open
// and save procedures and the editing commands read besides it, and messages
// on stderr. Opened for export: nothing is shown.
struct CliProject {
  CliProject();
  CliProject(const CliProject&) = delete;
  CliProject& operator=(const CliProject&) = delete;

  Document document;
  TFileHead head = defaultFileHead();
  QString projectPath;
  StderrPrompter prompter;
  const Translator english;
  const QString programDir;
  ProjectContext context;
  TUnReDo history;
  EditorHooks hooks;
  EditContext edit;
};

// Opens a template and puts the photos into its placeholders from the bottom
// of the stack up, as a photo dropped on a placeholder goes in: framed on its
// faces or salient region unless the project's edit context frames no
// subjects. More photos than placeholders, an open that fails or a photo that
// cannot be read: false, after saying why.
bool fillTemplate(CliProject& project, const QString& templateFile, const QStringList& photos);

// Saves the document as a project at `out` with a preview of its page, as
// fill does. False after saying why.
bool saveProject(CliProject& project, const QString& out);

}  // namespace fotelle::cli
