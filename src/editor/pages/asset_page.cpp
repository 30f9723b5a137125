/*
 * Creates the thumbnail grid of an asset page and turns gestures on it into assets. makeGrid
 * builds the grid from browserSettings and cacheFolder and connects its signals: a double-click
 * runs activate and ends in assetChosen, a drag runs beginDrag and ends in the replaceable
 * startDrag. Both paths first ask stale whether the file still exists, then ask assetAt, which the
 * derived page answers. The grid belongs to the page widget and can vanish before this object, so
 * both paths check grid_ first.
 */
#include "editor/pages/asset_page.h"

#include "browse/widgets/thumb_grid_view.h"
#include "editor/canvas/canvas_view.h"
#include "persistence/settings_file.h"

#include <QDir>
#include <QDrag>
#include <QFileInfo>
#include <QVBoxLayout>

namespace fotelle {

namespace {

// The look the program gives all five browsers.
constexpr int kThumbSize = 79;
constexpr int kBufferThumbSize = 500;
constexpr int kFrameSize = 2;
constexpr int kSpacing = 2;
// The lowest byte is red: 15774740 is 0xF0B414, so red 20, green 180, blue 240. Likewise 0x7FFF
// gives red 255, green 127, blue 0.
constexpr uint32_t kFrameColour = 15774740;  // 0x00BBGGRR values
constexpr uint32_t kSelectedColour = 0x7FFF;
constexpr uint32_t kControlColour = 15329254;

}  // namespace

AssetPage::AssetPage(AssetPageKind kind, QObject* parent) : QObject(parent), kind_(kind) {
  // The lambda reads grid_ when a drag starts, not now: at this point it is still null, because
  // makeGrid runs later.
  startDrag = [this](const Asset& asset, const QPixmap& picture, const QStringList& photos) {
    auto* drag = new QDrag(grid_);
    drag->setMimeData(MakeAssetMimeData(asset, photos));
    if (!picture.isNull()) {
      drag->setPixmap(picture);
      // The picture hangs centred under the pointer: one of 80 by 60 pixels gets the hot spot (40,
      // 30).
      drag->setHotSpot(QPoint(picture.width() / 2, picture.height() / 2));
    }
    // The canvas places the asset when it is dropped there; elsewhere nothing happens.
    drag->exec(Qt::CopyAction);
  };
}

TThumbsSettings AssetPage::browserSettings(AssetPageKind kind, const QString& cache) {
  TThumbsSettings s;
  s.ThumbSize = kThumbSize;
  s.Buffer_ThumbSize = kBufferThumbSize;
  s.ThumbsFrameSize = kFrameSize;
  s.ThumbsSpacing = kSpacing;
  s.ShowCaptions = true;
  s.ThumbCaption_Settings = kind == AssetPageKind::Photo ? (cap_ShowFileName | cap_ShowFileExt)
                                                         : TThumbCaptionSet(cap_ShowFileName);
  s.SortType = TSortType::stNameA;
  switch (kind) {
    case AssetPageKind::Photo:
    case AssetPageKind::Clipart:
      s.Filter = "*.*";
      s.Kind = TThumbKind::ShowPhoto;
      break;
    case AssetPageKind::Mask:
      s.Filter = "*.msk";
      s.Kind = TThumbKind::ShowMask;
      break;
    case AssetPageKind::Frame:
    case AssetPageKind::SubFrame:
      s.Filter = "*.frm";
      s.Kind = TThumbKind::ShowFrame;
      break;
  }
  s.DBLocation = cache;
  s.DBTableName = "Thumb_photo";
  // An empty path is how cacheFolder reports that no cache can be kept, so it switches the
  // database off.
  s.DBActive = !cache.isEmpty();
  return s;
}

QString AssetPage::cacheFolder(AssetPageKind kind) {
  // The number comes from the enum order: Photo (0) uses photodb1, SubFrame (4) uses photodb5.
  // Reordering AssetPageKind would point pages at each other's caches.
  const QString folder =
      QDir(userCacheFolder()).filePath(QString("thumbdb/photodb%1").arg(int(kind) + 1));
  // mkpath also succeeds for a folder that already exists, so write access needs its own test.
  if (QDir().mkpath(folder) && QFileInfo(folder).isWritable()) return folder;
  return {};  // no cache at all: thumbnails are decoded every time
}

QString AssetPage::kindName(AssetPageKind kind) {
  switch (kind) {
    case AssetPageKind::Photo:
      return "Photo";
    case AssetPageKind::Mask:
      return "Mask";
    case AssetPageKind::Clipart:
      return "Clipart";
    case AssetPageKind::Frame:
      return "Frame";
    case AssetPageKind::SubFrame:
      return "SubFrame";
  }
  return {};
}

QVBoxLayout* AssetPage::openLayout(QWidget* page) {
  auto* layout = qobject_cast<QVBoxLayout*>(page->layout());
  if (layout == nullptr) layout = new QVBoxLayout(page);
  // The thumbnails take the panel's whole width: two columns of them fit
  // beside the scroll bar.
  const QMargins margins = layout->contentsMargins();
  layout->setContentsMargins(0, margins.top(), 0, margins.bottom());
  // Runs backwards because takeAt moves the later items down by one. The taken item belongs to the
  // caller, hence the delete.
  for (int i = layout->count() - 1; i >= 0; --i) {
    if (layout->itemAt(i)->spacerItem() != nullptr) delete layout->takeAt(i);
  }
  return layout;
}

ThumbGridView* AssetPage::makeGrid(QWidget* parent) {
  ThumbGridColours colours;
  colours.frame = ColourFromRgbValue(kFrameColour);
  colours.frameSelected = ColourFromRgbValue(kSelectedColour);
  colours.background = Qt::white;
  colours.control = ColourFromRgbValue(kControlColour);
  grid_ = new ThumbGridView(browserSettings(kind_, cacheFolder(kind_)), colours, parent);
  grid_->setObjectName("PicFileList" + kindName(kind_));
  connect(grid_, &ThumbGridView::itemDoubleClicked, this, [this](int) { activate(); });
  connect(grid_, &ThumbGridView::dragStarted, this, [this](int index) { beginDrag(index); });
  return grid_;
}

bool AssetPage::stale(int index) {
  const auto& visible = grid_->browser().visibleItems();
  // A bad index is not stale; the callers go on to assetAt, which returns nothing for it.
  if (index < 0 || index >= int(visible.size())) return false;
  if (QFileInfo::exists(visible[size_t(index)]->fileName)) return false;
  // Gone since the list was made (the watcher has not caught up yet): the
  // list catches up now and the tile never reaches the page.
  grid_->browser().ReloadFolders();
  // The reload may change the list behind `visible`, so nothing reads that reference any more.
  return true;
}

void AssetPage::activate() {
  if (grid_ == nullptr || stale(grid_->selectedIndex())) return;
  const std::optional<Asset> asset = assetAt(grid_->selectedIndex());
  if (asset) emit assetChosen(*asset);  // else nothing is selected
}

void AssetPage::beginDrag(int index) {
  if (grid_ == nullptr || stale(index)) return;
  const std::optional<Asset> asset = assetAt(index);
  if (!asset || !startDrag) return;
  QStringList photos;
  // With three photos selected, dragging one of them carries three paths; dragging an unselected
  // fourth carries an empty list. A single selected photo travels as the asset alone.
  if (asset->kind == AssetKind::Photo && grid_->isSelected(index)) {
    photos = grid_->selectedFiles();
    if (photos.size() < 2) photos.clear();
  }
  startDrag(*asset, grid_->dragPixmap(index), photos);
}

}  // namespace fotelle
