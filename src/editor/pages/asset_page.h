#pragma once

#include "browse/widgets/thumb_grid_view.h"
#include "commands/place_asset.h"

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QVBoxLayout;
class QWidget;

namespace fotelle {

struct TThumbsSettings;

// The five asset pages of the side panel, in the order of their thumbnail
// cache folders thumbdb/photodb1 .. photodb5.
enum class AssetPageKind { Photo, Mask, Clipart, Frame, SubFrame };
inline constexpr int kAssetPageCount = 5;

// What the photo page and the category pages share: a thumbnail grid whose
// double-click chooses the selected thumbnail's asset and whose drags carry
// the pressed one. Placing is not the page's: it announces the asset
// (assetChosen), the window hands it to the canvas, and the canvas takes drops
// itself.
class AssetPage : public QObject {
  Q_OBJECT

 public:
  AssetPageKind kind() const { return kind_; }
  ThumbGridView* grid() const { return grid_; }

  // What visible thumbnail `index` stands for; none for an index out of range
  // (or on a category page without a category).
  virtual std::optional<Asset> assetAt(int index) const = 0;
  // The double-click: announces the selected thumbnail's asset, unless none is
  // selected or its file is gone.
  void activate();
  // Whether the tile's file is gone; the list is then read again.
  bool stale(int index);
  // Starts the drag of an asset (a QDrag from the grid; replaceable, for
  // tests). A drag of a photo among several selected carries all of them in
  // `photos` (empty otherwise).
  std::function<void(const Asset&, const QPixmap&, const QStringList& photos)> startDrag;

  // The settings of each page's browser, its thumbnail cache in `cache`.
  static TThumbsSettings browserSettings(AssetPageKind kind, const QString& cache);
  // The cache folder of a page's browser: thumbdb/photodb<n> under the user's
  // cache folder, created when missing; empty when it cannot be made.
  static QString cacheFolder(AssetPageKind kind);
  // "Photo", "Mask", ...: the part of the page's widget names that tells them apart.
  static QString kindName(AssetPageKind kind);

 signals:
  // A thumbnail was double-clicked: its asset goes onto the page.
  void assetChosen(const fotelle::Asset& asset);

 protected:
  AssetPage(AssetPageKind kind, QObject* parent);
  // Makes the page's grid as a child of `parent`, wired to activate and to
  // start drags.
  ThumbGridView* makeGrid(QWidget* parent);
  // The page widget's vertical layout without its closing stretch: the
  // contents go at its end.
  static QVBoxLayout* openLayout(QWidget* page);

 private:
  void beginDrag(int index);

  AssetPageKind kind_;
  QPointer<ThumbGridView> grid_;  // a child of the page widget, which may go first
};

}  // namespace fotelle
