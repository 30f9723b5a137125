#pragma once

#include "framing/framing_cache.h"
#include "framing/subject_detector.h"
#include "framing/subjects.h"
#include "imaging/bitmap32.h"
#include "imaging/prompter.h"

#include <QString>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace fotelle::framing {

// Said once when faces cannot be looked for; the detail names the files.
inline constexpr const char* kFaceDetectorMissingText =
    "Faces cannot be found in photos: the face detector's files are missing or damaged. "
    "Photos are centred in their slots.";

// Finding what a photo shows, once per photo: the detector's findings for a
// picture read from a file are kept in a FramingCache under the file's
// identity, so the same file placed again (in this run or a later one, by the
// editor or the command-line tool) is not analysed again.
//
// Safe to use from several threads at once: each analysis takes a detector
// of its own from a small pool. The cascades are read, and the cache file
// opened, when first needed.
class SubjectFraming {
 public:
  // `cacheFile` empty: nothing is kept between analyses.
  SubjectFraming(const QString& cacheFile, CascadeFiles cascades);
  explicit SubjectFraming(const QString& cacheFile);
  ~SubjectFraming();
  SubjectFraming(const SubjectFraming&) = delete;
  SubjectFraming& operator=(const SubjectFraming&) = delete;

  // Whether faces can be looked for. The first time they cannot (a cascade
  // missing or damaged) `prompter` is told, once for the life of this object;
  // photos are then centred. Call it on the thread that owns the prompter
  // before analysing on others.
  bool available(Prompter& prompter);

  // What `picture`, read from the file at `path`, shows: from this run's
  // analyses or the cache when the file is known there, else found and kept. An empty path (a
  // picture without a file, a webcam's) is analysed every time and kept nowhere. Nothing when faces
  // cannot be looked for.
  Subjects subjectsOf(const Bitmap32& picture, const QString& path);

  // Pictures the detector analysed (cache answers not counted).
  int analysesRun() const { return analysesRun_.load(); }
  const CascadeFiles& cascades() const { return cascades_; }

 private:
  std::unique_ptr<SubjectDetector> takeDetector();
  void giveBack(std::unique_ptr<SubjectDetector> detector);
  FramingCache* cache();

  const QString cacheFile_;
  const CascadeFiles cascades_;
  std::mutex mutex_;
  std::optional<bool> ready_;  // known once the first detector was made
  bool told_ = false;
  std::vector<std::unique_ptr<SubjectDetector>> idle_;
  std::unique_ptr<FramingCache> cache_;
  // This run's analyses of files: asked again (a fill finds what its workers
  // found), they need no cache file, which may be closed.
  std::map<QString, Subjects> recent_;
  std::atomic<int> analysesRun_{0};
};

}  // namespace fotelle::framing
