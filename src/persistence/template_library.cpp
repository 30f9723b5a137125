/*
 * Lists template folders from disk as tiles and steps a browser through those listings. The free
 * functions read the disk afresh on each call. TemplateBrowser describes a view as a TBackNode:
 * build() turns it into tiles and makes it current, and push() then records it for back(). start()
 * must run first, because hasLevel() answers from what it found. A view whose folder is gone fails
 * in build() before anything changes, so the old one stays.
 */
#include "persistence/template_library.h"

#include "i18n/language.h"
#include "persistence/templates.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace fotelle {

namespace {

// Listings go by name, case ignored: file systems list entries in no fixed
// order, and a browser that reshuffles between runs is hard to use.
constexpr QDir::SortFlags kByName = QDir::Name | QDir::IgnoreCase;

// Hidden folders are left out, as QDir lists them only on request. A folder that does not exist
// gives an empty list, so callers need no check of their own.
QStringList subFolders(const QString& folder) {
  return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, kByName);
}

QStringList files(const QString& folder) {
  return QDir(folder).entryList(QDir::Files, kByName);
}

// A template's own project folder ("name_FCG" beside "name.fcg") holds its
// pictures, not templates: it is neither a folder tile nor searched.
bool isProjectFolder(const QString& folder, const QString& name) {
  // The ending alone does not decide: "Trip_FCG" counts only while "Trip.fcg" lies beside it,
  // otherwise it is an ordinary folder.
  if (!name.endsWith("_FCG", Qt::CaseInsensitive)) return false;
  return QFileInfo(QDir(folder).filePath(name.chopped(4) + ".fcg")).isFile();
}

// The suffixes must be given in lower case and without a dot, since the file's own is lowered
// before the comparison. Only the part after the last dot counts.
bool hasSuffix(const QString& file, std::initializer_list<const char*> suffixes) {
  const QString ext = QFileInfo(file).suffix().toLower();
  for (const char* s : suffixes)
    if (ext == QLatin1String(s)) return true;
  return false;
}

// The .jpg beside the folder wins over pictures inside it. An empty result makes the tile show the
// default picture.
QString folderPicture(const QString& parent, const QString& name) {
  const QString beside = QDir(parent).filePath(name + ".jpg");
  if (QFileInfo(beside).isFile()) return beside;
  const QString inside = QDir(parent).filePath(name);
  // The listing is sorted, so the same picture is chosen on each run.
  for (const QString& file : files(inside))
    if (hasSuffix(file, {"jpg", "jpeg", "gif", "png", "bmp"})) return QDir(inside).filePath(file);
  return {};
}

// Only folders exactly `depth` levels down become tiles; those above are just passed through. With
// depth 1 and a folder A holding B and C, the tiles are B and C. A folder that ends sooner adds
// nothing.
void collectFolderTiles(const QString& folder, int depth, QList<TemplateTile>& out) {
  for (const QString& name : subFolders(folder)) {
    if (isProjectFolder(folder, name)) continue;
    const QString path = QDir(folder).filePath(name);
    if (depth > 0) {
      collectFolderTiles(path, depth - 1, out);
      continue;
    }
    out.append(TemplateTile{TemplateTile::Folder, path, folderPicture(folder, name), name, true});
  }
}

// Searches the translated caption as well as the plain name, so a user finds a template by what
// the tile shows or by its file name. Blank text matches everything.
bool matches(const QString& name, const QString& findText, const Translator& texts) {
  if (findText.trimmed().isEmpty()) return true;
  const QString wanted = findText.trimmed();
  return TranslateText(texts, Capitalize(name)).contains(wanted, Qt::CaseInsensitive) ||
         name.contains(wanted, Qt::CaseInsensitive);
}

// Goes depth first: templates in sub-folders come before the folder's own, each group by name.
void collectTemplates(const QString& folder, const QString& findText, const Translator& texts,
                      QList<TemplateTile>& out) {
  const QDir dir(folder);
  for (const QString& name : subFolders(folder)) {
    if (!isProjectFolder(folder, name)) collectTemplates(dir.filePath(name), findText, texts, out);
  }
  for (const QString& file : files(folder)) {
    if (!hasSuffix(file, {"fcg"})) continue;
    // Only the last suffix is cut off, so "a.b.fcg" looks for "a.b.jpg".
    const QString base = QFileInfo(file).completeBaseName();
    const QString thumbnail = dir.filePath(base + ".jpg");
    if (!QFileInfo(thumbnail).isFile() || !matches(base, findText, texts)) continue;
    out.append(TemplateTile{TemplateTile::Template, dir.filePath(file), thumbnail, base, false});
  }
}

}  // namespace

QStringList TemplateCategories(const QString& libraryFolder) {
  QStringList categories;
  for (const QString& name : subFolders(libraryFolder))
    if (!isProjectFolder(libraryFolder, name)) categories << name;
  return categories;
}

QList<TemplateTile> FolderTiles(const QString& folder, int depth) {
  QList<TemplateTile> tiles;
  collectFolderTiles(folder, depth, tiles);
  return tiles;
}

// The thumbnails of a folder's sub-folders and templates.
static QList<TemplateTile> folderThumbnails(const QString& folder) {
  QList<TemplateTile> tiles;
  const QDir dir(folder);
  // Driven by the pictures, not by the things they show: a folder or template without a .jpg gets
  // no tile, and a picture that belongs to neither is passed over. Folders and templates are
  // therefore mixed, in order of their names.
  for (const QString& file : files(folder)) {
    if (QFileInfo(file).suffix().toUpper() != "JPG") continue;
    const QString base = QFileInfo(file).completeBaseName();
    const QString thumbnail = dir.filePath(file);
    // A folder is tested first, so it wins when a folder and a template share one base name.
    if (QFileInfo(dir.filePath(base)).isDir()) {
      tiles.append(TemplateTile{TemplateTile::Folder, dir.filePath(base), thumbnail, base, false});
    } else if (QFileInfo(dir.filePath(base + ".fcg")).isFile()) {
      tiles.append(TemplateTile{TemplateTile::Template, dir.filePath(base + ".fcg"), thumbnail,
                                base, false});
    }
  }
  return tiles;
}

QList<TemplateTile> FolderContents(const QString& folder) {
  const QList<TemplateTile> tiles = folderThumbnails(folder);
  // A folder whose contents have no pictures of their own shows its
  // templates instead of an empty pane.
  return tiles.isEmpty() ? TemplateTiles(folder, {}, Translator()) : tiles;
}

QList<TemplateTile> TemplateTiles(const QString& folder, const QString& findText,
                                  const Translator& texts) {
  QList<TemplateTile> tiles;
  collectTemplates(folder, findText, texts, tiles);
  return tiles;
}

QString TileCaption(const TemplateTile& tile, const Translator& texts) {
  // Capitalized before the lookup, exactly as matches() does; the two must stay alike or a search
  // would miss captions the user can read.
  return TranslateText(texts, Capitalize(tile.name));
}

// --- the browser ----------------------------------------------------------------------

TemplateBrowser::TemplateBrowser(const QString& categoryPath, const Translator& texts)
    : categoryPath_(QDir::cleanPath(categoryPath)), texts_(texts) {}

void TemplateBrowser::start() {
  // One entry per level button, in the order of the Level values, because hasLevel() uses the
  // level as index. Folders added to the category later do not change the answer until start()
  // runs again.
  levels_ = {!FolderTiles(categoryPath_, 0).isEmpty(), !FolderTiles(categoryPath_, 1).isEmpty(),
             !TemplateTiles(categoryPath_, {}, texts_).isEmpty()};
  if (levels_[lvCategories]) {
    showCategories();
  } else {
    showItems();
  }
}

bool TemplateBrowser::showFolders(int level, int depth) {
  const TBackNode view{vkFolderTiles, level, depth, categoryPath_, {}};
  // Without this, pressing the button of the view already shown would stack it twice and Backward
  // would seem to do nothing.
  if (view == current_) return false;
  // Built before it is pushed, so a folder that has vanished does not get onto the back stack.
  if (!build(view)) return false;
  push(view);
  return true;
}

bool TemplateBrowser::showItems() {
  const TBackNode view{vkTemplateTiles, lvItems, 0, categoryPath_, {}};
  if (view == current_) return false;
  if (!build(view)) return false;
  push(view);
  return true;
}

bool TemplateBrowser::find(const QString& text) {
  if (text.trimmed().isEmpty()) return false;
  // The parent of the category is the whole library. This needs the path cleaned in the
  // constructor: with a trailing slash, "lib/Cards/" would give "lib/Cards" again instead of
  // "lib".
  const QString library = QFileInfo(categoryPath_).absolutePath();
  const TBackNode view{vkTemplateTiles, lvNone, 0, library, text.trimmed()};
  if (!build(view)) return false;
  push(view);
  return true;
}

TemplateBrowser::Opening TemplateBrowser::open(int tile, bool remember) {
  if (tile < 0 || tile >= tiles_.size()) return {};
  // A copy, because build() replaces tiles_ and a reference into it would no longer be valid.
  const TemplateTile chosen = tiles_[tile];
  if (chosen.kind == TemplateTile::Folder) {
    // Read before build(), which overwrites the current view.
    const int from = current_.Level;
    TBackNode view{vkFolderContents, from, 0, chosen.target, {}};
    if (!build(view)) return {};
    // tiles_ already holds the contents of the opened folder here, so this looks at what the user
    // is about to see.
    const bool holdsFolders = std::any_of(tiles_.begin(), tiles_.end(), [](const TemplateTile& t) {
      return t.kind == TemplateTile::Folder;
    });
    // From categories (0) a folder with sub-folders leads to products (1); from products (1) it
    // leads to items (2), as does a folder without sub-folders from any level. From a search (3)
    // the result is also items.
    view.Level = holdsFolders && from < lvProducts ? from + 1 : lvItems;
    // build() stored the view with the old level, so the new one is set here too; the current view
    // and the one pushed below then agree.
    current_.Level = view.Level;
    if (remember) push(view);
    return {Opening::FolderShown, {}};
  }
  // The project may have been deleted since the tiles were listed.
  if (!QFileInfo(chosen.target).isFile()) return {};
  return {Opening::OpenTemplate, chosen.target};
}

// The top of the stack is the view last remembered, so it is dropped and the one under it rebuilt.
// With A and B stacked, the first call shows A and returns true; the second empties the stack and
// returns false, which stands for a return to the chooser.
bool TemplateBrowser::back() {
  if (stack_.empty()) return false;
  stack_.pop_back();
  if (stack_.empty()) return false;
  build(stack_.back());
  return true;
}

// The one place that fills tiles_ and sets the whole current view. The tiles are read from disk
// again, so going back shows the folder as it is now. Pushing is left to the caller, since back()
// rebuilds a view that is on the stack already.
bool TemplateBrowser::build(const TBackNode& view) {
  if (!QFileInfo(view.Folder).isDir()) return false;
  switch (view.ViewKind) {
    case vkFolderTiles:
      tiles_ = FolderTiles(view.Folder, view.Depth);
      break;
    case vkFolderContents:
      tiles_ = FolderContents(view.Folder);
      break;
    default:
      tiles_ = TemplateTiles(view.Folder, view.FindText, texts_);
      break;
  }
  current_ = view;
  return true;
}

}  // namespace fotelle
