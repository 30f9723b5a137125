#pragma once

#include "commands/edit_context.h"
#include "commands/placing.h"
#include "editor/canvas_view.h"
#include "editor/side_page.h"

#include <QMap>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTreeView>

#include <array>
#include <functional>
#include <optional>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QPushButton;
class QWidget;

namespace fotelle {

class Prompter;
class ThumbGridView;
class Translator;
struct AppSettings;
struct TThumbsSettings;

// The five asset pages of the side panel: the photo page (a folder tree over
// the photos of the chosen folder) and the mask, sub-frame, frame and clip art
// pages (a category list over the assets of the chosen category). It builds
// their contents into the window's page widgets and turns double-clicks and
// drags of thumbnails into the placing commands; the canvas takes the drops.
class AssetPages : public QObject {
  Q_OBJECT

 public:
  // In the order of their cache folders thumbdb/photodb1 .. photodb5.
  enum class Page { Photo, Mask, Clipart, Frame, SubFrame };
  static constexpr int kPageCount = 5;

  // `sidePages` holds the window's page widgets by side page (the photo,
  // mask, sub-frame, frame and clip art pages get their contents, into their
  // vertical layouts; the others only set the asset kind; a null one is left
  // out). Everything passed must outlive this object.
  AssetPages(EditContext& context, CanvasView& canvas, const QString& programDir,
             AppSettings& settings, const Translator& texts, Prompter& prompter,
             const std::array<QWidget*, kSidePageCount>& sidePages, QWidget* parent = nullptr);
  ~AssetPages() override;

  // What the page on show offers for dragging; Photo at start.
  AssetKind activeAssetKind() const { return activeKind_; }
  // A page came up: chooses the first category of an asset page that has
  // none yet and sets the asset kind. The pages' show events call it; the
  // window need not.
  void pageShown(SidePage shown);
  // Rebuilds the display lists from the texts (after a language change),
  // keeping the chosen categories, and the Customize buttons' captions.
  void applyLanguage();

  // --- the category pages -------------------------------------------------------
  // Chooses a category by its index in the lists: the browser lists its folder.
  void chooseCategory(Page page, int index);
  int categoryIndex(Page page) const;
  QStringList categoryFolders(Page page) const;
  // The folder a category page lists, trimmed, or empty without a category.
  QString chosenCategory(Page page) const;
  QComboBox* categoryList(Page page) const;
  QWidget* customizePanel() const { return customize_; }
  // "Add...": copies the chosen files into the Customize category and shows them.
  void addCustomCliparts();
  // "&Delete": sends the selected custom clip art to the trash and reloads.
  void deleteCustomCliparts();
  // Chooses the files for "Add...": the prompter's multi-file chooser
  // (replaceable, for tests).
  std::function<QStringList()> chooseClipartFiles;

  // --- the photo page -------------------------------------------------------------
  // Lists the photos of `folder` and keeps it as the last photo folder.
  void choosePhotoFolder(const QString& folder);
  QTreeView* folderTree() const { return tree_; }
  QString photoFolder() const { return photoFolder_; }

  // --- thumbnails -------------------------------------------------------------------
  ThumbGridView* grid(Page page) const { return grids_[size_t(page)]; }
  // Runs the double-click command of a page on its selected thumbnail.
  void activate(Page page);
  // Whether the tile's file is gone; the list is then read again.
  bool stale(Page page, int index);
  // What a drag of visible thumbnail `index` carries; none for an index out of range.
  std::optional<AssetDrag> dragFor(Page page, int index) const;
  // Starts the drag (a QDrag in the window; replaceable, for tests).
  std::function<void(const AssetDrag&, const QPixmap&)> startDrag;

  // The settings of each browser, its cache in `cacheFolder`.
  static TThumbsSettings BrowserSettings(Page page, const QString& cacheFolder);
  // The cache folder of a browser: thumbdb/photodb<n> under the user's cache
  // folder, created when missing; empty when it cannot be made.
  static QString CacheFolder(Page page);

 signals:
  void activeAssetKindChanged(fotelle::AssetKind kind);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct CategoryPage {
    QStringList folders;  // the category folder names, as the file system has them
    QComboBox* display = nullptr;
    QLabel* title = nullptr;  // "Clipart Type", "Mask Type", ...
    int index = -1;
  };
  void buildPhotoPage(QWidget* page);
  // Roots the folder tree at the home folder, opens `folder` in it and keeps
  // it in view.
  void openTreeAt(const QString& folder);
  void buildCategoryPage(Page page, QWidget* pageWidget);
  ThumbGridView* makeGrid(Page page, QWidget* parent);
  void fillDisplayList(Page page);
  void beginDrag(Page page, int index);
  void setActiveKind(AssetKind kind);
  void placed(TNewRotLayer* layer);
  static QString libraryFolder(Page page);

  EditContext& c_;
  CanvasView& canvas_;
  QString programDir_;
  AppSettings& settings_;
  const Translator& texts_;
  Prompter& prompter_;
  QMap<QWidget*, SidePage> sidePageOf_;

  std::array<ThumbGridView*, kPageCount> grids_{};
  std::array<CategoryPage, kPageCount> categories_{};
  QPointer<QTreeView> tree_;  // a child of the photo page, which may go first
  QFileSystemModel* model_ = nullptr;
  QString photoFolder_;
  bool followFolder_ = false;  // the tree keeps its folder in view while it fills
  QWidget* customize_ = nullptr;
  QPushButton* addButton_ = nullptr;
  QPushButton* deleteButton_ = nullptr;
  AssetKind activeKind_ = AssetKind::Photo;
  std::optional<SidePage> shown_;
};

}  // namespace fotelle
