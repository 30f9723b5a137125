#pragma once

#include "browse/thumb_item.h"
#include "browse/thumbs_cache.h"
#include "browse/thumbs_loader.h"

#include <QEvent>
#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace fotelle {

// The thumbnail browser without its window: the items of the folders shown,
// the folder scan, the cache and the loader. Lives on the interface thread;
// every call below is made there. The loader's results reach the items only
// through takeResults() (called by the queued notification, by
// waitForLoader(), or by a widget that polls), so the lists are never touched
// from another thread. Every change of folder, settings, size, a clear and
// the destructor first stop the loader: ask, wait, free.
class TThumbsBrowser : public QObject {
  Q_OBJECT

 public:
  explicit TThumbsBrowser(const TThumbsSettings& settings = {}, QObject* parent = nullptr);
  ~TThumbsBrowser() override;

  const TThumbsSettings& settings() const { return settings_; }
  // Stops the loader, takes the settings (reopening the cache when its place
  // changed), refreshes each item's display size, box and captions, and
  // starts loading again.
  void setSettings(const TThumbsSettings& settings);

  // Shows the supported files of one folder; a folder that does not exist is
  // ignored. Items of the folder shown before that are still there are kept.
  // The folder is watched: files added, renamed, changed or removed there
  // show in the list shortly after (kRescanDelay, so a copy of many files is
  // one rescan).
  void BrowseFolder(const QString& folder);
  static constexpr int kRescanDelay = 150;  // milliseconds
  // Scans every folder of the folder list again.
  void ReloadFolders();
  // Adds an item for one file at the end and loads its thumbnail at once, on
  // this thread; loading of the others then goes on.
  void AddFile(const QString& file);
  // Stops loading, frees every item, empties the lists and the selection; with
  // forgetFolders also the folder list.
  void ClearThumbs(bool forgetFolders);
  // The control changed size: the loader is stopped and started again.
  void sizeChanged();
  // Ask, wait, free; finished thumbnails are applied first.
  void stopLoader();

  // The first item of the top row on screen; loading goes on from there.
  void setFirstVisibleIndex(int index);

  // Applies the loader's finished thumbnails to their items, emitting
  // thumbLoaded for each and OnfinishedLoading once everything is loaded.
  // Returns how many were applied.
  int takeResults();
  // Blocks until the loader has finished (applying results as they come);
  // false when the timeout in milliseconds passed first (negative: no limit).
  bool waitForLoader(int timeoutMs = -1);
  bool isLoading() const { return loader_ != nullptr && !loaderDone_; }

  const std::vector<std::unique_ptr<TThumbEx>>& items() const { return items_; }
  const std::vector<TThumbEx*>& visibleItems() const { return visible_; }
  const std::vector<TThumbEx*>& selection() const { return selection_; }
  const QStringList& folders() const { return folders_; }
  // Makes one visible item the selection (an index out of range clears it).
  void selectOnly(int visibleIndex);
  // Adds a visible item to the selection, at its end, or takes it out when it
  // is selected (Ctrl+click). The selection keeps the order items were added.
  void toggleSelected(int visibleIndex);
  // Makes the visible items from `from` to `to` (either way round, both
  // included) the selection, in the list's order (Shift+click).
  void selectRange(int from, int to);

  // The cache, opened on first use when DBActive; null otherwise.
  ThumbsCache* cache() { return cache_.get(); }

 protected:
  bool event(QEvent* e) override;

 signals:
  // The lists changed (scan, clear, add); positions of items may have moved.
  void listChanged();
  void thumbLoaded(int visibleIndex);
  void OnfinishedLoading();

 private:
  void startLoader();
  void scanFolders();
  // Drops the cache records of files gone or changed, then keeps the cache
  // within its size bound.
  void pruneCache();
  void ensureCache();
  void applyFilter();
  void refreshLayout(TThumbEx& item) const;
  void applyResult(TThumbEx& target, TThumbEx&& result);
  int visibleIndexOf(const TThumbEx* item) const;
  void removeItems(const std::function<bool(const TThumbEx&)>& drop, bool deleteRecords);

  TThumbsSettings settings_;
  std::vector<std::unique_ptr<TThumbEx>> items_;
  std::vector<TThumbEx*> visible_;
  std::vector<TThumbEx*> selection_;
  QStringList folders_;
  QFileSystemWatcher watcher_;
  QTimer rescan_;
  void watchFolders();
  std::unique_ptr<ThumbsCache> cache_;
  QString cacheFolder_;
  QString cacheTable_;

  std::unique_ptr<TThumbsLoader> loader_;
  std::vector<TThumbEx*> loaderTargets_;  // the item of each loader job
  bool loaderDone_ = false;
  int firstVisible_ = 0;
  // The delivery event a worker posts next, made on this thread (see startLoader).
  std::atomic<QEvent*> nextDelivery_{nullptr};
  void armDelivery();
};

}  // namespace fotelle
