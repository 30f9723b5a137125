/*
 * Workers claim pictures in list order, decode them without holding the lock and store each result
 * in its item, where take() collects it. The mutex guards the item states and the two positions:
 * next_, the claim position, and asked_, which take() advances to let the workers go on. Messages
 * and exceptions are kept with the item and delivered only in take(), on the caller's thread.
 */
#include "persistence/picture_prefetch.h"

#include "imaging/picture_file.h"

#include <algorithm>
#include <utility>

namespace fotelle {

namespace {

// Keeps what a decode on a worker tells, to be told again on the thread that
// asks for the picture. Decoding only reports; it never asks.
class RecordingPrompter : public Prompter {
 public:
  explicit RecordingPrompter(std::vector<std::tuple<bool, QString, QString>>& into) : into_(into) {}
  void error(const QString& text, const QString& detail) override {
    into_.emplace_back(true, text, detail);
  }
  void information(const QString& text, const QString& detail) override {
    into_.emplace_back(false, text, detail);
  }
  bool askYesNo(const QString&, const QString&) override { return false; }
  Answer askYesNoCancel(const QString&, const QString&) override { return Answer::Cancel; }
  QString chooseOpenFile(const QString&, const QString&, const QString&) override { return {}; }
  QString chooseSaveFile(const QString&, const QString&, const QString&) override { return {}; }
  QStringList chooseOpenFiles(const QString&, const QString&, const QString&) override {
    return {};
  }

 private:
  std::vector<std::tuple<bool, QString, QString>>& into_;
};

}  // namespace

PicturePrefetch::PicturePrefetch(std::vector<QString> paths, int workers,
                                 DecodeAllowance* allowance, Decoded decoded)
    : allowance_(allowance), decoded_(std::move(decoded)), window_(std::max(1, workers)) {
  // The list gets its final size here, so references to items stay valid while the lock is
  // released.
  items_.resize(paths.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    items_[i].path = std::move(paths[i]);
    indexOf_.emplace(items_[i].path, int(i));
  }
  if (items_.empty()) return;
  // Started last, because work() reads the items at once.
  for (int t = 0; t < window_; ++t) workers_.emplace_back([this] { work(); });
}

PicturePrefetch::~PicturePrefetch() {
  {
    const std::lock_guard lock(mutex_);
    // Set under the lock, so a worker about to sleep cannot miss the wake-up that follows.
    stopping_ = true;
  }
  changed_.notify_all();
  workers_.clear();  // joins
}

void PicturePrefetch::decode(Item& item) {
  RecordingPrompter recorder(item.messages);
  const ScopedDecodeAllowance charged(allowance_);
  try {
    item.loaded = LoadPictureFile(item.path, item.picture, recorder);
  } catch (...) {
    item.error = std::current_exception();
    item.picture = Bitmap32();
  }
  // Runs outside the lock, so several workers may be in this callback at the same time.
  if (decoded_ && item.loaded && !item.picture.empty()) decoded_(item.path, item.picture);
}

void PicturePrefetch::work() {
  std::unique_lock lock(mutex_);
  const int count = int(items_.size());
  for (;;) {
    // With a window of 4 and asked_ at 2, items up to 5 may be claimed; item 6 waits until asked_
    // is 3.
    changed_.wait(lock, [&] { return stopping_ || next_ >= count || next_ < asked_ + window_; });
    if (stopping_ || next_ >= count) return;
    const int i = next_++;
    Item& item = items_[size_t(i)];
    if (item.state != Item::State::Waiting) continue;
    item.state = Item::State::Decoding;
    // Decoded into a local item, since take() may drop the shared one while the lock is released.
    Item result;
    result.path = item.path;
    lock.unlock();
    decode(result);
    lock.lock();
    // The asker may have gone past it while it was decoded.
    if (item.state == Item::State::Decoding) {
      item.picture = std::move(result.picture);
      item.loaded = result.loaded;
      item.messages = std::move(result.messages);
      item.error = result.error;
      item.state = Item::State::Done;
    }
    changed_.notify_all();
  }
}

bool PicturePrefetch::take(const QString& path, Bitmap32& picture, Prompter& prompter) {
  const auto found = indexOf_.find(path);
  std::unique_lock lock(mutex_);
  // indexOf_ does not change after construction, so the lookup above needs no lock, but asked_
  // does.
  if (found == indexOf_.end() || found->second < asked_) {
    lock.unlock();
    return LoadPictureFile(path, picture, prompter);
  }
  const int index = found->second;
  // Pictures passed over are not asked for any more.
  for (int k = asked_; k < index; ++k) {
    items_[size_t(k)].state = Item::State::Dropped;
    items_[size_t(k)].picture = Bitmap32();
  }
  asked_ = index;
  Item& item = items_[size_t(index)];
  if (item.state == Item::State::Waiting) {
    // No worker has reached it yet: decoded here rather than waited for.
    item.state = Item::State::Decoding;
    // Moves the workers past this item: with next_ at 3 and index 5, they go on from 6.
    next_ = std::max(next_, index + 1);
    lock.unlock();
    decode(item);
    lock.lock();
  } else {
    changed_.wait(lock, [&] { return item.state == Item::State::Done; });
  }
  Item taken = std::move(item);
  item = Item{};
  item.state = Item::State::Dropped;
  // Frees one place in the window; the notification below wakes the workers to use it.
  asked_ = index + 1;
  lock.unlock();
  changed_.notify_all();

  // Told after unlocking, so a prompter that blocks does not hold up the workers.
  for (const auto& [isError, text, detail] : taken.messages) {
    if (isError) {
      prompter.error(text, detail);
    } else {
      prompter.information(text, detail);
    }
  }
  // Thrown after the messages, and before the caller's picture is touched.
  if (taken.error) std::rethrow_exception(taken.error);
  picture = std::move(taken.picture);
  return taken.loaded;
}

}  // namespace fotelle
