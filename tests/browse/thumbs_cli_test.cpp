/*
 * Starts the built command-line program as a child process and judges the thumbs command by its
 * exit code and the first words of its summary. Pictures and databases live in a temporary folder
 * made for each test. The counting test depends on its order: the second run finds in the cache
 * what the first run stored in the same database.
 */
#include "imaging/jpeg_codec.h"
#include "support/test_pictures.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fotelle {
namespace {

struct CliRun {
  int exitCode;
  QString out;
  QString err;
};

CliRun cli(const QStringList& args, const QString& thumbDb = {}) {
  QProcess p;
  // Without a folder the child simply inherits this process's environment.
  if (!thumbDb.isEmpty()) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FOTELLE_THUMBDB_DIR", thumbDb);
    p.setProcessEnvironment(env);
  }
  p.start(QStringLiteral(FOTELLE_CLI), args);
  p.waitForFinished(60000);
  return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput()),
          QString::fromLocal8Bit(p.readAllStandardError())};
}

TEST(ThumbsCliTest, CountsThumbnailsAndCacheHits) {
  QTemporaryDir dir;
  for (const char* name : {"a.jpg", "b.JPG", "c.jpeg"}) {
    test::writeFile(dir.filePath(name), encodeJpeg(Bitmap32(64, 48, 0xFF336699u)));
  }
  test::writeFile(dir.filePath("m.msk"), encodeJpeg(Bitmap32(64, 48, 0xFF000000u)));
  // Five files are listed: three JPEGs, the mask and this one, which cannot be decoded. It counts
  // as unreadable again in the second run, so the cache gives 4 and not 5.
  test::writeFile(dir.filePath("broken.png"), "not a png");
  const QString db = dir.filePath("db");

  CliRun first = cli({"thumbs", dir.path()}, db);
  EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
  EXPECT_TRUE(first.out.startsWith("5 thumbnails, 0 from the cache, 1 unreadable,"))
      << first.out.toStdString();
  CliRun second = cli({"thumbs", dir.path()}, db);
  EXPECT_TRUE(second.out.startsWith("5 thumbnails, 4 from the cache, 1 unreadable,"))
      << second.out.toStdString();
  // No environment variable is set here, so --db alone names the database. It is a new one, hence
  // no cache hits although m.msk was stored in the first.
  CliRun masks = cli({"thumbs", dir.path(), "--filter", "*.msk", "--db", dir.filePath("other")});
  EXPECT_TRUE(masks.out.startsWith("1 thumbnails, 0 from the cache, 0 unreadable,"))
      << masks.out.toStdString();
  EXPECT_TRUE(QFileInfo::exists(dir.filePath("other/Thumb_photo.sqlite")));
}

TEST(ThumbsCliTest, RefusesBadArguments) {
  QTemporaryDir dir;
  struct Case {
    QStringList args;
    // Bad options and a missing folder argument give 2; a well-formed call on a folder that does
    // not exist gives 1.
    int code;
  } cases[] = {
      {{"thumbs"}, 2},
      {{"thumbs", dir.path(), "--size", "zero"}, 2},
      {{"thumbs", dir.path(), "--bogus"}, 2},
      {{"thumbs", dir.filePath("missing")}, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cli(c.args, dir.filePath("db")).exitCode, c.code) << c.args.join(' ').toStdString();
  }
}

}  // namespace
}  // namespace fotelle
