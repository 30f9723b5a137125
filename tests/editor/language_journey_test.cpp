// Every text a user reads follows the language. A language file maps every
// text of the program to a marked value; after switching to it, the main
// window with all its pages and menus, the canvas pop-up, every dialog and
// the message boxes must show no text that is not marked.

#include "capture/fake_frame_source.h"
#include "core/selection.h"
#include "editor/actions/side_page.h"
#include "editor/canvas/canvas_view.h"
#include "editor/language/captions.h"
#include "editor/language/qt_translations.h"
#include "editor/main_window.h"
#include "editor/pages/asset_pages.h"
#include "editor/project/template_browser_dialog.h"
#include "editor/webcam/capture_controller.h"
#include "i18n/ini_file.h"
#include "i18n/language.h"
#include "imaging/save_formats.h"
#include "support/recording_prompter.h"
#include "support/scripted_dialogs.h"
#include "support/test_pictures.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFontComboBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace fotelle::test {
namespace {

const QString kOpen = QStringLiteral("\u27e6");   // ⟦
const QString kClose = QStringLiteral("\u27e7");  // ⟧

// Texts that stay English on purpose: the built-in language's own item and
// the languages' names, the filter page's buttons, the glyphs of the font
// style buttons, and what Qt's own catalogue leaves as it is in German.
bool keptOnPurpose(const QString& text) {
  static const QStringList kept = {"English", "Marked", "Apply", "Cancel", "B", "I", "U", "OK"};
  return kept.contains(text);
}

// A text a user reads that is still in English: letters, and no mark. A
// colour's name ("#ffffff") is no text.
bool isEnglishLeft(const QString& shown) {
  QString text = accessibleCaption(shown);
  text.remove(QRegularExpression("<[^>]*>"));  // rich-text labels
  text = text.trimmed();
  if (text.contains(kOpen) || keptOnPurpose(text)) return false;
  if (QRegularExpression("^#[0-9a-fA-F]{6}$").match(text).hasMatch()) return false;
  return text.contains(QRegularExpression("[A-Za-z]{2,}"));
}

// Qt's standard buttons take their texts from Qt's catalogue (German here):
// English is left when one shows Qt's English text.
bool isQtEnglish(const QString& shown) {
  static const QStringList english = {"Yes",  "No",    "Cancel", "Close", "Apply",  "Save",
                                      "Open", "Reset", "Abort",  "Retry", "Ignore", "Float"};
  return english.contains(accessibleCaption(shown));
}

// The language file: every text of the program marked.
void writeMarkedLanguage(const QString& programDir) {
  IniWriter ini;
  ini.section("Info");
  ini.value("Language", QString("Marked"));
  ini.value("Locale", QString("de"));  // Qt's own texts in German
  ini.section("String");
  for (const QString& key : englishTexts()) ini.value(key, kOpen + key + kClose);
  QDir(programDir).mkpath("Languages");
  ASSERT_TRUE(ini.save(QDir(programDir).filePath("Languages/marked.ini")));
}

// Collects the English texts left in a widget tree, as "where: text".
class EnglishFinder {
 public:
  void walk(QWidget* root, const QString& where) {
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
      const QString name = where + " " + w->metaObject()->className() +
                           (w->objectName().isEmpty() ? "" : " " + w->objectName());
      if (w->isWindow()) check(name + " title", w->windowTitle());
      check(name + " tip", w->toolTip());
      // Qt's own parts (named "qt_...") take their texts from Qt's catalogue.
      if (w->objectName().startsWith("qt_")) {
        if (isQtEnglish(w->accessibleName()))
          offenders << name + " (Qt): \"" + w->accessibleName() + "\"";
      } else {
        check(name + " accessible name", w->accessibleName());
      }
      if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        if (qobject_cast<QDialogButtonBox*>(b->parentWidget()) == nullptr) {
          check(name, b->text());
        } else if (isQtEnglish(b->text())) {
          offenders << name + " (Qt): \"" + b->text() + "\"";
        }
      }
      if (auto* l = qobject_cast<QLabel*>(w)) check(name, l->text());
      if (auto* g = qobject_cast<QGroupBox*>(w)) {
        if (g->title().isEmpty()) offenders << name + ": a group without its title";
        check(name, g->title());
      }
      if (auto* e = qobject_cast<QLineEdit*>(w)) check(name, e->placeholderText());
      if (auto* c = qobject_cast<QComboBox*>(w); c && !qobject_cast<QFontComboBox*>(w)) {
        for (int i = 0; i < c->count(); ++i) check(name + " item", c->itemText(i));
      }
      if (auto* m = qobject_cast<QMenu*>(w)) check(name + " title", m->title());
      for (QAction* a : w->actions()) {
        if (a->isSeparator()) continue;
        check(name + " action " + a->objectName(), a->text());
        check(name + " action tip " + a->objectName(), a->toolTip());
      }
    }
  }
  void check(const QString& where, const QString& text) {
    if (isEnglishLeft(text)) offenders << where + ": \"" + text + "\"";
  }

  QStringList offenders;
};

// Runs the window's dialogs: each one is shown, walked and closed.
class WalkingDialogs : public DialogRunner {
 public:
  explicit WalkingDialogs(EnglishFinder& finder)
      : visit_([&finder](QWidget* w, const QString& where) { finder.walk(w, where); }) {}
  explicit WalkingDialogs(std::function<void(QWidget*, const QString&)> visit)
      : visit_(std::move(visit)) {}
  int answer(QDialog& dialog) override {
    dialog.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog)) << label_.toStdString();
    visit_(&dialog, label_);
    ++walked_;
    dialog.reject();
    return dialog.result();
  }
  // Runs `open`, which shows a dialog under the name `label`; true when a
  // dialog was walked.
  bool walk(const QString& label, const std::function<void()>& open) {
    label_ = label;
    const int before = walked_;
    open();
    return walked_ > before;
  }

 private:
  std::function<void(QWidget*, const QString&)> visit_;
  QString label_;
  int walked_ = 0;
};

class LanguageJourneyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    writeMarkedLanguage(program.path());
    writeFile(settings.filePath("cfg.ini"), "[Language]\nindex=-1\n");
  }
  // The window in English, switched to the marked language from the menu.
  // Messages go to `prompter` (null: the window's message boxes), dialogs to
  // `runner`.
  void startAndSwitch(Prompter* prompter, DialogRunner& runner) {
    window = std::make_unique<MainWindow>(program.path(), settings.filePath("cfg.ini"), prompter,
                                          &runner);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QAction* marked = nullptr;
    for (QMenu* menu : window->menuBar()->findChildren<QMenu*>())
      for (QAction* a : menu->actions())
        if (a->text() == "Marked") marked = a;
    ASSERT_NE(marked, nullptr);
    marked->trigger();
  }
  void TearDown() override {
    if (window) window->state().SetModified(false);
    window.reset();
  }
  // A selected photo in the middle of the page.
  TNewRotLayer* selectedPhoto() {
    Document& d = window->document();
    TNewRotLayer* photo =
        d.addContentLayer(Bitmap32(400, 300, 0xFF336699u), lkPhoto, {100, 100, 500, 400});
    SelectLayer(d, photo);
    return photo;
  }

  QTemporaryDir program, settings;
  ScriptedDialogs dialogs;
  std::unique_ptr<MainWindow> window;
};

TEST_F(LanguageJourneyTest, NoEnglishIsLeftAnywhereAfterSwitching) {
  EnglishFinder finder;
  WalkingDialogs walker(finder);
  startAndSwitch(nullptr, walker);  // the window's own message boxes
  // The window: tool column, toolbar, menus, every side page (shown or not),
  // the status bar and the canvas pop-up with all its items.
  selectedPhoto();
  window->canvas().preparePopupMenu(QPointF(10, 10));
  finder.walk(window.get(), "window");

  window->findChild<CaptureController*>()->setSourceFactory(
      [] { return std::make_unique<FakeFrameSource>(QSize(320, 240)); });
  const struct {
    const char* label;
    ActionId action;
  } opened[] = {
      {"image settings", ActionId::ImageSettings},
      {"new project", ActionId::NewProject},
      {"shadow", ActionId::Shadow},
      {"crop", ActionId::Crop},
      {"wallpaper", ActionId::SaveAsWallpaper},
      {"print setup", ActionId::PrintSetup},
      {"preview", ActionId::Preview},
      {"about", ActionId::About},
      {"webcam", ActionId::AddWebCam},
  };
  for (const auto& d : opened) {
    EXPECT_TRUE(walker.walk(d.label, [&] { window->action(d.action)->trigger(); }))
        << d.label << " showed no dialog";
  }
  Prompter& boxes = window->state().prompter();
  EXPECT_TRUE(walker.walk("error box", [&] { boxes.error("The image file is bad."); }));
  EXPECT_TRUE(walker.walk("information box", [&] { boxes.information("The layer is locked!"); }));
  EXPECT_TRUE(
      walker.walk("question box", [&] { boxes.askYesNoCancel("do you want to save it?"); }));

  // The template browser of a category named with a text of the program.
  const QString category = program.filePath("template/Template");
  QDir().mkpath(category);
  {
    TemplateBrowserDialog browser(category, "TEMPLATE", window->state().texts(),
                                  window->state().prompter(), [](const QString&) { return true; });
    browser.show();
    finder.walk(&browser, "template browser");
  }

  // The transparency window stays open beside the toolbar.
  window->action(ActionId::Transparent)->trigger();
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && top != window.get()) finder.walk(top, "transparency");

  EXPECT_TRUE(finder.offenders.isEmpty()) << finder.offenders.size() << " texts left in English:\n"
                                          << finder.offenders.join("\n").toStdString();
}

// The caption `w` shows when the widget is too narrow to show it whole;
// empty when it fits (or shows none).
QString cutCaption(QWidget* w) {
  // A pixel of slack: sizes are rounded from fractional text advances.
  const auto narrower = [w](int needed) { return needed > w->width() + 1; };
  if (auto* l = qobject_cast<QLabel*>(w)) {
    if (l->wordWrap() || l->text().isEmpty() || !l->pixmap().isNull()) return {};
    return narrower(l->sizeHint().width()) ? l->text() : QString();
  }
  if (auto* b = qobject_cast<QPushButton*>(w)) {
    // A push button's size hint is never below 80 pixels, whatever its text
    // needs: the text, the icon and the style's margins are what must fit.
    // (The sum QCommonStyle makes for a push button, without that floor.)
    if (b->text().isEmpty()) return {};
    const QStyle* style = b->style();
    const int needed =
        b->fontMetrics().size(Qt::TextShowMnemonic, b->text()).width() +
        (b->icon().isNull() ? 0 : b->iconSize().width() + 4) +
        style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
        2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b) +
        (b->autoDefault() ? 2 * style->pixelMetric(QStyle::PM_ButtonDefaultIndicator, nullptr, b)
                          : 0);
    return narrower(needed) ? b->text() : QString();
  }
  if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    if (b->text().isEmpty()) return {};
    return narrower(b->sizeHint().width()) ? b->text() : QString();
  }
  if (auto* g = qobject_cast<QGroupBox*>(w)) {
    const int needed = g->fontMetrics().horizontalAdvance(g->title()) + 16;
    return narrower(needed) ? g->title() : QString();
  }
  if (auto* c = qobject_cast<QComboBox*>(w); c && !qobject_cast<QFontComboBox*>(w)) {
    return narrower(c->sizeHint().width()) ? c->currentText() : QString();
  }
  return {};
}

// Collects the captions cut in a widget tree, as "where: caption".
struct CutFinder {
  void walk(QWidget* root, const QString& where) {
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
      // Qt's own parts (file dialogs) are Qt's to size.
      if (!w->isVisible() || w->objectName().startsWith("qt_")) continue;
      const QString cut = cutCaption(w);
      if (!cut.isEmpty()) {
        offenders << where + " " + w->metaObject()->className() + " " + w->objectName() + ": \"" +
                         cut + "\" needs " + QString::number(w->sizeHint().width()) + ", has " +
                         QString::number(w->width());
      }
    }
  }
  QStringList offenders;
};

// Each shipped language as a user meets it: the window with each side page,
// the dialogs, the message boxes and the template browser show every caption
// whole. A control of a fixed size gets a shorter translation, not more room.
TEST(ShippedLanguagesJourneyTest, NoCaptionIsCutInAnyLanguage) {
  const QDir library(QStringLiteral(FOTELLE_PROGRAM_DIR));
  if (!library.exists("Languages/de.ini"))
    GTEST_SKIP() << "no generated library in " << library.path().toStdString();
  QTemporaryDir program, settings;
  QDir(program.path()).mkpath("Languages");
  for (const QString& name : QDir(library.filePath("Languages")).entryList({"*.ini"}))
    QFile::copy(library.filePath("Languages/" + name), program.filePath("Languages/" + name));
  writeFile(settings.filePath("cfg.ini"), "[Language]\nindex=-1\n");
  CutFinder finder;
  WalkingDialogs walker([&finder](QWidget* w, const QString& where) { finder.walk(w, where); });
  MainWindow window(program.path(), settings.filePath("cfg.ini"), nullptr, &walker);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.findChild<CaptureController*>()->setSourceFactory(
      [] { return std::make_unique<FakeFrameSource>(QSize(320, 240)); });
  Document& d = window.document();
  SelectLayer(d, d.addContentLayer(Bitmap32(400, 300, 0xFF336699u), lkPhoto, {100, 100, 500, 400}));
  QDir().mkpath(program.filePath("template/Template"));

  QList<QAction*> choices;
  for (QMenu* menu : window.menuBar()->findChildren<QMenu*>())
    for (QAction* a : menu->actions())
      if (a->isCheckable() && a->actionGroup() != nullptr) choices << a;
  ASSERT_EQ(choices.size(), 8) << "English and the seven shipped languages";
  for (QAction* choice : choices) {
    choice->trigger();
    const QString language = QString(choice->text()).remove('&');
    for (int page = 0; page < kSidePageCount; ++page) {
      window.showPage(SidePage(page));
      QCoreApplication::processEvents();
      finder.walk(&window, language + " window, page " + QString::number(page) + ":");
    }
    for (ActionId id :
         {ActionId::ImageSettings, ActionId::NewProject, ActionId::Shadow, ActionId::Crop,
          ActionId::SaveAsWallpaper, ActionId::PrintSetup, ActionId::Preview, ActionId::SaveAsPdf,
          ActionId::About, ActionId::AddWebCam}) {
      EXPECT_TRUE(walker.walk(language + " " + window.action(id)->objectName() + ":",
                              [&] { window.action(id)->trigger(); }))
          << language.toStdString() << ": " << window.action(id)->objectName().toStdString();
    }
    walker.walk(language + " question box:",
                [&] { window.state().prompter().askYesNoCancel("do you want to save it?"); });
    TemplateBrowserDialog browser(program.filePath("template/Template"), "TEMPLATE",
                                  window.state().texts(), window.state().prompter(),
                                  [](const QString&) { return true; });
    browser.show();
    finder.walk(&browser, language + " template browser:");
  }
  window.state().SetModified(false);
  EXPECT_TRUE(finder.offenders.isEmpty()) << finder.offenders.size() << " captions cut:\n"
                                          << finder.offenders.join("\n").toStdString();
}

// File dialogs are Qt's (its catalogue translates their controls); their
// title and the names of the formats are the program's texts.
TEST_F(LanguageJourneyTest, FileDialogsShowTheirTitleAndFormatsInTheLanguage) {
  startAndSwitch(nullptr, dialogs);
  QStringList formats;
  dialogs.expect(kOpen + "Open" + kClose, as<QFileDialog>([&](QFileDialog& dialog) {
                   formats = dialog.nameFilters();
                   dialog.reject();
                 }));
  // As a command asks: English title and format names.
  window->state().prompter().chooseOpenFile(
      "Open", pictureOpenFilter([](const QString& text) { return text; }), program.path());
  EXPECT_EQ(dialogs.asked, QStringList{kOpen + "Open" + kClose});
  ASSERT_EQ(formats.size(), 5);
  for (const QString& format : formats)
    EXPECT_TRUE(format.startsWith(kOpen)) << format.toStdString();
}

// A German language file with `strings` in its "String" section, chosen in
// the settings.
void chooseGerman(const QTemporaryDir& program, const QTemporaryDir& settings,
                  const QString& strings) {
  QDir(program.path()).mkpath("Languages");
  writeFile(program.filePath("Languages/de.ini"),
            "[Info]\nLanguage=Deutsch\n[String]\n" + strings.toUtf8());
  writeFile(settings.filePath("cfg.ini"), "[Language]\nindex=0\n");
}

// Two texts whose keys once differed from the language files' keys.
TEST(LanguageKeysTest, TheClipartDeleteButtonAndTheDownloadItemReadTheirKeys) {
  QTemporaryDir program, settings;
  chooseGerman(program, settings,
               "Delete=Löschen\n**Download More Templates**=**Mehr Vorlagen**\n");
  RecordingPrompter prompter;
  ScriptedDialogs dialogs;
  MainWindow window(program.path(), settings.filePath("cfg.ini"), &prompter, &dialogs);
  EXPECT_EQ(window.findChild<QPushButton*>("BtnDelClipart")->text(), "Löschen");
  EXPECT_EQ(window.action(ActionId::DownloadTemplates)->text(), "Mehr Vorlagen")
      << "the asterisks mark the key, they are not shown";
  // Shortcuts name their keys as the language does (Qt's catalogue: "Strg").
  const QString save = window.action(ActionId::SaveProject)->text();
  EXPECT_TRUE(save.endsWith("\t" + QKeySequence("Ctrl+S").toString(QKeySequence::NativeText)))
      << save.toStdString();
  if (window.state().qtLocale() == "de") {
    EXPECT_TRUE(save.endsWith("\tStrg+S")) << save.toStdString();
  }
}

// Qt's own texts (message box buttons, file dialogs) follow the language
// through Qt's catalogue of the language's locale, and go back to English.
TEST(QtTranslationsTest, MessageBoxButtonsFollowTheLanguage) {
  QTemporaryDir program, settings;
  chooseGerman(program, settings, {});
  RecordingPrompter prompter;
  ScriptedDialogs dialogs;
  {
    MainWindow window(program.path(), settings.filePath("cfg.ini"), &prompter, &dialogs);
    if (window.state().qtLocale().isEmpty()) GTEST_SKIP() << "Qt's German catalogue is missing";
    const auto cancelShown = [] {
      QMessageBox box(QMessageBox::Question, "t", "q", QMessageBox::Cancel);
      return accessibleCaption(box.button(QMessageBox::Cancel)->text());
    };
    EXPECT_EQ(window.state().qtLocale(), "de");
    EXPECT_EQ(cancelShown(), "Abbrechen");
    window.state().setLanguage(-1);
    EXPECT_EQ(window.state().qtLocale(), "");
    EXPECT_EQ(cancelShown(), "Cancel");
    window.state().setLanguage(0);
    EXPECT_EQ(cancelShown(), "Abbrechen");
  }
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel")
      << "the window's catalogue leaves with it";
}

// Each shipped language names a locale whose Qt catalogue is installed, so
// the message boxes' and file dialogs' own buttons speak it too.
TEST(QtTranslationsTest, EveryShippedLanguageHasQtsCatalogue) {
  const QDir library(QStringLiteral(FOTELLE_PROGRAM_DIR));
  if (!library.exists("Languages/de.ini"))
    GTEST_SKIP() << "no generated library in " << library.path().toStdString();
  const LanguageList list = ScanLanguages(library.path());
  ASSERT_EQ(list.menu.size(), 7u);
  for (const LanguageMenuItem& item : list.menu) {
    const Translator language(library.path(), list.files, item.index);
    QtTranslations qt;
    EXPECT_TRUE(qt.follow(language.locale()))
        << item.caption.toStdString() << ": no qtbase_" << language.locale().toStdString() << ".qm";
    QMessageBox box(QMessageBox::Question, "t", "q", QMessageBox::Cancel);
    EXPECT_NE(accessibleCaption(box.button(QMessageBox::Cancel)->text()), "Cancel")
        << item.caption.toStdString();
  }
}

}  // namespace
}  // namespace fotelle::test
