#pragma once

#include "editor/actions/side_page.h"
#include "editor/pages/asset_page.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <array>
#include <optional>

class QWidget;

namespace fotelle {

class CategoryPage;
class PhotoPage;
class Prompter;
class Translator;
struct AppSettings;

// The asset pages of the side panel, built into the window's page widgets:
// the photo page and the mask, sub-frame, frame and clip art category pages.
// It follows which side page is shown, and so which asset kind is on offer,
// and hands on the assets their double-clicks choose.
class AssetPages : public QObject {
  Q_OBJECT

 public:
  using Page = AssetPageKind;

  // `sidePages` holds the window's page widgets by side page (the photo,
  // mask, sub-frame, frame and clip art pages get their contents, into their
  // vertical layouts; the others only set the asset kind; a null one is left
  // out). Everything passed must outlive this object.
  AssetPages(const QString& programDir, AppSettings& settings, const Translator& texts,
             Prompter& prompter, const std::array<QWidget*, kSidePageCount>& sidePages,
             QObject* parent = nullptr);
  ~AssetPages() override;

  // What the page on show offers for dragging; Photo at start.
  AssetKind activeAssetKind() const { return activeKind_; }
  // A page came up: a category page chooses its first category when it has
  // none yet, and the asset kind follows. The pages' show events call it; the
  // window need not.
  void pageShown(SidePage shown);
  // Rebuilds the category lists and captions from the texts (after a
  // language change), keeping the chosen categories.
  void applyLanguage();

  // The pages; null for one the window has no widget for.
  AssetPage* page(Page page) const { return pages_[size_t(page)]; }
  PhotoPage* photoPage() const { return photo_; }
  CategoryPage* categoryPage(Page page) const;

 signals:
  // A double-click in a page chose this asset (the canvas places it).
  void assetChosen(const fotelle::Asset& asset);
  void activeAssetKindChanged(fotelle::AssetKind kind);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void setActiveKind(AssetKind kind);

  QMap<QWidget*, SidePage> sidePageOf_;
  std::array<AssetPage*, kAssetPageCount> pages_{};
  PhotoPage* photo_ = nullptr;
  AssetKind activeKind_ = AssetKind::Photo;
  std::optional<SidePage> shown_;
};

}  // namespace fotelle
