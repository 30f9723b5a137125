/*
 * Finds the language files of the program folder, loads one of them and turns English texts into
 * that language, with built-in English wherever an entry is missing. ScanLanguages yields the file
 * names and the menu; a menu item's index, together with that same list of names, selects the file
 * a Translator reads once and keeps. Lookups then go by the English text as key, so that text ties
 * the program to its language files. The locale taken from the file goes on to HelpPage, which
 * picks a help folder by it.
 */
#include "i18n/language.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace fotelle {

// Works in two passes: the first settles the list of file names, the second reads a caption from
// each and builds the menu. Since the list no longer changes in the second pass, the indexes
// stored in the menu stay valid for it.
LanguageList ScanLanguages(const QString& programDir) {
  LanguageList list;
  const QString folder = QDir(programDir).filePath("Languages");
  // The result is not checked: if the folder cannot be created, the listing below is empty and so
  // are both returned lists.
  QDir().mkpath(folder);
  const QDir dir(folder);
  // Hidden files are asked for explicitly, as QDir leaves them out otherwise. Sorting by name
  // without case gives the positions that menu indexes refer to, so adding or removing a file can
  // shift the index of the languages after it.
  const QStringList names =
      dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
  for (const QString& name : names) {
    // The extension must be ".ini" exactly; "template.ini" is never offered.
    if (name == "template.ini" || !name.endsWith(".ini", Qt::CaseSensitive)) continue;
    list.files << name;
  }
  for (int i = 0; i < list.files.size(); ++i) {
    // The test above is exact, so a name such as "Template.ini" passes it and enters the file
    // list. Comparing in lower case here keeps it out of the menu, while its place in the list
    // still counts for the indexes of later files.
    if (list.files[i].trimmed().toLower() == "template.ini") continue;
    // An unreadable file reads as empty, so it gives an empty caption and is skipped by the next
    // check like a file without the entry.
    const QString caption =
        IniFile::read(dir.filePath(list.files[i])).value("Info", "Language").trimmed();
    if (caption.isEmpty()) continue;
    // Stores the position in the file list, not in the menu. With de.ini, fr.ini and a nameless
    // it.ini and sv.ini as the last, the menu becomes sv with 3, fr with 1, de with 0: the skipped
    // file leaves a gap but shifts nothing.
    list.menu.insert(list.menu.begin(), LanguageMenuItem{caption, i});
  }
  return list;
}

// `files` must be the list the index was taken from, because only the position links the two. An
// index outside it returns early with index_ still -1 and the locale empty, which is the built-in
// English state.
Translator::Translator(const QString& programDir, const QStringList& files, int index) {
  if (index < 0 || index >= files.size()) return;
  // Set before the file is read and whatever it holds: a file that reads as empty still counts as
  // the chosen language, and its lookups end in their fallbacks.
  index_ = index;
  file_ = IniFile::read(QDir(programDir).filePath("Languages/" + files[index]));
  locale_ = file_.value("Info", "Locale").trimmed();
  // Drops only the last extension: "fr_CA.ini" gives "fr_CA", while "pt.BR.ini" gives "pt.BR",
  // which HelpPage does not accept as a locale name.
  if (locale_.isEmpty()) locale_ = QFileInfo(files[index]).completeBaseName();
}

// Looks up the plain English text, never the marked caption. Without an entry for "Paper Settings"
// the result is "Paper &Settings", so a language file has to use the key without the "&".
QString Translator::text(const QString& english) const {
  return text(english, defaultText(english));
}

QString Translator::text(const QString& key, const QString& fallback) const {
  // With no language chosen the file is not consulted, and the caller's fallback comes back
  // unchanged.
  if (index_ < 0) return fallback;
  return file_.value("String", key, fallback);
}

// The table is built on the first call and kept. Its keys match exactly, including case, unlike
// the keys of an INI file: "paper settings" finds no marked caption here and comes back as it is.
QString defaultText(const QString& key) {
  static const QHash<QString, QString> marked = {
      {"Save as Image", "Save as &Image"},
      {"Save as Wallpaper", "Save as &Wallpaper"},
      {"Paper Settings", "Paper &Settings"},
      {"Brightness and Contrast", "Brightness\r\nand Contrast"},
  };
  // The key doubles as the default value, so a text needs a row in the table only when its caption
  // differs from its key.
  return marked.value(key, key);
}

// Passes the text as its own fallback and so bypasses defaultText: an untranslated "Save as Image"
// stays without the "&" that the one-argument lookup would add. The blank test trims, but the
// lookup gets the text with its surrounding spaces.
QString TranslateText(const Translator& translator, const QString& text) {
  if (text.trimmed().isEmpty()) return {};
  return translator.text(text, text);
}

QString HelpPage(const QString& programDir, const QString& locale) {
  const QDir help(QDir(programDir).filePath("help"));
  // Two or three letters, then optionally an underscore and two to four letters or digits: "de",
  // "pt_BR" and "zh_Hans" match; "pt-BR", "../x" and an empty locale do not. The match becomes a
  // folder name below, so widening the pattern to dots or slashes would let a locale lead out of
  // the help folder.
  static const QRegularExpression localeName("^[A-Za-z]{2,3}(_[A-Za-z0-9]{2,4})?$");
  if (localeName.match(locale).hasMatch()) {
    // Goes from the most specific folder to the general one: "pt_BR" tries help/pt_BR, then
    // help/pt. Without an underscore both names are equal, and the second try merely repeats the
    // first.
    for (const QString& folder : {locale, locale.section('_', 0, 0)}) {
      const QString page = help.filePath(folder + "/index.html");
      if (QFileInfo(page).isFile()) return page;
    }
  }
  // Reached for a rejected locale as well as for one without a page. This path is returned without
  // looking whether the file exists, unlike the ones above.
  return help.filePath("index.html");
}

// Translator does not consult this list: a text missing here is still translated when the language
// file has it, but it is absent from what this function gives out. The entries are lookup keys, so
// correcting the spelling of one, here and where it is shown, cuts it off from the translations
// already stored under the old wording.
const QStringList& englishTexts() {
  // Built once, on the first call. Neighbouring string literals without a comma between them join
  // into one entry, as the long text on face detection does on purpose, so a forgotten comma
  // silently merges two texts. Entries are written without "&" marks, and since an INI line is
  // split at its first "=", a text holding that sign could not serve as a key. INI keys ignore
  // case, so "Undo" and "UnDo" share one translation.
  static const QStringList texts = {
      // Tool column, clip art page, toolbar
      "New",
      "Open",
      "Save",
      "Image Settings",
      "Print Setup",
      "Photo Filter",
      "Mask",
      "Delete Mask",
      "Frame",
      "Delete Frame",
      "Sub Frame",
      "Delete Sub Frame",
      "Photo",
      "Clip Art",
      "Text",
      "Add...",
      "Delete",
      "Undo",
      "Redo",
      "Shadow",
      "Transparent",
      "Zoom In",
      "Zoom Out",
      "Crop",
      "Preview",
      "More...",
      // Save and Print pages, category labels, Text page, status bar
      "Save as Image",
      "Save as Wallpaper",
      // The wallpaper option dialog and its messages
      "Desktop Wallpaper Option",
      "Tile",
      "Stretch",
      "Please select an option for wallpaper!",
      "The desktop wallpaper could not be set.",
      "Tried:",
      "The picture is kept in %s",
      "Save as Template",
      "Save Project",
      "Paper Settings",
      "Print Preview",
      "Print",
      // Print Setup dialog, full-screen preview, PDF
      "Saving Paper Mode",
      "Position",
      "Top:",
      "Left:",
      "Center Image",
      "Print Size",
      "Scale:",
      "Scale to Fit Page",
      "Height:",
      "Width:",
      "Bleed:",
      "Display Border Box",
      "Crop Marks",
      "Print...",
      "Page Settings",
      "Inch",
      "millimeter",
      "Unit",
      "Can not find any printer.",
      "Height value requires a number.",
      "Left value requires a number.",
      "Top value requires a number.",
      "Width value requires a number.",
      "Scale value requires a number.",
      "Value requires a number.",
      "Height can not be less than 0",
      "Bleed must great than 0.",
      "Bleed value requires a number.",
      "Scale value must be greater than 0.",
      "Width can not be less than 0",
      "The print size is 0, so nothing would be printed.",
      "Part of the picture lies outside the printable area and will be cut off.",
      "The picture lies outside the printable area, so the sheet would stay blank.",
      "The printer could not start the print job.",
      "Click left mouse button or press [Esc] key to close",
      "Save as PDF...",
      "PDF File",
      "Clipart Type",
      "Sub Frame Type",
      "Mask Type",
      "Frame Type",
      "Please Input Text",
      "Horizontal",
      "Vertical",
      "Insert Text",
      "Modify Text",
      "Outline",
      "Color",
      "Value",
      "Texture",
      "Image",
      "Page",
      // More... menu, main menu, canvas pop-up
      "Flip Horizontally",
      "Flip Vertically",
      "File",
      "New Project",
      "Open Project",
      "Save Project As...",
      "Exit",
      "UnDo",
      "ReDo",
      "Edit",
      "Cut",
      "Copy",
      "Paste",
      "Select All",
      "Settings",
      "Design",
      "Add Photo",
      "Add Clipart",
      "Add Text",
      "Delete Shadow",
      "View",
      "Layer",
      "Send to Front",
      "Send to Back",
      "Layer Top",
      "Layer Bottom",
      "Lock",
      "UnLock",
      "More Languages",
      "Help",
      "Help Contents",
      "**Download More Templates**",
      // View menu: snapping and the layers panel
      "Snap to Guides",
      "Layers",
      // The New Project chooser and the template browser
      "CHOOSE A TEMPLATE",
      "BLANK TEMPLATE",
      "Template",
      "CHOOSE %s TEMPLATE",
      "CATEGORIES",
      "PRODUCTS",
      "ITEMS",
      "BACKWARD",
      "Find",
      "OK",
      "Cancel",
      "The web page could not be opened.",
      "Please enter the item which you want to find",
      "About...",
      "Set Shadow",
      "Rotate90",
      // Webcam dialog
      "Webcam",
      "Captured Photo",
      "Capture",
      "Save to File",
      "Fail to detect camera!",
      "Please confirm the camera has been connected to your computer",
      "and it is not used by other programs.",
      "The camera sends no picture format this program can read.",
      "The camera stopped sending pictures.",
      // Texts kept for the other parts of the program
      "Unsaved",
      "Saved",
      "Project saved: %1",
      "Opening %1",
      "Print it anyway?",
      "MY TEMPLATES",
      // Template packs added through "Download More Templates"
      "Choose a Downloaded Template Pack",
      "Template Packs",
      "One template added to MY TEMPLATES.",
      "%1 templates added to MY TEMPLATES.",
      "The templates of this pack are already in MY TEMPLATES.",
      "Already in MY TEMPLATES, kept as they are:",
      "Left out, not complete templates:",
      "The template pack cannot be read.",
      "The template pack holds a file that would be written outside its folder.",
      "The template pack holds a link or a special file, which templates never have.",
      "The template pack is too large to unpack.",
      "The template pack holds too many files.",
      "The template pack holds no templates.",
      "The templates could not be written into your template folder.",
      "PDF Options",
      "None",
      "3 mm",
      "1/8 in",
      "Custom bleed:",
      "Crop marks",
      "Pictures:",
      "JPEG (smaller file)",
      "Lossless (larger file)",
      "Quality:",
      "Colours:",
      "RGB (sRGB output intent)",
      "CMYK (printer profile)",
      "Printer profile:",
      "Choose...",
      "(none)",
      "Choose a Printer Profile",
      "ICC colour profiles",
      "The open was cancelled.",
      "The recovery copy could not be opened. It was kept in this folder:",
      "The recovery copy could not be written: %1",
      "Open Recent",
      "(missing)",
      "Clear the List",
      "RECENT PROJECTS",
      "Picture saved: %1",
      "Template saved: %1",
      "Sent to the printer: %1",
      "The desktop wallpaper is set.",
      "Filters change photos: select a photo layer first.",
      "Untitled",
      "The project has been modified",
      "do you want to save it?",
      "Size",
      "Double Click or",
      "Drag Photo Here.",
      "Information",
      "The project folder [%s] has existed, do you want to overwrite?",
      "The project file is error",
      "The project could not be saved.",
      "The work of a session that ended unexpectedly was kept. Restore it?",
      "The image file is bad.",
      "These photos could not be read and were left out of the collage:",
      "There are no photos to lay out.",
      "Faces cannot be found in photos: the face detector's files are missing or damaged. "
      "Photos are centred in their slots.",
      // Make Collage: its side page
      "Make Collage",
      "Rows",
      "Columns",
      "Grid",
      "Spacing:",
      "Margin:",
      "px",
      "Shuffle",
      "Lay the photos out in another order",
      "Photos: %1",
      "Reading the photos...",
      "The photos do not fit on the page with this spacing and margin.",
      "Left out (cannot be read):",
      "More photos than one project can hold at full size: some will be left out.",
      "The layer is locked!",
      "Some layers have been locked",
      "Please set font size.",
      "Font size must greater than 0.",
      "Please set antialias level",
      "Left",
      "Center",
      "Right",
      "Custom",
      "Top",
      "Middle",
      "Bottom",
      "Gray",
      "Carve",
      "Relievo",
      "Canvas",
      "Equalization",
      "Mosaic",
      "Line",
      "Sketch",
      "Inverse",
      "Blur",
      "Saturation",
      "Color Matrix",
      "Brightness and Contrast",
      "Brightness",
      "Contrast",
      "Range",
      "Colorized",
      "Radius",
      "Red",
      "Green",
      "Blue",
      "Project File",
      "Template File",
      "All Supported Format",
      "JPG Format (small file size)",
      "BMP Format (high quality)",
      "GIF Format (for web)",
      "Png Format(*.png)",
      "Language list create error.",
      // Lines of the layers panel
      "Placeholder",
      "Locked",
      // Pictures missing after an open
      "These pictures of the project were not found:",
      "Do you want to look for them in a folder?",
      "Look for the missing pictures in",
      "%1 of %2 pictures were found and copied into the project.",
      "Opened File",
      // Picture loading
      "Picture does not exists!",
      "Picture format must be bmp, jpeg, jpg or png!",
      // Window parts named since: page titles, the Languages menu, hidden items,
      // message box titles, About
      "Languages",
      "Import Photo",
      "Filter",
      "Filter Parameter",
      "Add Photo From WebCam",
      "Check For Updates",
      "Error",
      "Confirm",
      "About",
      "A photo collage editor: photos, masks, frames, clip art and text on one page at 300 dpi.",
      // Shadow, transparency and crop dialogs
      "Offset_X",
      "Offset_Y",
      "Opacity",
      "Smoothness",
      "Show Color",
      "Apply",
      "Close",
      "Reset",
      // Image settings dialog and its messages
      "CUSTOM SETTINGS",
      "Predefine",
      "Customize",
      "Orientation",
      "Landscape",
      "Portrait",
      "Background",
      "Load...",
      "Cm",
      "Please choose a collage size.",
      "Please input width value.",
      "Width is invalid.",
      "Width must be range from 10px to 10000px.",
      "Please input height value.",
      "Height is invalid.",
      "Height must be range from 10px to 10000px.",
      "Please load an image for background.",
      // Messages of files and memory
      "Picture format must be bmp, jpeg, jpg, gif or png!",
      "The file could not be copied.",
      "The file could not be moved to the recycle bin; it was kept.",
      "The project needs about %1 MB of memory, more than the %2 MB one open project may use.",
      "The recovered project cannot be moved.",
  };
  // The list is static, so the reference stays valid after the call and callers share the same
  // list.
  return texts;
}

}  // namespace fotelle
