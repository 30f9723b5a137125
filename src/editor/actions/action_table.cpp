/*
 * Holds the fixed description of the editor's commands and of the buttons and menus that offer
 * them, with small lookup functions over it. actionTable() builds the command rows once, on first
 * use, and checks that each sits at its id's index, which lets actionEntry() find a row by plain
 * indexing. ActionSet reads the rows to create and caption the actions, and KeyDispatcher scans
 * them in order for a pressed key. The control lists name commands by ActionId and side pages by
 * SidePage, and are handed out as spans over static arrays.
 */
#include "editor/actions/action_table.h"

#include <QtGlobal>

namespace fotelle {

namespace {

// KeyDispatcher::dispatch() compares the whole combination, modifiers included, so ctrl(Qt::Key_Z)
// matches neither a bare Z nor Ctrl+Shift+Z. The arrow keys are a special case: while the canvas
// has the focus, dispatch() uses plain and Ctrl arrows for nudging before it looks at the table.
constexpr QKeyCombination ctrl(Qt::Key key) {
  return QKeyCombination(Qt::ControlModifier, key);
}
// A chord in its own right, not a variant of ctrl(): Ctrl+Z is bound to Undo, Ctrl+Shift+Z to
// Redo.
constexpr QKeyCombination ctrlShift(Qt::Key key) {
  return QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, key);
}

using A = ActionId;
using M = MainMenu;
using O = ActionOwner;
using K = KeyScope;

// The captions are the window's design texts and the language files' keys;
// standard icon names where the freedesktop naming list has the command, the
// collage's own commands with "fotelle-" names no theme knows.
std::array<ActionEntry, kActionCount> makeTable() {
  // Designated initializers must follow the field order of ActionEntry, and a field left out keeps
  // its default: no separator, no shortcuts, KeyScope::Canvas, no dots. So Ctrl+X acts only on the
  // canvas because the Cut row names no scope, while Save Project sets K::Window. If two rows
  // listed the same chord, KeyDispatcher would stop at the earlier one even when its scope rejects
  // the key. In a row with dots the key has none: ActionSet strips them from the design text and
  // appends them after translation, as with "Print" and "&Print...".
  return {{
      // clang-format off
      // File
      {.id = A::NewProject, .name = "NewProject", .key = "New Project", .design = "&New Project",
       .icon = "document-new", .owner = O::File, .menu = M::File, .shortcuts = {ctrl(Qt::Key_N)},
       .scope = K::Window},
      {.id = A::OpenProject, .name = "OpenProject", .key = "Open Project",
       .design = "&Open Project", .icon = "document-open", .owner = O::File, .menu = M::File},
      {.id = A::SaveAsImage, .name = "SaveAsImage", .key = "Save as Image",
       .design = "Save as &Image", .icon = "image-x-generic", .owner = O::File, .menu = M::File},
      {.id = A::SaveAsPdf, .name = "SaveAsPdf", .key = "Save as PDF...",
       .design = "Save as &PDF...", .icon = "application-pdf", .owner = O::Output, .menu = M::File},
      {.id = A::SaveAsWallpaper, .name = "SaveAsWallpaper", .key = "Save as Wallpaper",
       .design = "Save as &Wallpaper", .icon = "preferences-desktop-wallpaper",
       .owner = O::Wallpaper, .menu = M::File},
      {.id = A::SaveProject, .name = "SaveProject", .key = "Save Project",
       .design = "Save Pro&ject", .icon = "document-save", .owner = O::File, .menu = M::File,
       .shortcuts = {ctrl(Qt::Key_S)}, .scope = K::Window},
      {.id = A::SaveProjectAs, .name = "SaveProjectAs", .key = "Save Project As...",
       .design = "Save Project As...", .icon = "document-save-as", .owner = O::File,
       .menu = M::File},
      {.id = A::SaveAsTemplate, .name = "SaveAsTemplate", .key = "Save as Template",
       .design = "Save as &Template", .icon = "fotelle-save-template", .owner = O::File,
       .menu = M::File},
      {.id = A::PaperSettings, .name = "PaperSettings", .key = "Paper Settings",
       .design = "Paper &Settings...", .icon = "document-page-setup", .owner = O::Output,
       .menu = M::File, .separatorBefore = true, .dots = true},
      {.id = A::PrintPreview, .name = "PrintPreview", .key = "Print Preview",
       .design = "Print Pre&view...", .icon = "document-print-preview", .owner = O::Output,
       .menu = M::File, .dots = true},
      {.id = A::Print, .name = "Print", .key = "Print", .design = "&Print...",
       .icon = "document-print", .owner = O::Output, .menu = M::File, .dots = true},
      {.id = A::Exit, .name = "Exit", .key = "Exit", .design = "E&xit", .icon = "application-exit",
       .owner = O::File, .menu = M::File, .separatorBefore = true},
      {.id = A::PrintSetup, .name = "PrintSetup", .key = "Print Setup", .design = "Print Setup",
       .icon = "document-print-preview", .owner = O::Output, .menu = M::None},
      // Edit. Undo and redo also act from any control but a text box; redo
      // answers the platform's Ctrl+Y and Ctrl+Shift+Z too.
      {.id = A::Undo, .name = "Undo", .key = "UnDo", .design = "&UnDo", .icon = "edit-undo",
       .owner = O::Edit, .menu = M::Edit, .shortcuts = {ctrl(Qt::Key_Z)}, .scope = K::NotText},
      {.id = A::Redo, .name = "Redo", .key = "ReDo", .design = "&ReDo", .icon = "edit-redo",
       .owner = O::Edit, .menu = M::Edit,
       .shortcuts = {ctrl(Qt::Key_R), ctrl(Qt::Key_Y), ctrlShift(Qt::Key_Z)},
       .scope = K::NotText},
      {.id = A::Cut, .name = "Cut", .key = "Cut", .design = "C&ut", .icon = "edit-cut",
       .owner = O::Edit, .menu = M::Edit, .separatorBefore = true, .shortcuts = {ctrl(Qt::Key_X)}},
      {.id = A::Copy, .name = "Copy", .key = "Copy", .design = "&Copy", .icon = "edit-copy",
       .owner = O::Edit, .menu = M::Edit, .shortcuts = {ctrl(Qt::Key_C)}},
      {.id = A::Paste, .name = "Paste", .key = "Paste", .design = "&Paste", .icon = "edit-paste",
       .owner = O::Edit, .menu = M::Edit, .shortcuts = {ctrl(Qt::Key_V)}},
      {.id = A::Delete, .name = "Delete", .key = "Delete", .design = "&Delete",
       .icon = "edit-delete", .owner = O::Edit, .menu = M::Edit,
       .shortcuts = {QKeyCombination(Qt::Key_Delete)}},
      {.id = A::SelectAll, .name = "SelectAll", .key = "Select All", .design = "Select &All",
       .icon = "edit-select-all", .owner = O::Edit, .menu = M::Edit,
       .shortcuts = {ctrl(Qt::Key_A)}},
      {.id = A::FlipH, .name = "FlipH", .key = "Flip Horizontally", .design = "Flip &Horizontally",
       .icon = "object-flip-horizontal", .owner = O::Edit, .menu = M::Edit, .separatorBefore = true,
       .shortcuts = {ctrl(Qt::Key_H)}},
      {.id = A::FlipV, .name = "FlipV", .key = "Flip Vertically", .design = "Flip &Vertically",
       .icon = "object-flip-vertical", .owner = O::Edit, .menu = M::Edit,
       .shortcuts = {ctrl(Qt::Key_F)}},
      {.id = A::ImageSettings, .name = "ImageSettings", .key = "Settings",
       .design = "Image &Settings", .icon = "document-properties", .owner = O::Edit,
       .menu = M::Edit, .separatorBefore = true},
      // Design
      {.id = A::AddPhoto, .name = "AddPhoto", .key = "Add Photo", .design = "Add &Photo",
       .icon = "insert-image", .owner = O::Design, .menu = M::Design},
      {.id = A::AddWebCam, .name = "AddWebCam", .key = "Add Photo From WebCam",
       .design = "Add Photo From &WebCam", .icon = "camera-web", .owner = O::Capture,
       .menu = M::Design},
      {.id = A::AddClipart, .name = "AddClipart", .key = "Add Clipart", .design = "Add &Clipart",
       .icon = "fotelle-clipart", .owner = O::Design, .menu = M::Design},
      {.id = A::AddText, .name = "AddText", .key = "Add Text", .design = "Add &Text",
       .icon = "insert-text", .owner = O::Design, .menu = M::Design},
      // Also on the photo browser's pop-up menu, and offered by a drop of
      // several photos.
      {.id = A::MakeCollage, .name = "MakeCollage", .key = "Make Collage",
       .design = "Ma&ke Collage", .icon = "fotelle-collage", .owner = O::Collage,
       .menu = M::Design},
      {.id = A::Mask, .name = "Mask", .key = "Mask", .design = "&Mask", .icon = "fotelle-mask",
       .owner = O::Design, .menu = M::Design, .separatorBefore = true},
      {.id = A::DelMask, .name = "DelMask", .key = "Delete Mask", .design = "&Del Mask",
       .icon = "fotelle-mask-delete", .owner = O::Design, .menu = M::Design},
      {.id = A::SubFrame, .name = "SubFrame", .key = "Sub Frame", .design = "&SubFrame",
       .icon = "fotelle-subframe", .owner = O::Design, .menu = M::Design},
      {.id = A::DelSubFrame, .name = "DelSubFrame", .key = "Delete Sub Frame",
       .design = "&Del SubFrame", .icon = "fotelle-subframe-delete", .owner = O::Design,
       .menu = M::Design},
      {.id = A::Frame, .name = "Frame", .key = "Frame", .design = "&Frame", .icon = "fotelle-frame",
       .owner = O::Design, .menu = M::Design},
      {.id = A::DelFrame, .name = "DelFrame", .key = "Delete Frame", .design = "&Del Frame",
       .icon = "fotelle-frame-delete", .owner = O::Design, .menu = M::Design},
      {.id = A::Shadow, .name = "Shadow", .key = "Shadow", .design = "&Shadow",
       .icon = "fotelle-shadow", .owner = O::Design, .menu = M::Design, .separatorBefore = true},
      {.id = A::DelShadow, .name = "DelShadow", .key = "Delete Shadow", .design = "&Del Shadow",
       .icon = "fotelle-shadow-delete", .owner = O::Design, .menu = M::Design},
      {.id = A::Transparent, .name = "Transparent", .key = "Transparent", .design = "Trans&parent",
       .icon = "fotelle-transparency", .owner = O::Design, .menu = M::Design},
      {.id = A::Crop, .name = "Crop", .key = "Crop", .design = "&Crop", .icon = "transform-crop",
       .owner = O::Design, .menu = M::Design},
      {.id = A::ZoomIn, .name = "ZoomIn", .key = "Zoom In", .design = "Zoom &In", .icon = "zoom-in",
       .owner = O::Design, .menu = M::Design, .separatorBefore = true,
       .shortcuts = {ctrl(Qt::Key_I)}},
      {.id = A::ZoomOut, .name = "ZoomOut", .key = "Zoom Out", .design = "Zoom &Out",
       .icon = "zoom-out", .owner = O::Design, .menu = M::Design, .shortcuts = {ctrl(Qt::Key_O)}},
      // The canvas pop-up's webcam item; a hidden menu item would count as
      // disabled.
      {.id = A::PutWebCam, .name = "PutWebCam", .key = "Webcam", .design = "&WebCam",
       .icon = "camera-web", .owner = O::Capture, .menu = M::None},
      {.id = A::PhotoFilter, .name = "PhotoFilter", .key = "Photo Filter", .design = "Photo Filter",
       .icon = "fotelle-filter", .owner = O::Filter, .menu = M::None},
      // View. The full-screen preview opens from anywhere in the window.
      {.id = A::Preview, .name = "Preview", .key = "Preview", .design = "&Preview",
       .icon = "view-preview", .owner = O::View, .menu = M::View, .shortcuts = {ctrl(Qt::Key_P)},
       .scope = K::Window},
      {.id = A::Snapping, .name = "Snapping", .key = "Snap to Guides", .design = "Snap to &Guides",
       .icon = nullptr, .owner = O::View, .menu = M::View, .separatorBefore = true},
      {.id = A::LayersPanel, .name = "LayersPanel", .key = "Layers", .design = "&Layers",
       .icon = nullptr, .owner = O::LayersPanel, .menu = M::View},
      // Layer
      {.id = A::SendToFront, .name = "SendToFront", .key = "Send to Front",
       .design = "Send to &Front", .icon = "go-up", .owner = O::Layer, .menu = M::Layer},
      {.id = A::SendToBack, .name = "SendToBack", .key = "Send to Back", .design = "Send to &Back",
       .icon = "go-down", .owner = O::Layer, .menu = M::Layer},
      {.id = A::LayerTop, .name = "LayerTop", .key = "Layer Top", .design = "Layer &Top",
       .icon = "go-top", .owner = O::Layer, .menu = M::Layer},
      {.id = A::LayerBottom, .name = "LayerBottom", .key = "Layer Bottom",
       .design = "Layer B&ottom", .icon = "go-bottom", .owner = O::Layer, .menu = M::Layer},
      {.id = A::Lock, .name = "Lock", .key = "Lock", .design = "Lock", .icon = "changes-prevent",
       .owner = O::Layer, .menu = M::Layer, .separatorBefore = true},
      {.id = A::Unlock, .name = "Unlock", .key = "UnLock", .design = "UnLock",
       .icon = "changes-allow", .owner = O::Layer, .menu = M::Layer},
      {.id = A::Rotate90, .name = "Rotate90", .key = "Rotate90", .design = "Rotate90",
       .icon = "object-rotate-right", .owner = O::Layer, .menu = M::None},
      // Languages: the language files' items go between these two.
      {.id = A::English, .name = "English", .key = nullptr, .design = "&English", .icon = nullptr,
       .owner = O::Languages, .menu = M::Languages},
      {.id = A::MoreLanguages, .name = "MoreLanguages", .key = "More Languages",
       .design = "&More Languages...", .icon = "preferences-desktop-locale", .owner = O::Languages,
       .menu = M::Languages, .separatorBefore = true},
      // Help. The asterisks mark the item's key in the language files.
      {.id = A::HelpContents, .name = "HelpContents", .key = "Help Contents",
       .design = "Help &Contents", .icon = "help-contents", .owner = O::Help, .menu = M::Help,
       .shortcuts = {QKeyCombination(Qt::Key_F1)}, .scope = K::Window},
      {.id = A::DownloadTemplates, .name = "DownloadTemplates",
       .key = "**Download More Templates**", .design = "**Download More &Templates**",
       .icon = "folder-download", .owner = O::Help, .menu = M::Help},
      {.id = A::CheckUpdates, .name = "CheckUpdates", .key = "Check For Updates",
       .design = "Check For &Updates", .icon = "system-software-update", .owner = O::Help,
       .menu = M::Help},
      {.id = A::About, .name = "About", .key = "About...", .design = "&About...",
       .icon = "help-about", .owner = O::Help, .menu = M::Help},
      // clang-format on
  }};
}

using P = SidePage;

// The type of the value given to .runs decides what a button does: A::DelMask is a command to run,
// P::Mask a page to show, although ActionId has a Mask too. Each entry here that shows a page
// names its icon through .iconOf, since a SidePage has no row in the action table; the Save page
// borrows SaveProject's. A key can be shared with a menu command while the English text differs:
// "Delete Frame" reads "&Delete Frame" here and "&Del Frame" in the menu.
const ControlEntry kToolColumn[] = {
    {.key = "New", .design = "New", .runs = A::NewProject},
    {.key = "Open", .design = "Open", .runs = A::OpenProject},
    {.key = "Save", .design = "Save", .runs = P::Save, .iconOf = A::SaveProject},
    {.key = "Image Settings", .design = "Image Settings", .runs = A::ImageSettings},
    {.key = "Print Setup", .design = "Print Setup", .runs = A::PrintSetup},
    {.key = "Photo Filter", .design = "Photo Filter", .runs = A::PhotoFilter, .gapBefore = true},
    {.key = "Mask", .design = "&Mask", .runs = P::Mask, .iconOf = A::Mask},
    {.key = "Delete Mask", .design = "Delete Mask", .runs = A::DelMask},
    {.key = "Frame", .design = "&Frame", .runs = P::Frame, .iconOf = A::Frame},
    {.key = "Delete Frame", .design = "&Delete Frame", .runs = A::DelFrame},
    {.key = "Sub Frame", .design = "&Sub Frame", .runs = P::SubFrame, .iconOf = A::SubFrame},
    {.key = "Delete Sub Frame", .design = "&Delete Sub Frame", .runs = A::DelSubFrame},
    {.key = "Photo", .design = "&Photo", .runs = P::ImportPhoto, .iconOf = A::AddPhoto},
    {.key = "Clip Art", .design = "Clip Art", .runs = P::Clipart, .iconOf = A::AddClipart},
    {.key = "Text", .design = "Text", .runs = P::Text, .iconOf = A::AddText},
    {.key = "Webcam", .design = "&WebCam", .runs = A::AddWebCam, .hidden = true},
};

// Each entry runs a command, so .iconOf stays empty. The key is not always that of the command's
// row: the undo button has "Undo" where the menu item has "UnDo", so changing one leaves the other
// as it was.
const ControlEntry kToolbar[] = {
    {.key = "Undo", .design = "Undo", .runs = A::Undo},
    {.key = "Redo", .design = "Redo", .runs = A::Redo},
    {.key = "Shadow", .design = "Shadow", .runs = A::Shadow},
    {.key = "Transparent", .design = "Transparent", .runs = A::Transparent},
    {.key = "Crop", .design = "Crop", .runs = A::Crop},
    {.key = "Zoom In", .design = "Zoom In", .runs = A::ZoomIn},
    {.key = "Zoom Out", .design = "Zoom Out", .runs = A::ZoomOut},
    {.key = "Preview", .design = "Preview", .runs = A::Preview},
};

// Bare ids, unlike the ControlEntry lists: an item has no caption of its own here, so its texts,
// icon name and shortcut are those of the command's row.
const ActionId kMoreMenu[] = {A::FlipH, A::FlipV};

// The wallpaper entry is hidden but still listed, so code that walks pageButtons(SidePage::Save)
// gets five entries and has to look at .hidden itself.
const ControlEntry kSavePage[] = {
    {.key = "Save as Image", .design = "Save as Image", .runs = A::SaveAsImage},
    {.key = "Save as Template", .design = "Save as Template", .runs = A::SaveAsTemplate},
    {.key = "Save Project", .design = "Save as Project", .runs = A::SaveProject},
    {.key = "Save as Wallpaper",
     .design = "Save as Wallpaper",
     .runs = A::SaveAsWallpaper,
     .hidden = true},
    {.key = "Save as PDF...", .design = "Save as PDF...", .runs = A::SaveAsPdf},
};

// From a button the print dialog is titled "Print Setup", as from the tool
// column.
const ControlEntry kPrintPage[] = {
    {.key = "Paper Settings", .design = "Paper &Settings", .runs = A::PaperSettings},
    {.key = "Print Preview", .design = "Print Preview", .runs = A::PrintSetup},
    {.key = "Print", .design = "Print", .runs = A::Print},
};

}  // namespace

// Returns a reference to the one table, so looking up a row or scanning them all on a key press
// copies nothing, and a reference to a row stays valid while the program runs.
const std::array<ActionEntry, kActionCount>& actionTable() {
  // A function-local static is initialized at the first call, even if several threads arrive
  // together, and so does not depend on the order in which the globals of other files are built.
  static const std::array<ActionEntry, kActionCount> table = [] {
    // More rows than kActionCount do not compile, but fewer do: the tail of the array is then
    // value-initialized, with id 0, which is NewProject.
    std::array<ActionEntry, kActionCount> t = makeTable();
    // Each row sits at its id's index; a row out of place is a slip in this
    // file, caught at the first start of the program and by its tests.
    for (size_t i = 0; i < t.size(); ++i) {
      // If the Redo row stood before Undo, row 13 would carry id 14 and the program would stop
      // here, naming row 13. A forgotten row at the end is caught too, as the last entry would
      // have id 0 instead of 57. Without this check actionEntry() would quietly return another
      // command's row.
      if (t[i].id != ActionId(i)) qFatal("the action table is out of order at row %zu", i);
    }
    return t;
  }();
  return table;
}

// Only the first chord is shown, but the others run the command as well, since KeyDispatcher
// searches the whole list. Redo lists Ctrl+R, Ctrl+Y and Ctrl+Shift+Z, so this returns Ctrl+R;
// reordering the list changes the caption, not what the keys do.
QKeySequence shownShortcut(ActionId id) {
  const QList<QKeyCombination>& keys = actionEntry(id).shortcuts;
  // The test comes first because QList::first() must not be called on an empty list; OpenProject,
  // which has no shortcut, gets an empty sequence.
  return keys.isEmpty() ? QKeySequence() : QKeySequence(keys.first());
}

// The switch names every MainMenu value and has no default, so a compiler that warns about
// unhandled enum values points here when a menu is added.
MenuTitle menuTitle(MainMenu menu) {
  switch (menu) {
    case MainMenu::File:
      return {.key = "File", .design = "&File"};
    case MainMenu::Edit:
      return {.key = "Edit", .design = "&Edit"};
    case MainMenu::Design:
      return {.key = "Design", .design = "&Design"};
    case MainMenu::View:
      return {.key = "View", .design = "&View"};
    case MainMenu::Layer:
      return {.key = "Layer", .design = "&Layer"};
    case MainMenu::Languages:
      return {.key = "Languages", .design = "Languages"};
    case MainMenu::Help:
      return {.key = "Help", .design = "&Help"};
    case MainMenu::None:
      break;
  }
  // Reached for MainMenu::None, whose title has a null key. A loop over kMainMenus does not get
  // here, as that list leaves None out.
  return {nullptr, ""};
}

// The span takes its length from the array's type, so a row added to kToolColumn needs no change
// here. The hidden webcam button is included.
std::span<const ControlEntry> toolColumn() {
  return kToolColumn;
}

// The "More..." control is not among these entries, as it is no command; the items of its pop-up
// come from moreMenu().
std::span<const ControlEntry> toolbar() {
  return kToolbar;
}

std::span<const ActionId> moreMenu() {
  return kMoreMenu;
}

// The caption does not tell which command a button runs: on the Print page "Print Preview" runs
// PrintSetup, not PrintPreview, so callers should go by .runs.
std::span<const ControlEntry> pageButtons(SidePage page) {
  switch (page) {
    case SidePage::Save:
      return kSavePage;
    case SidePage::Print:
      return kPrintPage;
    // An empty span lets callers loop without a special case. A page that gains buttons needs its
    // own case above, else they are silently left out.
    default:
      return {};
  }
}

}  // namespace fotelle
