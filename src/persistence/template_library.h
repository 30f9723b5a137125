#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace fotelle {

class Translator;

// What the template browser shows on one tile.
struct TemplateTile {
  enum Kind { Folder, Template };
  Kind kind = Template;
  // The folder a folder tile opens, or the project file a template tile opens.
  QString target;
  // The picture shown (empty: the default picture).
  QString thumbnail;
  // The file or folder name without its extension, before translation.
  QString name;
  // Folder tiles of the Categories and Products views shrink their picture
  // into the folder box; the other tiles show their thumbnail as it is.
  bool scaledPicture = false;

  friend bool operator==(const TemplateTile&, const TemplateTile&) = default;
};

// The template categories of the library folder: its sub-folders by name,
// case ignored (file systems list them in no fixed order; the category
// pictures beside them are not categories).
QStringList TemplateCategories(const QString& libraryFolder);

// The folder tiles `depth` folder levels below `folder` (depth 0: its own
// sub-folders), each with the folder's picture: the .jpg beside it, else the
// first picture file inside it, else none.
QList<TemplateTile> FolderTiles(const QString& folder, int depth);

// The contents of one folder: a tile per .jpg thumbnail whose base name is a
// sub-folder or a template project beside it.
QList<TemplateTile> FolderContents(const QString& folder);

// Every template under `folder` (a template's own project folder is not
// searched) that has its .jpg thumbnail. A non-blank `findText` keeps only
// templates whose shown caption or file name contains it, case ignored.
QList<TemplateTile> TemplateTiles(const QString& folder, const QString& findText,
                                  const Translator& texts);

// The caption of a tile as the browser shows it.
QString TileCaption(const TemplateTile& tile, const Translator& texts);

// One view of the browser's back stack.
struct TBackNode {
  int ViewKind = 0;  // 1 folder tiles, 2 folder contents, 3 template tiles
  int Level = 0;     // highlighted level button: 0 categories, 1 products, 2 items, 3 none
  int Depth = 0;     // folder depth of a folder-tiles view
  QString Folder;
  QString FindText;
  friend bool operator==(const TBackNode&, const TBackNode&) = default;
};

// The template browser without its window: the views of one category, the
// highlighted level, the back stack and what opening a tile does. The back
// stack is a vector (its bottom, an empty stack, stands for the chooser).
class TemplateBrowser {
 public:
  enum ViewKind { vkFolderTiles = 1, vkFolderContents = 2, vkTemplateTiles = 3 };
  enum Level { lvCategories = 0, lvProducts = 1, lvItems = 2, lvNone = 3 };

  TemplateBrowser(const QString& categoryPath, const Translator& texts);

  // The first view: the category's folders, or its templates when it has no
  // folders (a flat category would otherwise open on an empty page).
  void start();
  // The level buttons; false when nothing changed (the level's own view shows
  // already, or the folder is gone).
  bool showCategories() { return showFolders(lvCategories, 0); }
  bool showProducts() { return showFolders(lvProducts, 1); }
  bool showItems();
  // Whether a level button has anything to show (a level without tiles is
  // never shown as an empty pane): categories and products need folders at
  // their depth, items a template. Looked at once, by start().
  bool hasLevel(int level) const { return level >= 0 && level < 3 && levels_[size_t(level)]; }
  // Template tiles of the whole library (every category beside this one)
  // matching `text`, with no level highlighted; false (and nothing changes)
  // when the text is blank.
  bool find(const QString& text);

  struct Opening {
    enum What { Nothing, FolderShown, OpenTemplate } what = Nothing;
    QString projectFile;
  };
  // Opens the n-th tile: a folder shows its contents (a double-click also
  // remembers the view for Backward, OK does not) and the highlight goes one
  // level down with the user (products, or items when the folder holds
  // templates); a template is handed back to be opened as a new untitled
  // project.
  Opening open(int tile, bool remember);
  // One view back; false when the user went back past the first view.
  bool back();

  const QList<TemplateTile>& tiles() const { return tiles_; }
  int level() const { return current_.Level; }
  const QString& currentFolder() const { return current_.Folder; }
  const std::vector<TBackNode>& backStack() const { return stack_; }

 private:
  bool showFolders(int level, int depth);
  // Builds a view; false when its folder no longer exists.
  bool build(const TBackNode& view);
  void push(const TBackNode& node) { stack_.push_back(node); }

  QString categoryPath_;
  const Translator& texts_;
  TBackNode current_{0, lvNone, 0, {}, {}};  // the view shown
  std::array<bool, 3> levels_{};             // see hasLevel
  QList<TemplateTile> tiles_;
  std::vector<TBackNode> stack_;
};

}  // namespace fotelle
