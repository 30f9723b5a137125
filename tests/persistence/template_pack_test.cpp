// Installing downloaded template packs through the real file system: good
// archives put their templates into the user's folder, and every broken or
// hostile one is refused whole, leaving the folder (and everything beside it)
// as it was.

#include "persistence/template_pack.h"

#include "persistence/project_xml.h"
#include "support/archive_writer.h"
#include "support/test_pictures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace fotelle::test {
namespace {

using Entries = std::vector<ArchiveEntry>;

// A template as Save as Template leaves it, under `prefix`: its project
// file, its folder with the information file, and its thumbnail (or, without
// one, a preview kept in the project file).
Entries templateEntries(const QString& prefix, const QString& name, bool thumbnail = true) {
  const QByteArray preview = thumbnail ? QByteArray() : QByteArray("preview of " + name.toUtf8());
  Entries out{{prefix + name + ".fcg", projectXml(name + "_FCG", preview)},
              {prefix + name + "_FCG/", {}, ArchiveEntry::Folder},
              {prefix + name + "_FCG/Info.fcd", "info of " + name.toUtf8()},
              {prefix + name + "_FCG/UserImage/1.png", "clip art of " + name.toUtf8()}};
  if (thumbnail) out.push_back({prefix + name + ".jpg", "thumbnail of " + name.toUtf8()});
  return out;
}

Entries operator+(Entries a, const Entries& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Every file and folder under `root` with its bytes: what "as it was" means.
QMap<QString, QByteArray> snapshot(const QString& root) {
  QMap<QString, QByteArray> out;
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString key = QDir(root).relativeFilePath(path);
    out[key] = it.fileInfo().isFile() && !it.fileInfo().isSymLink() ? readFile(path) : "<folder>";
  }
  return out;
}

class TemplatePackTest : public testing::Test {
 protected:
  void SetUp() override {
    // The user's own template, made before.
    QDir(data.path()).mkpath("templates/mine_FCG");
    writeFile(own("mine.fcg"), projectXml("mine_FCG"));
    writeFile(own("mine.jpg"), "my thumbnail");
    writeFile(own("mine_FCG/Info.fcd"), "my info");
  }
  QString own(const QString& name = {}) const {
    return QDir(data.filePath("templates")).filePath(name);
  }
  QString pack(const QString& name) const { return downloads.filePath(name); }

  QTemporaryDir data;  // the user's data folder: templates/ and whatever lies beside it
  QTemporaryDir downloads;
};

struct GoodPack {
  const char* file;
  ArchiveFormat format;
  Entries entries;
  QStringList added;
  QStringList alreadyThere;
};

TEST_F(TemplatePackTest, GoodPacksAddTheirTemplatesAtTheTopOfTheUsersFolder) {
  const std::vector<GoodPack> cases = {
      {"travel.zip",
       ArchiveFormat::Zip,
       templateEntries("Travel/", "beach") + Entries{{"Travel/readme.txt", "enjoy"}},
       {"beach"},
       {}},
      {"seasons.tar.gz",
       ArchiveFormat::TarGz,
       templateEntries("./", "autumn") + templateEntries("./more/", "winter", false),
       {"autumn", "winter"},
       {}},
      {"party.tar.xz",
       ArchiveFormat::TarXz,
       templateEntries("", "party") + templateEntries("", "mine"),
       {"party"},
       {"mine"}},
      {"windows.zip",
       ArchiveFormat::Zip,
       Entries{{"Pack\\window.fcg", projectXml("window_FCG")},
               {"Pack\\window_FCG\\Info.fcd", "info"},
               {"Pack\\window.jpg", "thumbnail"}},
       {"window"},
       {}},
  };
  for (const GoodPack& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_TRUE(writeArchive(pack(c.file), c.format, c.entries));
    const TemplatePackResult r = InstallTemplatePack(pack(c.file), own());
    EXPECT_EQ(r.error.toStdString(), "") << r.detail.toStdString();
    EXPECT_EQ(r.added, c.added);
    EXPECT_EQ(r.alreadyThere, c.alreadyThere);
    for (const QString& name : c.added) {
      EXPECT_EQ(ReadProjectFolder(own(name + ".fcg")), own(name + "_FCG"));
      EXPECT_TRUE(QFile::exists(own(name + "_FCG/Info.fcd")));
      EXPECT_TRUE(QFile::exists(own(name + ".jpg"))) << "the browser shows templates by it";
    }
    EXPECT_EQ(readFile(own("mine.jpg")), "my thumbnail") << "the user's own stays as it was";
    EXPECT_EQ(QDir(data.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"templates"})
        << "no unpack folder is left";
  }
  EXPECT_EQ(readFile(own("winter.jpg")), "preview of winter") << "made from the project's preview";
  EXPECT_EQ(readFile(own("beach_FCG/UserImage/1.png")), "clip art of beach");
  EXPECT_FALSE(QFile::exists(own("readme.txt"))) << "only templates are installed";
}

struct BadPack {
  const char* name;
  ArchiveFormat format;
  Entries entries;
  const char* error;
};

TEST_F(TemplatePackTest, BrokenAndHostilePacksAreRefusedWholeAndChangeNothing) {
  const Entries good = templateEntries("", "good");
  const std::vector<BadPack> cases = {
      {"traversal.zip", ArchiveFormat::Zip, good + Entries{{"good_FCG/../../escaped.fcg", "x"}},
       kPackOutsideText},
      {"traversal-backslash.zip", ArchiveFormat::Zip, good + Entries{{"..\\escaped.fcg", "x"}},
       kPackOutsideText},
      {"absolute.tar.gz", ArchiveFormat::TarGz, good + Entries{{data.filePath("escaped.fcg"), "x"}},
       kPackOutsideText},
      {"drive.zip", ArchiveFormat::Zip, good + Entries{{"C:/escaped.fcg", "x"}}, kPackOutsideText},
      {"symlink.tar.gz", ArchiveFormat::TarGz,
       good + Entries{{"good_FCG/link", {}, ArchiveEntry::SymLink, data.path()}},
       kPackSpecialFileText},
      {"symlink.zip", ArchiveFormat::Zip,
       Entries{{"linked.fcg", {}, ArchiveEntry::SymLink, "/etc/passwd"}} + good,
       kPackSpecialFileText},
      {"hardlink.tar.gz", ArchiveFormat::TarGz,
       good + Entries{{"good_FCG/shadow", {}, ArchiveEntry::HardLink, "/etc/shadow"}},
       kPackSpecialFileText},
      {"fifo.tar.xz", ArchiveFormat::TarXz,
       good + Entries{{"good_FCG/pipe", {}, ArchiveEntry::Fifo}}, kPackSpecialFileText},
      {"nothing.zip", ArchiveFormat::Zip, Entries{{"readme.txt", "no templates here"}},
       kPackNoTemplatesText},
      {"no-folder.zip", ArchiveFormat::Zip,
       Entries{{"lonely.fcg", projectXml("lonely_FCG")}, {"lonely.jpg", "thumbnail"}},
       kPackNoTemplatesText},
  };
  for (const BadPack& c : cases) {
    SCOPED_TRACE(c.name);
    const QMap<QString, QByteArray> before = snapshot(data.path());
    ASSERT_TRUE(writeArchive(pack(c.name), c.format, c.entries));
    const TemplatePackResult r = InstallTemplatePack(pack(c.name), own());
    EXPECT_EQ(r.error.toStdString(), c.error) << r.detail.toStdString();
    EXPECT_TRUE(r.added.isEmpty());
    EXPECT_EQ(snapshot(data.path()), before) << "the user's folder is as it was";
    EXPECT_FALSE(QFile::exists(data.filePath("escaped.fcg")));
    EXPECT_FALSE(QFile::exists(QDir(data.path()).filePath("../escaped.fcg")));
  }
}

TEST_F(TemplatePackTest, DamagedArchivesAndPacksPastTheLimitsAreRefused) {
  // Noise does not compress, so a cut falls inside a file's data.
  QRandomGenerator random(7);
  QByteArray noise(360 * 1000, 0);
  for (char& c : noise) c = char(random.bounded(256));
  const Entries big = templateEntries("", "big") + Entries{{"big_FCG/UserImage/2.png", noise}};
  struct Case {
    const char* name;
    ArchiveFormat format;
    std::function<void(const QString&)> spoil;
    TemplatePackLimits limits;
    const char* error;
  };
  const auto cutInHalf = [](const QString& path) {
    QByteArray bytes = readFile(path);
    writeFile(path, bytes.left(bytes.size() / 2));
  };
  const auto garble = [](const QString& path) { writeFile(path, QByteArray(4096, '\x5a')); };
  const std::vector<Case> cases = {
      {"truncated.tar.gz", ArchiveFormat::TarGz, cutInHalf, {}, kPackUnreadableText},
      {"truncated.zip", ArchiveFormat::Zip, cutInHalf, {}, kPackUnreadableText},
      {"not-an-archive.zip", ArchiveFormat::Zip, garble, {}, kPackUnreadableText},
      {"too-large.tar.xz", ArchiveFormat::TarXz, {}, {100 * 1000, 20000}, kPackTooLargeText},
      {"too-many.zip", ArchiveFormat::Zip, {}, {qint64(1) << 30, 4}, kPackTooManyFilesText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QMap<QString, QByteArray> before = snapshot(data.path());
    ASSERT_TRUE(writeArchive(pack(c.name), c.format, big));
    if (c.spoil) c.spoil(pack(c.name));
    const TemplatePackResult r = InstallTemplatePack(pack(c.name), own(), c.limits);
    EXPECT_EQ(r.error.toStdString(), c.error) << r.detail.toStdString();
    EXPECT_FALSE(r.detail.isEmpty()) << "the reason is told";
    EXPECT_EQ(snapshot(data.path()), before);
  }
}

// A template picked as its .fcg file comes with its folder and thumbnail; a
// link inside its folder refuses it as an archive's link would.
TEST_F(TemplatePackTest, ASingleTemplateFileComesWithItsFolder) {
  QDir(downloads.path()).mkpath("gift_FCG/UserImage");
  writeFile(pack("gift.fcg"), projectXml("gift_FCG"));
  writeFile(pack("gift.jpg"), "thumbnail");
  writeFile(pack("gift_FCG/Info.fcd"), "info");
  writeFile(pack("gift_FCG/UserImage/1.png"), "clip art");
  TemplatePackResult r = InstallTemplatePack(pack("gift.fcg"), own());
  EXPECT_EQ(r.added, QStringList{"gift"}) << r.error.toStdString() << r.detail.toStdString();
  EXPECT_EQ(readFile(own("gift_FCG/UserImage/1.png")), "clip art");
  EXPECT_TRUE(QFile::exists(pack("gift_FCG/Info.fcd"))) << "the download stays where it was";

  r = InstallTemplatePack(pack("gift.fcg"), own());
  EXPECT_TRUE(r.added.isEmpty());
  EXPECT_EQ(r.alreadyThere, QStringList{"gift"});
  EXPECT_FALSE(r.failed()) << "nothing is wrong with the pack";

  QDir(downloads.path()).mkpath("card_FCG");
  writeFile(pack("card.fcg"), projectXml("card_FCG"));
  writeFile(pack("card.jpg"), "thumbnail");
  writeFile(pack("card_FCG/Info.fcd"), "info");
  ASSERT_TRUE(QFile::link("/etc/passwd", pack("card_FCG/passwd")));
  const QMap<QString, QByteArray> before = snapshot(data.path());
  r = InstallTemplatePack(pack("card.fcg"), own());
  EXPECT_EQ(r.error.toStdString(), kPackSpecialFileText);
  EXPECT_EQ(snapshot(data.path()), before);
}

TEST_F(TemplatePackTest, AFreshUserGetsTheFolderMade) {
  QDir(own()).removeRecursively();
  ASSERT_TRUE(writeArchive(pack("first.zip"), ArchiveFormat::Zip, templateEntries("", "first")));
  const TemplatePackResult r = InstallTemplatePack(pack("first.zip"), own());
  EXPECT_EQ(r.added, QStringList{"first"}) << r.error.toStdString() << r.detail.toStdString();
  EXPECT_TRUE(QFile::exists(own("first.fcg")));
}

}  // namespace
}  // namespace fotelle::test
