/*
 * Answers what a picture shows from the cheapest source that knows: this run's map, then the cache
 * file, then a detector borrowed from the pool, whose findings go back into both. One mutex guards
 * the pool, the map, the cache pointer and the flags; it is released while cascades are read and
 * pictures analysed, so that work can run side by side.
 */
#include "framing/subject_framing.h"

namespace fotelle::framing {

SubjectFraming::SubjectFraming(const QString& cacheFile, CascadeFiles cascades)
    : cacheFile_(cacheFile), cascades_(std::move(cascades)) {}

SubjectFraming::SubjectFraming(const QString& cacheFile)
    : SubjectFraming(cacheFile, FindCascades()) {}

SubjectFraming::~SubjectFraming() = default;

std::unique_ptr<SubjectDetector> SubjectFraming::takeDetector() {
  {
    std::lock_guard lock(mutex_);
    // An optional not yet set does not equal false, so only a known failure stops here; the first
    // call goes on to read the cascades.
    if (ready_ == false) return nullptr;
    if (!idle_.empty()) {
      std::unique_ptr<SubjectDetector> detector = std::move(idle_.back());
      idle_.pop_back();
      return detector;
    }
  }
  // Reading the cascades takes a millisecond or two: outside the lock.
  auto detector = std::make_unique<SubjectDetector>(cascades_);
  std::lock_guard lock(mutex_);
  ready_ = detector->ready();
  return *ready_ ? std::move(detector) : nullptr;
}

void SubjectFraming::giveBack(std::unique_ptr<SubjectDetector> detector) {
  std::lock_guard lock(mutex_);
  idle_.push_back(std::move(detector));
}

FramingCache* SubjectFraming::cache() {
  std::lock_guard lock(mutex_);
  // A cache that did not open stays in place, so later calls get null without constructing it
  // again.
  if (!cache_ && !cacheFile_.isEmpty()) cache_ = std::make_unique<FramingCache>(cacheFile_);
  return cache_ && cache_->isOpen() ? cache_.get() : nullptr;
}

bool SubjectFraming::available(Prompter& prompter) {
  if (std::unique_ptr<SubjectDetector> detector = takeDetector()) {
    giveBack(std::move(detector));
    return true;
  }
  bool tell = false;
  {
    // Reading and setting the flag under one lock lets a single caller tell the user; the prompter
    // itself runs after the lock is released.
    std::lock_guard lock(mutex_);
    tell = !told_;
    told_ = true;
  }
  if (tell) {
    QStringList looked;
    for (const char* name : {kFrontalCascade, kProfileCascade}) {
      // Comparing pointers is enough, because the list holds these very constants.
      const QString& found = name == kFrontalCascade ? cascades_.frontal : cascades_.profile;
      looked << (found.isEmpty()
                     ? QString("%1 (not found in %2)").arg(name, CascadeFolders().join(", "))
                     : found);
    }
    prompter.information(kFaceDetectorMissingText, looked.join("\n"));
  }
  return false;
}

namespace {

// A few hundred photos' findings are a few dozen kilobytes.
constexpr size_t kMaxRecent = 512;

// The picture's size is part of the key: one file decoded at 800x600 and at 400x300 has two
// entries.
QString recentKey(const FileIdentity& file, QSize size) {
  return QStringLiteral("%1|%2|%3|%4x%5")
      .arg(file.path)
      .arg(file.size)
      .arg(file.modified)
      .arg(size.width())
      .arg(size.height());
}

}  // namespace

Subjects SubjectFraming::subjectsOf(const Bitmap32& picture, const QString& path) {
  if (picture.empty()) return {};
  const std::optional<FileIdentity> file = FileIdentity::of(path);
  const QSize size(picture.width(), picture.height());
  const QString key = file ? recentKey(*file, size) : QString();
  if (file) {
    std::lock_guard lock(mutex_);
    if (auto known = recent_.find(key); known != recent_.end()) return known->second;
  }
  FramingCache* kept = file ? cache() : nullptr;
  std::optional<Subjects> found = kept ? kept->find(*file, size) : std::nullopt;
  if (!found) {
    std::unique_ptr<SubjectDetector> detector = takeDetector();
    if (!detector) return {};
    found = detector->detect(picture);
    giveBack(std::move(detector));
    ++analysesRun_;
    if (kept) kept->store(*file, size, *found);
  }
  if (file) {
    std::lock_guard lock(mutex_);
    // The map is emptied whole rather than trimmed: a new file after 512 entries leaves one. If
    // two threads analysed the same file, emplace keeps the first result.
    if (recent_.size() >= kMaxRecent) recent_.clear();
    recent_.emplace(key, *found);
  }
  return *found;
}

}  // namespace fotelle::framing
