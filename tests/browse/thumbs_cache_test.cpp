/*
 * Tests the thumbnail store in its SQLite file, then the step that makes one item's thumbnail with
 * the help of that store. The first fixture offers the cache location; the second derives from it
 * and adds a photo on disk, settings and a way to spoil the photo without changing its identity.
 * Plain SQLite calls work on the same file beside the cache to set up locks, damage and incomplete
 * records. Closing a cache and opening another on the same folder plays the part of a new run.
 */
#include "browse/thumbs_cache.h"

#include "browse/thumb_item.h"
#include "browse/thumb_producer.h"
#include "browse/thumbs_lists.h"
#include "support/exif_jpeg.h"
#include "support/test_pictures.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace fotelle {
namespace {

// Names both the table and its file, Thumb_photo.sqlite. The SQL texts below spell the name out,
// so they have to change along with it.
constexpr const char* kTable = "Thumb_photo";

// Runs SQL on the cache file from outside, as another program (or damage) would.
void sql(const QString& file, const char* statement) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
  char* error = nullptr;
  // On failure sqlite3_exec allocates the message, which sqlite3_free has to release; on success
  // it stays null, and freeing null does nothing.
  const int rc = sqlite3_exec(db, statement, nullptr, nullptr, &error);
  EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// Made-up facts for a given identity; no such file has to exist. The date of 45000.5 has a
// fraction, so a store that kept only whole numbers would be noticed.
TThumbEx itemFor(const QString& id) {
  TThumbEx item;
  item.idString = id;
  item.fileName = "/photos/" + id;
  item.path = "/photos/";
  item.pictureWidth = 40;
  item.pictureHeight = 30;
  item.exifDate = 45000.5;
  item.exifTitle = "Title";
  return item;
}

class ThumbsCacheTest : public testing::Test {
 protected:
  QString folder() const { return dir_.filePath("thumbdb/photodb1"); }
  QString file() const { return folder() + "/" + kTable + ".sqlite"; }
  QTemporaryDir dir_;
};

TEST_F(ThumbsCacheTest, WritesFindsIgnoringCaseRewritesAndRemoves) {
  ThumbsCache cache(folder(), kTable);
  ASSERT_TRUE(cache.isOpen());
  // The cache keeps the bytes as they are and does not look into them, so any text will do as a
  // thumbnail.
  const QByteArray jpeg = "not really a jpeg";
  // Quotes and SQL words in the data are just data.
  TThumbEx item = itemFor("It's \"a\"; DROP TABLE Thumb_photo;--.jpg");
  ASSERT_TRUE(cache.write(item, 500, &jpeg));
  std::optional<ThumbRecord> r = cache.find(item.idString.toUpper());
  ASSERT_TRUE(r);
  EXPECT_EQ(r->thumbSize, 500);
  EXPECT_EQ(r->pictureWidth, 40);
  EXPECT_EQ(r->exifFileDate, 45000.5);
  EXPECT_EQ(r->exifTitle, "Title");
  EXPECT_EQ(r->thumb, jpeg);

  // A rewrite without a thumbnail keeps the stored one and leaves one record.
  item.pictureWidth = 41;
  item.exifDate = -3;  // stored as 0
  // The size is replaced although the thumbnail is kept, so thumbSize reads 400 afterwards beside
  // the old bytes.
  ASSERT_TRUE(cache.write(item, 400, nullptr));
  // Looked up again because the earlier result is a copy and does not follow the rewrite.
  r = cache.find(item.idString);
  EXPECT_EQ(r->pictureWidth, 41);
  EXPECT_EQ(r->thumbSize, 400);
  EXPECT_EQ(r->exifFileDate, 0);
  EXPECT_EQ(r->thumb, jpeg);
  EXPECT_EQ(cache.recordCount(), 1);

  EXPECT_TRUE(cache.remove(item.idString));
  EXPECT_FALSE(cache.find(item.idString));
  EXPECT_FALSE(cache.find("never written"));
}

// The limit lies between 254 characters, which are stored, and 255, which are refused. A refusal
// shows as false from write and as nothing found later.
TEST_F(ThumbsCacheTest, LongIdentityStringsAreNeverStored) {
  ThumbsCache cache(folder(), kTable);
  const QByteArray jpeg = "x";
  EXPECT_TRUE(cache.write(itemFor(QString(254, 'a')), 500, &jpeg));
  EXPECT_FALSE(cache.write(itemFor(QString(255, 'b')), 500, &jpeg));
  EXPECT_FALSE(cache.find(QString(255, 'b')));
  EXPECT_TRUE(cache.find(QString(254, 'a')));
}

TEST_F(ThumbsCacheTest, KeepsItsRecordsAcrossOpenings) {
  const QByteArray jpeg = "x";
  {
    ThumbsCache cache(folder(), kTable);
    ASSERT_TRUE(cache.write(itemFor("a.jpg"), 500, &jpeg));
  }
  ThumbsCache again(folder(), kTable);
  EXPECT_FALSE(again.wasRecreated());
  EXPECT_TRUE(again.find("a.jpg"));
}

// Another program holding the file locked (past the busy timeout) makes the
// cache miss this time; the file and its records stay.
TEST_F(ThumbsCacheTest, ALockedFileIsLeftAlone) {
  const QByteArray jpeg = "x";
  {
    ThumbsCache cache(folder(), kTable);
    ASSERT_TRUE(cache.write(itemFor("a.jpg"), 500, &jpeg));
  }
  // In WAL mode an exclusive transaction alone still lets others read. Each case therefore first
  // changes the locking mode or the journal mode, so that the lock shuts out readers too.
  struct Lock {
    const char* name;
    const char* sql;
  } locks[] = {
      {"exclusive locking mode", "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"},
      {"rollback journal", "PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE;"},
  };
  for (const Lock& lock : locks) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, lock.sql, nullptr, nullptr, nullptr), SQLITE_OK) << lock.name;
    {
      ThumbsCache cache(folder(), kTable);
      // A lock must not be taken for damage, since recreating the file would lose its records. The
      // look-up simply finds nothing this time.
      EXPECT_FALSE(cache.wasRecreated()) << lock.name;
      EXPECT_FALSE(cache.find("a.jpg")) << lock.name;
    }
    // The lock has to be gone before the next cache opens, which then must find the old record.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ThumbsCache after(folder(), kTable);
    EXPECT_FALSE(after.wasRecreated()) << lock.name;
    EXPECT_TRUE(after.find("a.jpg")) << lock.name;
  }
}

// Another process writing the cache (in WAL mode it still lets us read):
// a write gives up at once instead of waiting, the writes right after are
// skipped without asking, and the cache is written again once it is free.
TEST_F(ThumbsCacheTest, AWriteNeverWaitsForAnotherProcessWriting) {
  const QByteArray jpeg = "x";
  ThumbsCache cache(folder(), kTable);
  ASSERT_TRUE(cache.write(itemFor("first.jpg"), 500, &jpeg));
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file().toUtf8().constData(), &other), SQLITE_OK);
  // IMMEDIATE takes the write lock at once, without anything having to be written.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_FALSE(cache.write(itemFor("a.jpg"), 500, &jpeg));
  EXPECT_EQ(cache.skippedWrites(), 0) << "the first write asked, once";
  for (const char* name : {"b.jpg", "c.jpg", "d.jpg"})
    EXPECT_FALSE(cache.write(itemFor(name), 500, &jpeg));
  // The three are b, c and d. The write of a.jpg is not counted, because it did try.
  EXPECT_EQ(cache.skippedWrites(), 3) << "the next ones did not even ask";
  EXPECT_TRUE(cache.find("first.jpg")) << "reading goes on";
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // A second cache on the same file does the writing here, while the first one is still open.
  ThumbsCache later(folder(), kTable);
  EXPECT_TRUE(later.write(itemFor("a.jpg"), 500, &jpeg));
  EXPECT_TRUE(later.find("a.jpg"));
}

// Each case fills a good cache with one record, spoils the closed file, and opens it again. The
// cache must then report that it was recreated, have lost the old record, and work normally.
TEST_F(ThumbsCacheTest, UnusableFilesAreRecreated) {
  struct Case {
    const char* what;
    std::function<void(const QString&)> spoil;
  } cases[] = {
      {"not a database", [](const QString& f) { test::writeFile(f, QByteArray(3000, 'z')); }},
      {"damaged pages",
       [](const QString& f) {
         QFile file(f);
         ASSERT_TRUE(file.open(QIODevice::ReadWrite));
         // The first 100 bytes, SQLite's file header, stay intact. The file still presents itself
         // as a database, and the damage shows only when its pages are read.
         file.seek(100);
         file.write(QByteArray(int(file.size()) - 100, '\xAB'));
       }},
      {"foreign table of the same name",
       [](const QString& f) {
         // The table has the right name but other columns, so finding the name is not enough to
         // accept the file.
         sql(f,
             "DROP TABLE Thumb_photo; CREATE TABLE Thumb_photo (a INTEGER, b TEXT);"
             "INSERT INTO Thumb_photo VALUES (1, 'x')");
       }},
      {"another kind", [](const QString& f) { sql(f, "UPDATE Thumb_photo SET DBKind = 'Other'"); }},
      {"another version", [](const QString& f) { sql(f, "UPDATE Thumb_photo SET DBVersion = 1"); }},
      {"empty table", [](const QString& f) { sql(f, "DELETE FROM Thumb_photo"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(file());
    // SQLite's side files go together with the main one; left behind, they could bring content of
    // the previous case into the new database.
    QFile::remove(file() + "-wal");
    QFile::remove(file() + "-shm");
    const QByteArray jpeg = "x";
    {
      ThumbsCache cache(folder(), kTable);
      ASSERT_TRUE(cache.write(itemFor("a.jpg"), 500, &jpeg));
    }
    c.spoil(file());
    ThumbsCache cache(folder(), kTable);
    ASSERT_TRUE(cache.isOpen());
    EXPECT_TRUE(cache.wasRecreated());
    EXPECT_FALSE(cache.find("a.jpg"));
    EXPECT_TRUE(cache.write(itemFor("b.jpg"), 500, &jpeg));
    EXPECT_TRUE(cache.find("b.jpg"));
  }
}

TEST_F(ThumbsCacheTest, AFailedWriteLeavesTheTableAsItWas) {
  const QByteArray jpeg = "x";
  {
    ThumbsCache cache(folder(), kTable);
    ASSERT_TRUE(cache.write(itemFor("a.jpg"), 500, &jpeg));
  }
  // A trigger that writes a second row and then fails the statement: the
  // rollback must take back both.
  sql(file(),
      "CREATE TRIGGER spoil AFTER UPDATE ON Thumb_photo BEGIN "
      "INSERT INTO Thumb_photo (DBKind, IDString) VALUES ('TThumbBrowser DB', 'ghost'); "
      "SELECT RAISE(FAIL, 'refused'); END");
  // RAISE(FAIL) stops the statement but does not undo what it has already done, so only a rollback
  // of the transaction removes the changed width and the "ghost" row. The trigger fires on
  // updates, which is why the insert of "b.jpg" at the end can succeed.
  ThumbsCache cache(folder(), kTable);
  TThumbEx changed = itemFor("a.jpg");
  changed.pictureWidth = 99;
  EXPECT_FALSE(cache.write(changed, 500, &jpeg));
  EXPECT_EQ(cache.find("a.jpg")->pictureWidth, 40);
  EXPECT_FALSE(cache.find("ghost"));
  EXPECT_EQ(cache.recordCount(), 1);
  // The connection is usable afterwards.
  EXPECT_TRUE(cache.write(itemFor("b.jpg"), 500, &jpeg));
}

// The cache look-up of one item, case by case.
class ProduceThumbTest : public ThumbsCacheTest {
 protected:
  // The photo carries an EXIF date, so exifDate has a real value that later tests can compare with
  // the one from the record.
  void SetUp() override {
    photo_ = dir_.filePath("photo.jpg");
    test::ExifSpec exif;
    exif.dateTimeOriginal = "2020:01:02 03:04:05";
    test::writeFile(
        photo_, test::jpegWithExif(test::markedPicture(800, 600, 0xFF0000FFu, 0xFFFF0000u), exif));
    settings_.Buffer_ThumbSize = 100;
    settings_.ThumbSize = 79;
    settings_.DBActive = true;
  }
  // Starts from a blank item each time, so whatever it holds afterwards comes from the file or the
  // cache. FillFileFacts must run first, because the look-up uses the identity string it sets.
  // Settings are read at the call, so a test may change them between two calls.
  TThumbEx produce(ThumbsCache* cache) {
    TThumbEx item;
    FillFileFacts(item, QFileInfo(photo_));
    ProduceThumb(item, settings_, cache);
    return item;
  }
  // Makes the photo unreadable while keeping its date and size, so its
  // identity string stays: only the cache can still give its thumbnail.
  void spoilPhotoKeepingIdentity() {
    // Date and size are read before opening, which truncates the file. The flush further down has
    // to come before the date is set, or the late write would change it again.
    const QDateTime date = QFileInfo(photo_).lastModified();
    const qint64 size = QFileInfo(photo_).size();
    QFile f(photo_);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(int(size), '\0'));
    f.flush();
    f.setFileTime(date, QFileDevice::FileModificationTime);
  }
  QString photo_;
  TThumbsSettings settings_;
};

// Follows one photo through the possible outcomes of a look-up. Once it is spoiled, a decode can
// only fail, so a good thumbnail proves that the record was used.
TEST_F(ProduceThumbTest, CacheLookupCases) {
  ThumbsCache cache(folder(), kTable);
  // Not found: decoded and stored.
  TThumbEx first = produce(&cache);
  EXPECT_FALSE(first.fromCache);
  EXPECT_FALSE(first.failed);
  EXPECT_EQ(QSize(first.thumb.width(), first.thumb.height()), QSize(100, 75));
  // 600 * 79 / 800 = 59.25, cut to 59. The display size follows ThumbSize, the decoded one
  // Buffer_ThumbSize.
  EXPECT_EQ(QSize(first.displayWidth, first.displayHeight), QSize(79, 59));
  EXPECT_EQ(cache.recordCount(), 1);

  spoilPhotoKeepingIdentity();
  // Found and complete: everything from the record, nothing decoded.
  TThumbEx cached = produce(&cache);
  EXPECT_TRUE(cached.fromCache);
  EXPECT_FALSE(cached.failed);
  EXPECT_EQ(cached.pictureWidth, 800);
  EXPECT_EQ(cached.exifDate, first.exifDate);
  EXPECT_EQ(QSize(cached.thumb.width(), cached.thumb.height()), QSize(100, 75));

  // Made for a smaller decode size than now wanted: decoded again (which fails
  // now), nothing written.
  settings_.Buffer_ThumbSize = 200;
  TThumbEx bigger = produce(&cache);
  EXPECT_FALSE(bigger.fromCache);
  EXPECT_TRUE(bigger.failed);
  // The failed attempt must not overwrite the record: the usable thumbnail of size 100 stays, and
  // the next step draws on it.
  EXPECT_EQ(cache.find(first.idString)->thumbSize, 100);
  // A larger stored thumbnail is used for a smaller decode size, fitted to it.
  settings_.Buffer_ThumbSize = 50;
  TThumbEx smaller = produce(&cache);
  EXPECT_TRUE(smaller.fromCache);
  // 600 * 50 / 800 = 37.5, cut to 37.
  EXPECT_EQ(QSize(smaller.thumb.width(), smaller.thumb.height()), QSize(50, 37));
}

TEST_F(ProduceThumbTest, IncompleteRecordsAreCompletedFromTheFile) {
  // A negative date counts as missing, just like NULL. Each pass leaves the record complete again,
  // so the next statement spoils one field only.
  const char* spoilers[] = {
      "UPDATE Thumb_photo SET Picture_Width = NULL",
      "UPDATE Thumb_photo SET Picture_Height = NULL",
      "UPDATE Thumb_photo SET ExifFileDate = NULL",
      "UPDATE Thumb_photo SET ExifFileDate = -1",
  };
  TThumbEx first;
  {
    ThumbsCache cache(folder(), kTable);
    first = produce(&cache);
  }
  for (const char* spoil : spoilers) {
    SCOPED_TRACE(spoil);
    sql(file(), spoil);
    ThumbsCache cache(folder(), kTable);
    const TThumbEx item = produce(&cache);
    EXPECT_TRUE(item.fromCache);  // the thumbnail still came from the record
    EXPECT_EQ(item.pictureWidth, 800);
    EXPECT_EQ(item.pictureHeight, 600);
    EXPECT_EQ(item.exifDate, first.exifDate);
    // Read back from the cache, since the missing field has to be completed in the record as well
    // as in the item. Its thumbnail must survive that rewrite.
    const std::optional<ThumbRecord> r = cache.find(first.idString);
    EXPECT_EQ(r->pictureWidth, 800);
    EXPECT_EQ(r->pictureHeight, 600);
    EXPECT_EQ(r->exifFileDate, first.exifDate);
    EXPECT_FALSE(r->thumb.isEmpty());
  }
}

TEST_F(ProduceThumbTest, AnUnreadableStoredThumbnailIsMadeAgain) {
  ThumbsCache cache(folder(), kTable);
  const TThumbEx first = produce(&cache);
  // The record still matches by identity and size; only its five bytes of thumbnail cannot be
  // decoded.
  sql(file(), "UPDATE Thumb_photo SET Thumb = x'FFD8FFE000'");
  const TThumbEx item = produce(&cache);
  EXPECT_FALSE(item.fromCache);
  EXPECT_FALSE(item.failed);
  EXPECT_EQ(item.thumb.width(), 100);
  // More than 100 bytes means that the five-byte stub was replaced, and the count shows that it
  // was replaced in place.
  EXPECT_GT(cache.find(first.idString)->thumb.size(), 100);
  EXPECT_EQ(cache.recordCount(), 1);
}

TEST_F(ProduceThumbTest, WithoutACacheOrWithALongIdentityTheFileIsDecoded) {
  EXPECT_FALSE(produce(nullptr).fromCache);
  ThumbsCache cache(folder(), kTable);
  TThumbEx item;
  FillFileFacts(item, QFileInfo(photo_));
  // Set after FillFileFacts, which would overwrite it. 300 characters exceed the 254 that the
  // cache accepts, so nothing is stored, yet the thumbnail is still made.
  item.idString = QString(300, 'x');
  ProduceThumb(item, settings_, &cache);
  EXPECT_FALSE(item.fromCache);
  EXPECT_FALSE(item.failed);
  EXPECT_EQ(cache.recordCount(), 0);
}

TEST_F(ProduceThumbTest, AMaskBrowserDecodesOnlyMasks) {
  // The photo is a sound .jpg, so the failure comes from the kind of browser and not from the
  // file. The item still counts as loaded.
  settings_.Kind = TThumbKind::ShowMask;
  const TThumbEx item = produce(nullptr);
  EXPECT_TRUE(item.failed);
  EXPECT_TRUE(item.loaded);
  EXPECT_FALSE(item.thumb.empty());  // the placeholder
}

}  // namespace
}  // namespace fotelle
