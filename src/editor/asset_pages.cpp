/*
 * Builds the thumbnail pages into widgets that the caller owns and turns a double-click or drag on
 * a tile into a change to the document. The constructor installs a show filter on the page
 * widgets, fills them, sets their texts and opens a first photo folder. From then on a show event
 * reaches pageShown, which picks a first category if needed and announces the asset kind. Grids
 * and category records sit in arrays indexed by Page, and a category's index ties its combo box
 * row to its folder name. Both tile gestures pass through stale and then dragFor, so a vanished
 * file is caught before an asset is described.
 */
#include "editor/asset_pages.h"

#include "browse/widgets/thumb_grid_view.h"
#include "editor/captions.h"
#include "i18n/language.h"
#include "imaging/save_formats.h"
#include "persistence/settings_file.h"
#include "persistence/templates.h"

#include <QComboBox>
#include <QDir>
#include <QDrag>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace fotelle {

namespace {

// Serves both as the folder name offered in the category list and as the word isCustomize compares
// against.
constexpr const char* kCustomizeCategory = "Customize";

// The look the program gives all five browsers.
constexpr int kThumbSize = 79;
constexpr int kBufferThumbSize = 500;
constexpr int kFrameSize = 2;
constexpr int kSpacing = 2;
// Red is the lowest byte: 15774740 is 0xF0B414, so red 20, green 180, blue 240. In the same way
// 0x7FFF is red 255, green 127, blue 0, and 15329254 is 0xE9E7E6, a light grey.
constexpr uint32_t kFrameColour = 15774740;  // 0x00BBGGRR values
constexpr uint32_t kSelectedColour = 0x7FFF;
constexpr uint32_t kControlColour = 15329254;

// Ignores case and surrounding blanks, because the name may come from a folder on disk: "
// customize" matches as well as "Customize".
bool isCustomize(const QString& category) {
  return category.trimmed().toUpper() == QString(kCustomizeCategory).toUpper();
}

// The page's vertical layout without its closing stretch: the contents go at its end.
QVBoxLayout* openLayout(QWidget* page) {
  // The contents go into the layout the page already has; a page without one gets a new vertical
  // layout, which the page then owns.
  auto* layout = qobject_cast<QVBoxLayout*>(page->layout());
  if (layout == nullptr) layout = new QVBoxLayout(page);
  // The thumbnails take the panel's whole width: two columns of them fit
  // beside the scroll bar.
  const QMargins margins = layout->contentsMargins();
  layout->setContentsMargins(0, margins.top(), 0, margins.bottom());
  // Runs from the end because takeAt shifts the items behind the removed one down; counting
  // upwards would skip the item after each removal. takeAt also hands over ownership, hence the
  // delete.
  for (int i = layout->count() - 1; i >= 0; --i) {
    if (layout->itemAt(i)->spacerItem() != nullptr) delete layout->takeAt(i);
  }
  return layout;
}

// Page and SidePage number the pages differently, so a value of one must go through here and not
// through a cast. The switch has no default, which lets a compiler warn when a new Page is left
// out.
SidePage sidePageOf(AssetPages::Page page) {
  switch (page) {
    case AssetPages::Page::Photo:
      return SidePage::ImportPhoto;
    case AssetPages::Page::Mask:
      return SidePage::Mask;
    case AssetPages::Page::Clipart:
      return SidePage::Clipart;
    case AssetPages::Page::Frame:
      return SidePage::Frame;
    case AssetPages::Page::SubFrame:
      return SidePage::SubFrame;
  }
  return SidePage::ImportPhoto;
}

}  // namespace

// Depends on nothing but its arguments. Frame and SubFrame get the same filter and kind; their
// difference shows up later, in the asset kind that dragFor assigns.
TThumbsSettings AssetPages::BrowserSettings(Page page, const QString& cacheFolder) {
  TThumbsSettings s;
  s.ThumbSize = kThumbSize;
  s.Buffer_ThumbSize = kBufferThumbSize;
  s.ThumbsFrameSize = kFrameSize;
  s.ThumbsSpacing = kSpacing;
  s.ShowCaptions = true;
  // Photos show name and extension, library assets the name alone. The cast gives both branches of
  // the conditional the same type.
  s.ThumbCaption_Settings = page == Page::Photo ? (cap_ShowFileName | cap_ShowFileExt)
                                                : TThumbCaptionSet(cap_ShowFileName);
  s.SortType = TSortType::stNameA;
  switch (page) {
    case Page::Photo:
    case Page::Clipart:
      s.Filter = "*.*";
      s.Kind = TThumbKind::ShowPhoto;
      break;
    case Page::Mask:
      s.Filter = "*.msk";
      s.Kind = TThumbKind::ShowMask;
      break;
    case Page::Frame:
    case Page::SubFrame:
      s.Filter = "*.frm";
      s.Kind = TThumbKind::ShowFrame;
      break;
  }
  s.DBLocation = cacheFolder;
  // The table name is the same for every page. What keeps the caches apart is the folder, one per
  // page, from CacheFolder.
  s.DBTableName = "Thumb_photo";
  // An empty folder name means no usable cache, so the database stays off.
  s.DBActive = !cacheFolder.isEmpty();
  return s;
}

// The folder number is the Page value plus one: Photo (0) uses photodb1 and SubFrame (4) uses
// photodb5. Reordering the enum would therefore point pages at one another's existing caches.
QString AssetPages::CacheFolder(Page page) {
  const QString folder =
      QDir(userCacheFolder()).filePath(QString("thumbdb/photodb%1").arg(int(page) + 1));
  // mkpath also succeeds for a folder that already exists, so write access is checked separately.
  if (QDir().mkpath(folder) && QFileInfo(folder).isWritable()) return folder;
  return {};  // no cache at all: thumbnails are decoded every time
}

// Frame and SubFrame read the same "Frames" folder and so offer the same categories. Photo has no
// library folder and gets an empty name.
QString AssetPages::libraryFolder(Page page) {
  switch (page) {
    case Page::Mask:
      return "Masks";
    case Page::Clipart:
      return "Cliparts";
    case Page::Frame:
    case Page::SubFrame:
      return "Frames";
    case Page::Photo:
      break;
  }
  return {};
}

AssetPages::AssetPages(EditContext& context, CanvasView& canvas, const QString& programDir,
                       AppSettings& settings, const Translator& texts, Prompter& prompter,
                       const std::array<QWidget*, kSidePageCount>& sidePages, QWidget* parent)
    : QObject(parent),
      c_(context),
      canvas_(canvas),
      programDir_(programDir),
      settings_(settings),
      texts_(texts),
      prompter_(prompter) {
  // Set before any page is built, as a default the owner may replace. addCustomCliparts checks for
  // an empty function before it calls this.
  chooseClipartFiles = [this]() -> QStringList {
    const QString title = accessibleCaption(texts_.text("Add..."));
    const QString filter =
        pictureOpenFilter([this](const QString& text) { return texts_.text(text); });
    return prompter_.chooseOpenFiles(title, filter, {});
  };
  // Default drag, called by beginDrag. The QDrag takes over the mime data, and exec runs its own
  // event loop, returning when the drag has ended.
  startDrag = [this](const AssetDrag& asset, const QPixmap& picture) {
    auto* drag = new QDrag(&canvas_);
    drag->setMimeData(MakeAssetMimeData(asset));
    if (!picture.isNull()) {
      drag->setPixmap(picture);
      // Holds the picture by its middle: one 79 pixels wide and high gets the hot spot (39, 39).
      drag->setHotSpot(QPoint(picture.width() / 2, picture.height() / 2));
    }
    // The canvas places the asset when it is dropped there; elsewhere nothing happens.
    drag->exec(Qt::CopyAction);
  };

  // The array index is the SidePage value. Every widget given is watched, including pages that get
  // no contents here, since showing those can change the asset kind as well.
  for (int p = 0; p < kSidePageCount; ++p) {
    QWidget* widget = sidePages[size_t(p)];
    if (widget == nullptr) continue;
    sidePageOf_.insert(widget, SidePage(p));
    widget->installEventFilter(this);
  }
  const auto pageWidget = [&](Page page) { return sidePages[size_t(sidePageOf(page))]; };
  if (QWidget* photo = pageWidget(Page::Photo)) buildPhotoPage(photo);
  for (Page page : {Page::Mask, Page::SubFrame, Page::Frame, Page::Clipart}) {
    if (QWidget* widget = pageWidget(page)) buildCategoryPage(page, widget);
  }
  // Must come after the pages are built: it fills the combo boxes, labels and buttons they
  // created, which have no text until now.
  applyLanguage();

  // The photo page opens at the user's Pictures folder in a tree of the home
  // folder; without one it lists the bundled photos.
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  // tree_ is null when no photo page was given. The fallback is harmless then, because
  // choosePhotoFolder returns when there is no photo grid.
  if (tree_ != nullptr && !pictures.isEmpty() && QFileInfo(pictures).isDir()) {
    openTreeAt(pictures);
  } else if (const QString bundled = QDir(programDir_).filePath("Photos");
             QFileInfo(bundled).isDir()) {
    choosePhotoFolder(bundled);
  }
}

void AssetPages::openTreeAt(const QString& folder) {
  // The slash added to the home path below keeps a sibling out: with home "/home/user", the folder
  // "/home/user2/pics" would otherwise pass as lying inside it.
  const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  // A folder outside the home folder needs the whole file system's tree.
  if (!path.startsWith(QDir::cleanPath(QDir::homePath()) + "/")) {
    model_->setRootPath(QString());
    tree_->setRootIndex(QModelIndex());
  }
  const QModelIndex index = model_->index(path);
  // Needs the photo grid and the currentChanged connection, both made in buildPhotoPage; the
  // signal leads to choosePhotoFolder.
  tree_->setCurrentIndex(index);  // lists the folder through the tree's signal
  // An expanded folder shows only if the folders above it are expanded too, so the whole chain up
  // to the top is opened.
  for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) tree_->expand(up);
  tree_->expand(index);
  // The model reads the folders on the way in the background and its rows
  // arrive (sorted in) later: the tree follows its folder until the user takes
  // it in hand, scrolled to the start of the names.
  followFolder_ = true;
  // Starting a running timer begins its wait anew, so a burst of arriving rows leads to one
  // scroll, 30 ms after the last of them.
  auto* follow = new QTimer(this);
  follow->setSingleShot(true);
  follow->setInterval(30);
  connect(follow, &QTimer::timeout, this, [this] {
    // Checked again here because the user may take over the tree while the timer is already
    // running.
    if (!followFolder_) return;
    tree_->scrollTo(tree_->currentIndex(), QAbstractItemView::PositionAtCenter);
    tree_->horizontalScrollBar()->setValue(0);
  });
  const auto later = [this, follow] {
    if (followFolder_) follow->start();
  };
  connect(model_, &QAbstractItemModel::rowsInserted, follow, later);
  connect(model_, &QAbstractItemModel::layoutChanged, follow, later);
  // These filters notice the user's first press or wheel turn; eventFilter then ends the following
  // and removes them again.
  tree_->viewport()->installEventFilter(this);
  tree_->verticalScrollBar()->installEventFilter(this);
  tree_->horizontalScrollBar()->installEventFilter(this);
  later();
}

// The pages and the tree may go first (the window deletes its children in
// its own order); Qt drops the event filters of deleted objects itself.
AssetPages::~AssetPages() = default;

// Creates the grid of a page, wires its gestures and records it in grids_, where the other methods
// look it up. A page that was not given keeps a null entry, which is why they test for it.
ThumbGridView* AssetPages::makeGrid(Page page, QWidget* parent) {
  ThumbGridColours colours;
  colours.frame = ColourFromRgbValue(kFrameColour);
  colours.frameSelected = ColourFromRgbValue(kSelectedColour);
  colours.background = Qt::white;
  colours.control = ColourFromRgbValue(kControlColour);
  const QString cache = CacheFolder(page);
  auto* grid = new ThumbGridView(BrowserSettings(page, cache), colours, parent);
  grid->setObjectName("PicFileList" + QString(page == Page::Photo     ? "Photo"
                                              : page == Page::Mask    ? "Mask"
                                              : page == Page::Clipart ? "Clipart"
                                              : page == Page::Frame   ? "Frame"
                                                                      : "SubFrame"));
  // Library names show in the language; the user's photos and clip art keep
  // their own names.
  if (page != Page::Photo) {
    // Looks up the chosen category and the language each time a name is asked for, so this one
    // function stays right after either changes; the grid merely needs repainting.
    grid->nameShown = [this, page](const QString& name) {
      if (page == Page::Clipart && isCustomize(chosenCategory(page))) return name;
      return TranslateText(texts_, Capitalize(name));
    };
  }
  // The index sent with the signal is dropped, as activate works on the grid's selected tile. A
  // drag passes its own index on.
  connect(grid, &ThumbGridView::itemDoubleClicked, this, [this, page](int) { activate(page); });
  connect(grid, &ThumbGridView::dragStarted, this,
          [this, page](int index) { beginDrag(page, index); });
  grids_[size_t(page)] = grid;
  return grid;
}

void AssetPages::buildPhotoPage(QWidget* page) {
  QVBoxLayout* layout = openLayout(page);
  model_ = new QFileSystemModel(this);
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  tree_ = new QTreeView(page);
  tree_->setObjectName("ShellTreeViewPhoto");
  tree_->setModel(model_);
  // The user's own folders, not the system's ("/" holds lib, proc, ...).
  model_->setRootPath(QDir::homePath());
  // The tree hides what lies above its root index, so it starts at the home folder. openTreeAt
  // lifts this limit for a folder elsewhere.
  tree_->setRootIndex(model_->index(QDir::homePath()));
  // Column 0 holds the name; the model's other columns, such as size and date, are hidden.
  for (int column = 1; column < model_->columnCount(); ++column) tree_->hideColumn(column);
  tree_->setHeaderHidden(true);
  // Deep folders get a horizontal scroll bar instead of cut-off names.
  tree_->header()->setStretchLastSection(false);
  tree_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  tree_->setFixedHeight(209);
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Must follow setModel, which gives the view a new selection model; a connection made earlier
  // would hang on the old one. Moving with the arrow keys changes the current index too, so it
  // lists folders just as a click does.
  connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            if (current.isValid()) choosePhotoFolder(model_->filePath(current));
          });
  layout->addWidget(tree_);
  // The stretch of 1 gives the grid the height left over by the fixed-height tree.
  layout->addWidget(makeGrid(Page::Photo, page), 1);
}

void AssetPages::buildCategoryPage(Page page, QWidget* pageWidget) {
  QVBoxLayout* layout = openLayout(pageWidget);
  CategoryPage& category = categories_[size_t(page)];
  // The categories are the library folder's sub-folders, by name: the order
  // the user finds them in on any file system.
  QDir library(QDir(programDir_).filePath(libraryFolder(page)));
  // The names are read once, here. The combo box rows follow this order, and category.index counts
  // in it, so the two must not be sorted separately.
  category.folders =
      library.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  if (page == Page::Clipart &&
      std::none_of(category.folders.begin(), category.folders.end(), isCustomize)) {
    // The user's own clip art has a category before the first is added, so
    // "Add..." can be reached; adding makes the folder.
    category.folders << kCustomizeCategory;
  }
  category.title = new QLabel(pageWidget);
  layout->addWidget(category.title);
  category.display = new QComboBox(pageWidget);
  category.display->setObjectName(QString("ComboBox%1Type2")
                                      .arg(page == Page::Mask      ? "Mask"
                                           : page == Page::Clipart ? "Clipart"
                                           : page == Page::Frame   ? "Frame"
                                                                   : "SubFrame"));
  // Qt sends activated for a choice by the user and not for setCurrentIndex, so updating the list
  // from code does not come back as a new choice.
  connect(category.display, &QComboBox::activated, this,
          [this, page](int index) { chooseCategory(page, index); });
  layout->addWidget(category.display);
  layout->addWidget(makeGrid(page, pageWidget), 1);

  if (page == Page::Clipart) {
    customize_ = new QWidget(pageWidget);
    customize_->setObjectName("PanelCustomize");
    auto* row = new QHBoxLayout(customize_);
    row->setContentsMargins(0, 0, 0, 0);
    addButton_ = new QPushButton(customize_);
    deleteButton_ = new QPushButton(customize_);
    addButton_->setObjectName("BtnAddClipart");
    deleteButton_->setObjectName("BtnDelClipart");
    row->addWidget(addButton_);
    row->addWidget(deleteButton_);
    connect(addButton_, &QPushButton::clicked, this, [this] { addCustomCliparts(); });
    connect(deleteButton_, &QPushButton::clicked, this, [this] { deleteCustomCliparts(); });
    layout->addWidget(customize_);
    // Stays hidden until chooseCategory picks the Customize category.
    customize_->hide();
  }
}

// The constructor runs this for the first texts, and it can run again at any time. Pages that were
// not built have null entries, which are skipped. Folder names and chosen indexes stay as they
// are; only what is shown changes.
void AssetPages::applyLanguage() {
  for (Page page : {Page::Mask, Page::SubFrame, Page::Frame, Page::Clipart}) {
    fillDisplayList(page);
    // Tile names are translated through nameShown, so a repaint is enough and the folders need not
    // be listed again.
    if (ThumbGridView* grid = grids_[size_t(page)]) grid->viewport()->update();
  }
  const auto caption = [](auto* widget, const QString& text) {
    if (widget == nullptr) return;
    widget->setText(text);
    widget->setAccessibleName(accessibleCaption(text));
  };
  caption(addButton_, texts_.text("Add..."));
  caption(deleteButton_, texts_.text("Delete", "&Delete"));
  static const std::pair<Page, const char*> kTitles[] = {{Page::Mask, "Mask Type"},
                                                         {Page::SubFrame, "Sub Frame Type"},
                                                         {Page::Frame, "Frame Type"},
                                                         {Page::Clipart, "Clipart Type"}};
  for (const auto& [page, key] : kTitles) {
    caption(categories_[size_t(page)].title, texts_.text(key));
    if (QComboBox* list = categories_[size_t(page)].display)
      list->setAccessibleName(texts_.text(key));
  }
}

// Clearing the combo box loses its current row, so the row is set again from category.index; -1
// leaves no row chosen. The blocker keeps these passing changes from going out as signals.
void AssetPages::fillDisplayList(Page page) {
  CategoryPage& category = categories_[size_t(page)];
  if (category.display == nullptr) return;
  const QSignalBlocker quiet(category.display);
  category.display->clear();
  for (const QString& folder : category.folders) {
    category.display->addItem(texts_.text(folder, folder));
  }
  category.display->setCurrentIndex(category.index);
}

QComboBox* AssetPages::categoryList(Page page) const {
  return categories_[size_t(page)].display;
}

int AssetPages::categoryIndex(Page page) const {
  return categories_[size_t(page)].index;
}

QStringList AssetPages::categoryFolders(Page page) const {
  return categories_[size_t(page)].folders;
}

// The index is -1 until a category is first chosen, and then the name is empty. Callers take that
// to mean no category.
QString AssetPages::chosenCategory(Page page) const {
  const CategoryPage& category = categories_[size_t(page)];
  if (category.index < 0 || category.index >= category.folders.size()) return {};
  return category.folders[category.index].trimmed();
}

// The single way to change a category, used by the combo box and by pageShown. An index out of
// range, the photo page or a page without a grid changes nothing. Choosing the current category
// again does list its folder anew.
void AssetPages::chooseCategory(Page page, int index) {
  CategoryPage& category = categories_[size_t(page)];
  ThumbGridView* grid = grids_[size_t(page)];
  if (page == Page::Photo || grid == nullptr || index < 0 || index >= category.folders.size()) {
    return;
  }
  // Set before the browser is touched, because chosenCategory and the grid's nameShown read it.
  category.index = index;
  if (category.display != nullptr && category.display->currentIndex() != index) {
    const QSignalBlocker quiet(category.display);
    category.display->setCurrentIndex(index);
  }
  grid->browser().ClearThumbs(true);
  const QString name = chosenCategory(page);
  if (page == Page::Clipart && customize_ != nullptr) {
    customize_->setVisible(isCustomize(name));
    // The active kind belongs to the page on show, so choosing a clip art category behind another
    // page leaves it alone; pageShown works it out when the clip art page comes up.
    if (shown_ == SidePage::Clipart) {
      setActiveKind(isCustomize(name) ? AssetKind::CustomClipart : AssetKind::Clipart);
    }
  }
  // For the mask page and a category "Hearts" this is "Masks/Hearts" under the program folder.
  grid->browser().BrowseFolder(QDir(programDir_).filePath(libraryFolder(page) + "/" + name));
}

// A click in the tree and the constructor's opening folder both end here, so photoFolder_ and the
// UserPhoto setting follow whatever is listed. An empty name leaves list and setting as they were.
void AssetPages::choosePhotoFolder(const QString& folder) {
  ThumbGridView* grid = grids_[size_t(Page::Photo)];
  if (folder.isEmpty() || grid == nullptr) return;
  photoFolder_ = folder;
  settings_.UserPhoto = folder;
  grid->browser().ClearThumbs(true);
  grid->browser().BrowseFolder(folder);
}

void AssetPages::pageShown(SidePage shown) {
  // Stored first, since chooseCategory reads it below to decide whether it may change the asset
  // kind.
  shown_ = shown;
  if (shown == SidePage::Save || shown == SidePage::Print) {
    setActiveKind(AssetKind::None);
    return;
  }
  if (shown == SidePage::Text) {
    setActiveKind(AssetKind::Text);
    return;
  }
  if (shown == SidePage::ImportPhoto) {
    setActiveKind(AssetKind::Photo);
    return;
  }
  // A side page that matches none of these four leaves the active kind unchanged.
  for (Page page : {Page::Mask, Page::SubFrame, Page::Frame, Page::Clipart}) {
    if (sidePageOf(page) != shown) continue;
    CategoryPage& category = categories_[size_t(page)];
    // A category folder is first listed when its page first comes up, not at start. On later
    // visits the index is 0 or more and the list stays. A library without folders keeps -1, yet
    // the kind is still set.
    if (category.index < 0 && !category.folders.isEmpty()) chooseCategory(page, 0);
    switch (page) {
      case Page::Mask:
        setActiveKind(AssetKind::Mask);
        break;
      case Page::SubFrame:
        setActiveKind(AssetKind::SubFrame);
        break;
      case Page::Frame:
        setActiveKind(AssetKind::Frame);
        break;
      default:
        // On the first visit chooseCategory has already set this same kind; setActiveKind ignores
        // the repeat, so one signal goes out.
        setActiveKind(isCustomize(chosenCategory(page)) ? AssetKind::CustomClipart
                                                        : AssetKind::Clipart);
        break;
    }
  }
}

// The new kind is stored before the signal, so a receiver that asks activeAssetKind gets the same
// answer as the signal's argument.
void AssetPages::setActiveKind(AssetKind kind) {
  if (kind == activeKind_) return;
  activeKind_ = kind;
  emit activeAssetKindChanged(kind);
}

bool AssetPages::eventFilter(QObject* watched, QEvent* event) {
  // tree_ turns null by itself when the photo page is deleted first, so its viewport and scroll
  // bars are not asked for after that.
  if (tree_ != nullptr && (watched == tree_->viewport() || watched == tree_->verticalScrollBar() ||
                           watched == tree_->horizontalScrollBar())) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::Wheel:
      case QEvent::KeyPress:
        followFolder_ = false;  // the user scrolls the tree now
        tree_->viewport()->removeEventFilter(this);
        tree_->verticalScrollBar()->removeEventFilter(this);
        tree_->horizontalScrollBar()->removeEventFilter(this);
        break;
      default:
        break;
    }
    // The event is only observed: false lets the tree scroll or select as usual.
    return false;
  }
  if (event->type() == QEvent::Show) {
    auto* widget = qobject_cast<QWidget*>(watched);
    const auto found = sidePageOf_.constFind(widget);
    // Show events can come repeatedly, for instance when a minimized window returns. That does no
    // harm, as pageShown chooses a category only where none is chosen.
    if (found != sidePageOf_.constEnd()) pageShown(found.value());
  }
  return QObject::eventFilter(watched, event);
}

// The index counts the visible tiles, not everything in the folder. A photo is described by its
// full path alone, a library asset by category and file name.
std::optional<AssetDrag> AssetPages::dragFor(Page page, int index) const {
  ThumbGridView* grid = grids_[size_t(page)];
  if (grid == nullptr) return std::nullopt;
  const auto& visible = grid->browser().visibleItems();
  if (index < 0 || index >= int(visible.size())) return std::nullopt;
  const TThumbEx& item = *visible[size_t(index)];
  AssetDrag asset;
  switch (page) {
    case Page::Photo:
      asset.kind = AssetKind::Photo;
      asset.path = item.fileName;
      return asset;
    case Page::Mask:
      asset.kind = AssetKind::Mask;
      break;
    case Page::SubFrame:
      asset.kind = AssetKind::SubFrame;
      break;
    case Page::Frame:
      asset.kind = AssetKind::Frame;
      break;
    case Page::Clipart:
      asset.kind =
          isCustomize(chosenCategory(page)) ? AssetKind::CustomClipart : AssetKind::Clipart;
      break;
  }
  asset.category = chosenCategory(page);
  asset.fileName = item.name;
  // Without a category a library asset cannot be found again, so there is nothing to drag or
  // place.
  if (asset.category.isEmpty()) return std::nullopt;
  return asset;
}

// Shared ending for photos and clip art: a null layer means nothing was placed, and then neither
// the scale shown nor the keyboard focus changes.
void AssetPages::placed(TNewRotLayer* layer) {
  if (layer == nullptr) return;
  emit canvas_.layerScaleShown(PlacedScalePercent(*layer));
  canvas_.setFocus();
}

// The grid must exist; both callers test that first. An index out of range counts as not stale,
// and dragFor then turns it down.
bool AssetPages::stale(Page page, int index) {
  ThumbGridView* grid = grids_[size_t(page)];
  const auto& visible = grid->browser().visibleItems();
  if (index < 0 || index >= int(visible.size())) return false;
  if (QFileInfo::exists(visible[size_t(index)]->fileName)) return false;
  // Gone since the list was made (the watcher has not caught up yet): the
  // list catches up now and the tile never reaches the page.
  grid->browser().ReloadFolders();
  return true;
}

// Photos and clip art become layers at the visible top left of the page, masks and sub-frames go
// to the selected layers, and a frame goes to the page itself.
void AssetPages::activate(Page page) {
  ThumbGridView* grid = grids_[size_t(page)];
  if (grid == nullptr || stale(page, grid->selectedIndex())) return;
  const std::optional<AssetDrag> asset = dragFor(page, grid->selectedIndex());
  if (!asset) return;  // nothing selected
  const QPointF at = VisibleTopLeft(c_.document, canvas_.canvasPosition());
  switch (asset->kind) {
    case AssetKind::Photo:
      placed(AddPhoto(c_, asset->path, at));
      break;
    case AssetKind::Clipart:
    case AssetKind::CustomClipart:
      placed(AddClipart(c_, asset->category, asset->fileName, at));
      break;
    case AssetKind::Mask:
      GiveMaskToSelection(c_, asset->category, asset->fileName);
      break;
    case AssetKind::SubFrame:
      GiveSubFrameToSelection(c_, asset->category, asset->fileName);
      break;
    case AssetKind::Frame:
      // The canvas takes the focus only when the command reports success.
      if (SetPageFrame(c_, asset->category, asset->fileName)) canvas_.setFocus();
      break;
    default:
      break;
  }
}

void AssetPages::beginDrag(Page page, int index) {
  if (grids_[size_t(page)] == nullptr || stale(page, index)) return;
  const std::optional<AssetDrag> asset = dragFor(page, index);
  if (!asset || !startDrag) return;
  // The asset is a copy held here, so it stays valid while the drag runs its event loop, even if
  // the list changes meanwhile.
  startDrag(*asset, grids_[size_t(page)]->dragPixmap(index));
}

void AssetPages::addCustomCliparts() {
  if (!chooseClipartFiles) return;
  const QStringList files = chooseClipartFiles();
  if (files.isEmpty()) return;
  // The copying does not depend on the category chosen; the checks after it only decide whether
  // the grid has to show the new files.
  const QStringList added = AddCustomCliparts(programDir_, files, prompter_);
  ThumbGridView* grid = grids_[size_t(Page::Clipart)];
  if (grid == nullptr || !isCustomize(chosenCategory(Page::Clipart))) return;
  if (grid->browser().folders().isEmpty()) {
    // The category had no folder until now: list the one just made.
    grid->browser().BrowseFolder(QDir(programDir_).filePath("Cliparts/Customize"));
    return;
  }
  // Adds the paths AddCustomCliparts returned, not the ones the user picked, since the category
  // holds the copies.
  for (const QString& file : added) grid->browser().AddFile(file);
}

void AssetPages::deleteCustomCliparts() {
  ThumbGridView* grid = grids_[size_t(Page::Clipart)];
  if (grid == nullptr || !isCustomize(chosenCategory(Page::Clipart))) return;
  // Paths are collected before anything is deleted, because the items belong to the browser and
  // the reload below may replace them. Tiles whose file is already gone are left out; if none
  // remain, nothing is deleted or reloaded.
  QStringList paths;
  for (const TThumbEx* item : grid->browser().selection()) {
    if (QFileInfo(item->fileName).isFile()) paths << item->fileName;
  }
  if (paths.isEmpty()) return;
  DeleteCustomCliparts(programDir_, paths, prompter_);
  grid->browser().ReloadFolders();
}

}  // namespace fotelle
