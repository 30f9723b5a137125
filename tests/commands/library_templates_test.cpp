// The library the build writes: enough to browse, and camera-sized sample
// photos that fill every place of every template without the low-resolution
// warning. (Rendering every template is checked through fotelle-cli in
// cli/fill_test.cpp.)

#include "commands/edit_context.h"
#include "commands/page_settings_commands.h"
#include "commands/placing.h"
#include "commands/template_texts.h"
#include "core/layer_kind.h"
#include "core/new_rot_layer.h"
#include "core/rot_rubberband_layer.h"
#include "core/selection.h"
#include "i18n/language.h"
#include "imaging/picture_file.h"
#include "persistence/project_io.h"
#include "persistence/template_library.h"
#include "persistence/templates.h"
#include "support/recording_prompter.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fotelle {
namespace {

// Checks the generated library on disk: one test counts and reads what can be browsed and looks up
// its translations, the other opens the template files and fills them with the sample photos. Both
// reach everything through the program folder and are skipped when its template or Photos folder
// is absent. In the second test a photo goes into a placeholder first and the layer is selected
// afterwards, because the low-resolution warning is asked of the selection frame.
class LibraryTemplatesTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!program.exists("template") || !program.exists("Photos"))
      GTEST_SKIP() << "no generated library in " << program.path().toStdString();
  }
  // The path is fixed at compile time by the FOTELLE_PROGRAM_DIR macro.
  QDir program{QStringLiteral(FOTELLE_PROGRAM_DIR)};
};

TEST_F(LibraryTemplatesTest, TheLibraryHasEnoughToBrowse) {
  const QStringList categories = TemplateCategories(program.filePath("template"));
  EXPECT_GE(categories.size(), 12);
  int templates = 0, withFolders = 0, withProducts = 0;
  const Translator english;
  for (const QString& category : categories) {
    const QString folder = program.filePath("template/" + category);
    EXPECT_TRUE(QFileInfo::exists(folder + ".jpg")) << category.toStdString();
    for (const TemplateTile& t : TemplateTiles(folder, {}, english)) {
      Bitmap32 thumb;
      test::RecordingPrompter quiet;
      ASSERT_TRUE(LoadPictureFile(t.thumbnail, thumb, quiet)) << t.thumbnail.toStdString();
      EXPECT_TRUE(thumb.width() == 135 || thumb.height() == 92) << t.thumbnail.toStdString();
      ++templates;
    }
    for (const TemplateTile& folderTile : FolderTiles(folder, 0))
      EXPECT_FALSE(folderTile.thumbnail.isEmpty()) << folderTile.target.toStdString();
    withFolders += !FolderTiles(folder, 0).isEmpty();
    withProducts += !FolderTiles(folder, 1).isEmpty();
  }
  EXPECT_GE(templates, 100);
  // Categories with natural sub-groups (seasons, holidays, invitations and
  // albums, a calendar's years) show them as folders; Travel has products
  // inside its places.
  EXPECT_GE(withFolders, 8);
  EXPECT_GE(withProducts, 1);

  // Every shipped language names every category, folder and template ...
  const LanguageList list = ScanLanguages(program.path());
  EXPECT_EQ(list.menu.size(), 7u);
  for (const LanguageMenuItem& item : list.menu) {
    const QString file = list.files[item.index];
    SCOPED_TRACE(file.toStdString());
    const Translator other(program.path(), list.files, item.index);
    const auto named = [&other](const QString& name) {
      // A year needs no translation.
      return name.toInt() > 0 || other.text(Capitalize(name), "\x01") != "\x01";
    };
    QDirIterator folders(program.filePath("template"), QDir::Dirs | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (folders.hasNext()) {
      const QFileInfo folder(folders.next());
      if (folder.fileName().endsWith("_FCG") || folder.path().contains("_FCG")) continue;
      EXPECT_TRUE(named(folder.fileName())) << folder.filePath().toStdString();
    }
    for (const TemplateTile& t : TemplateTiles(program.filePath("template"), {}, english))
      EXPECT_TRUE(named(t.name)) << t.name.toStdString();
    // ... and every mask, frame and clip art of the library.
    for (const char* library : {"Masks", "Frames", "Cliparts"}) {
      QDirIterator it(program.filePath(library), QDir::Files, QDirIterator::Subdirectories);
      while (it.hasNext()) {
        const QFileInfo asset(it.next());
        if (asset.dir().dirName() == "Customize") continue;
        EXPECT_TRUE(named(asset.dir().dirName())) << asset.filePath().toStdString();
        EXPECT_TRUE(named(asset.completeBaseName())) << asset.filePath().toStdString();
      }
    }
  }
}

// A table over the whole library: each template with photos in every place,
// and its page stored as the entry of the size list it is, so the Image
// Settings dialog opens on it.
TEST_F(LibraryTemplatesTest, EveryPlaceTakesASamplePhotoAndThePageIsAListedSize) {
  std::vector<Bitmap32> photos;
  test::RecordingPrompter prompter;
  for (const QString& name : QDir(program.filePath("Photos")).entryList({"*.jpg"}, QDir::Files)) {
    Bitmap32 photo;
    ASSERT_TRUE(LoadPictureFile(program.filePath("Photos/" + name), photo, prompter));
    EXPECT_GE(photo.width(), 4000) << name.toStdString();
    EXPECT_GE(photo.height(), 3000) << name.toStdString();
    photos.push_back(photo);
  }
  ASSERT_FALSE(photos.empty());

  QDirIterator it(program.filePath("template"), {"*.fcg"}, QDir::Files,
                  QDirIterator::Subdirectories);
  int templates = 0;
  size_t next = 0;
  while (it.hasNext()) {
    const QString file = it.next();
    SCOPED_TRACE(file.toStdString());
    Document d;
    const Translator english;
    TFileHead head;
    QString projectPath;
    ProjectContext c{d, head, projectPath, program.path(), prompter, english, QSize(800, 600)};
    c.forExport = true;  // no screen shows it: no view pictures are made
    ASSERT_TRUE(OpenProject(c, file, true)) << prompter.errors().join(" ").toStdString();
    EXPECT_TRUE(projectPath.isEmpty());
    EXPECT_EQ(d.Settings.CollageSizeType, 0);
    EXPECT_EQ(PredefinedSizeOf(d.Settings.Width, d.Settings.Height), d.Settings.PredifineType);
    EXPECT_EQ(d.Settings.WidthUnit, kUnitInch);
    EXPECT_EQ(SettingsAsShown(d.Settings), d.Settings);

    TUnReDo history;
    EditorHooks hooks;
    EditContext edit{d, history, hooks, prompter, program.path(), QSize(800, 600)};
    int places = 0;
    for (int i = 0; i < d.Layers.count(); ++i) {
      TNewRotLayer* layer = d.Layers.contentAt(i);
      if (layer == nullptr || layer->Kind != lkPlaceholder) continue;
      ++places;
      ASSERT_TRUE(ReplacePicture(edit, *layer, photos[next++ % photos.size()]));
      TRotRubberbandLayer* frame = SelectLayer(d, layer);
      ASSERT_NE(frame, nullptr);
      EXPECT_FALSE(frame->showsLowResolutionWarning())
          << "place " << places << " " << layer->Location.width() << " x "
          << layer->Location.height();
      DeselectAll(d);
    }
    EXPECT_GT(places, 0);
    // Every title is written in every language, its own text the English.
    for (int i = 0; i < d.Layers.count(); ++i) {
      const TNewRotLayer* layer = d.Layers.contentAt(i);
      if (layer == nullptr || layer->Kind != lkText) continue;
      EXPECT_EQ(layer->TextTranslations.keys(),
                (QStringList{"de", "en", "es", "fr", "it", "nl", "pl", "pt_BR"}))
          << layer->Text.toStdString();
      EXPECT_EQ(layer->TextTranslations.value("en"), layer->Text);
    }
    EXPECT_EQ(prompter.errors(), QStringList());
    ++templates;
  }
  EXPECT_GE(templates, 100);
}

// Templates opened in another language, as New Project opens them there.
TEST_F(LibraryTemplatesTest, TemplatesOpenInTheUsersLanguage) {
  const struct {
    const char* file;
    const char* locale;
    QStringList texts;  // the text layers' texts, bottom first
  } cases[] = {
      {"Birthday/balloons and cake.fcg", "de", {"Alles Gute zum Geburtstag"}},
      {"Birthday/balloons and cake.fcg", "pt_BR", {"Feliz aniversário"}},
      {"Travel/Beach/Beach postcards/sunny coast.fcg",
       "pl",
       {QString::fromUtf8("Słoneczne wybrzeże")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.locale);
    Document d;
    test::RecordingPrompter prompter;
    const Translator english;
    TFileHead head;
    QString projectPath;
    ProjectContext open{d, head, projectPath, program.path(), prompter, english, QSize(800, 600)};
    ASSERT_TRUE(OpenProject(open, program.filePath(QString("template/") + c.file), true));
    TUnReDo history;
    EditorHooks hooks;
    EditContext edit{d, history, hooks, prompter, program.path(), QSize(800, 600)};
    TranslateTemplateTexts(edit, c.locale);
    QStringList texts;
    for (int i = 0; i < d.Layers.count(); ++i)
      if (const TNewRotLayer* l = d.Layers.contentAt(i); l && l->Kind == lkText) texts << l->Text;
    EXPECT_EQ(texts, c.texts);
  }
}

// A calendar page is the calendar of the language: month and weekdays in its
// words, the week starting on its first day (January 2027 begins on a Friday).
TEST_F(LibraryTemplatesTest, ACalendarPageIsTheCalendarOfTheLanguage) {
  const QDir calendar(program.filePath("template/Calendar"));
  const QStringList years = calendar.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  ASSERT_FALSE(years.isEmpty());
  const QString january = calendar.filePath(years.first() + "/01 january.fcg");
  if (years.first() != "2027") GTEST_SKIP() << "the weeks below are those of January 2027";
  const struct {
    const char* locale;
    const char* title;
    const char* firstColumn;  // the heading of the week's first day
  } cases[] = {
      {"", "January 2027", "Sun"},
      {"de", "Januar 2027", "Mo"},
      {"pt_BR", "Janeiro 2027", "Dom"},
      {"pl", "Styczeń 2027", "Pon"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    Document d;
    test::RecordingPrompter prompter;
    const Translator english;
    TFileHead head;
    QString projectPath;
    ProjectContext open{d, head, projectPath, program.path(), prompter, english, QSize(800, 600)};
    ASSERT_TRUE(OpenProject(open, january, true));
    TUnReDo history;
    EditorHooks hooks;
    EditContext edit{d, history, hooks, prompter, program.path(), QSize(800, 600)};
    TranslateTemplateTexts(edit, c.locale);
    QStringList texts;
    for (int i = 0; i < d.Layers.count(); ++i)
      if (const TNewRotLayer* l = d.Layers.contentAt(i); l && l->Kind == lkText) texts << l->Text;
    // The title, then a heading and a column of days for each weekday.
    ASSERT_EQ(texts.size(), 15);
    EXPECT_EQ(texts[0], QString::fromUtf8(c.title));
    EXPECT_EQ(texts[1], QString::fromUtf8(c.firstColumn));
    // Friday the 1st: in the fifth column of a week from Monday, the sixth
    // of one from Sunday.
    const bool fromSunday = QString(c.locale).isEmpty() || QString(c.locale) == "pt_BR";
    EXPECT_TRUE(texts[fromSunday ? 12 : 10].startsWith("1\r\n8\r\n"))
        << texts.join('|').toStdString();
    EXPECT_EQ(texts[2].split("\r\n").size(), 6) << "six weeks in every column";
  }
}

// Next year's calendar is one command: the generator adds the month pages of
// a year to a library it wrote, beside the years already there.
TEST_F(LibraryTemplatesTest, AnotherYearsCalendarIsOneCommand) {
  const QString generator = QStringLiteral(FOTELLE_ASSETGEN);
  if (!QFileInfo::exists(generator)) GTEST_SKIP() << "no generator in this build";
  QTemporaryDir library;
  // What the month pages are made of: the clip art and backgrounds.
  for (const char* part : {"Cliparts", "background", "template/Calendar"}) {
    QDirIterator it(program.filePath(part), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString from = it.next();
      const QString to = library.filePath(program.relativeFilePath(from));
      QDir().mkpath(QFileInfo(to).absolutePath());
      ASSERT_TRUE(QFile::copy(from, to));
    }
  }
  const QStringList before =
      QDir(library.filePath("template/Calendar")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  QProcess run;
  run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  run.start(generator, {"--calendar", "2031", library.path()});
  ASSERT_TRUE(run.waitForFinished(120000));
  ASSERT_EQ(run.exitCode(), 0);
  const QDir year(library.filePath("template/Calendar/2031"));
  EXPECT_EQ(year.entryList({"*.fcg"}).size(), 12);
  EXPECT_TRUE(QFileInfo::exists(library.filePath("template/Calendar/2031.jpg")));
  for (const QString& kept : before)
    EXPECT_TRUE(
        QFileInfo::exists(library.filePath("template/Calendar/" + kept + "/01 january.fcg")));
  // 1 March 2031 is a Saturday: the last column of a week from Monday.
  Document d;
  test::RecordingPrompter prompter;
  const Translator english;
  TFileHead head;
  QString projectPath;
  ProjectContext open{d, head, projectPath, library.path(), prompter, english, QSize(800, 600)};
  ASSERT_TRUE(OpenProject(open, year.filePath("03 march.fcg"), true));
  TUnReDo history;
  EditorHooks hooks;
  EditContext edit{d, history, hooks, prompter, library.path(), QSize(800, 600)};
  TranslateTemplateTexts(edit, "de");
  EXPECT_EQ(d.Layers.contentAt(d.Layers.count() - 15)->Text, "März 2031");
  EXPECT_TRUE(d.Layers.contentAt(d.Layers.count() - 3)->Text.startsWith("1\r\n8\r\n"));
  // A year outside the calendar is refused, and nothing is written.
  run.start(generator, {"--calendar", "20310", library.path()});
  ASSERT_TRUE(run.waitForFinished(60000));
  EXPECT_EQ(run.exitCode(), 2);
}

}  // namespace
}  // namespace fotelle
