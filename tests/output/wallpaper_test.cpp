/*
 * Checks how a picture becomes the desktop background, mostly without touching a real desktop.
 * SetDesktopWallpaper() chooses commands by the desktop's name; a scripted runner logs them and
 * answers with exit codes, and the tests compare the log with the exact programs and arguments.
 * The same log shows when the call turns to the portal instead. One test runs the real gsettings
 * on a temporary folder, and the last two cover the picture file: where it goes and its format.
 */
#include "output/wallpaper.h"

#include "imaging/picture_file.h"
#include "support/recording_prompter.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fotelle {
namespace {

// Answers each command with the next code of a script (0 when the script
// runs out) and keeps what it was asked.
class RecordingRunner : public DesktopRunner {
 public:
  QList<DesktopCommand> commands;
  QStringList portalPaths;
  // Used up in call order, so a script needs a code for each command up to the last one that
  // should fail.
  QList<int> codes;
  QString listed;  // what a listing command prints
  bool portalWorks = true;

  int run(const DesktopCommand& command, QString* output) override {
    commands << command;
    // Each command that asks for output gets the same listing, whatever the command is.
    if (output != nullptr) *output = listed;
    return codes.isEmpty() ? 0 : codes.takeFirst();
  }
  bool setThroughPortal(const QString& path, QString* error) override {
    portalPaths << path;
    if (!portalWorks && error != nullptr) *error = "no desktop portal is running";
    return portalWorks;
  }
};

// The space, apostrophe, semicolon and $(x) mean something to a shell or a script string, so a
// slip in quoting shows up as a changed argument.
const QString kPath = "/home/ann/My Pictures/it's;$(x).bmp";
// Only the space is percent-encoded; the apostrophe stays and must still be dealt with wherever
// the URI is put inside quotes.
const QString kUri = "file:///home/ann/My%20Pictures/it's;$(x).bmp";

// The value is in gsettings' own notation, so a string arrives with its quotes. A command marked
// optional may fail without ending the sequence.
DesktopCommand gsettings(const QString& schema, const QString& key, const QString& value,
                         bool optional = false) {
  return {"gsettings", {"set", schema, key, value}, optional};
}

TEST(WallpaperTest, EachDesktopGetsItsOwnCommandsForEachStyle) {
  // Inside single quotes the apostrophe must be escaped with a backslash, or the value would end
  // after "it".
  const QString quotedUri = "'file:///home/ann/My%20Pictures/it\\'s;$(x).bmp'";
  struct Case {
    QString desktop;
    WallpaperStyle style;
    QList<DesktopCommand> expected;
  } cases[] = {
      {"ubuntu:GNOME",
       WallpaperStyle::Center,
       {gsettings("org.gnome.desktop.background", "picture-uri", quotedUri),
        gsettings("org.gnome.desktop.background", "picture-uri-dark", quotedUri, true),
        gsettings("org.gnome.desktop.background", "picture-options", "'centered'")}},
      {"Budgie:GNOME",
       WallpaperStyle::Tile,
       {gsettings("org.gnome.desktop.background", "picture-uri", quotedUri),
        gsettings("org.gnome.desktop.background", "picture-uri-dark", quotedUri, true),
        gsettings("org.gnome.desktop.background", "picture-options", "'wallpaper'")}},
      {"X-Cinnamon",
       WallpaperStyle::Stretch,
       {gsettings("org.cinnamon.desktop.background", "picture-uri", quotedUri),
        gsettings("org.cinnamon.desktop.background", "picture-options", "'stretched'")}},
      {"MATE",
       WallpaperStyle::Tile,
       {gsettings("org.mate.background", "picture-filename",
                  "'/home/ann/My Pictures/it\\'s;$(x).bmp'"),
        gsettings("org.mate.background", "picture-options", "'wallpaper'")}},
  };
  for (const Case& c : cases) {
    RecordingRunner runner;
    const WallpaperOutcome outcome = SetDesktopWallpaper(kPath, c.style, runner, c.desktop);
    EXPECT_TRUE(outcome.applied) << c.desktop.toStdString();
    EXPECT_EQ(runner.commands, c.expected) << c.desktop.toStdString();
    // Commands that succeed leave the portal unasked, so the background is not set a second time.
    EXPECT_TRUE(runner.portalPaths.isEmpty());
  }
}

TEST(WallpaperTest, PlasmaRunsItsScriptWithTheFillModeAndAQuotedPath) {
  const std::pair<WallpaperStyle, QString> modes[] = {{WallpaperStyle::Center, "'FillMode', 6"},
                                                      {WallpaperStyle::Tile, "'FillMode', 3"},
                                                      {WallpaperStyle::Stretch, "'FillMode', 0"}};
  for (const auto& [style, fill] : modes) {
    RecordingRunner runner;
    EXPECT_TRUE(SetDesktopWallpaper(kPath, style, runner, "KDE").applied);
    ASSERT_EQ(runner.commands.size(), 1);
    const DesktopCommand& c = runner.commands[0];
    EXPECT_EQ(c.program, "dbus-send");
    EXPECT_TRUE(c.arguments.contains("org.kde.PlasmaShell.evaluateScript"));
    const QString script = c.arguments.last();
    EXPECT_TRUE(script.startsWith("string:"));
    // The script puts the URI in double quotes, so its apostrophe can stand unescaped.
    EXPECT_TRUE(script.contains("writeConfig('Image', \"" + kUri + "\")")) << script.toStdString();
    EXPECT_TRUE(script.contains(fill)) << script.toStdString();
  }
}

// The listing decides what is written. HDMI-1 lists both properties, so both are simply set; eDP-1
// lists only last-image, so its image-style needs -n and a type. Xfce gets the plain path, not the
// URI.
TEST(WallpaperTest, XfceSetsEveryMonitorItLists) {
  RecordingRunner runner;
  runner.listed =
      "/backdrop/screen0/monitorHDMI-1/workspace0/last-image\n"
      "/backdrop/screen0/monitorHDMI-1/workspace0/image-style\n"
      "/backdrop/screen0/monitoreDP-1/workspace0/last-image\n";
  EXPECT_TRUE(SetDesktopWallpaper(kPath, WallpaperStyle::Tile, runner, "XFCE").applied);
  const QString hdmi = "/backdrop/screen0/monitorHDMI-1/workspace0/";
  const QString edp = "/backdrop/screen0/monitoreDP-1/workspace0/";
  const QList<DesktopCommand> expected = {
      {"xfconf-query", {"-c", "xfce4-desktop", "-l"}},
      {"xfconf-query", {"-c", "xfce4-desktop", "-p", hdmi + "last-image", "-s", kPath}},
      {"xfconf-query", {"-c", "xfce4-desktop", "-p", hdmi + "image-style", "-s", "2"}},
      {"xfconf-query", {"-c", "xfce4-desktop", "-p", edp + "last-image", "-s", kPath}},
      // The style this monitor never had is made.
      {"xfconf-query",
       {"-c", "xfce4-desktop", "-p", edp + "image-style", "-n", "-t", "int", "-s", "2"}},
  };
  EXPECT_EQ(runner.commands, expected);
}

TEST(WallpaperTest, ThePortalTakesOverWhenTheDesktopIsUnknownOrItsToolFails) {
  {
    RecordingRunner runner;
    const WallpaperOutcome outcome =
        SetDesktopWallpaper(kPath, WallpaperStyle::Center, runner, "sway");
    EXPECT_TRUE(outcome.applied);
    EXPECT_TRUE(runner.commands.isEmpty());
    EXPECT_EQ(runner.portalPaths, QStringList{kPath});
  }
  {
    // The dark picture's key is missing on older desktops: not a failure.
    RecordingRunner runner;
    // One code for each GNOME command: picture-uri works, picture-uri-dark fails but is optional,
    // picture-options works.
    runner.codes = {0, 1, 0};
    EXPECT_TRUE(SetDesktopWallpaper(kPath, WallpaperStyle::Center, runner, "GNOME").applied);
    EXPECT_TRUE(runner.portalPaths.isEmpty());
  }
  {
    // gsettings missing (-1), and no portal: the outcome names both.
    RecordingRunner runner;
    runner.codes = {-1};
    runner.portalWorks = false;
    const WallpaperOutcome outcome =
        SetDesktopWallpaper(kPath, WallpaperStyle::Center, runner, "GNOME");
    EXPECT_FALSE(outcome.applied);
    // picture-uri is not optional, so its failure stops the sequence. The two commands after it
    // would have got 0 from the emptied script, yet they are not run.
    EXPECT_EQ(runner.commands.size(), 1);
    ASSERT_EQ(outcome.tried.size(), 2);
    EXPECT_TRUE(outcome.tried[0].startsWith("gsettings set org.gnome.desktop.background"));
    EXPECT_EQ(outcome.tried[1], "org.freedesktop.portal.Wallpaper.SetWallpaperFile");
    EXPECT_EQ(outcome.failure, "no desktop portal is running");
  }
}

// The GNOME commands for real, on gsettings' key-file back end in a folder of
// the test's own: the desktop reads back exactly the picture and style.
TEST(WallpaperTest, GnomeSettingsReadBackThePictureAndStyle) {
  const QString gsettingsTool = QStandardPaths::findExecutable("gsettings");
  if (gsettingsTool.isEmpty()) GTEST_SKIP() << "gsettings is not installed";
  // Declared before the environment object and so destroyed after it: the variables are gone
  // before the folder is deleted.
  QTemporaryDir config;
  // Both variables reach the gsettings the runner starts.
  struct Environment {
    explicit Environment(const QString& folder) {
      qputenv("GSETTINGS_BACKEND", "keyfile");
      qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder));
    }
    // Done in a destructor because GTEST_SKIP() below returns from the middle of the test, and
    // later tests in this process must not inherit the variables.
    ~Environment() {
      qunsetenv("GSETTINGS_BACKEND");
      qunsetenv("XDG_CONFIG_HOME");
    }
  } environment(config.path());
  const auto get = [](const QString& key) {
    QProcess p;
    p.start("gsettings", {"get", "org.gnome.desktop.background", key});
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
  };
  // gsettings complains on standard error, so a missing schema leaves the text read from standard
  // output empty.
  if (get("picture-options").isEmpty()) GTEST_SKIP() << "the GNOME desktop schemas are missing";
  SystemDesktopRunner runner;
  const WallpaperOutcome outcome =
      SetDesktopWallpaper(kPath, WallpaperStyle::Tile, runner, "GNOME");
  EXPECT_TRUE(outcome.applied) << outcome.failure.toStdString();
  // GVariant text quotes with " when the string holds a '.
  EXPECT_EQ(get("picture-uri"), '"' + kUri + '"');
  EXPECT_EQ(get("picture-options"), "'wallpaper'");
}

TEST(WallpaperTest, ThePictureGoesIntoTheUsersFolderNeverBesideTheProgram) {
  QTemporaryDir data;
  // The Fotelle folder does not exist yet; asking for the path creates it, so the picture can be
  // written there straight away.
  EXPECT_EQ(wallpaperFilePath(data.filePath("Fotelle")),
            QDir(data.filePath("Fotelle")).filePath("FTLWallpaper.bmp"));
  EXPECT_TRUE(QDir(data.filePath("Fotelle")).exists());
}

TEST(WallpaperTest, ThePictureIsTheFlattenedPageAs32BitBmp) {
  Document d;
  d.Settings.Width = 120;
  d.Settings.Height = 80;
  d.Settings.BKColor = 0x3366CC;
  test::RecordingPrompter prompter;
  d.RebuildPage(false, QSize(), prompter);
  QTemporaryDir dir;
  const QString file = dir.filePath("FTLWallpaper.bmp");
  WriteWallpaperPicture(d, file);
  QFile bmp(file);
  ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
  // 30 bytes reach just past the bit count. The file header takes 14 bytes and the count is a
  // 16-bit field 14 bytes into the next header, low byte first, so head[28] holds the 32.
  const QByteArray head = bmp.read(30);
  ASSERT_EQ(head.left(2), "BM");
  EXPECT_EQ(uint8_t(head[28]), 32);  // bits per pixel
  Bitmap32 picture;
  ASSERT_TRUE(LoadPictureFile(file, picture, prompter));
  EXPECT_EQ(picture.width(), 120);
  EXPECT_EQ(picture.height(), 80);
}

}  // namespace
}  // namespace fotelle
