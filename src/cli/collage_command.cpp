/*
 * Turns the arguments of a collage run into a CollageRequest, lays the photos out on a new page
 * and saves it as a project. Each setting has its own reader, which returns an error text without
 * prefix or full stop; runCollage adds both. The command line, the folders and the output name are
 * checked before a CliProject exists, so a refusal there returns 2 with nothing built, while a
 * failed layout or save returns 1.
 */
#include "cli/collage_command.h"

#include "cli/output_checks.h"
#include "commands/collage.h"
#include "core/page_settings.h"
#include "core/units.h"
#include "imaging/picture_format.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>

namespace fotelle::cli {

namespace {

constexpr const char* kUsage =
    "usage: fotelle-cli collage OUT.fcg [--size WxH[in|cm|px]] [--mode rows|columns|mosaic|grid]\n"
    "                   [--spacing N] [--margin N] [--seed N] [--no-framing] PHOTO...|FOLDER";

void complain(const QString& text) {
  std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

}  // namespace

// The page starts at the size that default PageSettings give, so a run without --size still has
// one.
CollageRequest::CollageRequest() : page(pageSize(PageSettings{})), sizeUnit(kUnitInch) {
  // A tenth of an inch between the photos and a fifth round the page.
  options.spacing = 30;
  options.margin = 60;
}

QString readPageSize(const QString& text, CollageRequest& request) {
  // Signs and bare fractions such as ".5x4" do not match, and the unit must be lower case although
  // the x may be either. "12x8in" captures 12, 8 and in; without a unit the third capture is empty
  // and the size counts as pixels.
  static const QRegularExpression form(
      R"(^\s*([0-9]+(?:\.[0-9]+)?)\s*[xX]\s*([0-9]+(?:\.[0-9]+)?)\s*(px|in|cm)?\s*$)");
  const QRegularExpressionMatch m = form.match(text);
  if (!m.hasMatch()) return "--size takes WxH with an optional unit: px, in or cm (12x8in)";
  const QString unit = m.captured(3);
  const double w = m.captured(1).toDouble(), h = m.captured(2).toDouble();
  QSize page;
  if (unit == "in") {
    page = {UnitToPixels(kUnitInch, w), UnitToPixels(kUnitInch, h)};
    request.sizeUnit = kUnitInch;
  } else if (unit == "cm") {
    // Centimetres are converted as millimetres: 20x15cm becomes 200 by 150 mm, and the unit kept
    // is the millimetre.
    page = {UnitToPixels(kUnitMillimetre, w * 10), UnitToPixels(kUnitMillimetre, h * 10)};
    request.sizeUnit = kUnitMillimetre;
  } else {
    // 1200.0 passes as a whole number, 1200.5 is refused rather than rounded.
    if (w != std::floor(w) || h != std::floor(h)) return "--size in pixels takes whole numbers";
    // Converting a double beyond int's range is undefined, so huge sizes are capped first; the
    // capped value then fails the limit check below.
    page = {int(std::min(w, 1e9)), int(std::min(h, 1e9))};
    request.sizeUnit = kUnitInch;
  }
  // The limits apply to the converted pixels, whatever unit was given, and to the shorter and
  // longer side, so orientation makes no difference.
  if (std::min(page.width(), page.height()) < kMinPageSide ||
      std::max(page.width(), page.height()) > kMaxPageSide) {
    return QString("each side of the page must be from %1 to %2 pixels (%3 to %4 inches)")
        .arg(kMinPageSide)
        .arg(kMaxPageSide)
        .arg(double(kMinPageSide) / kPageDpi, 0, 'f', 2)
        .arg(double(kMaxPageSide) / kPageDpi, 0, 'f', 2);
  }
  request.page = page;
  return {};
}

QString readMode(const QString& text, CollageRequest& request) {
  const std::optional<layout::Mode> mode = layout::ModeNamed(text.trimmed().toStdString());
  if (!mode) return "the mode is one of rows, columns, mosaic or grid";
  request.options.mode = *mode;
  return {};
}

// Text that is empty, no number or too large for int clears `number`, so it gets the same message
// as a value out of range. `value` changes only on success.
QString readPixels(const QString& what, const QString& text, int& value) {
  bool number = false;
  const int v = text.trimmed().toInt(&number);
  if (!number || v < 0 || v > kMaxPageSide) {
    return QString("the %1 is a whole number of pixels from 0 to %2").arg(what).arg(kMaxPageSide);
  }
  value = v;
  return {};
}

QString readSeed(const QString& text, CollageRequest& request) {
  bool number = false;
  const qulonglong seed = text.trimmed().toULongLong(&number);
  // The flag decides, not the value, because 0 is a seed like any other.
  if (!number) return "the seed is a whole number from 0 to 18446744073709551615";
  request.options.seed = seed;
  return {};
}

// Names keep their given order, and a folder's pictures take the folder's place in it. The sort
// compares text, so 10.jpg comes before 2.jpg. Hidden files are not listed.
QString expandPhotos(const QStringList& names, QStringList& photos) {
  for (const QString& name : names) {
    const QFileInfo info(name);
    if (info.isDir()) {
      // Every photo the loader reads, whatever the case of its extension.
      QStringList found;
      for (const QString& file : QDir(name).entryList(QDir::Files, QDir::Name)) {
        if (photoExtensions().contains(QFileInfo(file).suffix().toLower())) found << file;
      }
      if (found.isEmpty()) return "the folder holds no pictures: " + name;
      for (const QString& file : found) photos << QDir(name).filePath(file);
    } else {
      // A file that is missing or no picture is named by the collage among
      // the photos it left out.
      photos << name;
    }
  }
  return {};
}

bool makeCollage(CliProject& project, const CollageRequest& request) {
  PageSettings& s = project.document.Settings;
  s.CollageSizeType = 1;  // a size of the user's own
  s.Width = request.page.width();
  s.Height = request.page.height();
  // A square page counts as landscape: 3000x3000 gives 0, 2400x3600 gives 1.
  s.Orientation = request.page.width() >= request.page.height() ? 0 : 1;
  s.WidthUnit = s.HeightUnit = uint8_t(request.sizeUnit);
  // Comes after the settings are filled in, since the request's size reaches the document only
  // through them; QSize() is an invalid size, not the page's.
  project.document.RebuildPage(false, QSize(), project.prompter);
  std::vector<CollagePhoto> photos;
  for (const QString& path : request.photos) photos.push_back({path, 1.0});
  project.edit.frameSubjects = request.frameSubjects;
  // One layer is enough for success, so photos that were left out do not fail the run by
  // themselves.
  return !MakeCollage(project.edit, photos, request.options).layers.empty();
}

int runCollage(const QStringList& args) {
  CollageRequest request;
  QStringList names;
  QString out;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a == "--no-framing") {
      request.frameSubjects = false;
      continue;
    }
    const bool flag =
        a == "--size" || a == "--mode" || a == "--spacing" || a == "--margin" || a == "--seed";
    if (!flag) {
      if (a.startsWith("--")) {
        complain(QString("Error: unknown option %1.\n%2").arg(a, kUsage));
        return 2;
      }
      // The first argument that is no option is OUT and the later ones are photos or folders;
      // options may stand anywhere between them.
      if (out.isEmpty()) {
        out = a;
      } else {
        names << a;
      }
      continue;
    }
    if (i + 1 >= args.size()) {
      complain(QString("Error: %1 needs a value.\n%2").arg(a, kUsage));
      return 2;
    }
    // The next argument is taken as the value whatever it looks like, and the index moves past it
    // so that it is not read again as a name. An option given twice keeps its last value.
    const QString value = args[++i];
    QString error;
    if (a == "--size") error = readPageSize(value, request);
    if (a == "--mode") error = readMode(value, request);
    if (a == "--spacing") error = readPixels("spacing", value, request.options.spacing);
    if (a == "--margin") error = readPixels("margin", value, request.options.margin);
    if (a == "--seed") error = readSeed(value, request);
    if (!error.isEmpty()) {
      complain("Error: " + error + ".");
      return 2;
    }
  }
  if (out.isEmpty() || names.isEmpty()) {
    complain(kUsage);
    return 2;
  }
  // Folders are expanded first because the output check compares OUT with the photo files
  // themselves.
  const QString expanded = expandPhotos(names, request.photos);
  if (!expanded.isEmpty()) {
    complain("Error: " + expanded + ".");
    return 2;
  }
  const QString refused = refusedProjectOutput(out, QString(), request.photos);
  if (!refused.isEmpty()) {
    complain(QString("Error: %1.\n%2").arg(refused, out));
    return 2;
  }
  CliProject project;
  if (!makeCollage(project, request) || !saveProject(project, out)) return 1;
  return 0;
}

}  // namespace fotelle::cli
