#pragma once

#include "core/page_settings.h"
#include "core/print_settings.h"

#include <QString>
#include <QStringList>
#include <QUrl>

namespace fotelle {

// The text that, typed as a whole text layer, shows the template-authoring
// menu items; a setting, so an installation can choose its own.
inline constexpr const char* kDefaultAuthoringAccessText = "FotelleMaker";

// The web pages behind "Download More Templates" and "More Languages".
inline constexpr const char* kDefaultTemplatePage = "https://fotelle.org/templates/";
inline constexpr const char* kDefaultLanguagePage = "https://fotelle.org/languages/";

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
  // Where the Help and Languages menus send the desktop's browser.
  QString TemplatePage = kDefaultTemplatePage;
  QString LanguagePage = kDefaultLanguagePage;
  // The folder of the file last chosen in a file dialog.
  QString LastFolder;
  // View menu switches: layers snap to guide lines while dragged; the layers
  // panel shows.
  bool Snapping = true;
  bool LayersPanel = true;
  // Photos entering a slot are framed on their faces or most salient region;
  // off, they are cropped about their middle ([Framing] Subjects).
  bool FrameSubjects = true;
  // The projects last opened or saved, newest first (File > Open Recent and
  // the New Project chooser).
  QStringList RecentProjects;

  friend bool operator==(const AppSettings&, const AppSettings&) = default;
};

// How many recent projects are kept.
inline constexpr int kMaxRecentProjects = 10;
// Puts `file` first among the recent projects (as an absolute, clean path),
// once, and keeps at most kMaxRecentProjects.
void RememberRecentProject(QStringList& recent, const QString& file);

// The settings file: FOTELLE_CONFIG_DIR/cfg.ini when that variable is set
// (tests), else the per-user configuration folder + "/Fotelle/cfg.ini".
QString settingsFilePath();

// The user's own data folder (recovery copies, a wallpaper that cannot go
// beside the program): FOTELLE_DATA_DIR when set (tests), else the per-user
// data folder + "/Fotelle".
QString userDataFolder();

// The user's cache folder (the thumbnail caches), the same for the editor and
// the command-line tool: FOTELLE_CACHE_DIR when set (tests), else the
// per-user cache folder + "/Fotelle". Nothing is ever written beside the
// program, whoever runs it.
QString userCacheFolder();

// The user's own templates (Save as Template, downloaded template packs),
// shown beside the library's categories: the user's data folder +
// "/templates" (made by the first Save as Template or pack added).
QString userTemplateFolder();

// The user's Pictures folder (the desktop's own setting) when it exists, else
// the home folder.
QString picturesFolder();

// Where a file dialog starts: `lastFolder` while it still exists, else the
// Pictures folder.
QString dialogStartFolder(const QString& lastFolder);

// The folder that holds the asset library (templates, masks, frames, help):
// the program's own folder in a build tree or an unpacked copy, or
// <prefix>/share/fotelle beside an installed <prefix>/bin.
QString libraryFolderFor(const QString& executableDir);

// Reads the settings file (a missing file or unreadable values give the
// defaults). The folder is created when missing. A background picture that no
// longer exists is replaced by `programDir`/background/3.jpg when that exists.
AppSettings LoadSettings(const QString& path, const QString& programDir);

// A web page address from the settings as the desktop may open it: only an
// http or https address with a host; anything else (a local file, another
// program's scheme) gives `fallback`, so an edited settings file cannot make
// a menu item open a file or start a program.
QUrl WebPageUrl(const QString& setting, const char* fallback);

// Rewrites the whole file (keys of other versions disappear). Failures are not
// reported: the program is closing.
void SaveSettings(const QString& path, const AppSettings& settings);

}  // namespace fotelle
