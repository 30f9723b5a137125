// Opens a project whose information file is the fuzzer's input, in a project
// folder of small pictures that declare huge sizes: the open must either build
// the document or refuse with its message, never crash, and never take more
// memory than the project budget allows (the fuzzer's RSS limit catches a
// budget that stops holding).

#include "fuzz_target.h"

#include "core/document.h"
#include "imaging/bitmap32.h"
#include "imaging/png_codec.h"
#include "imaging/stderr_prompter.h"
#include "persistence/project_io.h"
#include "persistence/project_xml.h"
#include "support/test_pictures.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>

namespace {

using fotelle::test::pngDeclaring;
using fotelle::test::writeFile;

// The project the inputs go into: "1.png".."10.png" declare 16384 x 16384,
// "small.png" is a real 40 x 30 picture.
struct Fixture {
  QTemporaryDir dir;
  QString file;
  Fixture() {
    file = dir.filePath("fuzz.fcg");
    const QString folder = fotelle::projectFolderFor(file);
    QDir().mkpath(folder + "/UserImage");
    fotelle::WriteProjectFile(file, QDir(folder).dirName());
    for (int i = 1; i <= 10; ++i) {
      writeFile(folder + "/UserImage/" + QString::number(i) + ".png", pngDeclaring(16384));
    }
    writeFile(folder + "/UserImage/small.png",
              fotelle::encodePng(fotelle::Bitmap32(40, 30, 0xFF336699u)));
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static int argc = 1;
  static char name[] = "fuzz_open_project";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static const auto app = std::make_unique<QGuiApplication>(argc, argv);
  static const Fixture fixture;
  writeFile(fotelle::projectFolderFor(fixture.file) + "/Info.fcd",
            QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));

  fotelle::Document document;
  fotelle::TFileHead head;
  QString path;
  fotelle::SilentPrompter quiet;
  const fotelle::Translator english;
  fotelle::ProjectContext context{document,        head, path, QString(), quiet, english,
                                  QSize(1280, 800)};
  context.memoryBudget = int64_t(512) << 20;
  fotelle::OpenProject(context, fixture.file, false);
  return 0;
}
