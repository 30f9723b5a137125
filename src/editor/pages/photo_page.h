#pragma once

#include "editor/pages/asset_page.h"

#include <QPointer>
#include <QString>
#include <QTreeView>

class QAction;
class QFileSystemModel;
class QMenu;
class QWidget;

namespace fotelle {

struct AppSettings;

// The photo page: a tree of the user's folders over the photos of the folder
// chosen in it. It opens at the user's Pictures folder; without one it lists
// the photos bundled with the program. Several photos may be selected
// (Ctrl+click, Shift+click, Ctrl+A); the grid's pop-up menu offers what the
// window gives it (Make Collage).
class PhotoPage : public AssetPage {
  Q_OBJECT

 public:
  // Builds the tree and the grid into `page` (at the end of its vertical
  // layout). `programDir` holds the bundled photos; the folder chosen is kept
  // in `settings`. Both must outlive the page.
  PhotoPage(QWidget* page, const QString& programDir, AppSettings& settings,
            QObject* parent = nullptr);

  // Lists the photos of `folder` and keeps it as the last photo folder.
  void choosePhotoFolder(const QString& folder);
  QTreeView* folderTree() const { return tree_; }
  QString photoFolder() const { return photoFolder_; }

  std::optional<Asset> assetAt(int index) const override;

  // The photos selected in the grid, in the order they were selected.
  QStringList chosenPhotos() const;
  // The items of the grid's pop-up menu.
  void setPopupActions(const QList<QAction*>& actions);
  QMenu* popupMenu() const { return popup_; }
  // Readies the pop-up for a right-click at `viewportPoint` of the grid: a
  // thumbnail there that is not selected becomes the selection, as a click
  // makes it.
  void preparePopup(QPoint viewportPoint);

 signals:
  // The photos selected changed (a click, another folder).
  void chosenPhotosChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Roots the folder tree at the home folder, opens `folder` in it and keeps
  // it in view.
  void openTreeAt(const QString& folder);

  AppSettings& settings_;
  QPointer<QTreeView> tree_;  // a child of the page widget, which may go first
  QFileSystemModel* model_ = nullptr;
  QMenu* popup_ = nullptr;
  QString photoFolder_;
  bool followFolder_ = false;  // the tree keeps its folder in view while it fills
};

}  // namespace fotelle
