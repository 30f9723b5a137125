// fotelle-cli collage and batch: collages saved as projects, and manifests
// run row by row, with a bad row, a resumed run and shards.

#include "cli/cli_run.h"
#include "core/layer_kind.h"
#include "core/new_rot_layer.h"
#include "i18n/language.h"
#include "imaging/picture_file.h"
#include "persistence/project_io.h"
#include "support/photo_files.h"
#include "support/portrait.h"
#include "support/recording_prompter.h"
#include "support/test_pictures.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fotelle {
namespace {

using test::cli;
using test::CliRun;

// Runs the collage and batch commands through cli() against real files and checks exit codes,
// messages and the files left behind. SetUp gives each test its own temporary folder holding four
// small JPEGs. A typical test runs the command, then reads the saved project back through open(),
// which loads it with the program's own OpenProject and reduces it to page size, photo places,
// crops and source names. The batch tests write a CSV manifest into the same folder, so its
// relative paths and the checks on them meet there. In the resume test the order matters: outputs
// are made first, then file times are set by hand, and only then is the batch run again.
class CollageCliTest : public testing::Test {
 protected:
  void SetUp() override {
    QDir(dir_.path()).mkpath("photos");
    // Landscape, portrait, wide and square, so a layout has to cope with mixed proportions. Tests
    // refer to these by index: p1 is the portrait one, p3 the square one.
    const int sizes[][2] = {{90, 60}, {60, 90}, {120, 40}, {80, 80}};
    for (int i = 0; i < 4; ++i) {
      SaveJpegFile(path(QString("photos/p%1.jpg").arg(i)),
                   test::noisePicture(sizes[i][0], sizes[i][1], uint32_t(i + 1), true));
    }
  }
  QString path(const QString& name) const { return dir_.filePath(name); }
  // Valid for n up to 4, the number SetUp writes; a larger n would name files that do not exist.
  QStringList photos(int n) const {
    QStringList list;
    for (int i = 0; i < n; ++i) list << path(QString("photos/p%1.jpg").arg(i));
    return list;
  }
  // The photo layers of a saved project, bottom first, and its page.
  struct Opened {
    // The three lists below run in parallel: index i in each describes the same photo layer.
    QSize page;
    std::vector<FloatRect> photos;
    std::vector<IntRect> crops;
    QStringList sources;
  };
  // Loads the project into a local Document through the context and copies out what the tests
  // compare. The check on OpenProject is an EXPECT because a gtest ASSERT cannot be used in a
  // function that returns a value; after a failed load the result simply describes whatever the
  // document then holds.
  Opened open(const QString& file) {
    Document d;
    TFileHead head;
    QString projectPath;
    ProjectContext c{d, head, projectPath, dir_.path(), prompter_, english_, QSize(800, 600)};
    Opened o;
    EXPECT_TRUE(OpenProject(c, file, false)) << file.toStdString();
    o.page = QSize(d.Page.width(), d.Page.height());
    for (int i = 0; i < d.Layers.count(); ++i) {
      // contentAt can give null for an index, so the pointer is tested before Kind is read. Layers
      // of other kinds are skipped, which makes the list sizes a count of photos alone.
      if (TNewRotLayer* l = d.Layers.contentAt(i); l && l->Kind == lkPhoto) {
        o.photos.push_back(l->Location);
        o.crops.push_back(l->CropRect);
        // The bare file name is kept, so expectations need not know the temporary folder.
        o.sources << QFileInfo(l->OriginalName).fileName();
      }
    }
    return o;
  }
  // A template of two placeholders side by side.
  void makeTemplate(const QString& file) {
    // The page is 600 by 300, and the size is set before RebuildPage so that the page is built
    // from it. The slots span 20 to 280 and 320 to 580 across, both 20 to 280 down.
    Document d;
    d.Settings.Width = 600;
    d.Settings.Height = 300;
    d.RebuildPage(false, QSize(), prompter_);
    for (int i = 0; i < 2; ++i) {
      d.addContentLayer(Bitmap32(10, 10, 0xFFFFFFFFu), lkPlaceholder,
                        {20.0f + i * 300, 20, 280.0f + i * 300, 280});
    }
    TFileHead head = defaultFileHead();
    QString projectPath;
    ProjectContext c{d, head, projectPath, dir_.path(), prompter_, english_, QSize(800, 600)};
    ASSERT_TRUE(SaveProject(c, file, true));
  }
  void writeText(const QString& name, const QByteArray& text) {
    QFile f(path(name));
    // WriteOnly empties an existing file, so a test can write the same manifest name again and
    // again without leftovers from the text before.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  static void setTime(const QString& file, const QDateTime& time) {
    QFile f(file);
    // ReadWrite keeps the contents, where WriteOnly would truncate the file whose time is being
    // set. The file has to be open for setFileTime to work.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << file.toStdString();
    ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
  }

  QTemporaryDir dir_;
  test::RecordingPrompter prompter_;
  const Translator english_;
};

TEST_F(CollageCliTest, SavesTheCollageAsAProjectOfPhotoLayersOnAPageOfTheSizeAsked) {
  const CliRun r = cli(QStringList{"collage", path("c.fcg"), "--size", "4x3in", "--mode", "mosaic",
                                   "--spacing", "10", "--margin", "20"} +
                       photos(4));
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  // Four by three inches come out as 1200 by 900 pixels, that is 300 to the inch. With a margin of
  // 20 the photos must then stay within 20 to 1180 across and 20 to 880 down.
  const Opened o = open(path("c.fcg"));
  EXPECT_EQ(o.page, QSize(1200, 900));
  ASSERT_EQ(o.photos.size(), 4u);
  // Layers from the bottom up follow the order of the photos on the command line; the framing test
  // relies on this when it takes crop 0 as the portrait's.
  EXPECT_EQ(o.sources, (QStringList{"p0.jpg", "p1.jpg", "p2.jpg", "p3.jpg"}));
  for (const FloatRect& f : o.photos) {
    EXPECT_GE(f.Left, 20);
    EXPECT_GE(f.Top, 20);
    EXPECT_LE(f.Right, 1180);
    EXPECT_LE(f.Bottom, 880);
  }
}

TEST_F(CollageCliTest, AFolderGivesItsPicturesAndASeedGivesItsLayoutAgain) {
  const QStringList args = {"--mode", "rows", "--seed", "42", path("photos")};
  // Two separate runs with the same arguments write to different files, so equal places can only
  // come from the seed and not from a project left by the first run.
  ASSERT_EQ(cli(QStringList{"collage", path("a.fcg")} + args).exitCode, 0);
  ASSERT_EQ(cli(QStringList{"collage", path("b.fcg")} + args).exitCode, 0);
  const Opened a = open(path("a.fcg")), b = open(path("b.fcg"));
  EXPECT_EQ(a.photos.size(), 4u);
  EXPECT_EQ(a.photos, b.photos);
  EXPECT_EQ(a.page, QSize(3000, 2400));  // the program's page unless asked
}

// A phone's folder: HEIC, WebP and TIFF photos beside the JPEGs, any case of
// extension; other files are not pictures.
TEST_F(CollageCliTest, AFolderGivesItsPhotosOfEveryFormat) {
  // Saved outside the photos folder, so that the PNG itself is not gathered. The count expected
  // below is the four JPEGs plus the HEIC and the WebP, 6 in all, with the text file adding none.
  SavePngFile(path("source.png"), test::noisePicture(64, 48, 9, true), 0);
  ASSERT_TRUE(
      test::runTool("heif-enc", {"-q", "80", "-o", path("photos/phone.HEIC"), path("source.png")}));
  ASSERT_TRUE(
      test::runTool("cwebp", {"-quiet", path("source.png"), "-o", path("photos/web.webp")}));
  test::writeFile(path("photos/notes.txt"), "not a picture");
  ASSERT_EQ(cli({"collage", path("c.fcg"), path("photos")}).exitCode, 0);
  const Opened o = open(path("c.fcg"));
  EXPECT_EQ(o.photos.size(), 6u);
  EXPECT_TRUE(o.sources.contains("phone.HEIC")) << o.sources.join(' ').toStdString();
  EXPECT_TRUE(o.sources.contains("web.webp"));
}

// A photo cut to its cell keeps her face; --no-framing cuts about the middle.
TEST_F(CollageCliTest, CroppedPhotosAreFramedUnlessAskedNotTo) {
  const QPoint at(0, 288);  // at the left edge, which a centred square cuts off
  SaveJpegFile(path("portrait.jpg"), test::portraitOnCanvas(QSize(2400, 1600), at, 2));
  const QRect face = test::onCanvas(test::kPortraitFace, at, 2);
  const QStringList args = {"--mode",
                            "grid",
                            "--size",
                            "1200x1200px",
                            path("portrait.jpg"),
                            path("photos/p1.jpg"),
                            path("photos/p3.jpg")};
  // The two runs differ only in --no-framing, so a difference between the crops comes from the
  // framing.
  ASSERT_EQ(cli(QStringList{"collage", path("f.fcg")} + args).exitCode, 0);
  ASSERT_EQ(cli(QStringList{"collage", path("c.fcg"), "--no-framing"} + args).exitCode, 0);
  const IntRect framed = open(path("f.fcg")).crops.at(0), centred = open(path("c.fcg")).crops.at(0);
  // If the cell took the whole width there would be no room to shift the crop, and the checks
  // below would prove nothing.
  ASSERT_LT(framed.width(), 2400) << "the cell cuts the photo";
  // The right edge is taken as x + width because QRect::right() is one less than that.
  EXPECT_TRUE(face.left() >= framed.Left && face.x() + face.width() <= framed.Right);
  // A crop 1600 wide, for example, would have to start at (2400 - 1600) / 2 = 400; the tolerance
  // of 1 allows for rounding.
  EXPECT_NEAR(centred.Left, (2400 - centred.width()) / 2.0, 1.0);
  // Framing moves the crop sideways but must not change its size.
  EXPECT_EQ(centred.width(), framed.width());
  EXPECT_GT(centred.Left, face.left()) << "centred, she is cut off";
}

TEST_F(CollageCliTest, AnUnreadablePhotoIsNamedAndLeftOut) {
  writeText("broken.jpg", "not a picture");
  const CliRun r = cli(QStringList{"collage", path("c.fcg"), path("broken.jpg")} + photos(2));
  // A bad photo is only a warning while others remain. When it is the sole photo the run fails
  // with 1, as the next test checks.
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("left out of the collage")) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("broken.jpg")) << r.err.toStdString();
  EXPECT_EQ(open(path("c.fcg")).photos.size(), 2u);
}

TEST_F(CollageCliTest, WrongCommandLinesAndHopelessCollagesWriteNothing) {
  writeText("broken.jpg", "not a picture");
  // Exit code 2 stands for a command line that is refused, 1 for a well-formed one whose collage
  // cannot be made, such as gaps of 200 on a page 100 pixels wide.
  struct Case {
    QStringList args;
    int exitCode;
    const char* says;
  } cases[] = {
      {{"collage", path("c.fcg")}, 2, "usage"},
      {{"collage", path("c.fcg"), "--mode", "tiles", path("photos")}, 2, "rows, columns"},
      {{"collage", path("c.fcg"), "--size", "12x8ft", path("photos")}, 2, "px, in or cm"},
      {{"collage", path("c.fcg"), "--size", "2x2", path("photos")}, 2, "from 10 to 10000"},
      {{"collage", path("c.fcg"), "--spacing", "-3", path("photos")}, 2, "spacing"},
      {{"collage", path("c.jpg"), path("photos")}, 2, "*.fcg"},
      {{"collage", path("c.fcg"), path("broken.jpg")}, 1, "broken.jpg"},
      {{"collage", path("c.fcg"), "--size", "100x100px", "--spacing", "200", path("photos")},
       1,
       "too small"},
  };
  for (const Case& c : cases) {
    const CliRun r = cli(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
    // The cases share one folder, so a project written by one of them would also fail the checks
    // of those after it.
    EXPECT_FALSE(QFileInfo::exists(path("c.fcg")));
  }
}

TEST_F(CollageCliTest, ABatchRunsEveryGoodRowReportsTheBadOneAndResumes) {
  makeTemplate(path("t.fcg"));
  // Line 4 names a mode that does not exist; line 5 holds a quoted field
  // with a comma and a line break in its file name.
  QDir(dir_.path()).mkpath("odd");
  SaveJpegFile(path("odd/a, b\nc.jpg"), test::noisePicture(70, 50, 9, true));
  writeText("m.csv",
            "output,photos,template,mode,size,seed,project\n"
            "out/one.jpg,photos/p0.jpg;photos/p1.jpg,,mosaic,4x3in,1,\n"
            "out/two.pdf,photos,,grid,,,out/two.fcg\n"
            "out/bad.png,photos/p0.jpg,,tiles,,,\n"
            "out/filled.png,\"photos/p2.jpg;odd/a, b\nc.jpg\",t.fcg,,,,\n");
  QDir(dir_.path()).mkpath("out");
  const CliRun first = cli({"batch", path("m.csv"), "-j", "2"});
  // One failed row makes the whole run exit with 1, though the other three rows are still made.
  EXPECT_EQ(first.exitCode, 1);
  EXPECT_TRUE(first.err.contains("line 4: Error: the mode is one of")) << first.err.toStdString();
  EXPECT_TRUE(first.out.contains("4 rows: 3 made, 0 up to date, 1 failed (line 4)"))
      << first.out.toStdString();
  const QStringList outputs = {path("out/one.jpg"), path("out/two.pdf"), path("out/two.fcg"),
                               path("out/filled.png")};
  for (const QString& out : outputs) EXPECT_TRUE(QFileInfo(out).size() > 0) << out.toStdString();
  EXPECT_FALSE(QFileInfo::exists(path("out/bad.png")));
  Bitmap32 filled;
  ASSERT_TRUE(LoadPictureFile(path("out/filled.png"), filled, prompter_));
  // The filled row gives no size, so its picture has the page of the template, 600 by 300.
  EXPECT_EQ(QSize(filled.width(), filled.height()), QSize(600, 300));
  Bitmap32 one;
  ASSERT_TRUE(LoadPictureFile(path("out/one.jpg"), one, prompter_));
  EXPECT_EQ(QSize(one.width(), one.height()), QSize(1200, 900));

  // Inputs (the template's folder among them) an hour old, outputs half an
  // hour: a run again leaves them all.
  const QDateTime now = QDateTime::currentDateTime();
  QStringList inputs = photos(4) + QStringList{path("t.fcg"), path("odd/a, b\nc.jpg")};
  // The template's folder sits beside t.fcg as t_FCG. Its files were written moments ago, so
  // unless they are set back as well they would be newer than the outputs and the filled row would
  // be made again.
  QDirIterator files(path("t_FCG"), QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) inputs << files.next();
  for (const QString& p : inputs) setTime(p, now.addSecs(-3600));
  for (const QString& out : outputs) setTime(out, now.addSecs(-1800));
  const CliRun again = cli({"batch", path("m.csv")});
  // The failed row has no output to be up to date, so it is tried and reported again on each run.
  EXPECT_TRUE(again.out.contains("4 rows: 0 made, 3 up to date, 1 failed (line 4)"))
      << again.out.toStdString();
  for (const QString& out : outputs) {
    EXPECT_EQ(QFileInfo(out).lastModified(), now.addSecs(-1800)) << out.toStdString();
  }

  // A photo changed since: only the rows that use it are made again.
  setTime(path("photos/p2.jpg"), now);
  const CliRun changed = cli({"batch", path("m.csv")});
  EXPECT_TRUE(changed.out.contains("4 rows: 2 made, 1 up to date, 1 failed (line 4)"))
      << changed.out.toStdString();
  EXPECT_EQ(QFileInfo(path("out/one.jpg")).lastModified(), now.addSecs(-1800));
}

TEST_F(CollageCliTest, ShardsTakeEveryNthRow) {
  QString manifest = "output,photos\n";
  // There are only four photos, so the fifth row goes back to p0.
  for (int i = 0; i < 5; ++i) manifest += QString("s%1.jpg,photos/p%2.jpg\n").arg(i).arg(i % 4);
  writeText("m.csv", manifest.toUtf8());
  const CliRun r = cli({"batch", path("m.csv"), "--shard", "1/2"});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains("2 rows: 2 made")) << r.out.toStdString();
  for (int i = 0; i < 5; ++i) {
    // Rows and shards both count from 0: shard 1 of 2 takes rows 1 and 3 of the five, which gives
    // the 2 rows reported above.
    EXPECT_EQ(QFileInfo::exists(path(QString("s%1.jpg").arg(i))), i % 2 == 1) << i;
  }
}

TEST_F(CollageCliTest, AManifestThatCannotBeReadStopsTheBatchWithTheReason) {
  struct Case {
    QByteArray text;
    const char* says;
  } cases[] = {
      {"", "empty"},
      {"output,pictures\n", "unknown column \"pictures\""},
      {"output,template\n", "must name output and photos"},
      {"output,photos\n\"a.jpg,p.jpg\n", "never ends"},
  };
  // An unreadable manifest exits with 1, like a failed row, and the message has to name the
  // reason.
  for (const Case& c : cases) {
    writeText("m.csv", c.text);
    const CliRun r = cli({"batch", path("m.csv")});
    EXPECT_EQ(r.exitCode, 1) << c.says;
    EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
  }
  const CliRun missing = cli({"batch", path("none.csv")});
  EXPECT_EQ(missing.exitCode, 1);
  // Shards count from 0, so 2/2 is out of range. The manifest still holds the unclosed quote of
  // the last case, which alone would give 1; the 2 shows that the command line is judged first.
  const CliRun usage = cli({"batch", path("m.csv"), "--shard", "2/2"});
  EXPECT_EQ(usage.exitCode, 2);
}

}  // namespace
}  // namespace fotelle
