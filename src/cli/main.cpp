/*
 * Picks the command named by the first argument, hands it the arguments after its name and returns
 * its result as the exit code. Environment variables are set before the application object is
 * made, because Qt reads them while starting up. Commands that draw text get a QGuiApplication,
 * the others a plain QCoreApplication.
 */
#include "cli/batch_command.h"
#include "cli/cli_commands.h"
#include "cli/collage_command.h"
#include "cli/project_commands.h"
#include "cli/thumbs_command.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <string_view>

namespace {

// Printed with fputs or as a %s argument, not as a format, so a percent sign in it would come out
// unchanged. The collage entry repeats the options in runCollage's own usage text, so a change to
// them belongs in both.
constexpr const char* kUsage =
    "usage: fotelle-cli COMMAND ARGS...\n"
    "  convert IN OUT                       read a picture, write it in the format OUT names\n"
    "                                       (.jpg/.jpeg, .png, .bmp, .gif)\n"
    "  filter NAME IN OUT [P1 [P2 [P3]]]    apply a photo filter (e.g. \"Gray\", \"Blur\" 3)\n"
    "  thumbs DIR [--filter PATTERN] [--db FOLDER]\n"
    "                                       make the photo browser's thumbnails of DIR\n"
    "  render PROJECT.fcg OUT [--small | --size N]\n"
    "                                       open a project and write its page as a picture\n"
    "                                       (--size: within N x N pixels, at most 30 s, for\n"
    "                                       file managers' thumbnails)\n"
    "  render PROJECT.fcg OUT.pdf [--bleed none|3mm|0.125in] [--crop-marks]\n"
    "                             [--lossless | --quality N] [--cmyk PROFILE.icc]\n"
    "                                       a PDF for print: the page at 300 ppi as its\n"
    "                                       TrimBox, the bleed mirrored around it, an sRGB\n"
    "                                       output intent; JPEG at quality 90 unless asked;\n"
    "                                       --cmyk: in CMYK through the printer's ICC\n"
    "                                       profile, which becomes the output intent\n"
    "  fill TEMPLATE.fcg OUT.fcg PHOTO... [--no-framing]\n"
    "                                       put photos into a template's placeholders (bottom\n"
    "                                       of the stack first) and save the project; each\n"
    "                                       photo is framed on its faces, else its most\n"
    "                                       salient region (--no-framing: centred)\n"
    "  collage OUT.fcg [--size WxH[in|cm|px]] [--mode rows|columns|mosaic|grid]\n"
    "                  [--spacing N] [--margin N] [--seed N] [--no-framing] PHOTO...|FOLDER\n"
    "                                       lay the photos out on a new page (rows unless\n"
    "                                       asked; --seed shuffles them) and save the project;\n"
    "                                       cropped photos are framed as fill frames them\n"
    "  batch MANIFEST.csv [-j N] [--shard I/N]\n"
    "                                       fill a template or make a collage for each row\n"
    "                                       and write its page; N rows at once (all cores);\n"
    "                                       rows whose outputs are newer than their inputs\n"
    "                                       are left alone; --shard: every N-th row from I\n"
    "  info PROJECT.fcg                     print the project's information file as JSON\n"
    "  protect TEXT, unprotect HEX          the protected-name conversions of project files\n"
    "  add-templates PACK                   add a downloaded template pack (.zip, .tar.gz,\n"
    "                                       .tar.xz, or a .fcg beside its folder) to your own\n"
    "                                       templates, which New Project shows\n";

}  // namespace

int main(int argc, char* argv[]) {
  // Rendering draws text (placeholder hints), which needs a GUI application;
  // it runs on the offscreen platform, so no display is needed.
  const std::string_view name = argc > 1 ? argv[1] : "";
  // The name comes from the raw argv because the kind of application must be chosen before
  // QCoreApplication::arguments() can be used. A command that draws text has to be in this list,
  // since Qt's fonts need a QGuiApplication.
  const bool drawsText = name == "render" || name == "fill" || name == "collage" || name == "batch";
  // A platform the user has chosen is kept; a variable that is set but empty counts as unset.
  if (drawsText && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  // Without a runtime folder (a thumbnailer's sandbox, a cron job) the
  // toolkit would make one under /tmp and leave it: a private one under
  // TMPDIR is made instead and removed at the end.
  std::unique_ptr<QTemporaryDir> runtime;
  if (drawsText && qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    // QTemporaryDir replaces the XXXXXX with characters that make the name unique, so runs at the
    // same time do not share a folder.
    runtime = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/fotelle-runtime-XXXXXX");
    // If the folder cannot be made, the variable stays unset and the run goes on with the
    // toolkit's own choice.
    if (runtime->isValid()) {
      // A runtime folder must be open to its owner alone (mode 0700), which Qt checks when it uses
      // one.
      QFile::setPermissions(runtime->path(),
                            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
      qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
    }
  }
  // Declared after `runtime` and therefore destroyed before it: the folder is removed only once
  // the application that may use it is gone.
  std::unique_ptr<QCoreApplication> app = drawsText
                                              ? std::make_unique<QGuiApplication>(argc, argv)
                                              : std::make_unique<QCoreApplication>(argc, argv);
  // Taken from Qt rather than argv, so the texts are already decoded and options that
  // QGuiApplication handles itself, such as -platform, are gone. mid(1) drops the program's name.
  const QStringList args = QCoreApplication::arguments().mid(1);
  // Help is recognised only in first place; "fill --help" goes to runFill. Usage that was asked
  // for goes to stdout with 0, a missing command gets it on stderr with 2.
  if (args.isEmpty() || args[0] == "--help" || args[0] == "-h") {
    std::fputs(kUsage, args.isEmpty() ? stderr : stdout);
    return args.isEmpty() ? 2 : 0;
  }
  const QString command = args[0];
  const QStringList rest = args.mid(1);
  // Names match exactly, case included. A new command needs a line here, an entry in kUsage and,
  // if it draws text, its name in drawsText.
  if (command == "convert") return fotelle::cli::runConvert(rest);
  if (command == "filter") return fotelle::cli::runFilter(rest);
  if (command == "thumbs") return fotelle::cli::runThumbs(rest);
  if (command == "render") return fotelle::cli::runRender(rest);
  if (command == "fill") return fotelle::cli::runFill(rest);
  if (command == "collage") return fotelle::cli::runCollage(rest);
  if (command == "batch") return fotelle::cli::runBatch(rest);
  if (command == "info") return fotelle::cli::runInfo(rest);
  if (command == "protect") return fotelle::cli::runProtect(rest);
  if (command == "unprotect") return fotelle::cli::runUnprotect(rest);
  if (command == "add-templates") return fotelle::cli::runAddTemplates(rest);
  // Reached only when no name matched; 2 is also what the commands shown return for bad usage.
  std::fprintf(stderr, "Unknown command \"%s\".\n%s", qPrintable(command), kUsage);
  return 2;
}
