#include "framing/subject_detector.h"

#include "framing/detail/reduced_copy.h"
#include "framing/detail/spectral_saliency.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <opencv2/core/ocl.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include <algorithm>
#include <mutex>

namespace fotelle::framing {

namespace {

// Chosen on the test portrait at sixteen places and sizes, a crowd of forty
// heads and the twelve camera photos of the benchmarks: a step of 1.15, or
// four neighbours, loses half the faces of 24 pixels; these found 15 of 16
// portraits and 34 of 40 heads, and nothing in the photos.
constexpr double kFrontalScaleStep = 1.1;
constexpr double kProfileScaleStep = 1.15;
// Overlapping candidates a face needs before it counts.
constexpr int kMinNeighbours = 3;
// More faces than the crop chooser weighs.
constexpr size_t kMaxFaces = 64;

// OpenCV's own threads would compete with the program's workers (a collage
// analyses its photos side by side): every analysis runs on its caller's
// thread. Nor does it use an OpenCL device: the copies are small, and what is
// found must not depend on the machine's graphics driver.
void runOpenCvOnCallersThreads() {
  static std::once_flag once;
  std::call_once(once, [] {
    cv::ocl::setUseOpenCL(false);
    cv::setNumThreads(1);
  });
}

double overlap(const cv::Rect& a, const cv::Rect& b) {
  const double shared = (a & b).area();
  const double smaller = std::min(a.area(), b.area());
  return smaller > 0 ? shared / smaller : 0;
}

std::vector<cv::Rect> detectFaces(cv::CascadeClassifier& cascade, const cv::Mat& grey,
                                  double step) {
  std::vector<cv::Rect> found;
  if (grey.cols < SubjectDetector::kMinFaceSide || grey.rows < SubjectDetector::kMinFaceSide) {
    return found;
  }
  cascade.detectMultiScale(grey, found, step, kMinNeighbours, 0,
                           cv::Size(SubjectDetector::kMinFaceSide, SubjectDetector::kMinFaceSide));
  return found;
}

}  // namespace

struct SubjectDetector::Cascades {
  cv::CascadeClassifier frontal, profile;
};

QStringList CascadeFolders() {
  const QString override = qEnvironmentVariable("FOTELLE_CASCADE_DIR");
  if (!override.isEmpty()) return {override};
  QStringList folders;
#ifdef FOTELLE_OPENCV_DATA_DIR
  folders << QStringLiteral(FOTELLE_OPENCV_DATA_DIR);
#endif
  for (const QString& data :
       QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
    folders << QDir(data).filePath("opencv4") << QDir(data).filePath("opencv");
  }
  folders.removeDuplicates();
  return folders;
}

CascadeFiles FindCascades() {
  CascadeFiles files;
  for (const QString& folder : CascadeFolders()) {
    const QDir lbp(QDir(folder).filePath("lbpcascades"));
    if (files.frontal.isEmpty() && QFileInfo(lbp.filePath(kFrontalCascade)).isFile()) {
      files.frontal = lbp.filePath(kFrontalCascade);
    }
    if (files.profile.isEmpty() && QFileInfo(lbp.filePath(kProfileCascade)).isFile()) {
      files.profile = lbp.filePath(kProfileCascade);
    }
  }
  return files;
}

SubjectDetector::SubjectDetector(const CascadeFiles& files)
    : cascades_(std::make_unique<Cascades>()) {
  runOpenCvOnCallersThreads();
  if (!files.complete()) return;
  try {
    // A damaged file is refused by load() or throws from OpenCV's XML reader.
    if (!cascades_->frontal.load(QFile::encodeName(files.frontal).toStdString()) ||
        !cascades_->profile.load(QFile::encodeName(files.profile).toStdString())) {
      cascades_ = std::make_unique<Cascades>();
    }
  } catch (const cv::Exception&) {
    cascades_ = std::make_unique<Cascades>();
  }
}

SubjectDetector::~SubjectDetector() = default;

bool SubjectDetector::ready() const {
  return !cascades_->frontal.empty() && !cascades_->profile.empty();
}

Subjects SubjectDetector::detect(const Bitmap32& picture) {
  Subjects subjects;
  if (!ready() || picture.empty()) return subjects;
  try {
    const detail::Reduced copy = detail::ReducedCopy(picture, kReducedPixels);
    const cv::Mat& reduced = copy.bgr;
    if (reduced.empty()) return subjects;
    // Picture pixels per reduced pixel, as fractions of the picture: the copy
    // covers whole cells (the few columns or rows past its last cell are left
    // out), and a side shorter than one cell is a single reduced pixel.
    const double sx = double(std::min(copy.factor, picture.width())) / picture.width();
    const double sy = double(std::min(copy.factor, picture.height())) / picture.height();
    const auto toBox = [&](const cv::Rect& r) {
      return Box{r.x * sx, r.y * sy, r.width * sx, r.height * sy};
    };

    cv::Mat grey;
    cv::cvtColor(reduced, grey, cv::COLOR_BGR2GRAY);
    cv::equalizeHist(grey, grey);
    std::vector<cv::Rect> faces = detectFaces(cascades_->frontal, grey, kFrontalScaleStep);

    // Profiles are larger subjects as a rule: half the copy finds them at a
    // quarter of the cost. The cascade knows faces turned one way; the
    // mirrored copy finds the others.
    cv::Mat half, mirrored;
    cv::resize(grey, half, cv::Size(std::max(1, grey.cols / 2), std::max(1, grey.rows / 2)), 0, 0,
               cv::INTER_AREA);
    std::vector<cv::Rect> profiles = detectFaces(cascades_->profile, half, kProfileScaleStep);
    cv::flip(half, mirrored, 1);
    for (cv::Rect r : detectFaces(cascades_->profile, mirrored, kProfileScaleStep)) {
      r.x = half.cols - r.x - r.width;
      profiles.push_back(r);
    }
    for (cv::Rect r : profiles) {
      r = cv::Rect(r.x * 2, r.y * 2, r.width * 2, r.height * 2);
      // A face turned part way is often found by both cascades: once is enough.
      const bool known = std::any_of(faces.begin(), faces.end(),
                                     [&](const cv::Rect& f) { return overlap(f, r) > 0.3; });
      if (!known) faces.push_back(r);
    }
    std::stable_sort(faces.begin(), faces.end(),
                     [](const cv::Rect& a, const cv::Rect& b) { return a.area() > b.area(); });
    if (faces.size() > kMaxFaces) faces.resize(kMaxFaces);
    for (const cv::Rect& f : faces) subjects.faces.push_back(toBox(f));

    if (subjects.faces.empty()) {
      if (const std::optional<Box> s = detail::SalientRegion(reduced)) {
        subjects.salient = Box{s->left * reduced.cols * sx, s->top * reduced.rows * sy,
                               s->width * reduced.cols * sx, s->height * reduced.rows * sy};
      }
    }
  } catch (const cv::Exception&) {
    // OpenCV refusing a picture (a shape it has no room for) costs only the
    // framing: the crop stays in the middle.
    return {};
  } catch (const std::bad_alloc&) {
    return {};
  }
  return subjects;
}

}  // namespace fotelle::framing
