/*
 * Builds, writes and reads the small XML file that ties a project to the folder holding its data.
 * Writing goes through one text builder, and reading first takes the whole file into memory under
 * a size limit, then walks its tokens. The two readers differ in strictness: a preview that cannot
 * be had is just empty, while an unusable folder name ends in ProjectFileError.
 */
#include "persistence/project_xml.h"

#include "imaging/file_io.h"
#include "imaging/picture_error.h"
#include "persistence/info_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cstring>

namespace fotelle {

namespace {

constexpr qint64 kMaxProjectFileBytes = 64 * 1024;  // ~150 bytes, a preview at most 55 KiB more
constexpr const char* kPreviewPrefix = "preview image/jpeg;base64,";

}  // namespace

QString projectFolderFor(const QString& projectPath) {
  const QFileInfo info(projectPath);
  const QString name = info.fileName();
  const qsizetype dot = name.lastIndexOf('.');
  // Only the last dot counts: "a.b.fcg" gives "a.b_FCG", and a name without a dot is kept whole,
  // so "trip" gives "trip_FCG".
  const QString base = dot < 0 ? name : name.left(dot);
  return info.dir().filePath(base + "_FCG");
}

QByteArray projectXml(const QString& folderName, const QByteArray& preview) {
  QByteArray out;
  QXmlStreamWriter w(&out);
  w.setAutoFormatting(true);
  w.writeStartDocument();
  w.writeStartElement("File");
  w.writeTextElement("Version", "2.1.20110329");
  w.writeTextElement("Type", "Project");
  w.writeTextElement("Folder", folderName);
  w.writeEndElement();
  // Base64 never holds "--", which would end the comment.
  if (!preview.isEmpty() && preview.size() <= kMaxProjectPreviewBytes) {
    // At the limit, 40960 bytes become 54616 Base64 characters, which keeps the file under the
    // 65536 bytes the readers accept. A larger preview is left out without an error.
    w.writeComment(QString::fromLatin1(kPreviewPrefix) + QString::fromLatin1(preview.toBase64()));
  }
  w.writeEndDocument();
  return out;
}

QByteArray ReadProjectPreview(const QString& projectPath) {
  QByteArray content;
  try {
    content = readRegularFile(projectPath, kMaxProjectFileBytes);
  } catch (const PictureError&) {
    return {};
  }
  QXmlStreamReader xml(content);
  while (!xml.atEnd()) {
    const QXmlStreamReader::TokenType token = xml.readNext();
    if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference) return {};
    if (token != QXmlStreamReader::Comment) continue;
    const QStringView text = xml.text().trimmed();
    if (!text.startsWith(QLatin1String(kPreviewPrefix))) continue;
    const auto decoded =
        QByteArray::fromBase64Encoding(text.mid(qsizetype(std::strlen(kPreviewPrefix))).toLatin1(),
                                       QByteArray::AbortOnBase64DecodingErrors);
    // The first comment with the prefix decides: damaged Base64 gives an empty result, and later
    // comments are not tried.
    return decoded ? *decoded : QByteArray();
  }
  return {};
}

void WriteProjectFile(const QString& projectPath, const QString& folderName) {
  QSaveFile file(projectPath);
  const QByteArray xml = projectXml(folderName);
  // The checks stop at the first failure. Until commit succeeds the text sits in a temporary file,
  // so a failure leaves the old project file as it was.
  if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size() || !file.commit()) {
    throw ProjectFileError(file.errorString());
  }
}

QString ReadProjectFolder(const QString& projectPath) {
  QByteArray content;
  try {
    content = readRegularFile(projectPath, kMaxProjectFileBytes);
  } catch (const PictureError& e) {
    throw ProjectFileError(QString::fromStdString(e.what()));
  }
  QXmlStreamReader xml(content);
  QString folder;
  bool haveFolder = false;
  int depth = 0;
  while (!xml.atEnd()) {
    switch (xml.readNext()) {
      case QXmlStreamReader::DTD:
      case QXmlStreamReader::EntityReference:
        // No document types, no entities.
        throw ProjectFileError(
            "It declares a document type or entities, which a project file never has.");
      case QXmlStreamReader::StartElement: {
        ++depth;
        const QStringView name = xml.name();
        // The root must be File and the three other names belong directly below it, so a Folder as
        // root is refused too.
        const bool known =
            depth == 1 ? name == u"File"
                       : depth == 2 && (name == u"Version" || name == u"Type" || name == u"Folder");
        if (!known) {
          throw ProjectFileError("It holds an element <" + name.toString() +
                                 "> that a project file does not have.");
        }
        if (depth == 2 && name == u"Folder") {
          folder = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement).trimmed();
          haveFolder = true;
          // readElementText has already consumed the closing tag, so the EndElement case does not
          // see it; without this step a following Version would count as depth 3 and be refused.
          --depth;
        }
        break;
      }
      case QXmlStreamReader::EndElement:
        --depth;
        break;
      default:
        break;
    }
  }
  // Checked before the folder, because a parse error also ends the loop and may leave a folder
  // already read, for instance from a file cut off after it.
  if (xml.hasError()) {
    throw ProjectFileError("It is not a well-formed project file (line " +
                           QString::number(xml.lineNumber()) + ": " + xml.errorString() + ").");
  }
  if (!haveFolder || folder.isEmpty()) throw ProjectFileError("It names no project folder.");
  // The folder is a name beside the project file, never a path elsewhere.
  if (folder.contains('/') || folder.contains('\\') || folder == "." || folder == ".." ||
      folder.contains(':')) {
    throw ProjectFileError("Its project folder \"" + folder + "\" is not a name beside the file.");
  }
  return QFileInfo(projectPath).dir().filePath(folder);
}

}  // namespace fotelle
