/*
 * Runs the command-line tool as a separate process and checks its exit code, what it prints and
 * the files it writes. Each test works in its own temporary folder, and most runs go through
 * cli(); a test starts QProcess itself where it handles the raw output or sets the environment.
 * Results are read back in the test process with the program's own loaders, and a rendered project
 * is compared with what the export function gives for the same file. The expected exit codes
 * follow one pattern: 0 for done, 1 for a file that cannot be used, 2 for a command line that is
 * refused.
 */
#include "cli/cli_run.h"
#include "imaging/picture_file.h"
#include "persistence/project_xml.h"
#include "support/archive_writer.h"
#include "support/photo_files.h"
#include "support/printer_profiles.h"
#include "support/recording_prompter.h"
#include "support/scoped_environment.h"
#include "support/test_pictures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fotelle {
namespace {

using test::cli;
using test::CliRun;

class CliTest : public testing::Test {
 protected:
  // One row of two pixels: an opaque red one, which the filter test works on, and a
  // half-transparent one, which shows whether a format keeps alpha.
  void SetUp() override {
    SavePngFile(path("in.png"), test::pictureOf({{0xFFFF0000u, 0x80102030u}}));
  }
  QString path(const QString& name) const { return dir_.filePath(name); }
  // A picture that cannot be loaded fails the test but does not stop it, so the caller's own check
  // on the bitmap still runs and adds its message.
  Bitmap32 load(const QString& name) {
    Bitmap32 b;
    test::RecordingPrompter prompter;
    EXPECT_TRUE(LoadPictureFile(path(name), b, prompter));
    return b;
  }
  QTemporaryDir dir_;
};

// Only the width is compared for all four formats, since JPEG has no alpha and GIF knows only
// transparent or opaque. The exact pixel is checked for BMP alone.
TEST_F(CliTest, ConvertWritesTheFormatTheExtensionNames) {
  for (const char* out : {"out.bmp", "out.png", "out.gif", "out.jpg"}) {
    const CliRun r = cli({"convert", path("in.png"), path(out)});
    EXPECT_EQ(r.exitCode, 0) << out << r.err.toStdString();
    EXPECT_EQ(load(out).width(), 2) << out;
  }
  EXPECT_EQ(load("out.bmp").pixel(1, 0), 0x80102030u) << "BMP keeps alpha";
}

TEST_F(CliTest, ConvertReadsPhotosOfEveryFormat) {
  SavePngFile(path("photo.png"), Bitmap32(40, 30, 0xFF3060A0u), 0);
  ASSERT_TRUE(test::runTool("heif-enc", {"-q", "90", "-o", path("in.heic"), path("photo.png")}));
  ASSERT_TRUE(test::runTool("avifenc", {path("photo.png"), path("in.avif")}));
  ASSERT_TRUE(test::runTool("cwebp", {"-quiet", path("photo.png"), "-o", path("in.webp")}));
  // raw2tiff reads bare samples, so the 40 x 30 size and the 3 bands given to it must match the
  // picture written here.
  test::writeFile(path("in.raw"), test::rawSamples(Bitmap32(40, 30, 0xFF3060A0u), 3, 8));
  ASSERT_TRUE(test::runTool("raw2tiff", {"-w", "40", "-l", "30", "-b", "3", "-p", "rgb",
                                         path("in.raw"), path("in.tiff")}));
  for (const char* in : {"in.heic", "in.avif", "in.webp", "in.tiff"}) {
    // Each round writes the same out.png, so from the second on an existing file is replaced. The
    // exit code tells a failed round from the picture an earlier one left.
    const CliRun r = cli({"convert", path(in), path("out.png")});
    EXPECT_EQ(r.exitCode, 0) << in << r.err.toStdString();
    EXPECT_EQ(load("out.png").width(), 40) << in;
  }
}

TEST_F(CliTest, FilterAppliesDefaultsOrGivenParameters) {
  ASSERT_EQ(cli({"filter", "gray", path("in.png"), path("grey.png")}).exitCode, 0);
  EXPECT_EQ(load("grey.png").pixel(0, 0), 0xFF4C4C4Cu);  // 76, 76, 76
  // The arguments reach the tool without a shell, so the blank in the filter's name needs no
  // quoting. The pixel is pure red: with its red taken away, nothing but opaque black is left.
  ASSERT_EQ(
      cli({"filter", "Color Matrix", path("in.png"), path("m.png"), "0", "255", "255"}).exitCode,
      0);
  EXPECT_EQ(load("m.png").pixel(0, 0), 0xFF000000u);  // red factor 0
}

TEST_F(CliTest, ErrorsGoToStderrWithNonZeroExit) {
  // The first two cases fail on a picture file and end with 1; the others are wrong command lines
  // and end with 2. The text only has to occur somewhere in stderr.
  struct Case {
    QStringList args;
    int exitCode;
    const char* mentions;
  } cases[] = {
      {{"convert", path("missing.png"), path("o.png")}, 1, "Picture does not exists!"},
      {{"convert", path("in.png"), path("o.tif")}, 1, "Picture format must be"},
      {{"filter", "Sharpen", path("in.png"), path("o.png")}, 2, "Unknown filter"},
      {{"filter", "Blur", path("in.png"), path("o.png"), "lots"}, 2, "not a number"},
      {{"convert", path("in.png")}, 2, "usage"},
      {{"resize"}, 2, "Unknown command"},
  };
  for (const Case& c : cases) {
    const CliRun r = cli(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains(c.mentions)) << r.err.toStdString();
  }
  // The extension is a supported one but the content is not, so the failure comes from the
  // decoder, and the message must still name the file.
  test::writeFile(path("bad.jpg"), "not a jpeg");
  const CliRun r = cli({"convert", path("bad.jpg"), path("o.png")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains("bad.jpg")) << r.err.toStdString();
  // Several of the cases above name o.png as their output too, so this also shows that none of
  // them left a file there.
  EXPECT_FALSE(QFile::exists(path("o.png")));
}

}  // namespace
}  // namespace fotelle

#include "output/export_image.h"
#include "persistence/project_io.h"
#include "persistence/protected_text.h"

namespace fotelle {
namespace {

TEST_F(CliTest, ProtectAndUnprotect) {
  QProcess p;
  p.start(QStringLiteral(FOTELLE_CLI), {"protect", "Hearts\\heart1.msk"});
  p.waitForFinished(30000);
  // The tool ends its output with a line break, which must go before the comparison.
  const QByteArray hex = p.readAllStandardOutput().trimmed();
  EXPECT_EQ(hex, EncryptToHex("Hearts\\heart1.msk", kProjectKey));
  // The digits are handed back in lower case, so unprotect has to accept both cases. The same
  // QProcess can be started again because the first run has finished.
  p.start(QStringLiteral(FOTELLE_CLI), {"unprotect", QString::fromLatin1(hex.toLower())});
  p.waitForFinished(30000);
  EXPECT_EQ(p.readAllStandardOutput().trimmed(), "Hearts\\heart1.msk");
  // The text has an even length, so it is the G, no hex digit, that makes it fail.
  const CliRun bad = cli({"unprotect", "0G"});
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_TRUE(bad.err.contains("Error: not a Hex String"));
}

TEST_F(CliTest, RenderGivesTheEditorsExportAndInfoDescribesTheProject) {
  Document d;
  d.Settings.Width = 300;
  d.Settings.Height = 200;
  d.Settings.BKColor = 0x00FFEE;
  test::RecordingPrompter prompter;
  d.RebuildPage(false, QSize(), prompter);
  // The photo is written to disk and loaded back, so that the layer has both a bitmap and a source
  // file. Saving the project puts a copy into its folder as p_FCG/UserImage/1.jpg, which the
  // checks further down rely on.
  SaveJpegFile(path("photo.jpg"), test::noisePicture(60, 40, 3, true));
  Bitmap32 photo;
  LoadPictureFile(path("photo.jpg"), photo, prompter);
  TNewRotLayer* l = d.addContentLayer(photo, lkPhoto, {20, 30, 140, 110}, path("photo.jpg"));
  // An angle and a shadow make the render do more than paste a rectangle, so the pixel comparison
  // below covers both.
  l->SetAngle(15);
  l->SetShadow(true);
  TFileHead head = defaultFileHead();
  QString projectPath;
  const Translator english;
  ProjectContext context{d, head, projectPath, dir_.path(), prompter, english, QSize(800, 600)};
  ASSERT_TRUE(SaveProject(context, path("p.fcg"), false));

  ASSERT_EQ(cli({"render", path("p.fcg"), path("cli.png")}).exitCode, 0);
  // An open that takes long tells its progress on stderr (here from the start).
  qputenv("FOTELLE_PROGRESS_AFTER_MS", "0");
  const CliRun told = cli({"render", path("p.fcg"), path("told.png")});
  // The variable is set in the test process and inherited by every tool started from it, so it is
  // removed before the next run.
  qunsetenv("FOTELLE_PROGRESS_AFTER_MS");
  EXPECT_EQ(told.exitCode, 0);
  // The back reference asks for a line where both numbers are equal, such as 3 of 3: the progress
  // must reach its end, not merely begin.
  EXPECT_TRUE(told.err.contains(QRegularExpression("Layers: (\\d+) of \\1\\n")))
      << told.err.toStdString();
  // The comparison starts from the saved file, not from the document in memory, so the tool and
  // the export function work from the same input.
  Document opened;
  TFileHead head2;
  QString path2;
  ProjectContext context2{opened, head2, path2, dir_.path(), prompter, english, QSize(800, 600)};
  ASSERT_TRUE(OpenProject(context2, path("p.fcg"), false));
  SaveAsImage(opened, path("editor.png"), ExportFormat::Png);
  // Both files are decoded before they are compared: the pixels have to be equal, the PNG bytes
  // need not be.
  EXPECT_EQ(test::pixelsOf(load("cli.png")), test::pixelsOf(load("editor.png")));
  EXPECT_EQ(cli({"render", path("p.fcg"), path("small.png"), "--small"}).exitCode, 0);
  EXPECT_EQ(load("small.png").width(), 125);
  // The editor's Save as PDF: a page of 1 x 2/3 inches.
  ASSERT_EQ(cli({"render", path("p.fcg"), path("cli.pdf")}).exitCode, 0);
  QFile pdf(path("cli.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.read(5) == "%PDF-");
  // pdfinfo is optional; where it is not installed, the page size goes unchecked and the header
  // check above has to do.
  if (!QStandardPaths::findExecutable("pdfinfo").isEmpty()) {
    QProcess info;
    info.start("pdfinfo", {path("cli.pdf")});
    info.waitForFinished(30000);
    const QString shown = QString::fromUtf8(info.readAllStandardOutput());
    // At 300 pixels to the inch the 300 x 200 page is 1 inch wide, or 72 points, and 200 / 300 *
    // 72 = 48 points high.
    EXPECT_TRUE(shown.contains(QRegularExpression("Page size:\\s+72 x 48 pts")))
        << qPrintable(shown);
  }
  // For a print shop: an eighth of an inch of bleed and crop marks make the
  // sheet larger; a bleed out of range, or PDF options for a picture, are
  // refused with a message.
  EXPECT_EQ(cli({"render", path("p.fcg"), path("bleed.pdf"), "--bleed", "0.125in", "--crop-marks",
                 "--quality", "80"})
                .exitCode,
            0);
  EXPECT_GT(QFileInfo(path("bleed.pdf")).size(), 0);
  // In the print shop's CMYK through its printer profile; a profile that
  // cannot be used is named, before the render, and nothing is written.
  const QString cmykProfile = test::printerProfile();
  // Without a printer profile on the machine, both the CMYK output and the refusal of a display
  // profile are left out.
  if (!cmykProfile.isEmpty()) {
    EXPECT_EQ(cli({"render", path("p.fcg"), path("cmyk.pdf"), "--cmyk", cmykProfile}).exitCode, 0);
    if (!QStandardPaths::findExecutable("pdfimages").isEmpty()) {
      QProcess images;
      images.start("pdfimages", {"-list", path("cmyk.pdf")});
      images.waitForFinished(30000);
      // The columns matched are colour space, components, bits per component and encoding: the
      // picture must be stored as four-channel JPEG, not as RGB.
      EXPECT_TRUE(QString::fromUtf8(images.readAllStandardOutput())
                      .contains(QRegularExpression(R"(\s+cmyk\s+4\s+8\s+jpeg\s)")));
    }
    const QString rgb = test::rgbDisplayProfile();
    const CliRun refused = cli({"render", path("p.fcg"), path("rgb.pdf"), "--cmyk", rgb});
    EXPECT_EQ(refused.exitCode, 1);
    // The whole of stderr is compared, so an extra warning or a second message would fail as well.
    EXPECT_EQ(refused.err.toStdString(), ("Error: The colour profile " + rgb +
                                          " cannot be used: it is a display profile, not a "
                                          "printer profile.\n")
                                             .toStdString());
    EXPECT_FALSE(QFile::exists(path("rgb.pdf")));
  }
  // In turn: a bleed out of range, a quality out of range, two PDF options given for a PNG, and an
  // option without its value. The file any.icc is not made here, yet the run must end with 2, for
  // the option, and not with 1, for the profile.
  for (const QStringList& bad :
       {QStringList{"render", path("p.fcg"), path("far.pdf"), "--bleed", "5in"},
        QStringList{"render", path("p.fcg"), path("q.pdf"), "--quality", "0"},
        QStringList{"render", path("p.fcg"), path("b.png"), "--bleed", "3mm"},
        QStringList{"render", path("p.fcg"), path("c.png"), "--cmyk", path("any.icc")},
        QStringList{"render", path("p.fcg"), path("c.pdf"), "--cmyk"}}) {
    const CliRun refused = cli(bad);
    EXPECT_EQ(refused.exitCode, 2) << bad.join(' ').toStdString();
    // Each message has to start with the option it is about.
    EXPECT_TRUE(refused.err.contains("Error: --")) << refused.err.toStdString();
  }
  EXPECT_FALSE(QFile::exists(path("far.pdf")));

  QProcess p;
  p.start(QStringLiteral(FOTELLE_CLI), {"info", path("p.fcg")});
  p.waitForFinished(30000);
  const QByteArray json = p.readAllStandardOutput();
  // The project names its own copy of the photo, 1.jpg, not the photo.jpg the layer was made from.
  EXPECT_TRUE(json.contains("\"SourceName\": \"1.jpg\"")) << json.constData();
  EXPECT_TRUE(json.contains("\"Width\": 300"));
  EXPECT_TRUE(json.contains("\"Version\": \"2.1.20110329\""));
  // This is well-formed XML but no project, so it gets past an XML parser and has to be refused
  // for its content.
  test::writeFile(path("bad.fcg"), "<File/>");
  EXPECT_EQ(cli({"info", path("bad.fcg")}).exitCode, 1);
  EXPECT_EQ(cli({"render", path("bad.fcg"), path("x.png")}).exitCode, 1);

  // A photo gone from the project folder: the page is still rendered, and
  // stderr names what is missing.
  ASSERT_TRUE(QFile::remove(path("p_FCG/UserImage/1.jpg")));
  const CliRun missing = cli({"render", path("p.fcg"), path("without.png")});
  // A missing photo is only a warning here: the exit code stays 0 and the page is written. With
  // --size a damaged picture fails the run, as the thumbnail test shows.
  EXPECT_EQ(missing.exitCode, 0);
  EXPECT_TRUE(missing.err.contains("These pictures of the project were not found:\n1.jpg"))
      << missing.err.toStdString();
  EXPECT_TRUE(QFile::exists(path("without.png")));
}

// The file manager's thumbnailer: `render --size N IN OUT`, OUT named as the
// file manager likes (no extension) and holding PNG.
TEST_F(CliTest, RenderSizeWritesAWholeThumbnailOrNothing) {
  Document d;
  d.Settings.Width = 300;
  d.Settings.Height = 200;
  test::RecordingPrompter prompter;
  d.RebuildPage(false, QSize(), prompter);
  TFileHead head = defaultFileHead();
  QString projectPath;
  const Translator english;
  ProjectContext context{d, head, projectPath, dir_.path(), prompter, english, QSize(800, 600)};
  ASSERT_TRUE(SaveProject(context, path("p.fcg"), false));

  ASSERT_EQ(cli({"render", "--size", "64", path("p.fcg"), path("thumb")}).exitCode, 0);
  // The output name has no extension to go by, so the file is read as PNG outright.
  Bitmap32 thumb;
  LoadPngFile(path("thumb"), thumb);
  EXPECT_EQ(thumb.width(), 64);
  // 200 * 64 / 300 is 42.67, and the height is rounded down.
  EXPECT_EQ(thumb.height(), 42);

  // A thumbnail service makes the output file and keeps it open: the picture
  // is read through that handle. The run leaves nothing in its TMPDIR, the
  // runtime folder included.
  {
    // Opening for read and write creates the file and keeps this handle on it. If the tool put a
    // new file in its place by renaming, the handle would still see the old, empty one.
    QFile held(path("held.png"));
    ASSERT_TRUE(held.open(QIODevice::ReadWrite));
    QTemporaryDir tmp;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TMPDIR", tmp.path());
    // Without this variable Qt makes its runtime folder under the temporary folder, so the check
    // for an empty TMPDIR covers that folder too.
    env.remove("XDG_RUNTIME_DIR");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(FOTELLE_CLI),
            {"render", "--size", "64", path("p.fcg"), held.fileName()});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    held.seek(0);
    EXPECT_TRUE(held.readAll().startsWith("\x89PNG")) << "read through the old handle";
    EXPECT_TRUE(QDir(tmp.path()).isEmpty()) << QDir(tmp.path()).entryList().join(' ').toStdString();
  }

  // A size of zero, one that is no number, one without a value, and a size together with --small,
  // which also sets the size.
  struct Case {
    QStringList args;
    int exitCode;
  } cases[] = {
      {{"--size", "0"}, 2},
      {{"--size", "many"}, 2},
      {{"--size"}, 2},
      {{"--size", "64", "--small"}, 2},
  };
  for (const Case& c : cases) {
    // The options come after the two file names, so that in the third case --size is the last
    // argument and has nothing behind it. The output name begins with "refused", which the check
    // at the end looks for.
    EXPECT_EQ(cli(QStringList{"render", path("p.fcg"), path("refused.png")} + c.args).exitCode,
              c.exitCode)
        << c.args.join(' ').toStdString();
  }
  // Never into the project's own folder, where its photos live.
  const QString own = path("p_FCG/UserImage/1.jpg");
  test::writeFile(own, "the project's photo");
  // The list of files and the photo's bytes are taken before the run. Compared afterwards, they
  // show that the photo was not overwritten and that no other file was left beside it.
  const QStringList pictures = QDir(path("p_FCG/UserImage")).entryList(QDir::Files);
  const QByteArray photo = test::readFile(own);
  const CliRun over = cli({"render", path("p.fcg"), own});
  EXPECT_EQ(over.exitCode, 2);
  EXPECT_TRUE(over.err.contains("project folder of an input")) << over.err.toStdString();
  EXPECT_EQ(test::readFile(own), photo);
  EXPECT_EQ(QDir(path("p_FCG/UserImage")).entryList(QDir::Files), pictures);
  test::writeFile(path("bad.fcg"), "<File/>");
  EXPECT_EQ(cli({"render", "--size", "64", path("bad.fcg"), path("bad.png")}).exitCode, 1);
  // A layer whose picture is damaged: no thumbnail of half the page.
  {
    Document withPhoto;
    withPhoto.Settings.Width = 300;
    withPhoto.Settings.Height = 200;
    withPhoto.RebuildPage(false, QSize(), prompter);
    SavePngFile(path("photo.png"), Bitmap32(30, 20, 0xFF112233u));
    withPhoto.addContentLayer(Bitmap32(30, 20, 0xFF112233u), lkPhoto, {10, 10, 40, 30},
                              path("photo.png"));
    TFileHead photoHead = defaultFileHead();
    QString photoPath;
    ProjectContext save{withPhoto, photoHead, photoPath,      dir_.path(),
                        prompter,  english,   QSize(800, 600)};
    ASSERT_TRUE(SaveProject(save, path("damaged.fcg"), false));
    // The project is saved whole first and its stored copy spoiled afterwards, so the project file
    // itself opens and only the layer's picture cannot be decoded.
    test::writeFile(path("damaged_FCG/UserImage/1.png"), "not a picture any more");
  }
  EXPECT_EQ(cli({"render", "--size", "64", path("damaged.fcg"), path("refused-damaged")}).exitCode,
            1);
  // An output that is a folder is refused with a reason.
  QDir(dir_.path()).mkpath("refused-folder");
  const CliRun folder = cli({"render", "--size", "64", path("p.fcg"), path("refused-folder")});
  EXPECT_EQ(folder.exitCode, 2);
  EXPECT_TRUE(folder.err.contains("the output is a folder")) << folder.err.toStdString();
  // Nothing was written for the refused and failed runs, not even a part.
  const QStringList left = QDir(dir_.path()).entryList(QDir::Files);
  // Only files are listed, so refused-folder, which the test made itself, does not count. The test
  // also made bad.fcg, which is why the whole name bad.png is looked for and not just "bad".
  for (const QString& name : left) {
    EXPECT_FALSE(name.startsWith("refused") || name.startsWith("bad.png") || name.contains(".part"))
        << name.toStdString();
  }
}

// The editor's "Download More Templates" from the command line: a pack's
// templates go to the user's own folder; a hostile pack is refused with its
// reason and the entry that gave it away.
TEST_F(CliTest, AddTemplatesInstallsAPackOrSaysWhyNot) {
  // The tools started below inherit this variable, so the templates go into this test's temporary
  // folder and not into those of the user running the tests.
  const test::ScopedEnvironment dataFolder("FOTELLE_DATA_DIR", QFile::encodeName(path("data")));
  using test::ArchiveEntry;
  // These are the parts an installable template needs: the project file, the folder it names with
  // Info.fcd in it, and the thumbnail. Without the folder or its Info.fcd, star would be left out
  // and the pack refused as holding no templates.
  ASSERT_TRUE(test::writeArchive(path("pack.tar.gz"), test::ArchiveFormat::TarGz,
                                 {{"pack/star.fcg", projectXml("star_FCG")},
                                  {"pack/star_FCG/Info.fcd", "info"},
                                  {"pack/star.jpg", "thumbnail"}}));
  // The ".." parts alone make the unpacker refuse the entry, before any file is written for it.
  ASSERT_TRUE(test::writeArchive(path("evil.zip"), test::ArchiveFormat::Zip,
                                 {{"../../evil.fcg", projectXml("evil_FCG")}}));
  QProcess p;
  p.start(QStringLiteral(FOTELLE_CLI), {"add-templates", path("pack.tar.gz")});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  EXPECT_TRUE(p.readAllStandardOutput().contains("added: star"));
  // The pack keeps its files under pack/, but only their own names are used when they are moved,
  // so star.fcg lies directly in the template folder.
  EXPECT_TRUE(QFile::exists(path("data/templates/star.fcg")));

  const CliRun refused = cli({"add-templates", path("evil.zip")});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_TRUE(refused.err.contains("outside its folder")) << refused.err.toStdString();
  // The entry is reported under the name it has in the archive, ".." parts included.
  EXPECT_TRUE(refused.err.contains("../../evil.fcg")) << refused.err.toStdString();
  EXPECT_EQ(cli({"add-templates"}).exitCode, 2);
}

}  // namespace
}  // namespace fotelle
