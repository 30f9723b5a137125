#pragma once

#include "core/page_settings.h"
#include "core/print_settings.h"

#include <QString>

namespace fotelle {

// The text that, typed as a whole text layer, shows the template-authoring
// menu items; a setting, so an installation can choose its own.
inline constexpr const char* kDefaultAuthoringAccessText = "FotelleMaker";

// What the settings file keeps between runs.
struct AppSettings {
  PageSettings Page;
  QString UserPhoto;  // the folder last chosen in the photo folder tree
  PrintSettings Print;
  int LanguageIndex = -1;  // -1: the built-in English texts
  QString AuthoringAccessText = kDefaultAuthoringAccessText;
  // Minutes of editing between recovery copies of the open document; 0 turns
  // them off. Out of 0..120 takes the default.
  int AutosaveMinutes = 3;

  friend bool operator==(const AppSettings&, const AppSettings&) = default;
};

// The settings file: FOTELLE_CONFIG_DIR/cfg.ini when that variable is set
// (tests), else the per-user configuration folder + "/Fotelle/cfg.ini".
QString settingsFilePath();

// The user's own data folder (recovery copies, a wallpaper that cannot go
// beside the program): FOTELLE_DATA_DIR when set (tests), else the per-user
// data folder + "/Fotelle".
QString userDataFolder();

// The folder that holds the asset library (templates, masks, frames, help):
// the program's own folder in a build tree or an unpacked copy, or
// <prefix>/share/fotelle beside an installed <prefix>/bin.
QString libraryFolderFor(const QString& executableDir);

// Reads the settings file (a missing file or unreadable values give the
// defaults). The folder is created when missing. A background picture that no
// longer exists is replaced by `programDir`/background/3.jpg when that exists.
AppSettings LoadSettings(const QString& path, const QString& programDir);

// Rewrites the whole file (keys of other versions disappear). Failures are not
// reported: the program is closing.
void SaveSettings(const QString& path, const AppSettings& settings);

}  // namespace fotelle
