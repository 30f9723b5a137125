#include "persistence/template_pack.h"

#include "persistence/info_file.h"
#include "persistence/project_xml.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace fotelle {

namespace {

// Why unpacking stopped; the pack is then refused whole.
struct PackFailure {
  const char* text;
  QString detail;
};

// A budget of files and bytes drawn by everything unpacked or copied.
class Budget {
 public:
  explicit Budget(const TemplatePackLimits& limits) : limits_(limits) {}
  void countFile(const QString& name) {
    if (++files_ > limits_.maxFiles)
      throw PackFailure{kPackTooManyFilesText,
                        QString("more than %1 files, at %2").arg(limits_.maxFiles).arg(name)};
  }
  void countBytes(qint64 bytes, const QString& name) {
    bytes_ += bytes;
    if (bytes_ > limits_.maxBytes)
      throw PackFailure{kPackTooLargeText,
                        QString("more than %1 bytes, at %2").arg(limits_.maxBytes).arg(name)};
  }

 private:
  TemplatePackLimits limits_;
  int files_ = 0;
  qint64 bytes_ = 0;
};

// The entry's name as a path inside the unpack folder ("a/b.fcg"), or empty
// for the folder itself ("./"). Backslashes separate too, as archivers on
// Windows write them. Absolute names, drive letters and ".." parts are
// refused: nothing may land outside the folder.
QString confinedName(const QString& name) {
  if (name.startsWith('/') || name.startsWith('\\')) throw PackFailure{kPackOutsideText, name};
  QStringList parts;
  for (const QString& part : name.split(QRegularExpression(R"([/\\])"), Qt::SkipEmptyParts)) {
    if (part == ".") continue;
    if (part == ".." || part.contains(':')) throw PackFailure{kPackOutsideText, name};
    parts << part;
  }
  return parts.join('/');
}

QString entryName(archive_entry* entry) {
  if (const char* utf8 = archive_entry_pathname_utf8(entry)) return QString::fromUtf8(utf8);
  // A name in no encoding the locale knows: its bytes, read as UTF-8.
  const char* raw = archive_entry_pathname(entry);
  return raw != nullptr ? QString::fromUtf8(raw) : QString();
}

void makeFolder(const QString& path, const QString& name) {
  if (!QDir().mkpath(path)) throw PackFailure{kPackNotWrittenText, name};
}

// Unpacks `pack` into `into`: folders and regular files only, each file
// written by us under its confined name, never by the archive library.
void unpackArchive(const QString& pack, const QString& into, Budget& budget) {
  const std::unique_ptr<archive, decltype(&archive_read_free)> a(archive_read_new(),
                                                                 archive_read_free);
  if (!a) throw PackFailure{kPackUnreadableText, "out of memory"};
  archive_read_support_filter_gzip(a.get());
  archive_read_support_filter_xz(a.get());
  archive_read_support_filter_bzip2(a.get());
  archive_read_support_format_zip(a.get());
  archive_read_support_format_tar(a.get());
  const auto readerFailure = [&] {
    const char* why = archive_error_string(a.get());
    return PackFailure{kPackUnreadableText, why != nullptr ? QString::fromUtf8(why) : QString()};
  };
  if (archive_read_open_filename(a.get(), QFile::encodeName(pack).constData(), 64 * 1024) !=
      ARCHIVE_OK)
    throw readerFailure();
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    archive_entry* entry = nullptr;
    const int status = archive_read_next_header(a.get(), &entry);
    if (status == ARCHIVE_EOF) break;
    // A warning is a name the locale cannot show; the name is still read.
    if (status < ARCHIVE_WARN) throw readerFailure();
    const QString name = entryName(entry);
    budget.countFile(name);
    const mode_t type = archive_entry_filetype(entry);
    if (archive_entry_hardlink(entry) != nullptr || archive_entry_symlink(entry) != nullptr ||
        (type != AE_IFREG && type != AE_IFDIR))
      throw PackFailure{kPackSpecialFileText, name};
    const QString relative = confinedName(name);
    if (relative.isEmpty()) continue;
    const QString path = into + "/" + relative;
    if (type == AE_IFDIR) {
      makeFolder(path, name);
      continue;
    }
    makeFolder(QFileInfo(path).path(), name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
      throw PackFailure{kPackNotWrittenText, name + ": " + file.errorString()};
    for (;;) {
      const la_ssize_t got = archive_read_data(a.get(), buffer.data(), buffer.size());
      if (got == 0) break;
      if (got < 0) throw readerFailure();
      budget.countBytes(got, name);
      if (file.write(buffer.data(), got) != got)
        throw PackFailure{kPackNotWrittenText, name + ": " + file.errorString()};
    }
  }
}

void copyFile(const QString& from, const QString& to, Budget& budget) {
  budget.countFile(from);
  budget.countBytes(QFileInfo(from).size(), from);
  if (!QFile::copy(from, to)) throw PackFailure{kPackNotWrittenText, to};
}

// Copies one template picked as its .fcg file (with its folder and
// thumbnail) into `into`; the folder's links and special files refuse it as
// an archive's would. A file that is no project leaves nothing to install.
void stageTemplateFile(const QString& fcg, const QString& into, Budget& budget) {
  const QFileInfo project(fcg);
  if (!project.isFile()) throw PackFailure{kPackUnreadableText, fcg};
  copyFile(fcg, QDir(into).filePath(project.fileName()), budget);
  const QString thumbnail = project.dir().filePath(project.completeBaseName() + ".jpg");
  if (QFileInfo(thumbnail).isFile())
    copyFile(thumbnail, QDir(into).filePath(QFileInfo(thumbnail).fileName()), budget);
  QString folder;
  try {
    folder = ReadProjectFolder(fcg);
  } catch (const ProjectFileError&) {
    return;  // reported as left out
  }
  if (!QFileInfo(folder).isDir() || QFileInfo(folder).isSymLink()) return;
  const QString target = QDir(into).filePath(QFileInfo(folder).fileName());
  makeFolder(target, folder);
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QFileInfo info = it.fileInfo();
    const QString copy = target + "/" + QDir(folder).relativeFilePath(path);
    if (info.isSymLink() || (!info.isDir() && !info.isFile()))
      throw PackFailure{kPackSpecialFileText, path};
    if (info.isDir()) {
      budget.countFile(path);
      makeFolder(copy, path);
    } else {
      copyFile(path, copy, budget);
    }
  }
}

// One template found in the unpack folder, and what it is called.
struct Staged {
  QString name;       // the .fcg's base name
  QStringList parts;  // the paths to move: thumbnail, folder, then the .fcg itself
};

// The templates of the unpack folder, by name, each checked to be complete.
// A name the folder (or an earlier template of the pack) holds already is
// never moved over: the user's templates stay as they are.
std::vector<Staged> findTemplates(const QString& staged, const QString& templateFolder,
                                  TemplatePackResult& result) {
  QStringList projects;
  QDirIterator it(staged, {"*.fcg"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) projects << it.next();
  std::sort(projects.begin(), projects.end());
  // A template's own folder holds its pictures, never templates of the pack
  // (as the browser never searches it).
  QMap<QString, QString> folderOf;
  for (const QString& fcg : projects) {
    try {
      folderOf[fcg] = ReadProjectFolder(fcg);
    } catch (const ProjectFileError&) {
      folderOf[fcg] = QString();
    }
  }
  const auto insideAProjectFolder = [&](const QString& fcg) {
    return std::any_of(folderOf.begin(), folderOf.end(), [&](const QString& folder) {
      return !folder.isEmpty() && fcg.startsWith(folder + "/");
    });
  };
  std::vector<Staged> found;
  QSet<QString> claimed;  // names taken in the template folder, and folders taken in the pack
  for (const QString& fcg : projects) {
    if (insideAProjectFolder(fcg)) continue;
    const QFileInfo project(fcg);
    const QString name = project.completeBaseName();
    const QString folder = folderOf[fcg];
    if (folder.isEmpty() || !QFileInfo(QDir(folder).filePath("Info.fcd")).isFile() ||
        claimed.contains(folder)) {
      result.leftOut << name;
      continue;
    }
    const QString thumbnail = project.dir().filePath(name + ".jpg");
    if (!QFileInfo(thumbnail).isFile()) {
      // Made from the preview the project file keeps, as file managers show it.
      const QByteArray preview = ReadProjectPreview(fcg);
      QFile file(thumbnail);
      if (preview.isEmpty() || !file.open(QIODevice::WriteOnly) ||
          file.write(preview) != preview.size()) {
        result.leftOut << name;
        continue;
      }
    }
    const QStringList parts{thumbnail, folder, fcg};
    const bool taken = std::any_of(parts.begin(), parts.end(), [&](const QString& part) {
      const QString there = QDir(templateFolder).filePath(QFileInfo(part).fileName());
      return claimed.contains(there) || QFileInfo::exists(there) || QFileInfo(there).isSymLink();
    });
    if (taken) {
      result.alreadyThere << name;
      continue;
    }
    for (const QString& part : parts)
      claimed << QDir(templateFolder).filePath(QFileInfo(part).fileName());
    claimed << folder;
    found.push_back({name, parts});
  }
  return found;
}

// Moves the templates into the folder (a rename: the unpack folder is beside
// it, on the same disk). One that cannot be moved puts back what was moved,
// so the folder is as it was.
void moveIntoPlace(const std::vector<Staged>& templates, const QString& templateFolder) {
  if (templates.empty()) return;
  const bool existed = QFileInfo(templateFolder).isDir();
  makeFolder(templateFolder, templateFolder);
  std::vector<std::pair<QString, QString>> moved;
  for (const Staged& t : templates) {
    for (const QString& part : t.parts) {
      const QString there = QDir(templateFolder).filePath(QFileInfo(part).fileName());
      if (QDir().rename(part, there)) {
        moved.emplace_back(part, there);
        continue;
      }
      for (auto m = moved.rbegin(); m != moved.rend(); ++m) QDir().rename(m->second, m->first);
      if (!existed) QDir().rmdir(templateFolder);
      throw PackFailure{kPackNotWrittenText, there};
    }
  }
}

}  // namespace

QString templatePackPatterns() {
  return "*.zip;*.tar.gz;*.tgz;*.tar.xz;*.txz;*.tar.bz2;*.tbz2;*.fcg";
}

TemplatePackResult InstallTemplatePack(const QString& pack, const QString& templateFolder,
                                       const TemplatePackLimits& limits) {
  TemplatePackResult result;
  const QString folder = QDir::cleanPath(QFileInfo(templateFolder).absoluteFilePath());
  try {
    if (!QFileInfo(pack).isFile()) throw PackFailure{kPackUnreadableText, pack};
    // Beside the template folder, so that moving into place is a rename.
    const QString parent = QFileInfo(folder).path();
    makeFolder(parent, parent);
    QTemporaryDir staging(QDir(parent).filePath(".template-pack-XXXXXX"));
    if (!staging.isValid()) throw PackFailure{kPackNotWrittenText, staging.errorString()};
    Budget budget(limits);
    if (QFileInfo(pack).suffix().compare("fcg", Qt::CaseInsensitive) == 0) {
      stageTemplateFile(pack, staging.path(), budget);
    } else {
      unpackArchive(pack, staging.path(), budget);
    }
    const std::vector<Staged> templates = findTemplates(staging.path(), folder, result);
    if (templates.empty() && result.alreadyThere.isEmpty())
      throw PackFailure{kPackNoTemplatesText, result.leftOut.join(", ")};
    moveIntoPlace(templates, folder);
    for (const Staged& t : templates) result.added << t.name;
  } catch (const PackFailure& failure) {
    result.added.clear();
    result.alreadyThere.clear();
    result.error = failure.text;
    result.detail = failure.detail;
  } catch (const std::exception& e) {
    // Whatever else a hostile pack brings about is a pack that cannot be read.
    result = {};
    result.error = kPackUnreadableText;
    result.detail = QString::fromLocal8Bit(e.what());
  }
  result.added.sort();
  return result;
}

}  // namespace fotelle
