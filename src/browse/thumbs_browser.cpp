/*
 * Keeps the thumbnails of the browsed folders in step with the disk and fills them in from worker
 * threads. A scan brings items_ up to date, the filter derives visible_ from it, and startLoader
 * hands copies of the unloaded items to the workers. Their results come back through a posted
 * event, and takeResults moves them into the items on the browser's own thread. visible_,
 * selection_ and loaderTargets_ are plain pointers into items_, so code that adds, drops or
 * reorders items first calls stopLoader and afterwards rebuilds visible_ with applyFilter.
 */
#include "browse/thumbs_browser.h"

#include "browse/thumb_producer.h"
#include "browse/thumbs_lists.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QEvent>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace fotelle {

namespace {

// In days, so about 9 microseconds. Doubles near 45000 (dates in the 2020s) are about 7e-12 apart,
// so this absorbs rounding and still notices a real change.
constexpr double kSameDateDays = 1e-10;

QEvent::Type deliveryEventType() {
  static const auto type = QEvent::Type(QEvent::registerEventType());
  return type;
}

// Ends in '/' like TThumbEx::path, so BrowseFolder can compare the two as strings. The root stays
// a single "/".
QString cleanFolder(const QString& folder) {
  QString clean = QDir::cleanPath(QDir(folder).absolutePath());
  if (!clean.endsWith('/')) clean += '/';
  return clean;
}

}  // namespace

TThumbsBrowser::TThumbsBrowser(const TThumbsSettings& settings, QObject* parent)
    : QObject(parent), settings_(settings) {
  rescan_.setSingleShot(true);
  rescan_.setInterval(kRescanDelay);
  // Each change restarts the single-shot timer, so a burst of changes, such as a long copy, leads
  // to one rescan once the folder has been quiet for kRescanDelay.
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, &rescan_, qOverload<>(&QTimer::start));
  connect(&rescan_, &QTimer::timeout, this, [this] {
    if (!folders_.isEmpty()) ReloadFolders();
  });
}

void TThumbsBrowser::watchFolders() {
  if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
  // A rescan still pending was asked for by the folders watched before.
  rescan_.stop();
  for (const QString& folder : folders_) {
    if (QFileInfo(folder).isDir()) watcher_.addPath(folder);
  }
}

TThumbsBrowser::~TThumbsBrowser() {
  // Nobody listens any more: detach the finished event before stopping.
  blockSignals(true);
  // The workers' callback captures this object, so they must have ended before its members are
  // destroyed.
  stopLoader();
}

// The loader goes first because its workers hold a raw pointer to the cache that may be dropped
// here. Loaded thumbnails are decoded again only when Buffer_ThumbSize grows: from 100 to 500
// reloads them, from 500 to 100 keeps the larger ones and only redoes their layout.
void TThumbsBrowser::setSettings(const TThumbsSettings& settings) {
  stopLoader();
  if (settings.DBLocation != settings_.DBLocation ||
      settings.DBTableName != settings_.DBTableName || !settings.DBActive) {
    cache_.reset();
  }
  const bool reload = settings.Buffer_ThumbSize > settings_.Buffer_ThumbSize;
  settings_ = settings;
  for (auto& item : items_) {
    if (reload) item->loaded = false;  // the thumbnails are too small now
    if (item->loaded) refreshLayout(*item);
  }
  applyFilter();
  emit listChanged();
  if (!items_.empty()) startLoader();
}

void TThumbsBrowser::ensureCache() {
  if (!settings_.DBActive) {
    cache_.reset();
    return;
  }
  if (!cache_ || cacheFolder_ != settings_.DBLocation || cacheTable_ != settings_.DBTableName) {
    // Closes the old cache before the next one opens; assigning alone would have both open for a
    // moment.
    cache_.reset();
    cache_ = std::make_unique<ThumbsCache>(settings_.DBLocation, settings_.DBTableName);
    cacheFolder_ = settings_.DBLocation;
    cacheTable_ = settings_.DBTableName;
  }
}

// An empty or missing folder leaves the browser as it was. Browsing the current folder again keeps
// its items, and the scan reloads just the changed ones.
void TThumbsBrowser::BrowseFolder(const QString& folder) {
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
  stopLoader();
  const QString clean = cleanFolder(folder);
  // The items of other folders go; their files are still there, so their
  // cache records stay.
  removeItems([&](const TThumbEx& item) { return item.path != clean; }, false);
  folders_ = QStringList{clean};
  watchFolders();
  firstVisible_ = 0;  // scrolled to the top
  scanFolders();
  startLoader();
}

void TThumbsBrowser::ReloadFolders() {
  stopLoader();
  scanFolders();
  startLoader();
}

void TThumbsBrowser::ClearThumbs(bool forgetFolders) {
  stopLoader();
  // The pointer lists are emptied before the items they point to.
  selection_.clear();
  visible_.clear();
  items_.clear();
  if (forgetFolders) {
    folders_.clear();
    watchFolders();
  }
  emit listChanged();
}

void TThumbsBrowser::sizeChanged() {
  stopLoader();
  startLoader();
}

// Adds or refreshes one file at once, on the calling thread, without the loader. A new item goes
// to the end of the list, and a file already listed is updated in place. Its folder is not added
// to folders_, yet ReloadFolders keeps the item while the file exists.
void TThumbsBrowser::AddFile(const QString& file) {
  const QFileInfo info(file);
  if (!info.isFile()) return;
  stopLoader();
  ensureCache();
  const QString full = QDir::cleanPath(info.absoluteFilePath());
  auto found = std::find_if(items_.begin(), items_.end(),
                            [&](const auto& item) { return item->fileName == full; });
  TThumbEx* item = nullptr;
  if (found != items_.end()) {
    item = found->get();
  } else {
    items_.push_back(std::make_unique<TThumbEx>());
    item = items_.back().get();
  }
  FillFileFacts(*item, info);
  item->visible = MatchesFilter(item->ext, settings_.Filter);
  ProduceThumb(*item, settings_, cache_.get());
  applyFilter();
  emit listChanged();
  if (const int index = visibleIndexOf(item); index >= 0) emit thumbLoaded(index);
  startLoader();
}

void TThumbsBrowser::removeItems(const std::function<bool(const TThumbEx&)>& drop,
                                 bool deleteRecords) {
  // The selection is thinned first, since drop reads the items it points to. It is asked again for
  // the same items below, so its answer must not change between calls.
  std::erase_if(selection_, [&](const TThumbEx* item) { return drop(*item); });
  std::erase_if(items_, [&](const std::unique_ptr<TThumbEx>& item) {
    if (!drop(*item)) return false;
    if (deleteRecords && cache_) cache_->remove(item->idString);
    return true;
  });
  applyFilter();
}

void TThumbsBrowser::scanFolders() {
  ensureCache();
  const bool wasEmpty = items_.empty();
  QHash<QString, TThumbEx*> byName;
  for (auto& item : items_) byName.insert(item->fileName, item.get());

  for (const QString& folder : folders_) {
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System);
    int position = 0;
    while (it.hasNext()) {
      it.next();
      const QFileInfo info = it.fileInfo();
      const QString name = info.fileName();
      const int dot = int(name.lastIndexOf('.'));
      // A name whose only dot comes first, such as ".jpg", has no extension; ".a.jpg" has ".jpg".
      const QString ext = dot > 0 ? name.mid(dot) : QString();
      if (!IsSupportedExtension(ext) || !MatchesFilter(ext, settings_.Filter)) continue;
      const int enumerated = position++;
      const QString full = QDir::cleanPath(info.absoluteFilePath());
      if (TThumbEx* existing = byName.value(full)) {
        const double date = toDays(info.lastModified());
        if (std::fabs(existing->fileDate - date) <= kSameDateDays &&
            existing->fileSize == info.size()) {
          continue;  // unchanged: keep it as it is
        }
        // Changed since it was loaded (a new date, or a new size at the same
        // date): its old record goes and it is loaded again.
        if (cache_) cache_->remove(existing->idString);
        // Refilled only after the removal above, which goes by the idString the item had until
        // now.
        FillFileFacts(*existing, info);
        existing->loaded = false;
        existing->fromCache = false;
        continue;
      }
      auto item = std::make_unique<TThumbEx>();
      FillFileFacts(*item, info);
      byName.insert(full, item.get());
      if (wasEmpty) {
        items_.push_back(std::move(item));
      } else {
        // The place counts accepted files only and is capped at the list's end: the sixth file (5)
        // found with 3 items listed goes in at 3.
        const size_t at = std::min(size_t(enumerated), items_.size());
        items_.insert(items_.begin() + ptrdiff_t(at), std::move(item));
      }
    }
  }
  // Must precede pruneCache, which would otherwise count deleted files among the known ones.
  removeItems([](const TThumbEx& item) { return !QFileInfo::exists(item.fileName); }, true);
  pruneCache();
  SortThumbs(items_, settings_.SortType);
  applyFilter();
  emit listChanged();
}

void TThumbsBrowser::pruneCache() {
  if (!cache_) return;
  // The scan knows every file of its folders that this browser shows, so a
  // record of such a file that no item has was left by a file deleted or
  // changed in an earlier run. Files other filters show keep theirs while they exist.
  QSet<QString> ids, names;
  for (const auto& item : items_) {
    ids.insert(item->idString.toLower());
    names.insert(item->fileName);
  }
  // A record stays if an item has its id. Otherwise it goes when its file is listed here, under
  // another id by now, or no longer exists.
  const auto keep = [&](const QString& id, const QString& file) {
    if (ids.contains(id.toLower())) return true;
    return !names.contains(file) && QFileInfo::exists(file);
  };
  for (const QString& folder : folders_) cache_->pruneFolder(folder, keep);
  cache_->trimTo(settings_.DBMaxBytes);
}

void TThumbsBrowser::applyFilter() {
  visible_.clear();
  for (auto& item : items_) {
    // Only visible_ is rebuilt: an item the filter hides stays in items_ and, if it was selected,
    // in selection_.
    item->visible = MatchesFilter(item->ext, settings_.Filter);
    if (item->visible) visible_.push_back(item.get());
  }
}

void TThumbsBrowser::refreshLayout(TThumbEx& item) const {
  const QSize display = DisplaySize(item.thumb.width(), item.thumb.height(), settings_.ThumbSize);
  item.displayWidth = display.width();
  item.displayHeight = display.height();
  item.captions = CaptionLines(item, settings_.ThumbCaption_Settings);
  // Needs the captions just made, as their number enters the box size.
  const QSize box = BoxSize(settings_, int(item.captions.size()));
  item.boxWidth = box.width();
  item.boxHeight = box.height();
}

int TThumbsBrowser::visibleIndexOf(const TThumbEx* item) const {
  const auto it = std::find(visible_.begin(), visible_.end(), item);
  return it == visible_.end() ? -1 : int(it - visible_.begin());
}

void TThumbsBrowser::selectOnly(int visibleIndex) {
  for (TThumbEx* item : selection_) item->selected = false;
  selection_.clear();
  // An index out of range, such as -1, thus clears the selection, whereas toggleSelected ignores
  // it.
  if (visibleIndex < 0 || visibleIndex >= int(visible_.size())) return;
  visible_[size_t(visibleIndex)]->selected = true;
  selection_.push_back(visible_[size_t(visibleIndex)]);
}

void TThumbsBrowser::toggleSelected(int visibleIndex) {
  if (visibleIndex < 0 || visibleIndex >= int(visible_.size())) return;
  TThumbEx* item = visible_[size_t(visibleIndex)];
  item->selected = !item->selected;
  if (item->selected) {
    selection_.push_back(item);
  } else {
    std::erase(selection_, item);
  }
}

void TThumbsBrowser::selectRange(int from, int to) {
  const int last = int(visible_.size()) - 1;
  if (last < 0) return;
  // With 10 items shown, (12, 7) becomes 9 and 7, then 7 to 9: the ends may come in either order,
  // and the selection follows the list.
  from = std::clamp(from, 0, last);
  to = std::clamp(to, 0, last);
  if (from > to) std::swap(from, to);
  for (TThumbEx* item : selection_) item->selected = false;
  selection_.clear();
  for (int i = from; i <= to; ++i) {
    visible_[size_t(i)]->selected = true;
    selection_.push_back(visible_[size_t(i)]);
  }
}

void TThumbsBrowser::setFirstVisibleIndex(int index) {
  firstVisible_ = std::max(0, index);
  if (loader_) loader_->setFirstVisible(firstVisible_);
}

void TThumbsBrowser::startLoader() {
  std::vector<TThumbsLoader::Job> jobs;
  loaderTargets_.clear();
  // Visible items by their place on screen, then the rest behind them.
  int position = 0;
  auto add = [&](TThumbEx* item) {
    // Loaded items use up a place too, so a visible item's position equals its index in visible_:
    // with the first 2 of 5 loaded, the jobs get 2, 3 and 4.
    const int p = position++;
    if (item->loaded) return;
    // The job gets a copy, so workers never touch items_. Both lists grow together because a
    // result's job number indexes loaderTargets_.
    jobs.push_back({*item, p});
    loaderTargets_.push_back(item);
  };
  for (TThumbEx* item : visible_) add(item);
  for (auto& item : items_) {
    if (!item->visible) add(item.get());
  }
  loaderDone_ = false;
  // Must be armed before the workers start, or the first result would find no event to post.
  armDelivery();
  // The notification runs on a worker thread: it posts the delivery event this
  // thread made beforehand, if no other worker took it first, and keeps no
  // part of it. So nothing crosses threads but through the atomic slot and
  // Qt's event queue. A delivery still queued when this object dies is
  // dropped with the object.
  loader_ = std::make_unique<TThumbsLoader>(std::move(jobs), settings_, cache_.get(), [this] {
    if (QEvent* e = nextDelivery_.exchange(nullptr, std::memory_order_acq_rel)) {
      QCoreApplication::postEvent(this, e);
    }
  });
  loader_->setFirstVisible(firstVisible_);
  loader_->start(settings_.LoaderThreads);
}

bool TThumbsBrowser::event(QEvent* e) {
  if (e->type() == deliveryEventType()) {
    takeResults();
    return true;
  }
  return QObject::event(e);
}

void TThumbsBrowser::applyResult(TThumbEx& target, TThumbEx&& result) {
  // The result began as a copy made when the loader started; the user may have changed the
  // selection since.
  const bool selected = target.selected;
  const bool visible = target.visible;
  target = std::move(result);
  target.selected = selected;
  target.visible = visible;
  refreshLayout(target);
  target.loaded = true;
}

void TThumbsBrowser::armDelivery() {
  // Testing and then storing is enough, since workers only ever empty the slot. While an event
  // waits in it, no second one is made.
  if (!nextDelivery_.load(std::memory_order_acquire)) {
    nextDelivery_.store(new QEvent(deliveryEventType()), std::memory_order_release);
  }
}

int TThumbsBrowser::takeResults() {
  // A delivery posted before the loader was stopped can still arrive afterwards.
  if (!loader_) return 0;
  // Armed before taking, so a result that arrives after the take is announced.
  if (!loaderDone_) armDelivery();
  int applied = 0;
  auto apply = [&] {
    for (TThumbsLoader::Result& r : loader_->takeResults()) {
      TThumbEx* target = loaderTargets_[r.job];
      applyResult(*target, std::move(r.item));
      ++applied;
      emit thumbLoaded(visibleIndexOf(target));
    }
  };
  apply();
  if (!loaderDone_ && loader_->finished()) {
    // Results that arrived between the take above and the end.
    apply();
    loaderDone_ = true;
    // What this folder added may have passed the bound.
    if (cache_) cache_->trimTo(settings_.DBMaxBytes);
    if (loader_->completed()) emit OnfinishedLoading();
  }
  return applied;
}

// Takes the results itself, so it works without a running event loop. A negative timeout waits
// without limit; otherwise each wait lasts at most a second, so 2500 ms passes as up to 1000, 1000
// and 500 when nothing arrives.
bool TThumbsBrowser::waitForLoader(int timeoutMs) {
  QDeadlineTimer deadline =
      timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(qint64(timeoutMs));
  while (isLoading()) {
    const qint64 left = deadline.remainingTime();
    if (left == 0) return false;
    loader_->waitForResults(left < 0 ? -1 : int(std::min<qint64>(left, 1000)));
    takeResults();
  }
  return true;
}

void TThumbsBrowser::stopLoader() {
  if (!loader_) return;
  loader_->requestStop();
  loader_->wait();
  // What was finished is kept: those items need not be loaded again.
  const bool blocked = signalsBlocked();
  // Taken only after wait(), when no worker can add another, and before loaderTargets_ is cleared.
  for (TThumbsLoader::Result& r : loader_->takeResults()) {
    TThumbEx* target = loaderTargets_[r.job];
    applyResult(*target, std::move(r.item));
    if (!blocked) emit thumbLoaded(visibleIndexOf(target));
  }
  loader_.reset();
  loaderTargets_.clear();
  loaderDone_ = true;
  // An event still in the slot was never posted, so it is deleted here; a posted one belongs to
  // Qt.
  delete nextDelivery_.exchange(nullptr);
}

}  // namespace fotelle
