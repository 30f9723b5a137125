#pragma once

// Archives written entry by entry, as a downloaded template pack may be made,
// hostile entries included (names that leave the folder, links, devices),
// which the command-line archivers refuse to write.

#include <QByteArray>
#include <QString>

#include <vector>

namespace fotelle::test {

struct ArchiveEntry {
  enum Kind { File, Folder, SymLink, HardLink, Fifo };
  ArchiveEntry(const QString& entryName, const QByteArray& bytes = {}, Kind entryKind = File,
               const QString& linkTarget = {})
      : name(entryName), content(bytes), kind(entryKind), target(linkTarget) {}
  QString name;
  QByteArray content;  // a file's bytes
  Kind kind;
  QString target;  // a link's target
};

enum class ArchiveFormat { Zip, TarGz, TarXz };

// Writes `entries` into `path` in `format`; false when the archive library
// refuses an entry.
bool writeArchive(const QString& path, ArchiveFormat format,
                  const std::vector<ArchiveEntry>& entries);

}  // namespace fotelle::test
