// The analyses kept per picture file: found again for the same file, not for
// a changed one; a damaged cache file is made anew; a photo is analysed once.

#include "framing/framing_cache.h"
#include "framing/subject_framing.h"
#include "imaging/picture_file.h"
#include "support/portrait.h"
#include "support/recording_prompter.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace fotelle::framing {
namespace {

class FramingCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    photo = dir.filePath("photo.png");
    SavePngFile(photo, Bitmap32(40, 30, 0xFF336699u));
  }
  FileIdentity identity() const { return *FileIdentity::of(photo); }
  QString cacheFile() const { return dir.filePath("cache/Framing.sqlite"); }

  QTemporaryDir dir;
  QString photo;
  const Subjects found{{{0.1, 0.2, 0.3, 0.4}, {1.0 / 3, 2.0 / 7, 0.125, 0.5}}, Box{0, 0, 1, 1}};
};

TEST_F(FramingCacheTest, AnAnalysisIsFoundAgainOnlyForTheSamePicture) {
  FramingCache cache(cacheFile());
  ASSERT_TRUE(cache.isOpen());
  EXPECT_FALSE(cache.find(identity(), {40, 30}));
  ASSERT_TRUE(cache.store(identity(), {40, 30}, found));
  EXPECT_EQ(cache.find(identity(), {40, 30}), found) << "kept exactly";
  EXPECT_FALSE(cache.find(identity(), {80, 60})) << "decoded at another size";
  FileIdentity bigger = identity(), later = identity(), other = identity();
  bigger.size += 1;
  later.modified += 1000;
  other.path += ".jpg";
  EXPECT_FALSE(cache.find(bigger, {40, 30}));
  EXPECT_FALSE(cache.find(later, {40, 30}));
  EXPECT_FALSE(cache.find(other, {40, 30}));
  // Nothing found is an answer too.
  ASSERT_TRUE(cache.store(identity(), {40, 30}, Subjects{}));
  EXPECT_EQ(cache.find(identity(), {40, 30}), Subjects{});
  EXPECT_EQ(cache.recordCount(), 1);
}

TEST_F(FramingCacheTest, ADamagedOrForeignFileIsMadeAnew) {
  const QByteArray contents[] = {
      "not a database at all",
      QByteArray(4096, '\0'),
  };
  for (const QByteArray& bytes : contents) {
    QDir().mkpath(dir.filePath("cache"));
    QFile f(cacheFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    FramingCache cache(cacheFile());
    ASSERT_TRUE(cache.isOpen());
    EXPECT_TRUE(cache.store(identity(), {40, 30}, found));
    EXPECT_EQ(cache.find(identity(), {40, 30}), found);
  }
  // A table of that name with fields of its own, and a record that holds no
  // boxes: the file is made anew, the record reads as a miss.
  QFile::remove(cacheFile());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(cacheFile()).constData(), &db), SQLITE_OK);
  sqlite3_exec(db, "CREATE TABLE Framing (Something TEXT)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  {
    FramingCache cache(cacheFile());
    ASSERT_TRUE(cache.isOpen());
    ASSERT_TRUE(cache.store(identity(), {40, 30}, found));
  }
  ASSERT_EQ(sqlite3_open(QFile::encodeName(cacheFile()).constData(), &db), SQLITE_OK);
  sqlite3_exec(db, "UPDATE Framing SET Faces = '0.1 0.2 nan 7; DROP TABLE Framing'", nullptr,
               nullptr, nullptr);
  sqlite3_close(db);
  FramingCache cache(cacheFile());
  EXPECT_FALSE(cache.find(identity(), {40, 30}));
  EXPECT_EQ(cache.recordCount(), 1);
}

TEST_F(FramingCacheTest, APhotoIsAnalysedOnce) {
  const QString portrait = dir.filePath("portrait.png");
  const Bitmap32 picture = test::portraitOnCanvas(QSize(1200, 800), QPoint(600, 200), 1);
  SavePngFile(portrait, picture);
  test::RecordingPrompter prompter;
  {
    SubjectFraming framing(cacheFile());
    ASSERT_TRUE(framing.available(prompter));
    const Subjects first = framing.subjectsOf(picture, portrait);
    EXPECT_FALSE(first.faces.empty());
    EXPECT_EQ(framing.subjectsOf(picture, portrait), first);
    EXPECT_EQ(framing.analysesRun(), 1) << "the second answer came from the cache";
    // A picture without a file is analysed every time.
    framing.subjectsOf(picture, QString());
    framing.subjectsOf(picture, QString());
    EXPECT_EQ(framing.analysesRun(), 3);
  }
  // Another run (the command-line tool after the editor) finds it too.
  SubjectFraming later(cacheFile());
  EXPECT_FALSE(later.subjectsOf(picture, portrait).faces.empty());
  EXPECT_EQ(later.analysesRun(), 0);
  // The file changed: analysed again.
  QFile file(portrait);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
  file.close();
  later.subjectsOf(picture, portrait);
  EXPECT_EQ(later.analysesRun(), 1);
  EXPECT_TRUE(prompter.entries.empty());
}

}  // namespace
}  // namespace fotelle::framing
