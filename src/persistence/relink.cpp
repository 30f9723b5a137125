#include "persistence/relink.h"

#include "imaging/picture_format.h"
#include "imaging/picture_size.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace fotelle {

namespace {

// A folder tree the user points at may be their whole picture collection; the
// search stops after this many files rather than keep the window waiting.
constexpr int kMaxFilesSearched = 50000;

bool isPictureFile(const QFileInfo& info) {
  return photoExtensions().contains(info.suffix().toLower());
}

// The size a layer's crop implies: a photo is placed whole or cropped
// symmetrically about its centre, so left + right and top + bottom give its
// sides until the user pans it.
QSize impliedSize(const MissingPicture& m) {
  return {m.cropLeft + m.cropRight, m.cropTop + m.cropBottom};
}

bool containsCrop(QSize size, const MissingPicture& m) {
  return size.isValid() && m.cropLeft >= 0 && m.cropTop >= 0 && m.cropRight <= size.width() &&
         m.cropBottom <= size.height();
}

// The loader picks the decoder by the extension, so a file found by its size
// must keep the kind of the name it is copied to.
bool sameFormat(const QString& a, const QString& b) {
  return pictureKindOfExtension(a) == pictureKindOfExtension(b);
}

struct Candidate {
  QString path;
  QSize size;
};

std::vector<Candidate> pictureFilesIn(const QString& folder) {
  std::vector<Candidate> files;
  QDirIterator it(folder, QDir::Files | QDir::Readable, QDirIterator::Subdirectories);
  while (it.hasNext() && int(files.size()) < kMaxFilesSearched) {
    it.next();
    const QFileInfo info = it.fileInfo();
    // Links could lead out of the folder the user chose, or in circles.
    if (info.isSymLink() || !isPictureFile(info)) continue;
    files.push_back({info.filePath(), {}});
  }
  return files;
}

QString findIn(std::vector<Candidate>& files, const MissingPicture& m) {
  // The name the user knows the file by (a photo's own name), else the name
  // the project looks for.
  QString name = m.name.section('\\', -1);
  if (name.isEmpty()) name = QFileInfo(m.expected).fileName();
  name = QFileInfo(name).fileName();
  const QSize implied = impliedSize(m);
  auto sizeOf = [](Candidate& c) {
    if (!c.size.isValid()) c.size = readPictureSize(c.path);
    return c.size;
  };
  QString byName;
  for (Candidate& c : files) {
    if (QFileInfo(c.path).fileName().compare(name, Qt::CaseInsensitive) != 0) continue;
    const QSize size = sizeOf(c);
    if (!containsCrop(size, m)) continue;
    if (size == implied) return c.path;
    if (byName.isEmpty()) byName = c.path;
  }
  if (!byName.isEmpty()) return byName;
  QString bySize;
  for (Candidate& c : files) {
    if (!sameFormat(c.path, m.expected) || sizeOf(c) != implied) continue;
    if (!bySize.isEmpty()) return {};  // two of that size: neither is surely the one
    bySize = c.path;
  }
  return bySize;
}

}  // namespace

QString FindMissingPicture(const MissingPicture& missing, const QString& folder) {
  std::vector<Candidate> files = pictureFilesIn(folder);
  return findIn(files, missing);
}

QStringList RelinkMissingPictures(const std::vector<MissingPicture>& missing,
                                  const QString& folder) {
  QStringList found;
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return found;
  std::vector<Candidate> files = pictureFilesIn(folder);
  for (const MissingPicture& m : missing) {
    if (!m.inProject || QFileInfo::exists(m.expected)) continue;
    // Never written through a link: the name itself, or its folder.
    const QFileInfo target(m.expected);
    if (target.isSymLink() || QFileInfo(target.absolutePath()).isSymLink()) continue;
    const QString source = findIn(files, m);
    if (source.isEmpty()) continue;
    QDir().mkpath(QFileInfo(m.expected).absolutePath());
    if (QFile::copy(source, m.expected)) found.append(m.name);
  }
  return found;
}

QStringList MissingPictureNames(const std::vector<MissingPicture>& missing) {
  QStringList names;
  for (const MissingPicture& m : missing) names.append(m.name);
  return names;
}

}  // namespace fotelle
