#include "cli/cli_commands.h"
#include "cli/thumbs_command.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

constexpr const char* kUsage =
    "usage: fotelle-cli COMMAND ARGS...\n"
    "  convert IN OUT                       read a picture, write it in the format OUT names\n"
    "                                       (.jpg/.jpeg, .png, .bmp, .gif)\n"
    "  filter NAME IN OUT [P1 [P2 [P3]]]    apply a photo filter (e.g. \"Gray\", \"Blur\" 3)\n"
    "  thumbs DIR [--filter PATTERN] [--db FOLDER]\n"
    "                                       make the photo browser's thumbnails of DIR\n";

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments().mid(1);
  if (args.isEmpty() || args[0] == "--help" || args[0] == "-h") {
    std::fputs(kUsage, args.isEmpty() ? stderr : stdout);
    return args.isEmpty() ? 2 : 0;
  }
  const QString command = args[0];
  const QStringList rest = args.mid(1);
  if (command == "convert") return fotelle::cli::runConvert(rest);
  if (command == "filter") return fotelle::cli::runFilter(rest);
  if (command == "thumbs") return fotelle::cli::runThumbs(rest);
  std::fprintf(stderr, "Unknown command \"%s\".\n%s", qPrintable(command), kUsage);
  return 2;
}
