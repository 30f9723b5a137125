#pragma once

#include "imaging/bitmap32.h"
#include "persistence/folder_pictures.h"
#include "persistence/save_file_system.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace fotelle {

// A picture a project folder holds: a copy of `sourceFile` when that is set,
// else `bitmap` encoded as PNG (encodeFastPng). `relativePath` is inside the
// project folder.
struct ProjectPicture {
  QString relativePath;
  QString sourceFile;
  Bitmap32 bitmap;
};

// Everything a save writes into the project folder, taken from the document
// beforehand, so it can be written on any thread.
struct ProjectPayload {
  QByteArray info;  // the information file
  std::vector<ProjectPicture> pictures;
  // The photos' own file names by the names of their copies (kOriginalNamesFile),
  // empty when no photo has one.
  QByteArray originalNames;
  // The text layers' texts in other languages (kLayerTextsFile, layer_texts.h),
  // empty when no layer has them.
  QByteArray layerTexts;
  // A small JPEG of the page for the project file (projectXml); may be empty.
  QByteArray preview;
};

// Beside the information file: a JSON object from a photo copy's name in
// UserImage to the file name the user chose it by. Readers that do not know
// it leave it alone; a project without it shows the copies' names.
inline constexpr const char* kOriginalNamesFile = "Names.json";

// The names a save of a project file uses: the project's own two, and the
// hidden ones of the protocol beside them. A save that finds the journal knows
// the other protocol names are its own leftovers; without the journal nothing
// under those names is ever removed.
struct SaveNames {
  QString dir;
  QString file;          // name.fcg
  QString folder;        // name_FCG
  QString stagedFile;    // .name.fcg.fotelle-new: the new project file
  QString stagedFolder;  // .name_FCG.fotelle-new: the new folder, later the old one
  QString asideFolder;   // .name_FCG.fotelle-old: the old folder where names cannot be swapped
  QString journal;       // .name.fcg.fotelle-save: present while a save runs
  static SaveNames of(const QString& projectFile);
};

// Writes a project at `projectFile` so that at every instant a complete
// project, the old or the new one, is found under that name:
//  1. the journal, then the new folder under its staged name, every file and
//     folder made durable (fsync), then the staged project file;
//  2. the staged folder and the project's folder swap names in one atomic
//     step (the project file names its folder, and that name does not change);
//     where the file system cannot swap, the old folder is renamed aside first
//     and an open of the project finishes the move if a crash came between;
//  3. the staged project file replaces the project file, the folder is made
//     durable, and the old folder and the journal go.
// What the protocol did not make is never removed. A failure before the new
// project is in place removes what the save made and leaves the old project
// as it was. Throws SaveStepError naming the file and the system's reason.
//
// Nothing of the old folder is written again: a picture it already holds gets
// a second name in the new folder (a hard link, a copy where the file system
// has none), so the old project stays whole until the swap and the new one
// shares its unchanged files. Such are the copies of files inside the old
// folder (photos saved before) and, when `pictures` is given, the pictures it
// records of the old folder (the last write of this process there); it then
// becomes the record of the new folder once that is in place. Pictures to
// encode are encoded a few at a time on the workers (ParallelFor) and written
// in order; `progress(done, total)`, on the calling thread, counts the
// pictures kept, copied or encoded, never backwards.
void writeProject(const QString& projectFile, const ProjectPayload& payload, SaveFileSystem& fs,
                  FolderPictures* pictures = nullptr,
                  const std::function<void(int, int)>& progress = {});

// Finishes or rolls back what a save interrupted by a crash left beside
// `projectFile` (only when its journal is there, and only when no writer
// holds the folder's save lock: a save at work is never taken for a
// leftover). Failures are ignored: the next save tries again. Every save
// runs it under the lock it writes with; opening a project never does, so a
// reader never renames or deletes.
void recoverInterruptedSave(const QString& projectFile, SaveFileSystem& fs);

// The folder an open reads `projectFile`'s pictures from: `folder` (what the
// project file names), or, when a save was interrupted between its two
// renames on a file system that cannot swap names, the complete one of the
// protocol's folders, read where it is.
QString readableProjectFolder(const QString& projectFile, const QString& folder);

}  // namespace fotelle
