// The library the build writes: enough to browse, and camera-sized sample
// photos that fill every place of every template without the low-resolution
// warning. (Rendering every template is checked through fotelle-cli in
// cli/fill_test.cpp.)

#include "commands/edit_context.h"
#include "commands/page_settings_commands.h"
#include "commands/placing.h"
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

#include <gtest/gtest.h>

namespace fotelle {
namespace {

class LibraryTemplatesTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!program.exists("template") || !program.exists("Photos"))
      GTEST_SKIP() << "no generated library in " << program.path().toStdString();
  }
  QDir program{QStringLiteral(FOTELLE_PROGRAM_DIR)};
};

TEST_F(LibraryTemplatesTest, TheLibraryHasEnoughToBrowse) {
  const QStringList categories = TemplateCategories(program.filePath("template"));
  EXPECT_GE(categories.size(), 6);
  int templates = 0, withProducts = 0;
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
    withProducts += !FolderTiles(folder, 1).isEmpty();
  }
  EXPECT_GE(templates, 48);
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
    EXPECT_EQ(prompter.errors(), QStringList());
    ++templates;
  }
  EXPECT_GE(templates, 48);
}

}  // namespace
}  // namespace fotelle
