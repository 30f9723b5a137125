/*
 * Sets a picture as the desktop wallpaper by running the desktop's own settings tools, with the
 * desktop portal as fallback. SetDesktopWallpaper leads: it maps the desktop's name to a family,
 * has wallpaperCommands build that family's command lines, and passes them one by one to a
 * DesktopRunner. The builders only turn a path and a style into argument lists, so their results
 * can be compared without running anything. SystemDesktopRunner is the part that starts processes
 * and talks to D-Bus. Each attempt is noted in the outcome, successful or not.
 */
#include "output/wallpaper.h"

#include "imaging/picture_file.h"
#include "output/flatten.h"

#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QUrl>

#include <fcntl.h>
#include <unistd.h>

namespace fotelle {

namespace {

// Applied to starting and to finishing separately, so one command can hold up the caller for about
// 20 seconds; the portal call has the same limit.
constexpr int kCommandMilliseconds = 10000;

QString fileUri(const QString& path) {
  return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

// gsettings reads its value as GVariant text: a quoted string stays a string
// whatever it holds.
QString gvariantString(QString text) {
  // Backslashes go first: the other way round, the backslash put before a quote would itself be
  // doubled and the quote would end the string. it's becomes 'it\'s'.
  text.replace('\\', "\\\\").replace('\'', "\\'");
  return '\'' + text + '\'';
}

// A JavaScript string literal (JSON's rules are a subset of the script's).
QString scriptString(const QString& text) {
  // The text is wrapped in an array and the brackets are cut off again: ["a"] loses its first and
  // last byte and leaves "a" with its quotes.
  const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// The picture-options value for a style; GNOME's word for tiling is "wallpaper". Stretch leaves
// the switch and shares the final return, so a value outside the enum stretches too.
QString gnomeOption(WallpaperStyle style) {
  switch (style) {
    case WallpaperStyle::Center:
      return "centered";
    case WallpaperStyle::Tile:
      return "wallpaper";
    case WallpaperStyle::Stretch:
      break;
  }
  return "stretched";
}

// Quotes the value itself, so callers pass plain text; quoting it beforehand would store the
// quotes as part of the setting.
DesktopCommand gsettingsSet(const QString& schema, const QString& key, const QString& value,
                            bool optional = false) {
  return {"gsettings", {"set", schema, key, gvariantString(value)}, optional};
}

// The required picture comes first: if it fails, SetDesktopWallpaper stops there and the options
// are not touched.
QList<DesktopCommand> gnomeFamily(const QString& schema, const QString& path,
                                  WallpaperStyle style) {
  return {gsettingsSet(schema, "picture-uri", fileUri(path)),
          // Only newer desktops keep a separate picture for the dark style.
          gsettingsSet(schema, "picture-uri-dark", fileUri(path), true),
          gsettingsSet(schema, "picture-options", gnomeOption(style))};
}

// Plasma is set through a script that its shell runs, which gives each desktop in desktops() the
// same picture and fill mode.
QList<DesktopCommand> plasma(const QString& path, WallpaperStyle style) {
  // The image wallpaper's fill modes: 6 centres, 3 tiles, 0 stretches.
  const int fillMode = style == WallpaperStyle::Center ? 6 : style == WallpaperStyle::Tile ? 3 : 0;
  const QString script = QString(
                             "var all = desktops();"
                             "for (var i = 0; i < all.length; i++) {"
                             " var d = all[i]; d.wallpaperPlugin = 'org.kde.image';"
                             " d.currentConfigGroup = ['Wallpaper', 'org.kde.image', 'General'];"
                             " d.writeConfig('Image', %1); d.writeConfig('FillMode', %2); }")
                             .arg(scriptString(fileUri(path)))
                             .arg(fillMode);
  // With --print-reply dbus-send waits for the answer, so an error from the shell shows in the
  // exit code. The whole script is one argument, and "string:" gives its D-Bus type.
  return {{"dbus-send",
           {"--session", "--type=method_call", "--print-reply", "--dest=org.kde.plasmashell",
            "/PlasmaShell", "org.kde.PlasmaShell.evaluateScript", "string:" + script}}};
}

// Makes two commands, picture and style, for each listed property that ends in "/last-image"; the
// other properties only tell whether a style exists already.
QList<DesktopCommand> xfce(const QString& path, WallpaperStyle style,
                           const QStringList& properties) {
  // Its image styles: 1 centred, 2 tiled, 3 stretched.
  const QString styleNumber = QString::number(int(style) + 1);
  const auto set = [](const QString& property, const QString& type, const QString& value,
                      bool create) {
    QStringList args{"-c", "xfce4-desktop", "-p", property};
    // xfconf-query needs -n and a type to make a property that is not there yet; an existing one
    // is set with -s alone.
    if (create)
      args << "-n"
           << "-t" << type;
    args << "-s" << value;
    return DesktopCommand{"xfconf-query", args};
  };
  QList<DesktopCommand> commands;
  for (const QString& property : properties) {
    if (!property.endsWith("/last-image")) continue;
    // Keeps the slash: ".../workspace0/last-image" gives ".../workspace0/", to which "image-style"
    // is added.
    const QString base = property.chopped(int(QStringLiteral("last-image").size()));
    // The picture property came from the list, so it exists; its style may not, and is then
    // created as an int.
    commands << set(property, "string", path, false)
             << set(base + "image-style", "int", styleNumber,
                    !properties.contains(base + "image-style"));
  }
  if (commands.isEmpty()) {  // a desktop that never had a picture: the first monitor
    const QString base = "/backdrop/screen0/monitor0/workspace0/";
    // Neither property was listed, so both are created.
    commands << set(base + "last-image", "string", path, true)
             << set(base + "image-style", "int", styleNumber, true);
  }
  return commands;
}

}  // namespace

// Joined by spaces without quoting, so an argument that holds spaces cannot be told from two: this
// is text to read, not a line to run.
QString DesktopCommand::shown() const {
  return (QStringList{program} + arguments).join(' ');
}

// The variable is a colon-separated list, and the first name known here decides, whatever its
// case. "Foo:GNOME" skips Foo and gives Gnome; an empty text gives Other.
DesktopFamily desktopFamilyOf(const QString& xdgCurrentDesktop) {
  for (const QString& name : xdgCurrentDesktop.split(':', Qt::SkipEmptyParts)) {
    const QString n = name.trimmed().toUpper();
    if (n == "KDE") return DesktopFamily::Kde;
    if (n == "XFCE") return DesktopFamily::Xfce;
    if (n == "X-CINNAMON" || n == "CINNAMON") return DesktopFamily::Cinnamon;
    if (n == "MATE") return DesktopFamily::Mate;
    if (n == "GNOME" || n == "GNOME-CLASSIC" || n == "UNITY" || n == "BUDGIE" || n == "PANTHEON" ||
        n == "UBUNTU")
      return DesktopFamily::Gnome;
  }
  return DesktopFamily::Other;
}

QList<DesktopCommand> wallpaperCommands(DesktopFamily family, const QString& path,
                                        WallpaperStyle style, const QStringList& xfceProperties) {
  switch (family) {
    case DesktopFamily::Gnome:
      return gnomeFamily("org.gnome.desktop.background", path, style);
    case DesktopFamily::Cinnamon:
      return {
          gsettingsSet("org.cinnamon.desktop.background", "picture-uri", fileUri(path)),
          gsettingsSet("org.cinnamon.desktop.background", "picture-options", gnomeOption(style))};
    // MATE's key takes the plain path, where the GNOME and Cinnamon keys take a file URI.
    case DesktopFamily::Mate:
      return {gsettingsSet("org.mate.background", "picture-filename", path),
              gsettingsSet("org.mate.background", "picture-options", gnomeOption(style))};
    case DesktopFamily::Kde:
      return plasma(path, style);
    case DesktopFamily::Xfce:
      return xfce(path, style, xfceProperties);
    case DesktopFamily::Other:
      break;
  }
  return {};
}

WallpaperOutcome SetDesktopWallpaper(const QString& path, WallpaperStyle style,
                                     DesktopRunner& runner, const QString& xdgCurrentDesktop) {
  WallpaperOutcome outcome;
  const DesktopFamily family = desktopFamilyOf(xdgCurrentDesktop);
  // Notes the command before running it, so a failed one is listed too. The failure text is that
  // of the latest command that failed, optional ones included.
  const auto runOne = [&](const DesktopCommand& command, QString* output) {
    outcome.tried << command.shown();
    const int code = runner.run(command, output);
    if (code == 0) return true;
    outcome.failure = code < 0 ? QString("%1 could not be run").arg(command.program)
                               : QString("%1 ended with code %2").arg(command.program).arg(code);
    return false;
  };

  // Other has no commands, and running none would look like success; starting with false sends it
  // straight to the portal.
  bool ok = family != DesktopFamily::Other;
  QStringList xfceProperties;
  if (family == DesktopFamily::Xfce) {
    QString listed;
    // The property list is needed to build the commands, so without it XFCE goes to the portal as
    // well.
    ok = runOne({"xfconf-query", {"-c", "xfce4-desktop", "-l"}}, &listed);
    xfceProperties = listed.split('\n', Qt::SkipEmptyParts);
    for (QString& p : xfceProperties) p = p.trimmed();
  }
  if (ok) {
    for (const DesktopCommand& command : wallpaperCommands(family, path, style, xfceProperties)) {
      QString ignored;
      // An optional command's failure is passed over; a required one ends the loop. Settings made
      // by earlier commands are not undone.
      if (!runOne(command, &ignored) && !command.optional) {
        ok = false;
        break;
      }
    }
  }
  if (ok) {
    outcome.applied = true;
    // A failed optional command may have left its text here although the wallpaper was applied.
    outcome.failure.clear();
    return outcome;
  }
  // The portal sets the picture on any desktop that has one, in its own style.
  outcome.tried << "org.freedesktop.portal.Wallpaper.SetWallpaperFile";
  QString error;
  // From here the outcome is the portal's alone: its error replaces the one from the desktop's
  // tools, while `tried` still lists both.
  outcome.applied = runner.setThroughPortal(path, &error);
  outcome.failure = outcome.applied ? QString() : error;
  return outcome;
}

// Gives -1 for a program that did not start, ran too long or crashed, so a negative code never
// stands for a normal exit. `output` is only written when the program finished in time.
int SystemDesktopRunner::run(const DesktopCommand& command, QString* output) {
  QProcess process;
  // Error text arrives in `output` together with the normal text.
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(command.program, command.arguments);
  if (!process.waitForStarted(kCommandMilliseconds)) return -1;
  if (!process.waitForFinished(kCommandMilliseconds)) {
    process.kill();
    // Gives the killed process a moment to end before the QProcess object goes away.
    process.waitForFinished(1000);
    return -1;
  }
  if (output != nullptr) *output = QString::fromLocal8Bit(process.readAll());
  // After a crash the exit code means nothing, so it is not passed on.
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// The portal receives an open file rather than a path, so the picture has to be readable by this
// process. `error` may be null.
bool SystemDesktopRunner::setThroughPortal(const QString& path, QString* error) {
  QDBusInterface portal("org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                        "org.freedesktop.portal.Wallpaper");
  if (!portal.isValid()) {
    if (error != nullptr) *error = "no desktop portal is running";
    return false;
  }
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (error != nullptr) *error = "the picture cannot be read";
    return false;
  }
  const QDBusUnixFileDescriptor descriptor(fd);  // keeps its own copy
  ::close(fd);
  const QVariantMap options{{"show-preview", false}, {"set-on", QString("background")}};
  portal.setTimeout(kCommandMilliseconds);
  // Only an error reply counts as a refusal; with any other reply the method returns true.
  const QDBusMessage reply =
      portal.call("SetWallpaperFile", QString(), QVariant::fromValue(descriptor), options);
  if (reply.type() == QDBusMessage::ErrorMessage) {
    if (error != nullptr) *error = reply.errorMessage();
    return false;
  }
  return true;
}

// The name is fixed, so the same data folder gives the same path each time.
QString wallpaperFilePath(const QString& userDataDir) {
  QDir().mkpath(userDataDir);
  return QDir(userDataDir).filePath("FTLWallpaper.bmp");
}

void WriteWallpaperPicture(Document& document, const QString& path) {
  Bitmap32 page;
  FlattenPage(document, page);
  SaveBmpFile(path, page);
}

}  // namespace fotelle
