/*
 * Finds the per-user folders and carries the settings between the ini file and an AppSettings.
 * LoadSettings starts from a default AppSettings, pulls each section through a Reader that
 * supplies a fallback, and corrects page values that are out of range; SaveSettings writes the
 * same sections back as a whole new file. The two must name sections and keys alike, or a setting
 * is lost between runs. Nothing is cached here: environment variables and folders are looked up
 * again on each call.
 */
#include "persistence/settings_file.h"

#include "i18n/ini_file.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace fotelle {

// The variable names the folder, not the file, and one set to an empty string counts as unset.
// This only builds the path; LoadSettings and SaveSettings create the folder.
QString settingsFilePath() {
  const QString override = qEnvironmentVariable("FOTELLE_CONFIG_DIR");
  if (!override.isEmpty()) return QDir(override).filePath("cfg.ini");
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         "/Fotelle/cfg.ini";
}

// An override is returned just as given, with no subfolder added and without being made absolute.
QString userDataFolder() {
  const QString override = qEnvironmentVariable("FOTELLE_DATA_DIR");
  if (!override.isEmpty()) return override;
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Fotelle";
}

QString userCacheFolder() {
  const QString override = qEnvironmentVariable("FOTELLE_CACHE_DIR");
  if (!override.isEmpty()) return override;
  return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/Fotelle";
}

QString picturesFolder() {
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  return !pictures.isEmpty() && QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

// Built on userDataFolder, so an override of the data folder moves the templates with it.
QString userTemplateFolder() {
  return QDir(userDataFolder()).filePath("templates");
}

QString dialogStartFolder(const QString& lastFolder) {
  if (!lastFolder.isEmpty() && QFileInfo(lastFolder).isDir()) return lastFolder;
  return picturesFolder();
}

// Paths are compared as cleaned text: "/a/../b/x" and "/b/x" are one entry, while a symbolic link
// and its target stay two.
void RememberRecentProject(QStringList& recent, const QString& file) {
  const QString path = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
  // Removing before prepending moves a known project to the front instead of listing it twice.
  // With ten entries, reopening one keeps ten; a new one makes eleven and the last is dropped.
  recent.removeAll(path);
  recent.prepend(path);
  while (recent.size() > kMaxRecentProjects) recent.removeLast();
}

// Either asset folder beside the program decides for that place, before the installed one is
// tried. When neither place fits, the program's own folder is still returned, so a result does not
// prove that the library exists.
QString libraryFolderFor(const QString& executableDir) {
  const QDir beside(executableDir);
  if (beside.exists("template") || beside.exists("resource")) return beside.absolutePath();
  const QString installed = beside.absoluteFilePath("../share/fotelle");
  if (QFileInfo(installed).isDir()) return QDir(installed).absolutePath();
  return beside.absolutePath();
}

namespace {

// Reads one section of an IniFile, turning text that does not parse into the caller's fallback. It
// keeps a reference to the IniFile, which must outlive it.
class Reader {
 public:
  Reader(const IniFile& ini, const QString& section) : ini_(ini), section_(section) {}

  int integer(const QString& key, int fallback) const {
    int v = fallback;
    // The fallback is returned explicitly, so nothing depends on what a failed parse leaves in v.
    return parseIniInt(ini_.value(section_, key), v) ? v : fallback;
  }
  // Kept in 8 bits, as the byte fields they fill.
  uint8_t byte(const QString& key, int fallback) const {
    // Wraps instead of clamping: 258 becomes 2 and -1 becomes 255. The range checks in
    // LoadSettings see the wrapped value.
    return uint8_t(integer(key, fallback) & 0xFF);
  }
  bool flag(const QString& key, bool fallback) const {
    int v = 0;
    return parseIniInt(ini_.value(section_, key), v) ? v != 0 : fallback;
  }
  double real(const QString& key, double fallback) const {
    double v = fallback;
    return parseIniReal(ini_.value(section_, key), v) ? v : fallback;
  }
  QString text(const QString& key) const { return ini_.value(section_, key); }

 private:
  const IniFile& ini_;
  QString section_;
};

bool pageSideInRange(int pixels) {
  return pixels >= kMinPageSide && pixels <= kMaxPageSide;
}

// Units 0 to 2 pass; 3 and above become 0.
uint8_t unit(uint8_t value) {
  return value > 2 ? 0 : value;
}

}  // namespace

// Page and print fallbacks are written out here, while most later settings fall back to the member
// initializers of AppSettings. A changed default has to be changed in the right one of the two
// places.
AppSettings LoadSettings(const QString& path, const QString& programDir) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  const IniFile ini = IniFile::read(path);
  AppSettings s;
  const Reader system(ini, "System");
  PageSettings& p = s.Page;
  p.CollageSizeType = system.byte("CollageSizeType", 0);
  p.PredifineType = system.byte("PredifineType", 0);
  // A value out of its range takes its default: the page is built from these
  // at every start, so a bad file must never stop the program.
  p.Width = system.integer("Width", 3000);
  if (!pageSideInRange(p.Width)) p.Width = 3000;
  p.Height = system.integer("Height", 2400);
  if (!pageSideInRange(p.Height)) p.Height = 2400;
  p.WidthUnit = unit(system.byte("WidthUnit", 0));
  p.HeightUnit = unit(system.byte("HeightUnit", 0));
  p.Orientation = system.byte("Orientation", 0);
  if (p.Orientation > 1) p.Orientation = 0;
  p.BKType = system.byte("BKType", 1);
  if (p.BKType > 2) p.BKType = 1;
  p.BKColor = system.integer("BKColor", 0xFFFFFF);
  p.BKImageFile = system.text("BKImageFile");
  // The stored picture wins while it exists; otherwise the library's default
  // background, so a picture background always names a picture.
  const QString libraryBackground = QDir(programDir).filePath("background/3.jpg");
  // A blank setting counts as a missing picture. If the library picture is missing too, the stored
  // text stays as it was.
  if (!QFileInfo::exists(p.BKImageFile) && QFileInfo::exists(libraryBackground)) {
    p.BKImageFile = libraryBackground;
  }
  p.BKImageFillType = system.byte("BKImageFillType", 0);
  if (p.BKImageFillType > 2) p.BKImageFillType = 0;
  s.UserPhoto = system.text("UserPhoto");

  const Reader print(ini, "PrintPrew");
  PrintSettings& r = s.Print;
  r.Top = print.real("Top", 20.0);
  r.Left = print.real("Left", 20.0);
  r.TopUnit = print.integer("TopUnit", 0);
  r.LeftUnit = print.integer("LeftUnit", 0);
  r.Center = print.flag("Center", true);
  r.Scale = print.real("Scale", 100.0);
  // Not read from the file, although SaveSettings writes it: each load starts with it off.
  r.FitPage = false;
  r.WidthUnit = print.integer("WidthUnit", 0);
  r.HeightUnit = print.integer("HeightUnit", 0);
  r.BorderBox = print.flag("BorderBox", true);
  r.Bleed = print.real("Bleed", 0.125);
  r.BleedUnit = print.integer("BleedUnit", 0);
  r.SavePaper = print.flag("SavePaper", true);

  s.LanguageIndex = Reader(ini, "Language").integer("index", -1);
  const QString access = Reader(ini, "Authoring").text("AccessText");
  // A blank text keeps the default, so the file can change this text but not empty it.
  if (!access.isEmpty()) s.AuthoringAccessText = access;
  const int minutes = Reader(ini, "Autosave").integer("Minutes", s.AutosaveMinutes);
  // Out of range is not clamped: 121 keeps the default 3, not 120.
  if (minutes >= 0 && minutes <= 120) s.AutosaveMinutes = minutes;
  const Reader web(ini, "Web");
  // An address left blank takes the default; one that is no web page is
  // kept as written and refused when it would be opened (WebPageUrl).
  if (const QString page = web.text("TemplatePage").trimmed(); !page.isEmpty())
    s.TemplatePage = page;
  if (const QString page = web.text("LanguagePage").trimmed(); !page.isEmpty())
    s.LanguagePage = page;
  s.LastFolder = Reader(ini, "Dialogs").text("LastFolder");
  const Reader view(ini, "View");
  s.Snapping = view.flag("Snapping", s.Snapping);
  s.LayersPanel = view.flag("LayersPanel", s.LayersPanel);
  s.FrameSubjects = Reader(ini, "Framing").flag("Subjects", s.FrameSubjects);
  const Reader recent(ini, "Recent");
  // Read from the highest number down because each file is put in front: File1=B, then File0=A,
  // gives A, B. Gaps are skipped, and of duplicates the lowest number keeps its place.
  for (int n = kMaxRecentProjects - 1; n >= 0; --n) {
    const QString file = recent.text(QString("File%1").arg(n));
    if (!file.isEmpty()) RememberRecentProject(s.RecentProjects, file);
  }
  return s;
}

QUrl WebPageUrl(const QString& setting, const char* fallback) {
  const QUrl url(setting.trimmed(), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (url.isValid() && (scheme == "http" || scheme == "https") && !url.host().isEmpty()) return url;
  return QUrl(QString::fromLatin1(fallback));
}

// The writer starts empty and does not merge with the old file, so a setting left out here returns
// to its default at the next load.
void SaveSettings(const QString& path, const AppSettings& s) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  IniWriter w;
  const PageSettings& p = s.Page;
  w.section("System");
  w.value("CollageSizeType", int(p.CollageSizeType));
  w.value("PredifineType", int(p.PredifineType));
  w.value("Width", p.Width);
  w.value("Height", p.Height);
  w.value("WidthUnit", int(p.WidthUnit));
  w.value("HeightUnit", int(p.HeightUnit));
  w.value("Orientation", int(p.Orientation));
  w.value("BKType", int(p.BKType));
  w.value("BKColor", int(p.BKColor));
  w.value("BKImageFile", p.BKImageFile);
  w.value("BKImageFillType", int(p.BKImageFillType));
  w.value("UserPhoto", s.UserPhoto);
  const PrintSettings& r = s.Print;
  w.section("PrintPrew");
  w.value("Top", r.Top);
  w.value("Left", r.Left);
  w.value("TopUnit", r.TopUnit);
  w.value("LeftUnit", r.LeftUnit);
  w.value("Center", r.Center);
  w.value("Scale", r.Scale);
  w.value("FitPage", r.FitPage);
  w.value("WidthUnit", r.WidthUnit);
  w.value("HeightUnit", r.HeightUnit);
  w.value("BorderBox", r.BorderBox);
  w.value("Bleed", r.Bleed);
  w.value("BleedUnit", r.BleedUnit);
  w.value("SavePaper", r.SavePaper);
  w.section("Language");
  w.value("index", s.LanguageIndex);
  w.section("Authoring");
  w.value("AccessText", s.AuthoringAccessText);
  w.section("Autosave");
  w.value("Minutes", s.AutosaveMinutes);
  w.section("Web");
  w.value("TemplatePage", s.TemplatePage);
  w.value("LanguagePage", s.LanguagePage);
  w.section("Dialogs");
  w.value("LastFolder", s.LastFolder);
  w.section("View");
  w.value("Snapping", s.Snapping);
  w.value("LayersPanel", s.LayersPanel);
  w.section("Framing");
  w.value("Subjects", s.FrameSubjects);
  w.section("Recent");
  // Newest first as File0, the order the loop in LoadSettings rebuilds. It reads only numbers
  // below kMaxRecentProjects, the limit RememberRecentProject keeps.
  for (int n = 0; n < s.RecentProjects.size(); ++n) {
    w.value(QString("File%1").arg(n), s.RecentProjects[n]);
  }
  w.save(path);  // replaces the file whole; nothing is reported on failure
}

}  // namespace fotelle
