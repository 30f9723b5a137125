// Where a user's browsing starts: the photo folder tree at the Pictures folder
// inside the home folder, and the file dialogs in the folder of last time
// (kept across runs) or else the Pictures folder. Driven through the window's
// buttons and its real file dialogs.

#include "browse/widgets/thumb_grid_view.h"
#include "editor/main_window.h"
#include "editor/project/template_browser_dialog.h"
#include "imaging/picture_file.h"
#include "persistence/settings_file.h"
#include "support/test_pictures.h"
#include "support/window_fixture.h"

#include <QFile>
#include <QFileSystemModel>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace fotelle::test {
namespace {

class StartFoldersTest : public WindowFixture {
 protected:
  void SetUp() override {
    oldHome = qgetenv("HOME");
    oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(".config")));
    QDir dir(home.path());
    for (const char* folder : {".config", "Pictures/Holiday", "Documents", "Exports", "Music"})
      dir.mkpath(folder);
    SavePngFile(home.filePath("Pictures/beach.png"), noisePicture(40, 30, 3));
  }
  void TearDown() override {
    closeWindow();
    qputenv("HOME", oldHome);
    if (oldConfig.isEmpty()) {
      qunsetenv("XDG_CONFIG_HOME");
    } else {
      qputenv("XDG_CONFIG_HOME", oldConfig);
    }
  }
  // Clicks `caption` and answers the file dialog titled `title` it opens by
  // cancelling; gives the folder the dialog showed.
  QString folderOfDialogAfterClicking(const QString& caption, const QString& title) {
    QString shown;
    dialogs.expect(title, cancelFile(&shown));
    QPushButton* b = button(caption);
    if (b == nullptr) return "no button " + caption;
    QTest::mouseClick(b, Qt::LeftButton);
    return shown;
  }

  QTemporaryDir home;
  QByteArray oldHome, oldConfig;
};

TEST_F(StartFoldersTest, ThePhotoTreeShowsTheHomeFolderWithPicturesOpenAndItsPhotosListed) {
  openWindow();
  auto* tree = window->findChild<QTreeView*>("ShellTreeViewPhoto");
  ASSERT_NE(tree, nullptr);
  auto* model = qobject_cast<QFileSystemModel*>(tree->model());
  ASSERT_NE(model, nullptr);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return model->filePath(tree->currentIndex()) == home.filePath("Pictures"); }, 5000));
  EXPECT_EQ(model->filePath(tree->rootIndex()), home.path()) << "not the file system's root";
  const auto shownNames = [&](const QModelIndex& parent) {
    QStringList names;
    for (int row = 0; row < model->rowCount(parent); ++row)
      names << model->fileName(model->index(row, 0, parent));
    names.sort();
    return names;
  };
  const QStringList top{"Documents", "Exports", "Music", "Pictures"};  // .config is hidden
  EXPECT_TRUE(QTest::qWaitFor([&] { return shownNames(tree->rootIndex()) == top; }, 5000))
      << shownNames(tree->rootIndex()).join(", ").toStdString();
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return shownNames(tree->currentIndex()) == QStringList{"Holiday"}; }, 5000));
  EXPECT_TRUE(tree->isExpanded(tree->currentIndex())) << "Holiday shows under Pictures";
  // The tree follows its folder while the rows arrive.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return tree->viewport()->rect().contains(tree->visualRect(tree->currentIndex()).topLeft());
      },
      5000))
      << "Pictures is in view";
  EXPECT_EQ(tree->horizontalScrollBar()->value(), 0) << "names are read from their start";

  auto* grid = window->findChild<ThumbGridView*>("PicFileListPhoto");
  ASSERT_NE(grid, nullptr);
  ASSERT_TRUE(grid->browser().waitForLoader(20000));
  ASSERT_EQ(grid->browser().visibleItems().size(), 1u);
  EXPECT_EQ(grid->browser().visibleItems()[0]->name, "beach.png");
}

TEST_F(StartFoldersTest, FileDialogsStartInPicturesThenInTheFolderOfLastTimeAcrossRuns) {
  openWindow(nullptr);  // the window's own dialogs
  EXPECT_EQ(folderOfDialogAfterClicking("Open", "Open Project"), home.filePath("Pictures"));

  QTest::mouseClick(button("Save"), Qt::LeftButton);
  const QString picture = home.filePath("Exports/collage.png");
  QString shown;
  dialogs.expect("Save as Image", chooseFile(picture, &shown));
  QTest::mouseClick(button("Save as Image"), Qt::LeftButton);
  EXPECT_EQ(shown, home.filePath("Pictures"));
  ASSERT_TRUE(QFile::exists(picture)) << "the picture was saved where the user chose";
  EXPECT_EQ(folderOfDialogAfterClicking("Open", "Open Project"), home.filePath("Exports"));

  closeWindow();  // the folder is kept in the settings for the next run
  openWindow(nullptr);
  EXPECT_EQ(folderOfDialogAfterClicking("Open", "Open Project"), home.filePath("Exports"));
  QDir(home.filePath("Exports")).removeRecursively();
  EXPECT_EQ(folderOfDialogAfterClicking("Open", "Open Project"), home.filePath("Pictures"))
      << "a folder that is gone gives way to Pictures";
}

// Save as Template goes to the user's own template folder, never into the
// program's library; New Project then offers those templates beside the
// library's categories. A background picked from the library does not become
// where the next file dialog starts.
TEST_F(StartFoldersTest, TemplatesGoToTheUsersOwnFolderWhichNewProjectOffers) {
  openWindow(nullptr);
  const QString own = userTemplateFolder();
  ASSERT_FALSE(own.startsWith(window->state().programDir()));
  QString shown;
  dialogs.expect("Save as Template", chooseFile(own + "/party.fcg", &shown));
  window->action(ActionId::SaveAsTemplate)->trigger();
  EXPECT_EQ(shown, own);
  ASSERT_TRUE(QFile::exists(own + "/party.fcg"));
  EXPECT_TRUE(QFile::exists(own + "/party.jpg")) << "its thumbnail";

  bool offered = false, listed = false;
  dialogs.expect("New Project", [&](QDialog& chooser) {
    for (QPushButton* b : chooser.findChildren<QPushButton*>()) {
      if (b->accessibleName() != "MY TEMPLATES") continue;
      offered = true;
      QTest::mouseClick(b, Qt::LeftButton);
      return;
    }
    chooser.reject();
  });
  dialogs.expect("Template", as<TemplateBrowserDialog>([&](TemplateBrowserDialog& browser) {
                   for (int i = 0; i < browser.tileCount(); ++i)
                     listed |= browser.tile(i)->caption() == "Party";
                   browser.reject();
                 }));
  window->action(ActionId::NewProject)->trigger();
  EXPECT_TRUE(offered);
  EXPECT_TRUE(listed);
}

}  // namespace
}  // namespace fotelle::test
