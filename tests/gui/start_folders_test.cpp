// Where a user's browsing starts: the photo folder tree at the Pictures folder
// inside the home folder, and the file dialogs in the folder of last time
// (kept across runs) or else the Pictures folder. Driven through the window's
// buttons and its real file dialogs.

#include "browse/widgets/thumb_grid_view.h"
#include "editor/main_window.h"
#include "imaging/picture_file.h"
#include "support/recording_prompter.h"
#include "support/test_pictures.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>

namespace fotelle::test {
namespace {

class StartFoldersTest : public ::testing::Test {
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
    window.reset();
    qputenv("HOME", oldHome);
    if (oldConfig.isEmpty()) {
      qunsetenv("XDG_CONFIG_HOME");
    } else {
      qputenv("XDG_CONFIG_HOME", oldConfig);
    }
  }
  void open(Prompter* prompter) {
    window = std::make_unique<MainWindow>(program.path(), settings.filePath("cfg.ini"), prompter);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }
  QPushButton* button(const QString& caption) {
    for (QPushButton* b : window->findChildren<QPushButton*>())
      if (b->text() == caption) return b;
    return nullptr;
  }
  // Clicks `caption` and answers the file dialog it opens with `answer`;
  // gives the folder the dialog showed first.
  QString dialogFolderAfterClicking(const QString& caption,
                                    const std::function<void(QFileDialog*)>& answer) {
    QString shown;
    QTimer poll;
    poll.setInterval(20);
    int ticksOpen = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr || !dialog->isVisible()) return;
      if (ticksOpen == 0) shown = dialog->directory().absolutePath();
      // Answered again while it stays open: on a slow (sanitized) build the
      // dialog may still be setting itself up when first seen and drop the
      // first answer. Typing the name and pressing Return again is harmless.
      if (ticksOpen++ % 25 == 0) answer(dialog);
    });
    poll.start();
    QPushButton* b = button(caption);
    if (b == nullptr) return "no button " + caption;
    QTest::mouseClick(b, Qt::LeftButton);
    return shown;
  }
  static void cancel(QFileDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); }

  QTemporaryDir home, program, settings;
  QByteArray oldHome, oldConfig;
  std::unique_ptr<MainWindow> window;
};

TEST_F(StartFoldersTest, ThePhotoTreeShowsTheHomeFolderWithPicturesOpenAndItsPhotosListed) {
  RecordingPrompter prompter;
  open(&prompter);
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
  QTest::qWait(100);  // the tree follows its folder while the rows arrive
  const QRect shown = tree->visualRect(tree->currentIndex());
  EXPECT_TRUE(tree->viewport()->rect().contains(shown.topLeft())) << "Pictures is in view";
  EXPECT_EQ(tree->horizontalScrollBar()->value(), 0) << "names are read from their start";

  auto* grid = window->findChild<ThumbGridView*>("PicFileListPhoto");
  ASSERT_NE(grid, nullptr);
  ASSERT_TRUE(grid->browser().waitForLoader(20000));
  ASSERT_EQ(grid->browser().visibleItems().size(), 1u);
  EXPECT_EQ(grid->browser().visibleItems()[0]->name, "beach.png");
}

TEST_F(StartFoldersTest, FileDialogsStartInPicturesThenInTheFolderOfLastTimeAcrossRuns) {
#if defined(__SANITIZE_ADDRESS__)
  // Under the sanitizers the Save as Image dialog does not take the answer
  // and the test waits for ever; the plain build runs it.
  GTEST_SKIP() << "the Save as Image dialog keeps waiting in a sanitized build";
#endif
  open(nullptr);  // the window's own dialogs
  EXPECT_EQ(dialogFolderAfterClicking("Open", cancel), home.filePath("Pictures"));

  QTest::mouseClick(button("Save"), Qt::LeftButton);
  const QString picture = home.filePath("Exports/collage.png");
  EXPECT_EQ(dialogFolderAfterClicking("Save as Image",
                                      [&](QFileDialog* dialog) {
                                        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
                                        ASSERT_NE(name, nullptr);
                                        name->selectAll();
                                        QTest::keyClicks(name, picture);
                                        // The Save button, as a user would click
                                        // it: Return may go to the name's
                                        // completion list when one shows.
                                        auto* box = dialog->findChild<QDialogButtonBox*>();
                                        ASSERT_NE(box, nullptr);
                                        QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
                                      }),
            home.filePath("Pictures"));
  ASSERT_TRUE(QFile::exists(picture)) << "the picture was saved where the user chose";
  EXPECT_EQ(dialogFolderAfterClicking("Open", cancel), home.filePath("Exports"));

  window.reset();  // the folder is kept in the settings for the next run
  open(nullptr);
  EXPECT_EQ(dialogFolderAfterClicking("Open", cancel), home.filePath("Exports"));
  QDir(home.filePath("Exports")).removeRecursively();
  EXPECT_EQ(dialogFolderAfterClicking("Open", cancel), home.filePath("Pictures"))
      << "a folder that is gone gives way to Pictures";
}

}  // namespace
}  // namespace fotelle::test
