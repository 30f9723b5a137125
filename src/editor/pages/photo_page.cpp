/*
 * Places a folder tree above a photo grid and lets the tree's current folder decide what the grid
 * lists. openTreeAt sets the tree's current index, and the tree's signal leads to
 * choosePhotoFolder, which records the folder in the settings and browses it. The file system
 * model loads in the background, so a timer keeps bringing the start folder into view until
 * eventFilter sees the user take over. Before the context menu opens, preparePopup makes the
 * selection fit the photo clicked.
 */
#include "editor/pages/photo_page.h"

#include "browse/widgets/thumb_grid_view.h"
#include "persistence/settings_file.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

namespace fotelle {

PhotoPage::PhotoPage(QWidget* page, const QString& programDir, AppSettings& settings,
                     QObject* parent)
    : AssetPage(AssetPageKind::Photo, parent), settings_(settings) {
  QVBoxLayout* layout = openLayout(page);
  model_ = new QFileSystemModel(this);
  // Folders and drives only: the files appear in the grid, not in the tree.
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  tree_ = new QTreeView(page);
  tree_->setObjectName("ShellTreeViewPhoto");
  tree_->setModel(model_);
  // The user's own folders, not the system's ("/" holds lib, proc, ...).
  model_->setRootPath(QDir::homePath());
  tree_->setRootIndex(model_->index(QDir::homePath()));
  // Starts at 1 to keep the name column; the model's others hold size, type and date.
  for (int column = 1; column < model_->columnCount(); ++column) tree_->hideColumn(column);
  tree_->setHeaderHidden(true);
  // Deep folders get a horizontal scroll bar instead of cut-off names.
  tree_->header()->setStretchLastSection(false);
  tree_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  tree_->setFixedHeight(209);
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Must follow setModel, which gives the tree a new selection model, and precede openTreeAt,
  // which relies on this connection to fill the grid.
  connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            if (current.isValid()) choosePhotoFolder(model_->filePath(current));
          });
  layout->addWidget(tree_);
  ThumbGridView* photos = makeGrid(page);
  layout->addWidget(photos, 1);
  connect(photos, &ThumbGridView::selectionChanged, this, &PhotoPage::chosenPhotosChanged);
  // A changed list can drop or add photos without a click, so it counts as a change of the chosen
  // ones too.
  connect(&photos->browser(), &TThumbsBrowser::listChanged, this, &PhotoPage::chosenPhotosChanged);
  popup_ = new QMenu(photos);
  popup_->setObjectName("PhotoPopupMenu");
  photos->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(photos, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
    // The menu has no entries until setPopupActions supplies them.
    if (grid() == nullptr || popup_->isEmpty()) return;
    const QPoint inViewport = grid()->viewport()->mapFrom(grid(), at);
    preparePopup(inViewport);
    popup_->popup(grid()->mapToGlobal(at));
  });

  // The pictures folder opens through the tree. The bundled Photos folder is listed directly and
  // leaves the tree where it is. With neither, the grid starts empty.
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (!pictures.isEmpty() && QFileInfo(pictures).isDir()) {
    openTreeAt(pictures);
  } else if (const QString bundled = QDir(programDir).filePath("Photos");
             QFileInfo(bundled).isDir()) {
    choosePhotoFolder(bundled);
  }
}

void PhotoPage::openTreeAt(const QString& folder) {
  // Made absolute and clean so the prefix test can compare text. The slash added there keeps
  // neighbours apart: with the home folder /home/me, /home/me2/pics is outside.
  const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  // A folder outside the home folder needs the whole file system's tree.
  if (!path.startsWith(QDir::cleanPath(QDir::homePath()) + "/")) {
    model_->setRootPath(QString());
    tree_->setRootIndex(QModelIndex());
  }
  const QModelIndex index = model_->index(path);
  tree_->setCurrentIndex(index);  // lists the folder through the tree's signal
  // Climbs from the folder to the top, opening each ancestor; the parent of a top-level row is
  // invalid, which ends the loop.
  for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) tree_->expand(up);
  tree_->expand(index);
  // The model reads the folders on the way in the background and its rows
  // arrive (sorted in) later: the tree follows its folder until the user takes
  // it in hand, scrolled to the start of the names.
  followFolder_ = true;
  auto* follow = new QTimer(this);
  // Starting a running timer restarts its 30 ms, so a burst of arriving rows ends in one scroll
  // instead of one per batch.
  follow->setSingleShot(true);
  follow->setInterval(30);
  connect(follow, &QTimer::timeout, this, [this] {
    // The user may have taken over after the timer was started.
    if (!followFolder_ || tree_ == nullptr) return;
    tree_->scrollTo(tree_->currentIndex(), QAbstractItemView::PositionAtCenter);
    // scrollTo can also shift the tree sideways to a deeply nested name.
    tree_->horizontalScrollBar()->setValue(0);
  });
  const auto later = [this, follow] {
    if (followFolder_) follow->start();
  };
  connect(model_, &QAbstractItemModel::rowsInserted, follow, later);
  connect(model_, &QAbstractItemModel::layoutChanged, follow, later);
  // The viewport and the scroll bars are separate widgets that receive their own events, so each
  // needs the filter.
  tree_->viewport()->installEventFilter(this);
  tree_->verticalScrollBar()->installEventFilter(this);
  tree_->horizontalScrollBar()->installEventFilter(this);
  // Covers rows that are already loaded, for which the model sends no further signal.
  later();
}

bool PhotoPage::eventFilter(QObject* watched, QEvent* event) {
  if (tree_ != nullptr && (watched == tree_->viewport() || watched == tree_->verticalScrollBar() ||
                           watched == tree_->horizontalScrollBar())) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::Wheel:
      case QEvent::KeyPress:
        // Later insertions now leave the tree alone. The flag is not set again except by
        // openTreeAt, so the filters have done their work and can go.
        followFolder_ = false;  // the user scrolls the tree now
        tree_->viewport()->removeEventFilter(this);
        tree_->verticalScrollBar()->removeEventFilter(this);
        tree_->horizontalScrollBar()->removeEventFilter(this);
        break;
      default:
        break;
    }
  }
  // The press or wheel turn is not swallowed: the same event that ends the following also acts on
  // the tree.
  return AssetPage::eventFilter(watched, event);
}

void PhotoPage::choosePhotoFolder(const QString& folder) {
  if (folder.isEmpty() || grid() == nullptr) return;
  photoFolder_ = folder;
  // Recorded for the bundled folder as well, since every choice of folder passes through here.
  settings_.UserPhoto = folder;
  grid()->browser().ClearThumbs(true);
  grid()->browser().BrowseFolder(folder);
}

QStringList PhotoPage::chosenPhotos() const {
  return grid() != nullptr ? grid()->selectedFiles() : QStringList();
}

void PhotoPage::setPopupActions(const QList<QAction*>& actions) {
  // Actions owned elsewhere survive clear(), and addActions does not take ownership, so the caller
  // must keep them alive while the menu holds them.
  popup_->clear();
  popup_->addActions(actions);
}

void PhotoPage::preparePopup(QPoint viewportPoint) {
  if (grid() == nullptr) return;
  const int index = grid()->itemAt(viewportPoint);
  // A right-click on one of several selected photos keeps them all for the menu; on an unselected
  // photo it selects that one; beside the thumbnails it changes nothing.
  if (index < 0 || grid()->isSelected(index)) return;
  grid()->selectIndex(index);
  // Sent before the menu opens, so listeners can adjust to the new selection first.
  emit chosenPhotosChanged();
}

std::optional<Asset> PhotoPage::assetAt(int index) const {
  if (grid() == nullptr) return std::nullopt;
  const auto& visible = grid()->browser().visibleItems();
  if (index < 0 || index >= int(visible.size())) return std::nullopt;
  // A photo is identified by its path alone; category and name, which library assets use, stay
  // empty.
  return Asset{AssetKind::Photo, visible[size_t(index)]->fileName, {}, {}};
}

}  // namespace fotelle
