#pragma once

#include "core/asset_pictures.h"
#include "core/document.h"
#include "i18n/language.h"
#include "imaging/prompter.h"
#include "persistence/info_file.h"
#include "persistence/project_memory.h"
#include "persistence/save_protocol.h"

#include <QSize>
#include <QString>

#include <functional>
#include <vector>

namespace fotelle {

// A layer picture an open left out because its file is missing.
struct MissingPicture {
  QString name;      // the stored name, as the user knows the file
  QString expected;  // where the project looks for it
  // Whether a found file may be copied to `expected`: pictures of the project
  // folder may, those of the asset library are not the project's to write.
  bool inProject = false;
  // The stored crop of the layer, in the picture's pixels: a picture that
  // does not contain it is not the one the layer showed.
  int cropLeft = 0, cropTop = 0, cropRight = 0, cropBottom = 0;
};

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
  // How far an open or save is: `done` of `total` steps, `done` reaching
  // `total` at the end (the window shows a progress bar).
  std::function<void(int, int)> progress = [](int, int) {};
  // Asked before each layer an open builds: true stops the open (see
  // OpenProject).
  std::function<bool()> cancelled = [] { return false; };
  // The file-system steps of a save; null for the real file system (tests
  // inject failures here).
  SaveFileSystem* fileSystem = nullptr;
  // The memory one open project may take (pictures and the caches of its
  // layers); OpenProject refuses a project that needs more.
  int64_t memoryBudget = kProjectMemoryBudget;
  // An open for export only (the command-line tool): no screen shows the
  // layers, so the pictures they keep for the view are not made.
  bool forExport = false;
  // Filled by OpenProject: the layers it left out because their picture files
  // are missing, in the order of the file.
  std::vector<MissingPicture> missingPictures = {};
  // When set (an export), each content layer is handed over as soon as the
  // open has built it, bottom first, to be drawn and let go of there. The open
  // then keeps no decoded picture for a later layer of the same file.
  std::function<void(TNewRotLayer&)> layerBuilt = {};
  // Given to SaveProject by a caller that can draw the page: a small JPEG of
  // it, kept in the project file for thumbnailers that see only that file.
  QByteArray preview = {};
};

// The header a new session writes: version and identification texts, protected.
TFileHead defaultFileHead();

// Writes the document as a project (or a template) at `target` through the
// save protocol of save_protocol.h: whatever fails or stops the save, a
// complete project, the old or the new one, is found under `target`. False
// when the user declines to replace an existing folder, or when writing fails:
// the failure is reported through the prompter (the file or folder and the
// system's reason), and the document keeps its path and unsaved state.
bool SaveProject(ProjectContext& context, const QString& target, bool asTemplate);

// What a save of the document writes, taken without writing anything (the
// pictures are shared copies, no pixels are copied), so that it can be written
// later on another thread. `head` is written with IsTemplate set from
// `asTemplate`. Reads which source files exist, nothing more.
ProjectPayload TakeProjectPayload(const Document& document, TFileHead head, bool asTemplate);

// Opens a project or template. It only reads: after an interrupted save it
// reads the complete folder where it lies and leaves the clean-up to the next
// save (readableProjectFolder). The file is read and checked completely (the
// page size included) before the open document is touched, so a damaged file
// leaves the previous project as it was. False with an error message when it cannot be
// opened. False without a message when `cancelled` stops it while its layers
// are built: the document is then an empty, untitled page.
bool OpenProject(ProjectContext& context, const QString& file, bool asTemplate);

// Deletes a folder and everything in it; symbolic links are removed, never
// followed. Failures are ignored.
void DeleteFolderTree(const QString& path);

}  // namespace fotelle
