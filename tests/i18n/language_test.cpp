/*
 * Checks the way from a language file to a text on screen: ini text is parsed into values by
 * section and key, the files in the Languages folder are listed for a menu, and a Translator looks
 * keys up in the chosen file or falls back to English. The parsing tests need no files apart from
 * one path that does not exist. The folder tests share a fixture with a temporary program folder,
 * and each writes its files before scanning or translating. A menu entry's index is a position in
 * the file list, the same kind of index a Translator is given along with that list.
 */
#include "i18n/language.h"
#include "i18n/ini_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fotelle {
namespace {

// A fatal assertion needs a function that returns void, and it leaves only this helper, so the
// calling test runs on after a failed open.
void writeText(const QString& path, const QByteArray& text) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
}

TEST(IniFileTest, ValuesAreTakenVerbatim) {
  // The input starts with a UTF-8 byte order mark and mixes both kinds of line end, none of which
  // may show up in a name or value. The literal is split after \x9F because the letter e that
  // follows would otherwise be read as part of the hex escape.
  const IniFile ini = IniFile::parse(
      "\xEF\xBB\xBF[Info]\r\nLanguage = Deutsch \r\n"
      "[String]\n"
      "The project folder [%s] has existed, do you want to overwrite?=Ordner [%s], ersetzen?\n"
      "New=Neu; wirklich\n"
      "Save Project As...=Speichern unter...\n"
      "Gr\xC3\xBC\xC3\x9F"
      "e=\"quoted\"\n"
      "no equals sign\n"
      "=no key\n");
  EXPECT_EQ(ini.value("Info", "Language"), "Deutsch");
  EXPECT_EQ(ini.value("info", "LANGUAGE"), "Deutsch") << "names compare without case";
  EXPECT_EQ(ini.value("String", "The project folder [%s] has existed, do you want to overwrite?"),
            "Ordner [%s], ersetzen?");
  // A semicolon inside a value starts no comment, and the quotes in the value two lines down stay
  // part of it.
  EXPECT_EQ(ini.value("String", "New"), "Neu; wirklich");
  EXPECT_EQ(ini.value("String", "Save Project As..."), "Speichern unter...");
  EXPECT_EQ(ini.value("String", QString::fromUtf8("Grüße")), "\"quoted\"");
  EXPECT_EQ(ini.value("String", "Missing", "fallback"), "fallback");
  EXPECT_FALSE(ini.contains("String", ""));
}

TEST(IniFileTest, BinaryOrHugeFilesAreHarmless) {
  QByteArray junk(IniFile::kMaxBytes + 1000, '\0');
  for (int i = 0; i < junk.size(); ++i) junk[i] = char((i * 7919) & 0xFF);
  const IniFile ini = IniFile::parse(junk);
  EXPECT_EQ(ini.value("String", "New", "New"), "New");
  // A file that cannot be read gives an empty set of values, not an error, so the default comes
  // back.
  EXPECT_EQ(IniFile::read("/no/such/file.ini").value("Info", "Language"), "");
}

TEST(IniNumberTest, Parsing) {
  int i = 7;
  EXPECT_TRUE(parseIniInt(" -5 ", i));
  EXPECT_EQ(i, -5);
  EXPECT_FALSE(parseIniInt("12abc", i));
  EXPECT_FALSE(parseIniInt("", i));
  double d = 0;
  // A comma is accepted as the decimal sign, so 0,125 reads as 0.125, while inf is refused
  // although it names a floating-point value.
  EXPECT_TRUE(parseIniReal("0,125", d));
  EXPECT_DOUBLE_EQ(d, 0.125);
  EXPECT_FALSE(parseIniReal("inf", d));
}

class LanguagesTest : public testing::Test {
 protected:
  void SetUp() override { QDir().mkpath(dir_.filePath("Languages")); }
  void add(const QString& name, const QByteArray& text) {
    writeText(dir_.filePath("Languages/" + name), text);
  }
  QTemporaryDir dir_;
};

TEST_F(LanguagesTest, ScanListsIniFilesAndOffersNamedOnesInReverse) {
  add("de.ini", "[Info]\nLanguage=Deutsch\n[String]\nNew=Neu\n");
  add("fr.ini", "[Info]\nLanguage= Français \n");
  add("empty.ini", "[Info]\nLanguage=   \n");
  add("template.ini", "[Info]\nLanguage=Template\n");
  add("upper.INI", "[Info]\nLanguage=Upper\n");
  add("notes.txt", "[Info]\nLanguage=Notes\n");
  const LanguageList list = ScanLanguages(dir_.path());
  // template.ini is left out by name and upper.INI because the extension is matched with case.
  // empty.ini stays in the list, but its blank language name keeps it out of the menu.
  EXPECT_EQ(list.files, (QStringList{"de.ini", "empty.ini", "fr.ini"}));
  ASSERT_EQ(list.menu.size(), 2u);
  EXPECT_EQ(list.menu[0].caption, QString::fromUtf8("Français"));
  // The index counts in the file list, where fr.ini is third, so it is 2 although the menu has
  // only two entries.
  EXPECT_EQ(list.menu[0].index, 2);
  EXPECT_EQ(list.menu[1].caption, "Deutsch");
  EXPECT_EQ(list.menu[1].index, 0);
}

TEST_F(LanguagesTest, MissingFolderIsCreated) {
  // The fixture has already made a Languages folder in its own directory, so this test needs a
  // separate one without it.
  QTemporaryDir fresh;
  EXPECT_TRUE(ScanLanguages(fresh.path()).files.isEmpty());
  EXPECT_TRUE(QDir(fresh.filePath("Languages")).exists());
}

TEST_F(LanguagesTest, TextsFallBackToTheirDefaults) {
  add("de.ini", "[String]\nNew=Neu\nPaper Settings=Papier\n");
  const QStringList files{"de.ini"};
  const Translator german(dir_.path(), files, 0);
  // The English text can differ from the key, as in "Paper &Settings". A key the file lacks must
  // give that text with its ampersand or line break, not the bare key.
  struct Case {
    const char* key;
    QString german, english;
  } cases[] = {
      {"New", "Neu", "New"},
      {"Paper Settings", "Papier", "Paper &Settings"},
      {"Save as Image", "Save as &Image", "Save as &Image"},
      {"Brightness and Contrast", "Brightness\r\nand Contrast", "Brightness\r\nand Contrast"},
      {"Open", "Open", "Open"},
  };
  const Translator english;
  // The list holds one file, so index 5 names none. The translator then acts as the English one
  // and reports its index as -1.
  const Translator outOfRange(dir_.path(), files, 5);
  for (const Case& c : cases) {
    EXPECT_EQ(german.text(c.key), c.german) << c.key;
    EXPECT_EQ(english.text(c.key), c.english) << c.key;
    EXPECT_EQ(outOfRange.text(c.key), c.english) << c.key;
  }
  EXPECT_EQ(outOfRange.index(), -1);
  EXPECT_EQ(TranslateText(german, "New"), "Neu");
  // A text without a translation comes back as it is, and one of blanks only comes back empty.
  EXPECT_EQ(TranslateText(german, "Hearts"), "Hearts");
  EXPECT_EQ(TranslateText(german, "  "), "");
}

TEST_F(LanguagesTest, TheHelpPageIsTheLanguagesOwnOrTheEnglishOne) {
  for (const char* folder : {"help/de", "help/pt", "help/x"}) QDir(dir_.path()).mkpath(folder);
  for (const char* page :
       {"help/index.html", "help/de/index.html", "help/pt/index.html", "help/x/index.html"})
    writeText(dir_.filePath(page), "<html></html>");
  const struct {
    const char* locale;
    const char* page;
  } cases[] = {
      {"de", "help/de/index.html"},
      {"de_AT", "help/de/index.html"},  // the language's page serves its countries
      {"pt_BR", "help/pt/index.html"},
      {"sv", "help/index.html"},  // no Swedish help: the English one
      {"", "help/index.html"},
      // A language file's locale never leads out of the help's folders.
      {"../x", "help/index.html"},
      {"x/..", "help/index.html"},
      {"de/../../etc", "help/index.html"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(HelpPage(dir_.path(), c.locale), dir_.filePath(c.page)) << c.locale;
}

TEST(EnglishTextsTest, HoldTheTextsOtherPartsAskFor) {
  const QStringList& texts = englishTexts();
  for (const char* key : {"The project file is error", "Double Click or", "Drag Photo Here.",
                          "Picture does not exists!", "Color Matrix", "Untitled"}) {
    EXPECT_TRUE(texts.contains(key)) << key;
  }
  // The list is returned by const reference, so a copy is used: removeDuplicates changes the list
  // it is called on and returns how many entries it took out.
  QStringList unique = texts;
  EXPECT_EQ(unique.removeDuplicates(), 0);
}

}  // namespace
}  // namespace fotelle
