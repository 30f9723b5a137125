#pragma once

#include "cli/collage_command.h"

#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

namespace fotelle::cli {

// One row of a batch manifest: a template filled, or a collage made, and
// its page written as a picture or a PDF.
struct BatchRow {
  int line = 0;          // where the row starts in the file
  QString output;        // the picture or PDF
  QString project;       // also saved as a project here, when given
  QString templateFile;  // empty for a collage
  QStringList photos;    // folders already replaced by their pictures
  CollageRequest collage;
  QString error;  // why the row cannot be run; empty when it can
  bool isCollage() const { return templateFile.isEmpty(); }
  // The files the outputs are made from: the photos, the template and the
  // files of its project folder.
  QStringList inputs() const;
  // Whether every output exists and is newer than every input, so a batch
  // run again (after a stop) leaves the row alone.
  bool upToDate() const;
};

// A manifest that cannot be read at all: missing, unreadable, not CSV, no
// header, a header without "output" or "photos" or with a column of
// another name. The text says which, with the line where that is known.
class BatchManifestError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The columns a manifest's header may name, in any order and case.
const QStringList& batchColumns();

// Reads a manifest: a CSV file whose first row names the columns. Paths
// are taken from the manifest's folder unless absolute; photos are
// separated by ';' within their field. Every row is checked as far as can
// be without running it (its output's name, the collage's settings, an
// output another row writes too), and carries what is wrong with it.
// Throws BatchManifestError.
std::vector<BatchRow> ReadBatchManifest(const QString& path);

}  // namespace fotelle::cli
