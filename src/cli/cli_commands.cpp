/*
 * Implements the commands that convert a picture, filter a picture and install a template pack.
 * Each one checks its arguments and returns 2 if they are wrong, before it does any work; a
 * failure in the work itself returns 1. The two picture commands share one path: the output name
 * is checked, IN is loaded into a Bitmap32, and the bitmap is written to OUT, with the filter
 * applied in between for runFilter. readPicture and writePicture turn PictureError into a message
 * and a false, so the commands have no exceptions of that type to handle.
 */
#include "cli/cli_commands.h"

#include "cli/output_checks.h"

#include "imaging/bmp_filter.h"
#include "imaging/picture_error.h"
#include "imaging/picture_file.h"
#include "imaging/stderr_prompter.h"
#include "persistence/settings_file.h"
#include "persistence/template_pack.h"

#include <QDir>

#include <cmath>
#include <cstdio>

namespace fotelle::cli {

namespace {

void complain(const QString& text) {
  std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

// Reads IN with the picture loader; false (after saying why) when it fails.
bool readPicture(const QString& path, Bitmap32& picture) {
  StderrPrompter prompter;
  try {
    return LoadPictureFile(path, picture, prompter);
  } catch (const PictureError& e) {
    complain(QString("Error: %1").arg(QString::fromStdString(e.what())));
    return false;
  }
}

bool writePicture(const QString& path, const Bitmap32& picture) {
  try {
    // Saving fails in two ways: false is answered with the text about picture formats and the
    // path, while a PictureError brings its own reason.
    if (!SavePictureFile(path, picture)) {
      complain(QString("Error: %1\n%2").arg(kPictureFormatText, path));
      return false;
    }
    return true;
  } catch (const PictureError& e) {
    complain(QString("Error: %1").arg(QString::fromStdString(e.what())));
    return false;
  }
}

}  // namespace

int runConvert(const QStringList& args) {
  if (args.size() != 2) {
    complain("usage: fotelle-cli convert IN OUT");
    return 2;
  }
  // Checked before IN is loaded, so a refused name costs no decoding and touches no file.
  const QString refused = refusedOutput(args[1], {});
  if (!refused.isEmpty()) {
    complain(QString("Error: %1.\n%2").arg(refused, args[1]));
    return 2;
  }
  Bitmap32 picture;
  // The order matters: when reading fails, the || stops there and OUT is not written.
  if (!readPicture(args[0], picture) || !writePicture(args[1], picture)) return 1;
  return 0;
}

int runFilter(const QStringList& args) {
  // The upper limit also protects `params`: with 6 arguments the last one goes to params[3], the
  // end of the array.
  if (args.size() < 3 || args.size() > 6) {
    complain("usage: fotelle-cli filter NAME IN OUT [P1 [P2 [P3]]]");
    return 2;
  }
  const FilterInfo* filter = findFilter(args[0]);
  if (filter == nullptr) {
    QStringList names;
    for (const FilterInfo& f : filterTable()) names << QString("\"%1\"").arg(f.name);
    complain(QString("Unknown filter \"%1\". The filters are %2.").arg(args[0], names.join(", ")));
    return 2;
  }
  // Without parameters the filter takes its defaults; with some, it reads them
  // and the missing ones are 0.
  FilterParams params{0, 0, 0, 0};
  if (args.size() > 3) {
    // The -1 in the first slot tells the filter that parameters were given; the values follow from
    // slot 1. "NAME IN OUT 5 0.5" gives {-1, 5, 0.5, 0}.
    params[0] = -1;
    for (int i = 3; i < args.size(); ++i) {
      bool ok = false;
      const float value = args[i].toFloat(&ok);
      // toFloat() accepts "nan" and "inf" as numbers, so they have to be refused separately.
      if (!ok || !std::isfinite(value)) {
        complain(QString("The parameter \"%1\" is not a number.").arg(args[i]));
        return 2;
      }
      params[size_t(i - 2)] = value;
    }
  }
  Bitmap32 picture;
  const QString refused = refusedOutput(args[2], {});
  if (!refused.isEmpty()) {
    complain(QString("Error: %1.\n%2").arg(refused, args[2]));
    return 2;
  }
  if (!readPicture(args[1], picture)) return 1;
  // Works in place on the bitmap in memory; nothing reaches the disk until writePicture.
  filter->apply(picture, params);
  return writePicture(args[2], picture) ? 0 : 1;
}

int runAddTemplates(const QStringList& args) {
  if (args.size() != 1) {
    complain("usage: fotelle-cli add-templates PACK");
    return 2;
  }
  const QString folder = userTemplateFolder();
  const TemplatePackResult r = InstallTemplatePack(args[0], folder);
  // `detail` is optional and gets a line of its own when present.
  if (r.failed()) {
    complain(QString("Error: %1\n%2").arg(r.error, args[0]) +
             (r.detail.isEmpty() ? QString() : "\n" + r.detail));
    return 1;
  }
  // Templates already there or left out are reported but are not failures: a pack that adds
  // nothing new still ends with "0 added to ..." and exit code 0.
  for (const QString& name : r.added) std::printf("added: %s\n", qPrintable(name));
  for (const QString& name : r.alreadyThere)
    std::printf("already there, kept: %s\n", qPrintable(name));
  for (const QString& name : r.leftOut)
    std::printf("left out, not a complete template: %s\n", qPrintable(name));
  std::printf("%d added to %s\n", int(r.added.size()),
              qPrintable(QDir::toNativeSeparators(folder)));
  return 0;
}

}  // namespace fotelle::cli
