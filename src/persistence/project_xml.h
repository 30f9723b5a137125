#pragma once

#include <QString>

namespace fotelle {

// The project file {name}.fcg: a small XML document whose working content is
// the name of the project folder beside it.

// The project folder of a project file path: the path with its extension
// (from the last dot of the file name) replaced by "_FCG".
QString projectFolderFor(const QString& projectPath);

// The project file's text: root "File" with "Version", "Type" ("Project", also
// for templates) and "Folder" (the folder's name, not its path).
// `preview`, when given, is a small JPEG of the page kept in a comment after
// the root (every reader skips comments), so that a thumbnailer that sees
// only this file can still show the page.
QByteArray projectXml(const QString& folderName, const QByteArray& preview = {});

// The largest preview a project file keeps: the file stays far below the
// reader's limit.
inline constexpr qsizetype kMaxProjectPreviewBytes = 40 * 1024;

// The preview a project file keeps; empty when it has none (or cannot be read).
QByteArray ReadProjectPreview(const QString& projectPath);

// Writes the project file (replacing it whole). Throws ProjectFileError when it
// cannot be written.
void WriteProjectFile(const QString& projectPath, const QString& folderName);

// The project folder that a project file names: its own directory plus the
// "Folder" text. Throws ProjectFileError for a file that is not such a
// document: unreadable, not well-formed, with a document type (entities are
// never expanded), with other elements, or naming a folder that would leave the
// project file's directory.
QString ReadProjectFolder(const QString& projectPath);

}  // namespace fotelle
