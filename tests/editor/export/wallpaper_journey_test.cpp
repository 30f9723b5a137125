// Save as Wallpaper as a user goes through it: the File menu by keyboard, the
// option dialog by mouse, and then what lands on disk and what the desktop
// was told.

#include "editor/export/wallpaper_controller.h"
#include "editor/export/wallpaper_dialog.h"
#include "editor/main_window.h"
#include "imaging/picture_file.h"
#include "persistence/settings_file.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace fotelle::test {
namespace {

// Drives the wallpaper command in a real window, with a runner that records what the desktop is
// asked to do and answers as the test sets it. The fixture hands this runner to the window's
// wallpaper controller and keeps a plain pointer to it. Each test works the dialog through
// saveAsWallpaper(), then compares the bitmap in the data folder, the recorded commands and portal
// calls, and the messages the prompter collected.
class ScriptedDesktop : public DesktopRunner {
 public:
  QList<DesktopCommand> commands;
  int code = 0;
  bool portalWorks = true;
  int portalCalls = 0;

  int run(const DesktopCommand& command, QString*) override {
    commands << command;
    return code;
  }
  bool setThroughPortal(const QString&, QString* error) override {
    ++portalCalls;
    // The text is written on failure alone, so a caller has to pass a valid pointer for that case.
    if (!portalWorks) *error = "no desktop portal is running";
    return portalWorks;
  }
};

class WallpaperJourneyTest : public WindowFixture {
 protected:
  void SetUp() override {
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    openWindow();
    auto runner = std::make_unique<ScriptedDesktop>();
    // Taken before the move, which leaves `runner` null. The pointer is good as long as the window
    // keeps the runner.
    desktop = runner.get();
    window->wallpaper().setRunner(std::move(runner));
    window->document().Settings.Width = 160;
    window->document().Settings.Height = 90;
    // Has to follow the new settings: the rebuilt page is 160 x 90, the size the Tile test reads
    // back from disk.
    window->document().RebuildPage(false, QSize(), prompter);
    // The folder outlasts a single test, so a bitmap from an earlier one would make the Cancel
    // test fail.
    QFile::remove(wallpaperFile());  // the data folder is the test program's
  }
  void TearDown() override {
    closeWindow();
    qunsetenv("XDG_CURRENT_DESKTOP");
  }

  // File > Save as Wallpaper: the menu opened with the mouse, the item chosen
  // by its key; `answer` works the dialog.
  void saveAsWallpaper(std::function<void(WallpaperDialog&)> answer) {
    // Registered before the key press, because the dialog runs inside it. pending() at 0 then
    // proves that it was shown.
    dialogs.expect("Desktop Wallpaper Option", as<WallpaperDialog>(answer));
    QMenuBar* bar = window->menuBar();
    // value(0) gives null for an empty menu bar, where at(0) would be out of range.
    QAction* file = bar->actions().value(0);
    ASSERT_NE(file, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file).center());
    QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu, Qt::Key_W);
    EXPECT_EQ(dialogs.pending(), 0u);
  }
  // In the user's data folder, never beside the program.
  QString wallpaperFile() const { return QDir(userDataFolder()).filePath("FTLWallpaper.bmp"); }

  ScriptedDesktop* desktop = nullptr;
};

TEST_F(WallpaperJourneyTest, CancelWritesNothingAndLeavesTheDesktopAlone) {
  saveAsWallpaper([](WallpaperDialog& d) { QTest::mouseClick(d.cancelButton(), Qt::LeftButton); });
  EXPECT_FALSE(QFile::exists(wallpaperFile()));
  EXPECT_FALSE(QFile::exists(program.filePath("FTLWallpaper.bmp")));
  EXPECT_TRUE(desktop->commands.isEmpty());
  EXPECT_EQ(desktop->portalCalls, 0);
  EXPECT_TRUE(prompter.entries.empty());
}

TEST_F(WallpaperJourneyTest, TileWritesThePageAndTellsTheDesktop) {
  saveAsWallpaper([](WallpaperDialog& d) {
    EXPECT_TRUE(d.styleButton(WallpaperStyle::Center)->isChecked());
    QTest::mouseClick(d.styleButton(WallpaperStyle::Tile), Qt::LeftButton);
    EXPECT_EQ(d.illustration()->accessibleName(), "Tile");
    QTest::mouseClick(d.okButton(), Qt::LeftButton);
  });
  Bitmap32 written;
  ASSERT_TRUE(LoadPictureFile(wallpaperFile(), written, prompter));
  EXPECT_EQ(written.width(), 160);
  EXPECT_EQ(written.height(), 90);
  // Stops the test here if a command is missing, since the next checks index the list up to 2.
  ASSERT_EQ(desktop->commands.size(), 3);
  EXPECT_EQ(desktop->commands[2].arguments,
            (QStringList{"set", "org.gnome.desktop.background", "picture-options", "'wallpaper'"}));
  EXPECT_TRUE(desktop->commands[0].arguments.last().contains("FTLWallpaper.bmp"));
  EXPECT_TRUE(prompter.entries.empty());
}

TEST_F(WallpaperJourneyTest, ADesktopThatCannotBeSetIsNamedAndThePictureStays) {
  desktop->code = -1;  // gsettings missing
  // Both ways must fail for the error to appear: the command returns -1 and the portal refuses.
  desktop->portalWorks = false;
  saveAsWallpaper([](WallpaperDialog& d) { QTest::mouseClick(d.okButton(), Qt::LeftButton); });
  EXPECT_TRUE(QFile::exists(wallpaperFile()));
  // Also guards entries[0] below, which needs at least one message.
  ASSERT_EQ(prompter.errors(), QStringList{"The desktop wallpaper could not be set."});
  const QString detail = prompter.entries[0].detail;
  EXPECT_TRUE(detail.contains("gsettings set org.gnome.desktop.background picture-uri"));
  EXPECT_TRUE(detail.contains("SetWallpaperFile"));
  EXPECT_TRUE(detail.contains(wallpaperFile()));
}

}  // namespace
}  // namespace fotelle::test
