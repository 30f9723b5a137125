/*
 * Gives the program's file readers things that are not ordinary files, or that are far longer than
 * their content, and checks that they answer instead of hanging. The first test crosses a table of
 * makers with a table of readers: each pair builds the odd object at the reader's path, runs the
 * reader and clears the path again. The second hands the photo reader a valid JPEG with a huge
 * empty tail.
 */
#include "i18n/ini_file.h"
#include "imaging/picture_error.h"
#include "imaging/picture_file.h"
#include "persistence/project_io.h"
#include "persistence/project_xml.h"
#include "persistence/settings_file.h"
#include "support/recording_prompter.h"
#include "support/test_pictures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace fotelle {
namespace {

// Files that are not regular files must be refused at once: a FIFO would
// block for ever, a device never ends. Each reader is tried on each kind.
TEST(HostileFilesTest, OnlyRegularFilesAreRead) {
  QTemporaryDir dir;
  const QString good = dir.filePath("good.fcg");
  {
    Document d;
    TFileHead head = defaultFileHead();
    QString path;
    test::RecordingPrompter prompter;
    Translator texts;
    d.Settings.Width = 100;
    d.Settings.Height = 80;
    d.RebuildPage(false, QSize(), prompter);
    ProjectContext c{d, head, path, dir.path(), prompter, texts, QSize()};
    ASSERT_TRUE(SaveProject(c, good, false));
  }
  const QString infoFile = projectFolderFor(good) + "/Info.fcd";
  // Kept so that the information file can be put back after each kind has taken its place.
  const QByteArray info = test::readFile(infoFile);

  struct Kind {
    const char* name;
    std::function<void(const QString&)> make;
  } kinds[] = {
      {"FIFO", [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p), 0600), 0); }},
      {"link to /dev/zero", [](const QString& p) { ASSERT_TRUE(QFile::link("/dev/zero", p)); }},
      {"folder", [](const QString& p) { ASSERT_TRUE(QDir().mkpath(p)); }},
  };
  // Refusing means that the open returns false and reports exactly one error; a second message for
  // the same failure would fail the test.
  auto openProject = [&](const QString& file) {
    Document d;
    TFileHead head;
    QString path;
    test::RecordingPrompter prompter;
    Translator texts;
    ProjectContext c{d, head, path, dir.path(), prompter, texts, QSize()};
    const bool opened = OpenProject(c, file, false);
    return !opened && prompter.errors().size() == 1;
  };
  struct Reader {
    const char* name;
    QString path;
    // Refusal takes several forms: a project open returns false, the photo reader returns false
    // with an error or throws, settings fall back to their defaults, and a language file reads as
    // empty.
    std::function<bool(const QString&)> refuses;
    std::function<void()> restore;
  } readers[] = {
      {"project file", dir.filePath("bad.fcg"), openProject, [] {}},
      {"information file", infoFile, [&](const QString&) { return openProject(good); },
       [&] { test::writeFile(infoFile, info); }},
      {"photo", dir.filePath("photo.jpg"),
       [](const QString& p) {
         Bitmap32 picture;
         test::RecordingPrompter prompter;
         try {
           return !LoadPictureFile(p, picture, prompter) && !prompter.errors().isEmpty();
         } catch (const PictureError& e) {
           return QString(e.what()).contains("not a regular file");
         }
       },
       [] {}},
      {"settings file", dir.filePath("cfg.ini"),
       [&](const QString& p) { return LoadSettings(p, dir.path()) == AppSettings{}; }, [] {}},
      {"language file", dir.filePath("de.ini"),
       [](const QString& p) { return IniFile::read(p).value("Info", "Language").isEmpty(); },
       [] {}},
  };
  for (const Kind& kind : kinds) {
    for (const Reader& reader : readers) {
      // Both removals are needed: the first deletes a file, a FIFO or the link itself, the second
      // a folder.
      QFile::remove(reader.path);
      QDir(reader.path).removeRecursively();
      kind.make(reader.path);
      EXPECT_TRUE(reader.refuses(reader.path)) << reader.name << " as " << kind.name;
      QFile::remove(reader.path);
      QDir(reader.path).removeRecursively();
      reader.restore();
    }
  }
}

// A photo followed by a long hole reads as the photo, without reading the hole.
TEST(HostileFilesTest, PhotoWithASparseTailReads) {
  QTemporaryDir dir;
  const QString photo = dir.filePath("tail.jpg");
  SaveJpegFile(photo, test::noisePicture(64, 48, 5, true));
  // Grows the file to 6 GiB of zeros. The cast comes before the shift because 6 << 30 does not fit
  // a 32-bit int.
  ASSERT_EQ(::truncate(QFile::encodeName(photo), off_t(6) << 30), 0);
  Bitmap32 picture;
  test::RecordingPrompter prompter;
  ASSERT_TRUE(LoadPictureFile(photo, picture, prompter));
  EXPECT_EQ(picture.width(), 64);
  EXPECT_EQ(picture.height(), 48);
}

}  // namespace
}  // namespace fotelle
