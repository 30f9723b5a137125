#pragma once

#include "core/asset_pictures.h"
#include "core/document.h"
#include "i18n/language.h"
#include "imaging/prompter.h"
#include "persistence/info_file.h"

#include <QSize>
#include <QString>

#include <functional>

namespace fotelle {

// What the open/save procedures read and change besides the document: the
// state the editor's main window owns.
struct ProjectContext {
  Document& document;
  TFileHead& fileHead;   // the header written into every save
  QString& projectPath;  // empty while untitled
  QString programDir;    // where the asset library lives
  Prompter& prompter;
  const Translator& texts;
  QSize scrollBox;  // the canvas area, for fitting the page after an open
  std::function<void(bool)> setModified = [](bool) {};
  std::function<void()> clearHistory = [] {};
};

// The header a new session writes: version and identification texts, protected.
TFileHead defaultFileHead();

// Writes the document as a project (or a template) at `target`. Replacing the
// open project goes through temporary names, and the old project is removed
// only once the new one is complete. False when the user declines to replace
// an existing folder or when writing fails (the previous files stay).
bool SaveProject(ProjectContext& context, const QString& target, bool asTemplate);

// Opens a project or template. The file is read and checked completely before
// the open document is touched, so a damaged file leaves the previous project
// as it was. False with an error message when it cannot be opened.
bool OpenProject(ProjectContext& context, const QString& file, bool asTemplate);

// Deletes a folder and everything in it; symbolic links are removed, never
// followed. Failures are ignored.
void DeleteFolderTree(const QString& path);

}  // namespace fotelle
