/*
 * Checks how the settings text file is read, repaired and written, how web addresses and dialog
 * start folders fall back, and how the list of recent projects is kept. The fixture tests put an
 * ini text into a temporary folder, load it with LoadSettings and compare fields of the resulting
 * AppSettings; one goes the other way and checks the text SaveSettings produces before loading it
 * again. Where a value is unusable, the tests expect a fallback instead of an error. The dialog
 * folder test changes environment variables of the whole process and puts them back at its end.
 */
#include "persistence/settings_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fotelle {
namespace {

// A new fixture object is built for each test, so no settings file carries over from one test to
// the next.
class SettingsTest : public testing::Test {
 protected:
  QString path() const { return dir_.filePath("Fotelle/cfg.ini"); }
  // Returns void because a failing ASSERT_TRUE leaves the function with a plain return. That
  // return ends this helper, not the test that called it.
  void writeSettings(const QByteArray& text) {
    // QFile does not create missing folders, so the parent of cfg.ini has to exist before the
    // open.
    QDir().mkpath(dir_.filePath("Fotelle"));
    // WriteOnly empties an existing file, so a second call in the same test replaces the earlier
    // text. The destructor closes the file, which puts the bytes on disk before the caller loads
    // them.
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  QByteArray fileText() const {
    QFile f(path());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QTemporaryDir dir_;
  // Passed to LoadSettings as its second folder, below which the background library is looked up.
  // It is separate from the settings folder.
  QTemporaryDir program_;
};

TEST_F(SettingsTest, NoFileGivesTheDefaults) {
  // Nothing has been written yet, so even the folder of cfg.ini is absent; the last check shows
  // that loading alone creates it.
  const AppSettings s = LoadSettings(path(), program_.path());
  EXPECT_EQ(s, AppSettings{});
  EXPECT_EQ(s.Page.Width, 3000);
  EXPECT_EQ(s.Page.Height, 2400);
  EXPECT_EQ(s.Page.BKType, 1);
  EXPECT_EQ(s.Page.BKColor, 0xFFFFFF);
  EXPECT_DOUBLE_EQ(s.Print.Top, 20.0);
  EXPECT_DOUBLE_EQ(s.Print.Scale, 100.0);
  EXPECT_DOUBLE_EQ(s.Print.Bleed, 0.125);
  EXPECT_TRUE(s.Print.Center);
  EXPECT_TRUE(s.Print.SavePaper);
  EXPECT_EQ(s.LanguageIndex, -1);
  EXPECT_TRUE(QDir(dir_.filePath("Fotelle")).exists()) << "the folder is created";
}

// Numbers out of range or unreadable leave the default: Width=1000000 gives 3000 and Height=9
// gives 2400, while Width=10000 is accepted. WidthUnit and Orientation are first cut to their low
// byte, so 258 counts as 258 - 256 = 2 and 257 as 1, but 3 is no valid unit and gives 0. Switches
// take 0 or 1, and Center=7 or Center=yes keeps the default. A decimal comma is read like a point,
// so 0,25 becomes 0.25.
TEST_F(SettingsTest, ReadingRules) {
  struct Case {
    const char* line;
    // Gets the whole loaded settings, so one case can check several fields or compare with a
    // default AppSettings.
    std::function<bool(const AppSettings&)> holds;
  } cases[] = {
      {"[System]\nWidth=0", [](const AppSettings& s) { return s.Page.Width == 3000; }},
      {"[System]\nWidth=-5", [](const AppSettings& s) { return s.Page.Width == 3000; }},
      {"[System]\nHeight=abc", [](const AppSettings& s) { return s.Page.Height == 2400; }},
      // A page the program cannot build would stop every start.
      {"[System]\nWidth=1000000", [](const AppSettings& s) { return s.Page.Width == 3000; }},
      {"[System]\nHeight=9", [](const AppSettings& s) { return s.Page.Height == 2400; }},
      {"[System]\nWidth=10000", [](const AppSettings& s) { return s.Page.Width == 10000; }},
      {"[System]\nBKType=3", [](const AppSettings& s) { return s.Page.BKType == 1; }},
      {"[System]\nBKImageFillType=9",
       [](const AppSettings& s) { return s.Page.BKImageFillType == 0; }},
      {"[System]\nWidthUnit=3", [](const AppSettings& s) { return s.Page.WidthUnit == 0; }},
      {"[System]\nWidthUnit=258", [](const AppSettings& s) { return s.Page.WidthUnit == 2; }},
      {"[System]\nOrientation=257", [](const AppSettings& s) { return s.Page.Orientation == 1; }},
      {"[PrintPrew]\nFitPage=1", [](const AppSettings& s) { return !s.Print.FitPage; }},
      {"[PrintPrew]\nCenter=7", [](const AppSettings& s) { return s.Print.Center; }},
      {"[PrintPrew]\nCenter=0", [](const AppSettings& s) { return !s.Print.Center; }},
      {"[PrintPrew]\nCenter=yes", [](const AppSettings& s) { return s.Print.Center; }},
      {"[PrintPrew]\nBleed=0,25", [](const AppSettings& s) { return s.Print.Bleed == 0.25; }},
      {"[Language]\nindex=2", [](const AppSettings& s) { return s.LanguageIndex == 2; }},
      {"[Authoring]\nAccessText=",
       [](const AppSettings& s) { return s.AuthoringAccessText == kDefaultAuthoringAccessText; }},
      {"[Authoring]\nAccessText=Studio",
       [](const AppSettings& s) { return s.AuthoringAccessText == "Studio"; }},
      {"[Autosave]\nMinutes=0", [](const AppSettings& s) { return s.AutosaveMinutes == 0; }},
      {"[Autosave]\nMinutes=-5", [](const AppSettings& s) { return s.AutosaveMinutes == 3; }},
      {"[Autosave]\nMinutes=100000", [](const AppSettings& s) { return s.AutosaveMinutes == 3; }},
      {"[View]\nSnapping=0\nLayersPanel=0",
       [](const AppSettings& s) { return !s.Snapping && !s.LayersPanel; }},
      {"[View]\nSnapping=off", [](const AppSettings& s) { return s.Snapping; }},
      // Framing on subjects is on unless switched off.
      {"[View]\nSnapping=1", [](const AppSettings& s) { return s.FrameSubjects; }},
      {"[Framing]\nSubjects=0", [](const AppSettings& s) { return !s.FrameSubjects; }},
      {"[Framing]\nSubjects=maybe", [](const AppSettings& s) { return s.FrameSubjects; }},
      {"\x01\x02\xFF garbage \x00", [](const AppSettings& s) { return s == AppSettings{}; }},
  };
  for (const Case& c : cases) {
    writeSettings(QByteArray(c.line));
    EXPECT_TRUE(c.holds(LoadSettings(path(), program_.path()))) << c.line;
  }
}

TEST_F(SettingsTest, WrittenInOrderAndReadBack) {
  AppSettings s;
  s.Page.Width = 3600;
  s.Page.Height = 2400;
  s.Page.Orientation = 1;
  s.Page.BKType = 2;
  s.Page.BKImageFile = program_.filePath("mine.jpg");
  // Creates an empty file, because loading replaces a background picture that does not exist and
  // the comparison at the end would then differ.
  QFile(s.Page.BKImageFile).open(QIODevice::WriteOnly);
  s.UserPhoto = "/home/me/Pictures";
  s.Print.Scale = 95.5;
  s.Print.FitPage = true;
  s.LanguageIndex = 1;
  s.TemplatePage = "https://example.org/more?kind=templates";
  s.LastFolder = "/home/me/Exports";
  s.Snapping = false;
  s.FrameSubjects = false;
  s.RecentProjects = {"/home/me/b.fcg", "/home/me/a.fcg"};
  // Old content with an unknown section shows that saving replaces the file instead of merging
  // into it.
  writeSettings("[Old]\nStale=1\n");
  SaveSettings(path(), s);
  const QByteArray text = fileText();
  EXPECT_FALSE(text.contains("Stale")) << "the file holds only what is written now";
  EXPECT_TRUE(text.startsWith("[System]\nCollageSizeType=0\nPredifineType=0\nWidth=3600\n"));
  EXPECT_TRUE(text.contains("Scale=95.5\nFitPage=1\n"));
  EXPECT_TRUE(text.contains("Bleed=0.125\n"));
  EXPECT_TRUE(text.contains("[Language]\nindex=1\n"));
  EXPECT_TRUE(text.contains("[Authoring]\nAccessText=FotelleMaker\n\n[Autosave]\nMinutes=3\n"));
  EXPECT_TRUE(
      text.endsWith("[Web]\nTemplatePage=https://example.org/more?kind=templates\n"
                    "LanguagePage=https://fotelle.org/languages/\n\n"
                    "[Dialogs]\nLastFolder=/home/me/Exports\n\n"
                    "[View]\nSnapping=0\nLayersPanel=1\n\n"
                    "[Framing]\nSubjects=0\n\n"
                    "[Recent]\nFile0=/home/me/b.fcg\nFile1=/home/me/a.fcg\n"));
  AppSettings back = LoadSettings(path(), program_.path());
  // FitPage is written as 1 but is not taken back on loading, as the reading rules also expect. It
  // is set by hand so that the comparison covers all the other fields.
  EXPECT_FALSE(back.Print.FitPage);
  back.Print.FitPage = true;
  EXPECT_EQ(back, s);
}

TEST_F(SettingsTest, MissingBackgroundPictureFallsBackToTheLibrarys) {
  QDir().mkpath(program_.filePath("background"));
  QFile(program_.filePath("background/3.jpg")).open(QIODevice::WriteOnly);
  writeSettings("[System]\nBKType=2\nBKImageFile=/gone/away.jpg\n");
  EXPECT_EQ(LoadSettings(path(), program_.path()).Page.BKImageFile,
            program_.filePath("background/3.jpg"));
  QFile(program_.filePath("mine.png")).open(QIODevice::WriteOnly);
  // The library's 3.jpg is still there, so this shows that an existing picture wins over it.
  writeSettings(("[System]\nBKType=2\nBKImageFile=" + program_.filePath("mine.png")).toUtf8());
  EXPECT_EQ(LoadSettings(path(), program_.path()).Page.BKImageFile, program_.filePath("mine.png"))
      << "a picture that exists stays";
}

// The menus open only web pages: an edited settings file cannot make them
// open a local file or hand an address to another program.
TEST(WebPageUrlTest, OnlyHttpAddressesWithAHost) {
  const char* fallback = kDefaultTemplatePage;
  // Pairs of setting and expected address. Blanks around an address are trimmed, and scheme and
  // host come back in lower case.
  const std::pair<QString, QString> cases[] = {
      {"https://example.org/templates", "https://example.org/templates"},
      {"  http://example.org/a?b=c  ", "http://example.org/a?b=c"},
      {"HTTPS://Example.org/", "https://example.org/"},
      {"", fallback},
      {"file:///etc/passwd", fallback},
      {"/usr/bin/xterm", fallback},
      {"javascript:alert(1)", fallback},
      {"ftp://example.org/", fallback},
      {"https://", fallback},
      {"https://exa mple.org/", fallback},
  };
  for (const auto& [setting, url] : cases)
    EXPECT_EQ(WebPageUrl(setting, fallback).toString(), url) << setting.toStdString();
}

TEST_F(SettingsTest, BlankWebPagesTakeTheDefaults) {
  // One blank and one usable address together show that each key falls back by itself.
  writeSettings("[Web]\nTemplatePage=  \nLanguagePage=https://example.org/l\n");
  const AppSettings s = LoadSettings(path(), program_.path());
  EXPECT_EQ(s.TemplatePage, kDefaultTemplatePage);
  EXPECT_EQ(s.LanguagePage, "https://example.org/l");
}

// File dialogs start in the folder of last time while it is there, else in
// the Pictures folder the desktop names, else at home.
TEST(RecentProjectsTest, NewestFirstOnceAndAtMostTen) {
  QStringList recent;
  // Adds 0.fcg to 12.fcg, 13 paths for 10 places, so 0, 1 and 2 drop out and 3 is the oldest left.
  for (int n = 0; n < kMaxRecentProjects + 3; ++n)
    RememberRecentProject(recent, QString("/p/%1.fcg").arg(n));
  ASSERT_EQ(recent.size(), kMaxRecentProjects);
  EXPECT_EQ(recent.first(), "/p/12.fcg");
  EXPECT_EQ(recent.last(), "/p/3.fcg") << "the oldest went";
  // The path is cleaned before it is compared: /p/./x/../7.fcg becomes /p/7.fcg, which is already
  // listed and moves to the front, so the size stays 10.
  RememberRecentProject(recent, "/p/./x/../7.fcg");
  EXPECT_EQ(recent.first(), "/p/7.fcg") << "a project opened again comes first, once";
  EXPECT_EQ(recent.count("/p/7.fcg"), 1);
  EXPECT_EQ(recent.size(), kMaxRecentProjects);
}

TEST(DialogStartFolderTest, LastFolderThenPicturesThenHome) {
  QTemporaryDir home;
  // The environment is shared by all tests in the process, so the old values are kept for
  // restoring.
  const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
  qputenv("HOME", QFile::encodeName(home.path()));
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(".config")));
  QDir(home.path()).mkpath(".config");
  QDir(home.path()).mkpath("Exports");
  EXPECT_EQ(dialogStartFolder(home.filePath("Exports")), home.filePath("Exports"));
  EXPECT_EQ(dialogStartFolder(home.filePath("Gone")), home.path()) << "no Pictures folder yet";
  EXPECT_EQ(dialogStartFolder({}), home.path());
  // The desktop's own name for the folder counts (here a translated one).
  QDir(home.path()).mkpath("Bilder");
  QFile dirs(home.filePath(".config/user-dirs.dirs"));
  ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
  dirs.write("XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  // Closing flushes the buffered line to disk; the lookup below opens the file on its own and
  // could otherwise find it empty.
  dirs.close();
  // The same missing folder gave the home folder before; $HOME in the file stands for the
  // temporary home.
  EXPECT_EQ(dialogStartFolder(home.filePath("Gone")), home.filePath("Bilder"));
  EXPECT_EQ(picturesFolder(), home.filePath("Bilder"));
  qputenv("HOME", oldHome);
  // qgetenv returns an empty array for an unset variable, so an empty old value is restored by
  // unsetting it.
  if (oldConfig.isEmpty()) {
    qunsetenv("XDG_CONFIG_HOME");
  } else {
    qputenv("XDG_CONFIG_HOME", oldConfig);
  }
}

}  // namespace
}  // namespace fotelle
