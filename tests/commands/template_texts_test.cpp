// A template's texts in the user's language: saved beside the template,
// read back with it, and taken by its text layers when it is opened.

#include "commands/template_texts.h"
#include "commands/template_commands.h"
#include "commands/text_commands.h"
#include "persistence/layer_texts.h"
#include "persistence/project_io.h"
#include "support/edit_fixture.h"

#include <QFile>

namespace fotelle::test {
namespace {

const QMap<QString, QString> kBirthday = {{"en", "Happy Birthday"},
                                          {"de", "Alles Gute zum Geburtstag"},
                                          {"fr", "Joyeux anniversaire"},
                                          {"pt", "Feliz aniversário"}};

class TemplateTextsTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    document.Settings.Width = 3000;
    document.Settings.Height = 2400;
    document.RebuildPage(false, QSize(800, 600), prompter);
  }
  // A centred title with `translations`, saved as a template and opened
  // again as one: the layer the open made.
  TNewRotLayer* openedTitle(const QString& text, const QMap<QString, QString>& translations,
                            int size = 150) {
    TextPageState page;
    page.fontFamily = "DejaVu Sans";
    page.sizeText = QString::number(size);
    page.text = text;
    page.hAlign = 1;
    page.vAlign = 0;
    TNewRotLayer* title = InsertText(context, page, {}).layer;
    EXPECT_NE(title, nullptr);
    if (title == nullptr) return nullptr;
    title->TextTranslations = translations;
    DeselectAll(document);
    TFileHead head = defaultFileHead();
    QString projectPath;
    const Translator english;
    ProjectContext save{document, head,    projectPath,    program.path(),
                        prompter, english, QSize(800, 600)};
    file = program.filePath("t.fcg");
    EXPECT_TRUE(SaveAsTemplate(save, file)) << prompter.errors().join(" ").toStdString();
    ProjectContext open{opened,   head,    projectPath,    program.path(),
                        prompter, english, QSize(800, 600)};
    EXPECT_TRUE(OpenProject(open, file, true)) << prompter.errors().join(" ").toStdString();
    return opened.Layers.contentAt(0);
  }

  Document opened;
  TUnReDo openedHistory;
  EditContext openedContext{opened,   openedHistory,  hooks,
                            prompter, program.path(), QSize(800, 600)};
  QString file;
};

TEST_F(TemplateTextsTest, AnOpenedTemplateTakesTheTextOfTheLanguage) {
  const struct {
    const char* locale;
    const char* shown;
    int changed;
  } cases[] = {
      {"de", "Alles Gute zum Geburtstag", 1},
      {"pt_BR", "Feliz aniversário", 1},  // the language's text serves its countries
      {"sv", "Happy Birthday", 0},        // none for Swedish: it stays as it was made
      {"", "Happy Birthday", 0},          // English
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    document.Layers.clear();
    opened.Layers.clear();
    TNewRotLayer* title = openedTitle("Happy Birthday", kBirthday);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->TextTranslations, kBirthday) << "the translations come back with the layer";
    const FloatRect before = title->Location;
    const int width = title->Bitmap.width();
    EXPECT_EQ(TranslateTemplateTexts(openedContext, c.locale), c.changed);
    EXPECT_EQ(title->Text, c.shown);
    // The same letters in other words: as tall, centred where the title was.
    EXPECT_FLOAT_EQ(title->Location.height(), before.height());
    EXPECT_NEAR((title->Location.Left + title->Location.Right) / 2,
                (before.Left + before.Right) / 2, 1);
    EXPECT_NEAR((title->Location.Top + title->Location.Bottom) / 2,
                (before.Top + before.Bottom) / 2, 1);
    if (c.changed > 0) {
      EXPECT_GT(title->Bitmap.width(), width) << "the picture shows the longer text";
      EXPECT_EQ(title->Location.width(), float(title->Bitmap.width()));
    }
    EXPECT_FALSE(openedHistory.canUndo()) << "opening a template is no step to undo";
  }
}

// A title near the page's edge grows into the page, not off it.
TEST_F(TemplateTextsTest, ALongerTranslationStaysOnThePage) {
  TNewRotLayer* title = openedTitle("Hello", {{"en", "Hello"}, {"de", "Herzlich willkommen"}});
  ASSERT_NE(title, nullptr);
  const float w = title->Location.width();
  title->SetLocation({100, title->Location.Top, 100 + w, title->Location.Bottom});
  EXPECT_EQ(TranslateTemplateTexts(openedContext, "de"), 1);
  EXPECT_GE(title->Location.Left, 90 - 1) << "the margin of 3 %";
  EXPECT_LE(title->Location.Right, opened.Page.width() - 90 + 1);
}

TEST_F(TemplateTextsTest, ATranslationTooWideForThePageIsDrawnSmaller) {
  const QMap<QString, QString> wide = {{"en", "Hi"}, {"de", QString(60, QChar('W'))}};
  TNewRotLayer* title = openedTitle("Hi", wide, 200);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(TranslateTemplateTexts(openedContext, "de"), 1);
  EXPECT_LE(title->Location.width(), opened.Page.width() * 0.94f + 1);
  EXPECT_GE(title->Location.Left, 0);
  EXPECT_LT(title->Font->size, 200);
}

// A title the user retyped is the user's: it is not replaced, and its old
// translations are not saved with it.
TEST_F(TemplateTextsTest, AChangedTextKeepsItsWordsAndLeavesTheTranslations) {
  TNewRotLayer* title = openedTitle("Happy Birthday", kBirthday);
  ASSERT_NE(title, nullptr);
  title->Text = "Happy Birthday, Anna";
  EXPECT_EQ(TranslateTemplateTexts(openedContext, "de"), 0);
  EXPECT_EQ(title->Text, "Happy Birthday, Anna");
  TFileHead head = defaultFileHead();
  QString projectPath;
  const Translator english;
  ProjectContext save{opened,   head,    projectPath,    program.path(),
                      prompter, english, QSize(800, 600)};
  ASSERT_TRUE(SaveProject(save, program.filePath("mine.fcg"), false));
  EXPECT_TRUE(readLayerTexts(program.filePath("mine_FCG")).isEmpty());
  EXPECT_FALSE(QFile::exists(program.filePath("mine_FCG/") + kLayerTextsFile));
}

// What the file holds is outside input: only locales' names with texts of
// a sane length are taken, and a broken file is no texts at all.
TEST(LayerTextsFileTest, OnlyWellFormedEntriesAreRead) {
  QTemporaryDir folder;
  const struct {
    QByteArray file;
    LayerTexts read;
  } cases[] = {
      {R"({"3.png": {"de": "Hallo", "pt_BR": "Olá", "../x": "no", "en": 5, "sr_Latn": "Zdravo"}})",
       {{"3.png", {{"de", "Hallo"}, {"pt_BR", "Olá"}, {"sr_Latn", "Zdravo"}}}}},
      {R"({"4.png": {"de": "eins\nzwei"}})", {{"4.png", {{"de", "eins\r\nzwei"}}}}},
      {R"({"5.png": {"de": ")" + QByteArray(kMaxLayerTextLength + 1, 'x') + R"("}})", {}},
      {R"(["3.png"])", {}},
      {"{\"3.png\": {\"de\": ", {}},
      {QByteArray(kMaxLayerTextsBytes + 10, ' '), {}},
  };
  for (const auto& c : cases) {
    test::writeFile(QDir(folder.path()).filePath(kLayerTextsFile), c.file);
    EXPECT_EQ(readLayerTexts(folder.path()), c.read) << c.file.left(80).toStdString();
  }
  QFile::remove(QDir(folder.path()).filePath(kLayerTextsFile));
  EXPECT_TRUE(readLayerTexts(folder.path()).isEmpty());
}

}  // namespace
}  // namespace fotelle::test
