// New Project as a user walks it: the chooser, the template browser of a
// category, and on into the editor or back to the chooser. Clicks and keys go
// to the real widgets; the checks look at the tiles shown, the layers of the
// opened document and the message boxes asked for.

#include "commands/template_commands.h"
#include "commands/text_commands.h"
#include "core/layer_kind.h"
#include "core/new_rot_layer.h"
#include "editor/help/help_controller.h"
#include "editor/main_window.h"
#include "editor/project/file_controller.h"
#include "editor/project/new_project_chooser.h"
#include "editor/project/template_browser_dialog.h"
#include "i18n/language.h"
#include "persistence/project_io.h"
#include "persistence/settings_file.h"
#include "support/archive_writer.h"
#include "support/scoped_environment.h"
#include "support/test_pictures.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace fotelle::test {
namespace {

// A template as Save as Template writes it: one photo place on a small page.
void makeTemplate(const QString& programDir, const QString& file) {
  // The page is built in memory, with no window open. Its width of 300 is checked again when
  // PickingATemplateByItsPictureOpensItUntitled opens the saved template, so the two must change
  // together.
  Document d;
  d.Settings.Width = 300;
  d.Settings.Height = 240;
  d.Settings.BKType = 1;
  d.Settings.BKColor = 0x00F0E0D0;
  RecordingPrompter quiet;
  d.RebuildPage(false, QSize(800, 600), quiet);
  // The tests tell that a template was opened by counting exactly one lkPlaceholder layer, so a
  // second photo place here would break them.
  TNewRotLayer* place = d.addContentLayer(Bitmap32(10, 10, 0xFFFFFFFFu), lkPlaceholder,
                                          {20, 20, 200, 150}, QString(), false);
  place->HintLine1 = "Double Click or";
  place->HintLine2 = "Drag Photo Here.";
  TFileHead head = defaultFileHead();
  QString projectPath;
  const Translator english;
  ProjectContext c{d, head, projectPath, programDir, quiet, english, QSize(800, 600)};
  // mkpath makes each missing level, so "Trips/Alps/hike.fcg" gets both of its folders before the
  // file is written.
  QDir().mkpath(QFileInfo(file).absolutePath());
  // A failed ASSERT leaves only this helper and not the test that called it: the caller goes on,
  // and later checks fail too.
  ASSERT_TRUE(SaveAsTemplate(c, file)) << quiet.errors().join(" ").toStdString();
}

// A template with a photo place and a title in English and German, as the
// library's templates carry their titles.
void makeTitledTemplate(const QString& programDir, const QString& file) {
  Document d;
  d.Settings.Width = 600;
  d.Settings.Height = 480;
  RecordingPrompter quiet;
  d.RebuildPage(false, QSize(800, 600), quiet);
  d.addContentLayer(Bitmap32(10, 10, 0xFFFFFFFFu), lkPlaceholder, {20, 20, 300, 200}, QString(),
                    false);
  TUnReDo history;
  EditorHooks hooks;
  // InsertText works on an edit context, so the title is made by the same command the text page
  // uses. The history and the hooks are needed for that call only and end with this function.
  EditContext edit{d, history, hooks, quiet, programDir, QSize(800, 600)};
  TextPageState page;
  page.text = "Best Wishes";
  page.fontFamily = "DejaVu Sans";
  page.sizeText = "40";
  TNewRotLayer* title = InsertText(edit, page, {}).layer;
  ASSERT_NE(title, nullptr);
  // The keys are language codes. "de" has to equal the Locale line of the language file that
  // ATemplatesTitleOpensInTheUsersLanguage writes, and the German text is what that test looks for
  // in the opened page.
  title->TextTranslations = {{"en", "Best Wishes"}, {"de", "Herzliche Grüße"}};
  // The template is saved with no layer selected.
  DeselectAll(d);
  TFileHead head = defaultFileHead();
  QString projectPath;
  const Translator english;
  ProjectContext c{d, head, projectPath, programDir, quiet, english, QSize(800, 600)};
  QDir().mkpath(QFileInfo(file).absolutePath());
  ASSERT_TRUE(SaveAsTemplate(c, file)) << quiet.errors().join(" ").toStdString();
}

// Searches all levels below the dialog and compares the accessible name, which carries no "&" of a
// keyboard shortcut as the visible text may. Gives null when no button matches; most callers click
// the result directly, so a caption must be spelled exactly as the dialog has it.
QPushButton* buttonCaptioned(QWidget* dialog, const QString& accessibleName) {
  for (QPushButton* b : dialog->findChildren<QPushButton*>())
    if (b->accessibleName() == accessibleName) return b;
  return nullptr;
}

// Looks through the tiles of the view now showing, and gives null if none has the caption. Opening
// a folder, searching or going back changes the tiles, so ask again after each such step instead
// of keeping the pointer.
TemplateTileWidget* tileCaptioned(TemplateBrowserDialog* form, const QString& caption) {
  for (int i = 0; i < form->tileCount(); ++i)
    if (form->tile(i)->caption() == caption) return form->tile(i);
  return nullptr;
}

// The captions come in tile order, so comparing the list checks the sorting of the view as well as
// its contents.
QStringList captions(TemplateBrowserDialog* form) {
  QStringList out;
  for (int i = 0; i < form->tileCount(); ++i) out << form->tile(i)->caption();
  return out;
}

// Two ways into the browser share one small template library: startWindow() goes through the main
// window and its scripted dialogs, while form() shows the browser alone and notes in `opened` what
// it was asked to open.
class TemplateBrowserTest : public WindowFixture {
 protected:
  // No window is opened here. Tests that need a language file or a settings file write them first
  // and then call startWindow(), since the window takes its language when it starts.
  void SetUp() override {
    // Cards: flat, a good template, one whose project is damaged and one
    // whose thumbnail is. Trips: a folder Alps with one template.
    makeTemplate(program.path(), library("Cards/greeting.fcg"));
    makeTemplate(program.path(), library("Cards/plain.fcg"));
    // Saving the template has already written a good plain.jpg beside it. This must come
    // afterwards to replace that thumbnail with bytes no picture reader accepts.
    writeFile(library("Cards/plain.jpg"), "not a picture");
    writeFile(library("Cards/broken.fcg"), "<File>damaged</File>");
    // The damaged project gets a good thumbnail, so its tile looks like the others and the fault
    // shows only when it is opened. QFile::copy does not overwrite, so broken.jpg must not exist
    // yet.
    QFile::copy(library("Cards/greeting.jpg"), library("Cards/broken.jpg"));
    makeTemplate(program.path(), library("Trips/Alps/hike.fcg"));
    // The picture for the folder Alps lies beside the folder and bears its name, as a template's
    // thumbnail lies beside its project.
    QFile::copy(library("Trips/Alps/hike.jpg"), library("Trips/Alps.jpg"));
  }
  QString library(const QString& relative) const {
    return program.filePath("template/" + relative);
  }
  void startWindow() { openWindow(); }
  std::unique_ptr<TemplateBrowserDialog> form(const QString& category) {
    // The title is the category in capitals, as the chooser's buttons show it. Returning true from
    // the callback tells the browser that the file was opened, and it then closes as accepted; no
    // document is really loaded.
    auto f = std::make_unique<TemplateBrowserDialog>(library(category), category.toUpper(), english,
                                                     prompter, [this](const QString& file) {
                                                       opened << file;
                                                       return true;
                                                     });
    f->show();
    f->activateWindow();
    // Keys and focus checks work only in the active window, so the wait belongs here. It is an
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
    return f;
  }

  Translator english;
  QStringList opened;
};

TEST_F(TemplateBrowserTest, PickingATemplateByItsPictureOpensItUntitled) {
  startWindow();
  QStringList shown;
  // The whole script is laid down before run(), because the dialogs open and close inside that
  // call. What a step sees is copied to a local variable and checked after it.
  dialogs
      .expect("New Project", as<NewProjectChooser>([](NewProjectChooser& chooser) {
                QTest::mouseClick(buttonCaptioned(&chooser, "CARDS"), Qt::LeftButton);
              }))
      .expect("Template", as<TemplateBrowserDialog>([&](TemplateBrowserDialog& browser) {
                // Thumbnails arrive after the dialog has opened. Tile 1 is Greeting, after Broken
                // in the sorted view; the tileCount() test comes first so that tile(1) is not
                // asked for too early.
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] { return browser.tileCount() > 1 && browser.tile(1)->hasPicture(); }));
                shown = captions(&browser);
                QTest::mouseDClick(tileCaptioned(&browser, "Greeting"), Qt::LeftButton);
              }));
  run(ActionId::NewProject);
  // A step still pending means that its lambda never ran and `shown` is empty, so the checks below
  // would tell nothing.
  ASSERT_EQ(dialogs.pending(), 0u);
  EXPECT_EQ(shown, (QStringList{"Broken", "Greeting", "Plain"}));
  EXPECT_EQ(contentLayers(lkPlaceholder), 1) << "the template's photo place";
  EXPECT_EQ(window->projectPath(), "") << "a new, untitled document";
  EXPECT_EQ(window->document().Settings.Width, 300);
  EXPECT_FALSE(window->isModified());
  EXPECT_TRUE(window->windowTitle().endsWith(" - Untitled"));
  EXPECT_EQ(prompter.errors(), QStringList());
}

TEST_F(TemplateBrowserTest, BackwardFromTheFirstViewReturnsToTheChooser) {
  startWindow();
  QStringList firstView;
  dialogs
      .expect("New Project", as<NewProjectChooser>([](NewProjectChooser& chooser) {
                QTest::mouseClick(buttonCaptioned(&chooser, "TRIPS"), Qt::LeftButton);
              }))
      .expect("Template", as<TemplateBrowserDialog>([&](TemplateBrowserDialog& browser) {
                // Taken before any click, because the same dialog shows other tiles after each
                // step.
                firstView = captions(&browser);
                // Into the folder and back out of it, then back past the first view.
                QTest::mouseDClick(tileCaptioned(&browser, "Alps"), Qt::LeftButton);
                EXPECT_EQ(captions(&browser), QStringList{"Hike"});
                // The button stays the same while the views change, so one pointer serves both
                // clicks. The first leaves the folder; the second, made on the first view, ends
                // the browser and brings the chooser back.
                QPushButton* back = buttonCaptioned(&browser, "BACKWARD");
                QTest::mouseClick(back, Qt::LeftButton);
                EXPECT_EQ(captions(&browser), QStringList{"Alps"});
                QTest::mouseClick(back, Qt::LeftButton);
              }))
      .expect("New Project", as<NewProjectChooser>([](NewProjectChooser& again) {
                // The returning chooser must be answered too, or run() would not come back. Escape
                // leaves New Project without choosing anything.
                QTest::keyClick(&again, Qt::Key_Escape);
              }));
  run(ActionId::NewProject);
  EXPECT_EQ(firstView, QStringList{"Alps"}) << "a category with folders opens on them";
  EXPECT_EQ(dialogs.asked, (QStringList{"New Project", "Template", "New Project"}));
  EXPECT_EQ(contentLayers(lkPlaceholder), 0) << "nothing was opened";
}

TEST_F(TemplateBrowserTest, ATemplateThatCannotBeReadIsNamedAndTheBrowserStays) {
  startWindow();
  // A photo put into the open document marks it: if the failed template had replaced or emptied
  // the page, the count at the end would not be 1.
  window->document().addContentLayer(Bitmap32(8, 8, 0xFF102030u), lkPhoto, {10, 10, 90, 90});
  bool stayed = false;
  dialogs
      .expect("New Project", as<NewProjectChooser>([](NewProjectChooser& chooser) {
                QTest::mouseClick(buttonCaptioned(&chooser, "CARDS"), Qt::LeftButton);
              }))
      .expect("Template", as<TemplateBrowserDialog>([&](TemplateBrowserDialog& browser) {
                QTest::mouseDClick(tileCaptioned(&browser, "Broken"), Qt::LeftButton);
                // Noted before Cancel is clicked, since the dialog is hidden by the time run()
                // returns.
                stayed = browser.isVisible();
                QTest::mouseClick(buttonCaptioned(&browser, "Cancel"), Qt::LeftButton);
              }));
  run(ActionId::NewProject);
  EXPECT_TRUE(stayed);
  ASSERT_FALSE(prompter.errors().isEmpty());
  // The template and what is wrong with it.
  const QStringList detail = prompter.entries.back().detail.split('\n');
  // The detail is two lines, the full path and then the reason. The size is asserted first because
  // detail[1] is read below.
  ASSERT_EQ(detail.size(), 2);
  EXPECT_EQ(detail[0], library("Cards/broken.fcg"));
  EXPECT_FALSE(detail[1].isEmpty());
  EXPECT_EQ(contentLayers(lkPhoto), 1) << "the editor's document is as it was";
}

TEST_F(TemplateBrowserTest, EnterOpensTheSelectedTileAndArrowsMoveTheSelection) {
  auto f = form("Cards");
  // Tile 0 is Broken and tile 1 is Greeting, so one step to the right has to end on the template
  // whose path is expected in `opened`.
  QTest::mouseClick(f->tile(0), Qt::LeftButton);
  EXPECT_TRUE(f->tile(0)->selected());
  QWidget* focus = QApplication::focusWidget();
  // The tile area holds the keyboard focus and not the clicked tile, so arrows and Enter are sent
  // there. Without this check the keys could go to another widget, or to none.
  ASSERT_EQ(focus, f->tileArea());
  QTest::keyClick(focus, Qt::Key_Right);
  EXPECT_FALSE(f->tile(0)->selected());
  EXPECT_TRUE(f->tile(1)->selected());
  QTest::keyClick(focus, Qt::Key_Return);
  EXPECT_EQ(opened, QStringList{library("Cards/greeting.fcg")});
  EXPECT_EQ(f->result(), QDialog::Accepted);
}

TEST_F(TemplateBrowserTest, AnUnreadableThumbnailKeepsTheDefaultPictureQuietly) {
  auto f = form("Cards");
  // Waits for answers and not for pictures: plain.jpg is answered without a picture, so a wait for
  // three pictures would run into the time limit.
  ASSERT_TRUE(QTest::qWaitFor([&] { return f->picturesAnswered() == f->tileCount(); }, 5000));
  EXPECT_FALSE(tileCaptioned(f.get(), "Plain")->hasPicture());
  // Three tiles less the unreadable thumbnail of Plain. Broken counts, because only its project is
  // damaged.
  EXPECT_EQ(f->picturesShown(), 2);
  EXPECT_TRUE(prompter.entries.empty()) << "no message box per tile";
}

TEST_F(TemplateBrowserTest, FindNeedsAWordAndKeepsTheMatchingTemplates) {
  auto f = form("Cards");
  QPushButton* find = buttonCaptioned(f.get(), "Find");
  // The search box is still empty, so the click has to give a message and leave the three tiles
  // alone.
  QTest::mouseClick(find, Qt::LeftButton);
  ASSERT_EQ(prompter.entries.size(), 1u);
  EXPECT_EQ(prompter.entries[0].kind, "information");
  EXPECT_EQ(prompter.entries[0].text, "Please enter the item which you want to find");
  EXPECT_EQ(captions(f.get()).size(), 3) << "the view stays";

  auto* box = f->findChild<QLineEdit*>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(QApplication::focusWidget(), box) << "the search box takes the focus";
  // Typed in capitals and only the start of the word, so this covers both a match that ignores
  // case and a match on part of a caption.
  QTest::keyClicks(box, "GREET");
  QTest::mouseClick(find, Qt::LeftButton);
  EXPECT_EQ(captions(f.get()), QStringList{"Greeting"});
  // A search result is a view of its own: BACKWARD leads from its single tile to the three of the
  // category, and the dialog stays.
  QTest::mouseClick(buttonCaptioned(f.get(), "BACKWARD"), Qt::LeftButton);
  EXPECT_EQ(captions(f.get()).size(), 3);
  EXPECT_TRUE(f->BackToChooser());
  QTest::mouseClick(buttonCaptioned(f.get(), "BACKWARD"), Qt::LeftButton);
  EXPECT_FALSE(f->BackToChooser()) << "past the first view";
}

TEST_F(TemplateBrowserTest, DownloadMoreTemplatesIsOfferedUnderItsLanguageKey) {
  QDir(program.path()).mkpath("Languages");
  // The key is the English text between double asterisks, and it must be written so for the menu
  // item to find its translation.
  writeFile(program.filePath("Languages/de.ini"),
            "[Info]\nLanguage=Deutsch\n[String]\n**Download More Templates**=Mehr Vorlagen\n");
  // index=0 chooses the first language file, here the only one. Both files have to be there before
  // startWindow().
  writeFile(settings.filePath("cfg.ini"), "[Language]\nindex=0\n");
  startWindow();
  QAction* download = window->action(ActionId::DownloadTemplates);
  EXPECT_TRUE(download->isEnabled());
  EXPECT_EQ(download->text(), "Mehr Vorlagen");
}

// New Project in German: the template's title shows in German, and the new
// page is as unchanged as a template opened in English.
TEST_F(TemplateBrowserTest, ATemplatesTitleOpensInTheUsersLanguage) {
  makeTitledTemplate(program.path(), library("Cards/wishes.fcg"));
  QDir(program.path()).mkpath("Languages");
  // There is no [String] section, so the window's own captions stay English and the script can
  // still ask for "New Project" and "CARDS". Only the Locale line matters to the template's title.
  writeFile(program.filePath("Languages/de.ini"), "[Info]\nLanguage=Deutsch\nLocale=de\n");
  writeFile(settings.filePath("cfg.ini"), "[Language]\nindex=0\n");
  startWindow();
  dialogs
      .expect("New Project", as<NewProjectChooser>([](NewProjectChooser& chooser) {
                QTest::mouseClick(buttonCaptioned(&chooser, "CARDS"), Qt::LeftButton);
              }))
      .expect("Template", as<TemplateBrowserDialog>([&](TemplateBrowserDialog& browser) {
                // The test waits just for the tile to exist; its picture is not needed for opening
                // it.
                EXPECT_TRUE(QTest::qWaitFor([&] { return tileCaptioned(&browser, "Wishes"); }));
                QTest::mouseDClick(tileCaptioned(&browser, "Wishes"), Qt::LeftButton);
              }));
  run(ActionId::NewProject);
  ASSERT_EQ(dialogs.pending(), 0u);
  QStringList texts;
  // contentAt() may give null for a layer that holds no content, so the pointer is tested before
  // its kind is read.
  for (int i = 0; i < window->document().Layers.count(); ++i)
    if (TNewRotLayer* l = window->document().Layers.contentAt(i); l && l->Kind == lkText)
      texts << l->Text;
  EXPECT_EQ(texts, QStringList{"Herzliche Grüße"});
  // Putting the German title in place of the English one while opening must not count as an edit,
  // or closing the untouched page would ask about saving.
  EXPECT_FALSE(window->isModified());
  EXPECT_EQ(prompter.errors(), QStringList());
}

// A pack downloaded from the template page: Help's item opens the page,
// asks for the file through the window's own file dialog, says what it added,
// and New Project then offers the template under MY TEMPLATES, where it opens.
TEST_F(TemplateBrowserTest, ADownloadedPackIsAddedToMyTemplatesAndOpens) {
  QTemporaryDir data;  // the user's data folder, empty: no templates of the user's yet
  // Declared after `data`, so it goes first: the variable gets its old value back before the
  // temporary folder is removed.
  const ScopedEnvironment dataFolder("FOTELLE_DATA_DIR", QFile::encodeName(data.path()));
  // Made outside the program's library, so the template can reach New Project only by way of the
  // pack.
  const QString made = work.filePath("made");
  makeTemplate(program.path(), made + "/Garden/rose.fcg");
  std::vector<ArchiveEntry> entries;
  // Saving wrote a project and its thumbnail, and both go into the pack under their paths relative
  // to `made`, such as "Garden/rose.fcg".
  QDirIterator it(made, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    entries.emplace_back(QDir(made).relativeFilePath(file), readFile(file));
  }
  const QString pack = work.filePath("garden-pack.zip");
  ASSERT_TRUE(writeArchive(pack, ArchiveFormat::Zip, entries));

  openWindow(nullptr);  // the window's own file dialog and message boxes
  auto* help = window->findChild<HelpController*>();
  ASSERT_NE(help, nullptr);
  QList<QUrl> pages;
  // Takes the place of opening a real web browser. It writes to a local variable, so it must not
  // be called after this test has ended.
  help->openOnDesktop = [&](const QUrl& url) {
    pages << url;
    return true;
  };
  bool offered = false;
  QStringList listed;
  // One template is announced although the pack holds two files: the thumbnail belongs to its
  // project and is not counted.
  dialogs.expect("Choose a Downloaded Template Pack", chooseFile(pack))
      .expect("One template added to MY TEMPLATES.", click(QMessageBox::Ok));
  run(ActionId::DownloadTemplates);
  EXPECT_EQ(pages.size(), 1) << "the download page was opened first";
  // The pack's folder Garden is not kept; the template lies directly in the user's folder.
  EXPECT_TRUE(QFile::exists(userTemplateFolder() + "/rose.fcg"));

  dialogs
      .expect("New Project", as<NewProjectChooser>([&](NewProjectChooser& chooser) {
                QPushButton* mine = buttonCaptioned(&chooser, "MY TEMPLATES");
                offered = mine != nullptr;
                if (mine != nullptr) {
                  QTest::mouseClick(mine, Qt::LeftButton);
                } else {
                  // Without the button the chooser is closed by hand, so that the test fails on
                  // `offered` instead of waiting for ever in an open dialog. The step for the
                  // browser then stays pending, which the last checks report.
                  chooser.reject();
                }
              }))
      .expect("Template", as<TemplateBrowserDialog>([&](TemplateBrowserDialog& browser) {
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] { return browser.tileCount() > 0 && browser.tile(0)->hasPicture(); }));
                listed = captions(&browser);
                if (TemplateTileWidget* rose = tileCaptioned(&browser, "Rose")) {
                  QTest::mouseDClick(rose, Qt::LeftButton);
                } else {
                  browser.reject();
                }
              }));
  run(ActionId::NewProject);
  EXPECT_TRUE(offered);
  EXPECT_EQ(listed, QStringList{"Rose"});
  EXPECT_EQ(contentLayers(lkPlaceholder), 1) << "the installed template opened whole";
  EXPECT_EQ(dialogs.pending(), 0u);
  // The window belongs to the fixture and would outlive this test's local variables, among them
  // `pages`, the data folder and its environment variable. It is closed here while they still
  // exist.
  closeWindow();  // while the data folder is still the test's
}

}  // namespace
}  // namespace fotelle::test
