#pragma once

#include "cli/cli_project.h"
#include "layout/collage_layout.h"

#include <QSize>
#include <QString>
#include <QStringList>

namespace fotelle::cli {

// What a collage is made of, from the command line or a batch row.
struct CollageRequest {
  CollageRequest();
  QSize page;    // page pixels, 300 per inch
  int sizeUnit;  // the unit the size was given in (SizeUnit), kept in the page settings
  layout::Options options;
  QStringList photos;  // files; folders already replaced by their pictures
  // Each photo's crop on its faces or salient region (--no-framing: about
  // its middle, as the layout cuts it).
  bool frameSubjects = true;
};

// The readers of the collage's settings, shared by `collage` and `batch`:
// each gives an error text, empty when the value was taken.
// "WxH" with an optional unit: px (the default), in or cm; each side within
// the page limits.
QString readPageSize(const QString& text, CollageRequest& request);
QString readMode(const QString& text, CollageRequest& request);
// A whole number of pixels from 0 to 10000, for `what` (spacing, margin).
QString readPixels(const QString& what, const QString& text, int& value);
QString readSeed(const QString& text, CollageRequest& request);

// The photos named: files as they are, each folder replaced by its picture
// files (.jpg, .jpeg, .png, .bmp, .gif; not its subfolders) sorted by name.
// An error text for a name that is neither, or a folder without pictures.
QString expandPhotos(const QStringList& names, QStringList& photos);

// A new page of the request's size with the photos laid out on it
// (MakeCollage). False after saying why: no photo could be read, or the
// layout could not be made.
bool makeCollage(CliProject& project, const CollageRequest& request);

int runCollage(const QStringList& args);

}  // namespace fotelle::cli
