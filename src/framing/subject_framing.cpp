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
    std::lock_guard lock(mutex_);
    tell = !told_;
    told_ = true;
  }
  if (tell) {
    QStringList looked;
    for (const char* name : {kFrontalCascade, kProfileCascade}) {
      const QString& found = name == kFrontalCascade ? cascades_.frontal : cascades_.profile;
      looked << (found.isEmpty() ? QString("%1 (not found in %2)")
                                       .arg(name, CascadeFolders().join(", "))
                                 : found);
    }
    prompter.information(kFaceDetectorMissingText, looked.join("\n"));
  }
  return false;
}

Subjects SubjectFraming::subjectsOf(const Bitmap32& picture, const QString& path) {
  if (picture.empty()) return {};
  const std::optional<FileIdentity> file = FileIdentity::of(path);
  const QSize size(picture.width(), picture.height());
  FramingCache* kept = file ? cache() : nullptr;
  if (kept) {
    if (std::optional<Subjects> known = kept->find(*file, size)) return *known;
  }
  std::unique_ptr<SubjectDetector> detector = takeDetector();
  if (!detector) return {};
  const Subjects found = detector->detect(picture);
  giveBack(std::move(detector));
  ++analysesRun_;
  if (kept) kept->store(*file, size, found);
  return found;
}

}  // namespace fotelle::framing
