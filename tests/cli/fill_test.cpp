// fotelle-cli fill, and the generated template library run through fill and
// render.

#include "cli/cli_run.h"
#include "commands/placing.h"
#include "core/layer_kind.h"
#include "core/new_rot_layer.h"
#include "framing/subject_framing.h"
#include "i18n/ini_file.h"
#include "i18n/language.h"
#include "imaging/picture_file.h"
#include "persistence/project_io.h"
#include "persistence/project_xml.h"
#include "support/portrait.h"
#include "support/recording_prompter.h"
#include "support/test_pictures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fotelle {
namespace {

using test::cli;
using test::CliRun;

class FillTest : public testing::Test {
 protected:
  void SetUp() override {
    // A template with three placeholders, listed bottom first: left, middle,
    // right; the middle one is rotated.
    Document d;
    d.Settings.Width = 600;
    d.Settings.Height = 200;
    d.RebuildPage(false, QSize(), prompter);
    for (int i = 0; i < 3; ++i) {
      TNewRotLayer* l = d.addContentLayer(Bitmap32(10, 10, 0xFFFFFFFFu), lkPlaceholder,
                                          {20.0f + i * 200, 20, 180.0f + i * 200, 180});
      if (i == 1) l->SetAngle(10);
    }
    TFileHead head = defaultFileHead();
    QString projectPath;
    ProjectContext c{d, head, projectPath, dir_.path(), prompter, english, QSize(800, 600)};
    ASSERT_TRUE(SaveProject(c, path("t.fcg"), true));
    const uint32_t colours[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};
    for (int i = 0; i < 4; ++i)
      SaveJpegFile(path(QString("p%1.jpg").arg(i)), Bitmap32(50, 40, colours[i]));
  }
  QString path(const QString& name) const { return dir_.filePath(name); }
  QStringList photos(int n) const {
    QStringList list;
    for (int i = 0; i < n; ++i) list << path(QString("p%1.jpg").arg(i));
    return list;
  }
  // The kinds of the content layers of a saved project, bottom first.
  std::vector<uint8_t> kindsOf(const QString& file, Document& d) {
    TFileHead head;
    QString projectPath;
    ProjectContext c{d, head, projectPath, dir_.path(), prompter, english, QSize(800, 600)};
    EXPECT_TRUE(OpenProject(c, file, false));
    std::vector<uint8_t> kinds;
    for (int i = 0; i < d.Layers.count(); ++i)
      if (TNewRotLayer* l = d.Layers.contentAt(i)) kinds.push_back(l->Kind);
    return kinds;
  }

  QTemporaryDir dir_;
  test::RecordingPrompter prompter;
  const Translator english;
};

TEST_F(FillTest, FillsPlaceholdersFromTheBottomUpAndLeavesTheRest) {
  struct Case {
    int photos;
    std::vector<uint8_t> kinds;
  } cases[] = {
      {1, {lkPhoto, lkPlaceholder, lkPlaceholder}},
      {3, {lkPhoto, lkPhoto, lkPhoto}},
  };
  for (const Case& c : cases) {
    const QString out = path(QString("out%1.fcg").arg(c.photos));
    const CliRun r = cli(QStringList{"fill", path("t.fcg"), out} + photos(c.photos));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    Document d;
    EXPECT_EQ(kindsOf(out, d), c.kinds) << c.photos;
    // The first photo (red) went into the bottom placeholder, which keeps its
    // place; the rotated one keeps its angle.
    TNewRotLayer* first = d.Layers.contentAt(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Location.Left, 20);
    EXPECT_EQ(first->Location.Right, 180);
    EXPECT_GT(redOf(first->Bitmap.pixel(5, 5)), 200);
    EXPECT_LT(greenOf(first->Bitmap.pixel(5, 5)), 60);
    if (c.photos == 3) {
      EXPECT_FLOAT_EQ(d.Layers.contentAt(1)->Angle, 10);
      EXPECT_GT(blueOf(d.Layers.contentAt(2)->Bitmap.pixel(5, 5)), 200);
    }
    EXPECT_EQ(cli({"render", out, path("out.png")}).exitCode, 0);
  }
}

// A thumbnailer's sandbox shows only the project file: the preview the
// project keeps stands in for its page. Without one the run fails quietly.
TEST_F(FillTest, AProjectFileAloneStillGivesItsThumbnail) {
  ASSERT_EQ(cli(QStringList{"fill", path("t.fcg"), path("filled.fcg")} + photos(3)).exitCode, 0);
  QTemporaryDir sandbox;
  const QString alone = sandbox.filePath("gnome-desktop-file-to-thumbnail.fcg");
  ASSERT_TRUE(QFile::copy(path("filled.fcg"), alone));
  ASSERT_EQ(cli({"render", "--size", "64", alone, sandbox.filePath("thumb.png")}).exitCode, 0);
  Bitmap32 thumb;
  LoadPngFile(sandbox.filePath("thumb.png"), thumb);
  EXPECT_EQ(thumb.width(), 64);
  // The bottom photo (red) shows where it stands on the page.
  Bitmap32 full;
  ASSERT_EQ(cli({"render", "--size", "64", path("filled.fcg"), path("full.png")}).exitCode, 0);
  LoadPngFile(path("full.png"), full);
  EXPECT_EQ(thumb.height(), full.height());
  const uint32_t a = thumb.pixel(10, 10), b = full.pixel(10, 10);
  EXPECT_NEAR(redOf(a), redOf(b), 40);
  EXPECT_NEAR(greenOf(a), greenOf(b), 40);

  const QString bare = sandbox.filePath("bare.fcg");
  test::writeFile(bare, projectXml("bare_FCG"));
  const CliRun quiet = cli({"render", "--size", "64", bare, sandbox.filePath("bare.png")});
  EXPECT_EQ(quiet.exitCode, 1);
  EXPECT_FALSE(quiet.err.contains("rror")) << quiet.err.toStdString();
  EXPECT_FALSE(QFile::exists(sandbox.filePath("bare.png")));
}

TEST_F(FillTest, RefusesWhatWouldLoseWorkOrCannotBeDone) {
  struct Case {
    QStringList args;
    int exitCode;
    const char* mentions;
  } cases[] = {
      {QStringList{"fill", path("t.fcg"), path("o.fcg")} + photos(4), 1,
       "4 photos given, but the template has 3 placeholders"},
      {{"fill", path("t.fcg"), path("o.fcg"), path("missing.jpg")}, 1, "Picture does not exists!"},
      {{"fill", path("t.fcg"), path("t.fcg"), path("p0.jpg")}, 2, "would replace its template"},
      // The thumbnail beside the template: its folder would be the template's.
      {{"fill", path("t.fcg"), path("t.jpg"), path("p0.jpg")}, 2, "named *.fcg"},
      {{"fill", path("t.fcg"), path("t.FCG"), path("p0.jpg")}, 2, "the template's folder"},
      {{"fill", path("t.fcg"), path("link.fcg"), path("p0.jpg")}, 2, "symbolic link"},
      {{"fill", path("t.fcg"), path("t_FCG/inside.fcg"), path("p0.jpg")}, 2, "template's folder"},
      // A file of the user's where the project folder would go.
      {{"fill", path("t.fcg"), path("taken.fcg"), path("p0.jpg")}, 2, "in the way"},
      // A photo inside the folder the save would replace.
      {{"fill", path("t.fcg"), path("mine.fcg"), path("mine_FCG/p.jpg")}, 2, "a photo lies in"},
      {{"fill", path("none.fcg"), path("o.fcg"), path("p0.jpg")}, 1, ""},
      {{"fill", path("t.fcg"), path("o.fcg")}, 2, "usage"},
  };
  ASSERT_TRUE(QFile::link(path("elsewhere.fcg"), path("link.fcg")));
  test::writeFile(path("taken_FCG"), "mine");
  QDir(dir_.path()).mkpath("mine_FCG");
  ASSERT_TRUE(QFile::copy(path("p0.jpg"), path("mine_FCG/p.jpg")));
  const QStringList before =
      QDir(dir_.path())
          .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
  for (const Case& c : cases) {
    const CliRun r = cli(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains(c.mentions)) << r.err.toStdString();
    EXPECT_EQ(QDir(dir_.path())
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              before)
        << c.args.join(' ').toStdString();
  }
  // The template is untouched.
  Document d;
  TFileHead head;
  QString projectPath;
  ProjectContext ctx{d, head, projectPath, dir_.path(), prompter, english, QSize(800, 600)};
  ASSERT_TRUE(OpenProject(ctx, path("t.fcg"), true));
  EXPECT_EQ(d.Layers.contentAt(0)->Kind, lkPlaceholder);
  EXPECT_FALSE(QFileInfo::exists(path("t_FCG/inside.fcg")));
  EXPECT_EQ(test::readFile(path("taken_FCG")), "mine");
}

// fill puts a photo into a placeholder as a drop on it does: the same crop,
// framed on her face; --no-framing centres it.
TEST_F(FillTest, FillFramesAPhotoAsADropDoesAndNoFramingCentresIt) {
  // A template of one tall slot, and the portrait at the right edge of a
  // larger picture, where a centred crop would cut her off.
  {
    Document d;
    d.Settings.Width = 1200;
    d.Settings.Height = 1200;
    d.RebuildPage(false, QSize(), prompter);
    d.addContentLayer(Bitmap32(10, 10, 0xFFFFFFFFu), lkPlaceholder, {100, 100, 400, 1000});
    TFileHead head = defaultFileHead();
    QString projectPath;
    ProjectContext c{d, head, projectPath, dir_.path(), prompter, english, QSize(800, 600)};
    ASSERT_TRUE(SaveProject(c, path("tall.fcg"), true));
  }
  const QPoint at(2400 - 1024, 288);
  SaveJpegFile(path("portrait.jpg"), test::portraitOnCanvas(QSize(2400, 1600), at, 2));
  const QRect face = test::onCanvas(test::kPortraitFace, at, 2);
  const auto cropOf = [&](const QString& file) {
    Document d;
    EXPECT_EQ(kindsOf(file, d), std::vector<uint8_t>{lkPhoto});
    return d.Layers.contentAt(0) ? d.Layers.contentAt(0)->CropRect : IntRect{};
  };

  const CliRun filled = cli({"fill", path("tall.fcg"), path("filled.fcg"), path("portrait.jpg")});
  ASSERT_EQ(filled.exitCode, 0) << filled.err.toStdString();
  const IntRect byFill = cropOf(path("filled.fcg"));
  EXPECT_TRUE(face.left() >= byFill.Left && face.x() + face.width() <= byFill.Right + 1);

  // The drop, in this process with an analyser of its own.
  Document d;
  TFileHead head;
  QString projectPath;
  ProjectContext c{d, head, projectPath, dir_.path(), prompter, english, QSize(800, 600)};
  ASSERT_TRUE(OpenProject(c, path("tall.fcg"), true));
  TUnReDo history;
  EditorHooks hooks;
  framing::SubjectFraming framing{QString()};
  EditContext edit{d, history, hooks, prompter, dir_.path(), QSize(800, 600)};
  edit.framing = &framing;
  TNewRotLayer* target = d.Layers.contentAt(0);
  ASSERT_NE(DropPhoto(edit, path("portrait.jpg"), QPointF(0, 0), target), nullptr);
  EXPECT_EQ(d.Layers.contentAt(0)->CropRect, byFill);

  const CliRun centred =
      cli({"fill", path("tall.fcg"), path("centred.fcg"), path("portrait.jpg"), "--no-framing"});
  ASSERT_EQ(centred.exitCode, 0) << centred.err.toStdString();
  const IntRect byCentre = cropOf(path("centred.fcg"));
  EXPECT_EQ(byCentre.Left, (2400 - (byFill.width() + 1)) / 2);
  EXPECT_EQ(byCentre.width(), byFill.width());
}

// The library the build writes beside the programs: every template opens and
// renders, and a few filled with the sample photos are kept as examples.
TEST(GeneratedLibraryTest, EveryTemplateRendersAndFillsWithTheSamplePhotos) {
  const QDir program = QFileInfo(QStringLiteral(FOTELLE_CLI)).absoluteDir();
  if (!program.exists("template") || !program.exists("Photos"))
    GTEST_SKIP() << "no generated library in " << program.path().toStdString();
  QStringList templates;
  QDirIterator it(program.filePath("template"), {"*.fcg"}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) templates << it.next();
  templates.sort();
  EXPECT_GE(templates.size(), 100);
  // The sample photos at half size: the examples look the same at the size
  // of their places, and each is decoded twice (fill, render).
  QTemporaryDir work;
  const QStringList samplePhotos = test::smallerSamplePhotos(program, work.path(), 2);
  ASSERT_GE(samplePhotos.size(), 12);

  const QString collages = QStringLiteral(FOTELLE_BUILD_DIR) + "/test-output/collages";
  QDir().mkpath(collages);
  int photoIndex = 0;
  for (int i = 0; i < templates.size(); ++i) {
    const QString& t = templates[i];
    const QString name = QFileInfo(t).completeBaseName();
    EXPECT_TRUE(QFile::exists(QFileInfo(t).absoluteDir().filePath(name + ".jpg")))
        << name.toStdString();
    // Every eighth template is filled and rendered below (every place of
    // every template takes a photo in commands/library_templates_test); the
    // others are rendered as they are.
    if (i % 8 != 0) {
      const CliRun rendered = cli({"render", t, work.filePath("t.png"), "--small"});
      EXPECT_EQ(rendered.exitCode, 0) << name.toStdString() << rendered.err.toStdString();
      continue;
    }
    // Fill the template with as many sample photos as it takes.
    Document d;
    test::RecordingPrompter prompter;
    const Translator english;
    TFileHead head;
    QString projectPath;
    ProjectContext c{d, head, projectPath, program.path(), prompter, english, QSize(800, 600)};
    c.forExport = true;  // only its places are counted
    ASSERT_TRUE(OpenProject(c, t, true)) << name.toStdString();
    QStringList args{"fill", t, work.filePath(name + ".fcg")};
    for (int k = 0; k < d.Layers.count(); ++k)
      if (d.Layers.contentAt(k) && d.Layers.contentAt(k)->Kind == lkPlaceholder)
        args << samplePhotos[photoIndex++ % samplePhotos.size()];
    const CliRun filled = cli(args);
    ASSERT_EQ(filled.exitCode, 0) << name.toStdString() << filled.err.toStdString();
    const CliRun out =
        cli({"render", work.filePath(name + ".fcg"), collages + "/" + name + ".jpg"});
    EXPECT_EQ(out.exitCode, 0) << name.toStdString() << out.err.toStdString();
  }
}

// What a translation must keep of its English text: the places the program
// fills in (%1, %2, %s) and the marks it reads (the asterisks of a key that
// stands out), each as often as the English has it.
QStringList keptMarks(const QString& text) {
  QStringList marks;
  static const QRegularExpression mark(R"(%[0-9s]|\*\*)");
  for (const QRegularExpressionMatch& m : mark.globalMatch(text)) marks << m.captured();
  marks.sort();
  return marks;
}

TEST(GeneratedLibraryTest, LanguageFilesCoverEveryTextOfTheProgram) {
  const QDir program = QFileInfo(QStringLiteral(FOTELLE_CLI)).absoluteDir();
  if (!program.exists("Languages/template.ini"))
    GTEST_SKIP() << "no generated library in " << program.path().toStdString();
  const IniFile blank = IniFile::read(program.filePath("Languages/template.ini"));
  for (const QString& key : englishTexts()) {
    EXPECT_TRUE(blank.contains("String", key)) << key.toStdString();
    EXPECT_TRUE(blank.value("String", key).isEmpty()) << key.toStdString();
  }
  const struct {
    const char* file;
    const char* name;
    const char* locale;
  } shipped[] = {{"de.ini", "Deutsch", "de"},
                 {"fr.ini", "Français", "fr"},
                 {"es.ini", "Español", "es"},
                 {"it.ini", "Italiano", "it"},
                 {"nl.ini", "Nederlands", "nl"},
                 {"pl.ini", "Polski", "pl"},
                 {"pt_BR.ini", "Português (Brasil)", "pt_BR"}};
  for (const auto& language : shipped) {
    SCOPED_TRACE(language.file);
    const IniFile file = IniFile::read(program.filePath(QString("Languages/") + language.file));
    EXPECT_EQ(file.value("Info", "Language"), QString::fromUtf8(language.name));
    EXPECT_EQ(file.value("Info", "Locale"), language.locale);
    for (const QString& key : englishTexts()) {
      const QString text = file.value("String", key);
      EXPECT_FALSE(text.trimmed().isEmpty()) << key.toStdString();
      EXPECT_EQ(keptMarks(text), keptMarks(key))
          << key.toStdString() << " = " << text.toStdString();
    }
  }
  // The translators' template is never offered as a language.
  const LanguageList list = ScanLanguages(program.path());
  EXPECT_EQ(list.menu.size(), std::size(shipped));
  EXPECT_FALSE(list.files.contains("template.ini"));
}

// Each shipped language has its help, translated whole: the same sections,
// list items and keyboard rows as the English page.
TEST(GeneratedLibraryTest, EveryLanguageHasItsHelp) {
  const QDir program = QFileInfo(QStringLiteral(FOTELLE_CLI)).absoluteDir();
  if (!program.exists("help/index.html"))
    GTEST_SKIP() << "no generated library in " << program.path().toStdString();
  const auto shape = [](const QString& html) {
    QStringList counts;
    for (const char* tag : {"<h2>", "<li>", "<tr>", "<kbd>", "<b>"})
      counts << QString("%1 %2").arg(tag).arg(html.count(tag));
    return counts;
  };
  const QString english = test::readFile(program.filePath("help/index.html"));
  for (const LanguageMenuItem& item : ScanLanguages(program.path()).menu) {
    const Translator language(program.path(), ScanLanguages(program.path()).files, item.index);
    SCOPED_TRACE(language.locale().toStdString());
    const QString page = HelpPage(program.path(), language.locale());
    ASSERT_NE(page, program.filePath("help/index.html")) << "no help of its own";
    const QString html = test::readFile(page);
    EXPECT_EQ(shape(html), shape(english));
    EXPECT_TRUE(html.contains("<style>")) << "the shared look is written in";
    EXPECT_TRUE(
        html.contains(QString("lang=\"%1\"").arg(QString(language.locale()).replace('_', '-'))));
  }
}

}  // namespace
}  // namespace fotelle
