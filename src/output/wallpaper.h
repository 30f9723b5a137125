#pragma once

#include "core/document.h"

#include <QString>
#include <QStringList>

namespace fotelle {

// The wallpaper styles, numbered as the option dialog's radio buttons.
enum class WallpaperStyle { Center = 0, Tile = 1, Stretch = 2 };

// The desktops whose wallpaper we know how to set, from XDG_CURRENT_DESKTOP.
enum class DesktopFamily { Gnome, Cinnamon, Mate, Kde, Xfce, Other };

DesktopFamily desktopFamilyOf(const QString& xdgCurrentDesktop);

// One program run without a shell: the arguments reach it as they are, so a
// path with spaces, quotes or semicolons is only ever a path.
struct DesktopCommand {
  QString program;
  QStringList arguments;
  // A command that may fail without the wallpaper failing (a key older
  // desktops do not have).
  bool optional = false;

  QString shown() const;  // program and arguments, for messages
  bool operator==(const DesktopCommand&) const = default;
};

// What talks to the desktop. The editor uses SystemDesktopRunner; tests record.
class DesktopRunner {
 public:
  virtual ~DesktopRunner() = default;
  // Runs the command and waits for it; the exit code, or -1 when it could not
  // start or did not finish in time. `output` receives what it printed.
  virtual int run(const DesktopCommand& command, QString* output) = 0;
  // The desktop portal's SetWallpaperFile; false with a reason when there is
  // no portal or it refuses.
  virtual bool setThroughPortal(const QString& path, QString* error) = 0;
};

class SystemDesktopRunner : public DesktopRunner {
 public:
  int run(const DesktopCommand& command, QString* output) override;
  bool setThroughPortal(const QString& path, QString* error) override;
};

// The commands that set `path` as the wallpaper in `style` on `family`.
// XFCE keeps one image per monitor and workspace: `xfceProperties` is the
// property list of its desktop channel (`xfconf-query -c xfce4-desktop -l`),
// ignored for the other desktops. Empty for Other.
QList<DesktopCommand> wallpaperCommands(DesktopFamily family, const QString& path,
                                        WallpaperStyle style,
                                        const QStringList& xfceProperties = {});

struct WallpaperOutcome {
  bool applied = false;
  QStringList tried;  // what was run or called, in order, for the message
  QString failure;    // why the last attempt failed
};

// Sets and applies the wallpaper on the running desktop (chosen by
// `xdgCurrentDesktop`); the desktop portal when the desktop is unknown or its
// own tools fail.
WallpaperOutcome SetDesktopWallpaper(const QString& path, WallpaperStyle style,
                                     DesktopRunner& runner, const QString& xdgCurrentDesktop);

// Where the wallpaper picture goes: FTLWallpaper.bmp in the user's data
// folder (made when missing), never beside the program.
QString wallpaperFilePath(const QString& userDataDir);

// Flattens the page and writes it as a 32-bit BMP at `path`. Throws
// PictureError.
void WriteWallpaperPicture(Document& document, const QString& path);

}  // namespace fotelle
