// The main window driven as a user drives it: start-up, keys, the save
// question on closing.

#include "editor/main_window.h"
#include "core/rot_rubberband_layer.h"
#include "core/selection.h"
#include "editor/canvas/canvas_view.h"
#include "editor/help/help_controller.h"
#include "editor/project/file_controller.h"
#include "editor/project/new_project_chooser.h"
#include "imaging/picture_file.h"
#include "persistence/project_io.h"
#include "support/test_pictures.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace fotelle::test {
namespace {

// Fixture whose window opens on an empty page. Tests that need language files or settings in place
// before the window is built are plain tests that make their own MainWindow.
class MainWindowTest : public WindowFixture {
 protected:
  void SetUp() override { openWindow(); }
};

TEST_F(MainWindowTest, OpensTitledWithNothingToSave) {
  EXPECT_EQ(window->windowTitle(), "Fotelle 2.1.20110329");
  EXPECT_EQ(window->savedLabel()->text(), "") << "a page never saved is neither saved nor unsaved";
  EXPECT_FALSE(window->action(ActionId::Undo)->isEnabled());
  EXPECT_FALSE(window->action(ActionId::Redo)->isEnabled());
  // The shortcut is part of the action's text, after a tab, so checks of a menu text have to
  // include it.
  EXPECT_TRUE(window->action(ActionId::SaveProject)->text().endsWith("\tCtrl+S"));
}

TEST(MainWindowLanguageTest, ChoosingALanguageSwitchesTheTextsAtOnce) {
  QTemporaryDir program, settings;
  QDir(program.path()).mkpath("Languages");
  // Written before the window is built, because the Languages menu is checked as soon as the
  // window exists.
  writeFile(program.filePath("Languages/de.ini"),
            "[Info]\nLanguage=Deutsch\n[String]\nNew=Neu\nNew Project=&Neues Projekt\n"
            "Unsaved=Nicht gespeichert\nUntitled=Unbenannt\n");
  // A language whose name is blank gets no entry in the menu: the captions below hold Deutsch and
  // no empty line.
  writeFile(program.filePath("Languages/empty.ini"), "[Info]\nLanguage= \n");
  RecordingPrompter prompter;
  ScriptedDialogs dialogs;
  MainWindow window(program.path(), settings.filePath("cfg.ini"), &prompter, &dialogs);
  QMenu* languages = nullptr;
  for (QAction* menu : window.menuBar()->actions())
    if (menu->text() == "Languages") languages = menu->menu();
  ASSERT_NE(languages, nullptr);
  QStringList captions;
  for (QAction* a : languages->actions())
    if (!a->isSeparator()) captions << a->text();
  EXPECT_EQ(captions, (QStringList{"&English", "Deutsch", "&More Languages..."}));
  // Found by its English text while that is still shown, and kept as a pointer, since the text
  // changes with the language.
  QPushButton* newButton = nullptr;
  for (QPushButton* b : window.findChildren<QPushButton*>())
    if (b->text() == "New") newButton = b;
  ASSERT_NE(newButton, nullptr);

  // Gives the saved label and the title something to translate: an unmodified new page shows an
  // empty label and no name in the title.
  window.state().SetModified(true);
  // The index counts the separator that the captions above leave out: English is 0, the separator
  // 1, Deutsch 2. In the settings file the first listed language is index 0.
  languages->actions()[2]->trigger();  // Deutsch
  // Written at once: a crash right after the choice keeps it.
  EXPECT_TRUE(readFile(settings.filePath("cfg.ini")).contains("[Language]\nindex=0\n"));
  EXPECT_EQ(newButton->text(), "Neu");
  // The key's name in German (Qt's catalogue, where installed), in the
  // menu and in the tooltips.
  const QString ctrlN = QKeySequence("Ctrl+N").toString(QKeySequence::NativeText);
  EXPECT_EQ(window.action(ActionId::NewProject)->text(), "&Neues Projekt\t" + ctrlN);
  // The tooltip drops the "&" that marks the menu's access key and puts the shortcut in brackets.
  EXPECT_EQ(window.action(ActionId::NewProject)->toolTip(), "Neues Projekt (" + ctrlN + ")");
  EXPECT_EQ(newButton->toolTip(), "Neu (" + ctrlN + ")");
  EXPECT_EQ(window.action(ActionId::OpenProject)->text(), "&Open Project")
      << "no translation: design text";
  EXPECT_EQ(window.savedLabel()->text(), "Nicht gespeichert");
  EXPECT_EQ(window.windowTitle(), "Fotelle 2.1.20110329 - Unbenannt");
  window.action(ActionId::English)->trigger();
  EXPECT_EQ(newButton->text(), "New");
  EXPECT_EQ(window.action(ActionId::NewProject)->text(), "&New Project\tCtrl+N");
  EXPECT_EQ(newButton->toolTip(), "New (Ctrl+N)");
}

// Every setting reaches the file soon after it changes, not only at the end.
TEST_F(MainWindowTest, ChangedSettingsAreWrittenWithoutWaitingForTheEnd) {
  // A plain assignment to a field, with no call that announces the change, so the window has to
  // notice it by itself.
  window->state().settings().LastFolder = work.path();
  // The wait keeps the event loop running, which the delayed write needs. Each try opens the file
  // afresh, and a file that is not there yet just means another try, for up to five seconds.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        QFile file(settingsFile());
        return file.open(QIODevice::ReadOnly) &&
               file.readAll().contains("LastFolder=" + work.path().toUtf8());
      },
      5000));
}

TEST_F(MainWindowTest, CtrlArrowMovesEverySelectedLayerWithoutUnsaved) {
  TNewRotLayer* a = addPhoto({100, 100, 500, 400});
  TNewRotLayer* b = addPhoto({600, 100, 900, 400});
  // Left unselected, to show that the keys move the selection and nothing else.
  TNewRotLayer* c = addPhoto({50, 50, 90, 90});
  SelectLayer(window->document(), a);
  // Adds to the selection; a stays selected, as the moves below show.
  SelectLayer(window->document(), b);
  window->canvas().setFocus();
  QTest::keyClick(&window->canvas(), Qt::Key_Left, Qt::ControlModifier);
  QTest::keyClick(&window->canvas(), Qt::Key_Down);
  // Ctrl with an arrow moves by 10 and the arrow alone by 1: the left edge goes from 100 to 90 and
  // the top from 100 to 101, with the size unchanged.
  EXPECT_EQ(a->Location, (FloatRect{90, 101, 490, 401}));
  EXPECT_EQ(b->Location, (FloatRect{590, 101, 890, 401}));
  // The selection frame keeps its own rectangle, which has to move along with the layer.
  EXPECT_EQ(b->Rubberband->Location, b->Location);
  EXPECT_EQ(c->Location, (FloatRect{50, 50, 90, 90}));
  // Moving by keys neither marks the project as modified nor makes an undo step, unlike the flip
  // in the next test.
  EXPECT_FALSE(window->isModified());
  EXPECT_FALSE(window->history().canUndo());
}

TEST_F(MainWindowTest, CtrlKeysRunCommandsOnlyWhileTheCanvasHasTheFocus) {
  TNewRotLayer* a = addPhoto({100, 100, 500, 400});
  SelectLayer(window->document(), a);
  window->canvas().setFocus();
  QTest::keyClick(&window->canvas(), Qt::Key_H, Qt::ControlModifier);
  EXPECT_TRUE(a->FlipH);
  EXPECT_TRUE(window->action(ActionId::Undo)->isEnabled());
  EXPECT_EQ(window->savedLabel()->text(), "Unsaved");
  QTest::keyClick(&window->canvas(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(a->FlipH);
  EXPECT_TRUE(window->action(ActionId::Redo)->isEnabled());
  // The layer is still selected after the undo, so Delete has something to remove.
  QTest::keyClick(&window->canvas(), Qt::Key_Delete);
  EXPECT_EQ(window->document().Layers.count(), 0);
}

TEST_F(MainWindowTest, ClosingAModifiedProjectAsksAndCancelKeepsTheWindow) {
  window->state().SetModified(true);
  // The answer is set before close(), because the question is asked inside that call. A false
  // result means the window stayed open.
  prompter.answers = {Prompter::Answer::Cancel};
  EXPECT_FALSE(window->close());
  EXPECT_TRUE(window->isVisible());
  // Yes on an untitled project asks for a name; cancelling that keeps it open too.
  prompter.answers = {Prompter::Answer::Yes};
  EXPECT_FALSE(window->close());
  // No gives up the changes, so the window closes although the project is still modified.
  prompter.answers = {Prompter::Answer::No};
  EXPECT_TRUE(window->close());
}

TEST_F(MainWindowTest, StartingWithoutAProjectOffersANewOneASecondLater) {
  QDir(program.path()).mkpath("template/Holidays");
  QDir(program.path()).mkpath("template/Weddings");
  QStringList captions;
  // Registered before start(), so that the handler is ready when the chooser opens from the event
  // loop. The captions are gathered in a loop of their own, before the click that ends the dialog.
  dialogs.expect("New Project", as<NewProjectChooser>([&](NewProjectChooser& chooser) {
                   for (QPushButton* b : chooser.findChildren<QPushButton*>())
                     captions << b->text();
                   for (QPushButton* b : chooser.findChildren<QPushButton*>())
                     if (b->text() == "BLANK TEMPLATE") QTest::mouseClick(b, Qt::LeftButton);
                 }));
  // A layer that must be gone at the end: a count of 0 then proves that the blank project replaced
  // the page.
  addPhoto({10, 10, 50, 50});
  window->start({});
  // The time left in milliseconds. The limit is a little under 1000, since some of the second may
  // have passed by the time it is read.
  EXPECT_GT(window->files().newProjectOfferedIn(), 900) << "a second later";
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.pending() == 0; }, 5000));
  // Sorted because the order of the buttons is not what is tested. The templates' captions are
  // their folder names in capitals.
  captions.sort();
  EXPECT_EQ(captions, (QStringList{"BLANK TEMPLATE", "HOLIDAYS", "WEDDINGS"}));
  EXPECT_EQ(window->document().Layers.count(), 0) << "a blank project";
  EXPECT_EQ(window->document().Settings.BKType, 1) << "no background/3.jpg: white colour";
  EXPECT_FALSE(window->isModified());
}

TEST_F(MainWindowTest, F1ShowsTheHelpInTheProgramsOwnWindowWhenTheDesktopCannot) {
  QDir(program.path()).mkpath("help");
  writeFile(program.filePath("help/index.html"),
            "<html><head><title>Help</title></head><body><h1>Getting started</h1></body></html>");
  auto* help = window->findChild<HelpController*>();
  ASSERT_NE(help, nullptr);
  bool desktopShows = true;
  QList<QUrl> offered;
  // Stands in for the desktop, so no browser is started. It holds desktopShows by reference, and
  // changing that variable later changes what the same function returns.
  help->openOnDesktop = [&](const QUrl& url) {
    offered << url;
    return desktopShows;
  };
  window->canvas().setFocus();
  press(Qt::Key_F1);
  ASSERT_EQ(offered, QList<QUrl>{QUrl::fromLocalFile(program.filePath("help/index.html"))});
  EXPECT_EQ(help->helpWindow(), nullptr) << "the desktop's browser shows it";

  desktopShows = false;  // no browser
  press(Qt::Key_F1);
  // The program opens its own window only after the desktop has refused the address; in the first
  // half of the test the pointer stayed null.
  QTextBrowser* shown = help->helpWindow();
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->isVisible());
  // The window takes the command's name and not the page's own title, which is "Help".
  EXPECT_EQ(shown->windowTitle(), "Help Contents");
  EXPECT_TRUE(shown->toPlainText().contains("Getting started"));
}

TEST(MainWindowLanguageTest, HelpContentsShowsTheHelpOfTheLanguage) {
  QTemporaryDir program, settings;
  for (const char* folder : {"Languages", "help/de"}) QDir(program.path()).mkpath(folder);
  writeFile(program.filePath("Languages/de.ini"), "[Info]\nLanguage=Deutsch\nLocale=de\n");
  writeFile(program.filePath("help/index.html"), "<html><body>Help</body></html>");
  writeFile(program.filePath("help/de/index.html"), "<html><body>Hilfe</body></html>");
  // Picks Deutsch, the first listed language, before the window is built, so it starts in German
  // without a click in the menu.
  writeFile(settings.filePath("cfg.ini"), "[Language]\nindex=0\n");
  RecordingPrompter prompter;
  ScriptedDialogs dialogs;
  MainWindow window(program.path(), settings.filePath("cfg.ini"), &prompter, &dialogs);
  auto* help = window.findChild<HelpController*>();
  ASSERT_NE(help, nullptr);
  QList<QUrl> offered;
  help->openOnDesktop = [&](const QUrl& url) {
    offered << url;
    return true;
  };
  window.action(ActionId::HelpContents)->trigger();
  // Minus one stands for the built-in English, which has no language file. The second call then
  // offers the page directly under help, so the folder is chosen anew for each call and not once
  // at start-up.
  window.state().setLanguage(-1);
  window.action(ActionId::HelpContents)->trigger();
  EXPECT_EQ(offered, (QList<QUrl>{QUrl::fromLocalFile(program.filePath("help/de/index.html")),
                                  QUrl::fromLocalFile(program.filePath("help/index.html"))}));
}

TEST_F(MainWindowTest, StartingWithAProjectOpensItWithoutTheChooser) {
  // A project saved by the program's own code.
  {
    Document d;
    d.addContentLayer(Bitmap32(40, 30, 0xFF336699u), lkClipart, {10, 10, 50, 40}, "Cat\\a.png");
    TFileHead head = defaultFileHead();
    QString path;
    Translator english;
    ProjectContext c{d, head, path, program.path(), prompter, english, QSize(800, 600)};
    QDir(program.path()).mkpath("Cliparts/Cat");
    // The clipart's name in the layer, "Cat\a.png", is relative to the program's Cliparts folder,
    // so the picture has to exist there when the project is opened.
    SavePngFile(program.filePath("Cliparts/Cat/a.png"), Bitmap32(40, 30, 0xFF336699u));
    ASSERT_TRUE(SaveProject(c, work.filePath("one.fcg"), false));
  }
  window->start({work.filePath("one.fcg")});
  EXPECT_EQ(window->projectPath(), QDir::cleanPath(work.filePath("one.fcg")));
  EXPECT_EQ(window->windowTitle(), "Fotelle 2.1.20110329 - " + window->projectPath());
  EXPECT_EQ(window->document().Layers.count(), 1);
  EXPECT_FALSE(window->isModified());
  // Minus one means that no offer is waiting, where a start without a project gives the
  // milliseconds left.
  EXPECT_EQ(window->files().newProjectOfferedIn(), -1) << "no chooser is due";
}

// A project whose photo was moved: one box names it, the user points at the
// folder it went to, and the project comes back with the photo in its place.
TEST_F(MainWindowTest, MissingPhotosAreNamedOnceAndFoundInAChosenFolder) {
  {
    Document d;
    SavePngFile(work.filePath("sea.png"), Bitmap32(40, 30, 0xFF2060C0u));
    SavePngFile(work.filePath("sun.png"), Bitmap32(20, 20, 0xFFFFD000u));
    d.addContentLayer(Bitmap32(40, 30, 0xFF2060C0u), lkPhoto, {10, 10, 90, 70},
                      work.filePath("sea.png"));
    d.addContentLayer(Bitmap32(20, 20, 0xFFFFD000u), lkPhoto, {100, 10, 140, 50},
                      work.filePath("sun.png"));
    TFileHead head = defaultFileHead();
    QString path;
    Translator english;
    ProjectContext c{d, head, path, program.path(), prompter, english, QSize(800, 600)};
    // Saving puts a copy of each photo into trip_FCG/UserImage, numbered 1.png and 2.png. The box
    // below names these copies, although sea.png and sun.png still lie in the work folder.
    ASSERT_TRUE(SaveProject(c, work.filePath("trip.fcg"), false));
  }
  QDir(work.path()).mkpath("moved");
  // Moved and not copied, so the project's own folder no longer holds the picture and opening has
  // to report it.
  ASSERT_TRUE(
      QFile::rename(work.filePath("trip_FCG/UserImage/1.png"), work.filePath("moved/1.png")));
  ASSERT_TRUE(
      QFile::rename(work.filePath("trip_FCG/UserImage/2.png"), work.filePath("moved/2.png")));
  // Drops whatever was recorded while saving, so that the count of questions covers the opening
  // alone.
  prompter.entries.clear();
  // Yes accepts the offer to search, and the entry in files is then the folder the user picks.
  prompter.answers = {Prompter::Answer::Yes};
  prompter.files = {work.filePath("moved")};
  window->start({work.filePath("trip.fcg")});

  std::vector<RecordingPrompter::Entry> questions;
  // The prompter records other kinds of message too, such as the closing information, so the
  // questions are picked out before they are counted.
  for (const auto& e : prompter.entries) {
    if (e.kind == "yesno") questions.push_back(e);
  }
  ASSERT_EQ(questions.size(), 1u) << "one box for all missing pictures";
  EXPECT_EQ(questions[0].text, "These pictures of the project were not found:");
  EXPECT_TRUE(questions[0].detail.startsWith("1.png\n2.png\n"));
  // Stops the test if a layer is missing, since the next line uses the first one without a check.
  ASSERT_EQ(window->document().Layers.count(), 2);
  // The blue of sea.png, so the bottom layer got its own picture back and not the yellow one. The
  // picture is one flat colour and PNG loses nothing, so an exact comparison holds.
  EXPECT_EQ(window->document().Layers.contentAt(0)->Bitmap.pixel(5, 5), 0xFF2060C0u);
  // The found picture is copied back to its old place, so the project no longer depends on the
  // folder the user chose.
  EXPECT_TRUE(QFile::exists(work.filePath("trip_FCG/UserImage/1.png")));
  EXPECT_EQ(prompter.entries.back().kind, "information");
  EXPECT_EQ(prompter.entries.back().text,
            "2 of 2 pictures were found and copied into the project.");
  // Bringing the pictures back does not count as a change to the project, so closing would raise
  // no question about saving.
  EXPECT_FALSE(window->isModified());
}

}  // namespace
}  // namespace fotelle::test
