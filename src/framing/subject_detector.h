#pragma once

#include "framing/subjects.h"
#include "imaging/bitmap32.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace fotelle::framing {

// The face detector's files: OpenCV's LBP cascades for frontal faces and for
// faces in profile, as Debian's opencv-data ships them.
struct CascadeFiles {
  QString frontal, profile;
  bool complete() const { return !frontal.isEmpty() && !profile.isEmpty(); }
};

// The cascades' names, as looked for in each data folder's "lbpcascades".
inline constexpr const char* kFrontalCascade = "lbpcascade_frontalface.xml";
inline constexpr const char* kProfileCascade = "lbpcascade_profileface.xml";

// The data folders searched, in order: FOTELLE_CASCADE_DIR alone when it is
// set (tests), else the OpenCV data folder the build found, then "opencv4" and
// "opencv" in every folder of XDG_DATA_DIRS (and the user's data folder), so
// an installed program finds the files as a program in the build tree does.
QStringList CascadeFolders();
// The first folder holding each cascade; a file not found stays empty.
CascadeFiles FindCascades();

// Finds faces, else the most salient region, in a copy of the picture
// reduced to at most kReducedPixels pixels (480 x 360; a 12 MP photo becomes
// 444 x 333): frontal faces on that copy, profiles (turned either way) on one
// of half its size. Faces smaller than kMinFaceSide pixels of the reduced copy
// (about 4.5 % of a photo's longer side) are not looked for; the time taken is
// bounded by the copy's size, whatever the picture's.
//
// One detector serves one thread at a time (the cascades keep work buffers).
class SubjectDetector {
 public:
  static constexpr int64_t kReducedPixels = 480 * 360;
  static constexpr int kMinFaceSide = 20;

  // Reads the cascades; ready() is false when either could not be read.
  explicit SubjectDetector(const CascadeFiles& files);
  ~SubjectDetector();
  SubjectDetector(const SubjectDetector&) = delete;
  SubjectDetector& operator=(const SubjectDetector&) = delete;

  bool ready() const;
  // Never throws: a picture the detectors cannot take (too small, too thin)
  // gives what could be found, perhaps nothing.
  Subjects detect(const Bitmap32& picture);

 private:
  struct Cascades;
  std::unique_ptr<Cascades> cascades_;
};

}  // namespace fotelle::framing
