#pragma once

#include "editor/actions/side_page.h"

#include <QKeyCombination>
#include <QKeySequence>
#include <QList>

#include <array>
#include <optional>
#include <span>
#include <variant>

namespace fotelle {

// Every command of the window, in the order of the main menus (commands in
// no menu follow their menu area's). Code names a command by its id, so a
// misspelt one does not compile.
enum class ActionId {
  // File
  NewProject,
  OpenProject,
  SaveAsImage,
  SaveAsPdf,
  SaveAsWallpaper,
  SaveProject,
  SaveProjectAs,
  SaveAsTemplate,
  PaperSettings,
  PrintPreview,
  Print,
  Exit,
  PrintSetup,
  // Edit
  Undo,
  Redo,
  Cut,
  Copy,
  Paste,
  Delete,
  SelectAll,
  FlipH,
  FlipV,
  ImageSettings,
  // Design
  AddPhoto,
  AddWebCam,
  AddClipart,
  AddText,
  MakeCollage,
  Mask,
  DelMask,
  SubFrame,
  DelSubFrame,
  Frame,
  DelFrame,
  Shadow,
  DelShadow,
  Transparent,
  Crop,
  ZoomIn,
  ZoomOut,
  PutWebCam,
  PhotoFilter,
  // View
  Preview,
  Snapping,
  LayersPanel,
  // Layer
  SendToFront,
  SendToBack,
  LayerTop,
  LayerBottom,
  Lock,
  Unlock,
  Rotate90,
  // Languages
  English,
  MoreLanguages,
  // Help
  HelpContents,
  DownloadTemplates,
  CheckUpdates,
  About,
};
inline constexpr int kActionCount = int(ActionId::About) + 1;

// The menus of the menu bar, in its order; None for a command no main menu
// shows (the tool column, a side page or the canvas pop-up runs it).
enum class MainMenu { None, File, Edit, Design, View, Layer, Languages, Help };
inline constexpr MainMenu kMainMenus[] = {MainMenu::File, MainMenu::Edit,  MainMenu::Design,
                                          MainMenu::View, MainMenu::Layer, MainMenu::Languages,
                                          MainMenu::Help};

// The controller that attaches a command's handler and keeps its enabled
// state.
enum class ActionOwner {
  File,
  Edit,
  Layer,
  Design,
  View,
  Output,
  Languages,
  Help,
  Wallpaper,
  Capture,
  Filter,
  LayersPanel,
  Collage,
};

// Where a command's keys act (see KeyDispatcher). A text box keeps its own
// editing keys, so Ctrl+C in it copies its text, not the layers.
enum class KeyScope {
  Window,   // wherever the focus is in the window, a text box too
  NotText,  // anywhere but in a box the user types into
  Canvas,   // only while the canvas has the focus
};

struct ActionEntry {
  ActionId id;
  const char* name;  // the action's object name
  // The key in the language files; null where the caption is never
  // translated (the built-in language's own item).
  const char* key;
  const char* design;  // the English caption with its "&" mark
  // The freedesktop icon name; null for none (a checked item shows its mark).
  const char* icon;
  ActionOwner owner;
  MainMenu menu;
  bool separatorBefore = false;  // in its menu
  // The keys that run it; the first is the one menus and tooltips show.
  QList<QKeyCombination> shortcuts = {};
  KeyScope scope = KeyScope::Canvas;
  // The File menu's print items: the Print page's caption and "...".
  bool dots = false;
};

// Every command, indexed by its id.
const std::array<ActionEntry, kActionCount>& actionTable();
inline const ActionEntry& actionEntry(ActionId id) {
  return actionTable()[size_t(id)];
}
// The key a command's menu item and tooltips show; empty for none.
QKeySequence shownShortcut(ActionId id);

struct MenuTitle {
  const char* key;
  const char* design;
};
MenuTitle menuTitle(MainMenu menu);

// A button of the tool column or a side page, or an item of the toolbar:
// its own caption, and the command it runs or the side page it shows.
struct ControlEntry {
  const char* key;
  const char* design;
  std::variant<ActionId, SidePage> runs;
  // A page button shows this command's icon (the command that shows the
  // same page, where there is one).
  std::optional<ActionId> iconOf = {};
  bool hidden = false;     // present but hidden, as the window's design has it
  bool gapBefore = false;  // the tool column's gap between its two groups
};

std::span<const ControlEntry> toolColumn();
std::span<const ControlEntry> toolbar();
// The toolbar's "More..." pop-up.
std::span<const ActionId> moreMenu();
// The buttons of the Save and Print pages; none for the other pages.
std::span<const ControlEntry> pageButtons(SidePage page);

}  // namespace fotelle
