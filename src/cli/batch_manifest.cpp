/*
 * Turns a CSV manifest into checked BatchRow values and tells which of them still need to be run.
 * ReadBatchManifest maps the header's names to field positions, and readRow uses that map to fill
 * in each row. A fault in the file or its header throws and ends the reading, while a fault in one
 * row is kept in its `error` so that the others can go on. BatchRow::inputs() serves twice:
 * readRow checks the output against these files, and upToDate() compares their times with the
 * outputs'.
 */
#include "cli/batch_manifest.h"

#include "cli/output_checks.h"
#include "cli/page_output.h"
#include "imaging/file_io.h"
#include "imaging/picture_error.h"
#include "persistence/csv_reader.h"
#include "persistence/project_xml.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <map>

namespace fotelle::cli {

namespace {

// 64 MiB (67,108,864 bytes), the size limit given to the read of the manifest.
constexpr int64_t kMaxManifestBytes = int64_t(64) << 20;

// A column the header lacks reads the same as an empty cell, so callers need one test for both.
// The position is not checked against `fields`: ReadBatchManifest must first have made sure that
// the row has as many fields as the header.
QString field(const QStringList& fields, const std::map<QString, int>& columns, const char* name) {
  const auto at = columns.find(name);
  return at == columns.end() ? QString() : fields[at->second].trimmed();
}

// What a row's fields say, or what is wrong with them.
QString readRow(BatchRow& row, const QStringList& fields, const std::map<QString, int>& columns,
                const QDir& base) {
  // An empty name has to stay empty: joined to the base it would become the manifest's folder, and
  // the tests for a missing output, project or template would no longer work. With the base
  // /work/may, "../out/a.png" becomes /work/out/a.png.
  const auto path = [&](const QString& name) {
    return name.isEmpty() ? QString() : QDir::cleanPath(base.filePath(name));
  };
  row.output = path(field(fields, columns, "output"));
  row.project = path(field(fields, columns, "project"));
  row.templateFile = path(field(fields, columns, "template"));
  QStringList named;
  // Blank entries are dropped: "a.jpg; ;b.jpg;" names two photos.
  for (const QString& p : field(fields, columns, "photos").split(';', Qt::SkipEmptyParts)) {
    if (!p.trimmed().isEmpty()) named << path(p.trimmed());
  }
  if (row.output.isEmpty()) return "no output is named";
  ExportFormat format;
  if (!isPdfName(row.output) && !formatOf(row.output, format)) {
    return "the output must be a picture (.jpg, .png, .bmp, .gif) or a .pdf file: " + row.output;
  }
  if (named.isEmpty()) return "no photos are named";
  const QStringList collageColumns = {"mode", "size", "spacing", "margin", "seed"};
  // isCollage() looks at templateFile, which therefore has to be set by now. A collage setting on
  // a template row is refused rather than ignored, and the photos of such a row are kept as named,
  // without expandPhotos.
  if (!row.isCollage()) {
    for (const QString& c : collageColumns) {
      if (!field(fields, columns, c.toLatin1().constData()).isEmpty()) {
        return "mode, size, spacing, margin and seed are for collages, not templates";
      }
    }
    row.photos = named;
  } else {
    QString error = expandPhotos(named, row.photos);
    // Reads one optional setting. An empty cell leaves the default in row.collage, and once
    // `error` is set the later settings are skipped, so the row reports the first thing wrong with
    // it.
    const auto take = [&](const char* name, auto read) {
      const QString value = field(fields, columns, name);
      if (error.isEmpty() && !value.isEmpty()) error = read(value);
    };
    take("size", [&](const QString& v) { return readPageSize(v, row.collage); });
    take("mode", [&](const QString& v) { return readMode(v, row.collage); });
    take("spacing",
         [&](const QString& v) { return readPixels("spacing", v, row.collage.options.spacing); });
    take("margin",
         [&](const QString& v) { return readPixels("margin", v, row.collage.options.margin); });
    take("seed", [&](const QString& v) { return readSeed(v, row.collage); });
    if (!error.isEmpty()) return error;
    // makeCollage is handed row.collage alone, so the request needs its own list of the photos.
    row.collage.photos = row.photos;
  }
  // Comes after both branches because inputs() lists row.photos, which they fill in.
  QString refused = refusedOutput(row.output, row.inputs());
  if (refused.isEmpty() && !row.project.isEmpty()) {
    refused = refusedProjectOutput(row.project, row.templateFile, row.photos);
  }
  return refused;
}

}  // namespace

// The names must be lower case: the header's names are lowered before they are looked up here.
const QStringList& batchColumns() {
  static const QStringList columns = {"output", "photos",  "template", "project", "mode",
                                      "size",   "spacing", "margin",   "seed"};
  return columns;
}

// Reads the template and walks its project folder on disk at each call, so the list is as fresh as
// the call. Symbolic links in that folder are left out.
QStringList BatchRow::inputs() const {
  QStringList files = photos;
  if (!templateFile.isEmpty()) {
    files << templateFile;
    QString folder;
    try {
      folder = ReadProjectFolder(templateFile);
    } catch (const ProjectFileError&) {
      // Reported when the row runs.
    }
    if (!folder.isEmpty()) {
      QDirIterator it(folder, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
      while (it.hasNext()) files << it.next();
    }
  }
  return files;
}

// Compares the oldest output with each input, since one stale output is enough to need a run. With
// the page written at 10:05, the project at 10:02 and a photo changed at 10:03, the answer is
// false. Equal times also count as out of date, because a file changed within the clock's
// resolution would otherwise be missed.
bool BatchRow::upToDate() const {
  QStringList outputs = {output};
  if (!project.isEmpty()) outputs << project;
  QDateTime oldestOutput;
  for (const QString& out : outputs) {
    const QFileInfo info(out);
    if (!info.isFile()) return false;
    if (!oldestOutput.isValid() || info.lastModified() < oldestOutput) {
      oldestOutput = info.lastModified();
    }
  }
  for (const QString& in : inputs()) {
    const QFileInfo info(in);
    // A missing input is the run's to report.
    if (!info.exists() || info.lastModified() >= oldestOutput) return false;
  }
  return true;
}

std::vector<BatchRow> ReadBatchManifest(const QString& manifest) {
  std::vector<CsvRecord> records;
  // Failures to read the file and to parse it become the one exception type that callers of this
  // function catch.
  try {
    const QByteArray bytes = readRegularFile(manifest, kMaxManifestBytes);
    records = ReadCsv(QString::fromUtf8(bytes));
  } catch (const PictureError& e) {
    throw BatchManifestError(e.what());
  } catch (const CsvError& e) {
    throw BatchManifestError(e.what());
  }
  if (records.empty()) throw BatchManifestError("The manifest is empty: it needs a header row.");
  std::map<QString, int> columns;
  for (qsizetype i = 0; i < records[0].fields.size(); ++i) {
    const QString name = records[0].fields[i].trimmed().toLower();
    if (!batchColumns().contains(name)) {
      throw BatchManifestError(("Line 1 of the manifest: unknown column \"" + name +
                                "\"; the columns are " + batchColumns().join(", ") + ".")
                                   .toStdString());
    }
    // Columns may stand in any order; a name given twice keeps its last position.
    columns[name] = int(i);
  }
  if (!columns.count("output") || !columns.count("photos")) {
    throw BatchManifestError("Line 1 of the manifest: the header must name output and photos.");
  }

  // Based on the manifest's own folder, so a row means the same files whatever directory the
  // program is started from.
  const QDir base = QFileInfo(manifest).absoluteDir();
  std::vector<BatchRow> rows;
  std::map<QString, int> writtenBy;  // each output and project, by the line writing it
  for (size_t r = 1; r < records.size(); ++r) {
    BatchRow row;
    row.line = records[r].line;
    const QStringList& fields = records[r].fields;
    // Checked before readRow, whose lookups use the header's positions and would run past the end
    // of a short row.
    if (fields.size() != records[0].fields.size()) {
      row.error = QString("%1 fields, but the header names %2 columns")
                      .arg(fields.size())
                      .arg(records[0].fields.size());
    } else {
      row.error = readRow(row, fields, columns, base);
    }
    for (const QString& out : {row.output, row.project}) {
      if (!row.error.isEmpty() || out.isEmpty()) continue;
      const QString key = QFileInfo(out).absoluteFilePath();
      if (const auto earlier = writtenBy.find(key); earlier != writtenBy.end()) {
        row.error = QString("line %1 writes %2 already").arg(earlier->second).arg(out);
      } else {
        writtenBy[key] = row.line;
      }
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace fotelle::cli
