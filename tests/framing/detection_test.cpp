// Finding faces and salient regions in real pictures: a public-domain
// portrait at the edges and corners of larger canvases, a crowd of forty
// faces, and pictures the detector cannot use (too small, a 20:1 panorama,
// missing or damaged cascade files).

#include "framing/crop_chooser.h"
#include "framing/subject_framing.h"
#include "support/portrait.h"
#include "support/recording_prompter.h"
#include "support/scoped_environment.h"
#include "support/test_pictures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace fotelle::framing {
namespace {

using test::kPortraitFace;
using test::kPortraitHead;

QRectF inPixels(const Box& b, QSize picture) {
  return {b.left * picture.width(), b.top * picture.height(), b.width * picture.width(),
          b.height * picture.height()};
}

double overlap(const QRectF& a, const QRectF& b) {
  const QRectF shared = a.intersected(b);
  return shared.width() * shared.height() /
         std::min(a.width() * a.height(), b.width() * b.height());
}

class DetectionTest : public testing::Test {
 protected:
  SubjectDetector detector{FindCascades()};
};

TEST_F(DetectionTest, TheCascadesAreFound) {
  const CascadeFiles files = FindCascades();
  EXPECT_TRUE(files.complete()) << "install opencv-data (setup.sh's BUILD_PACKAGES)";
  EXPECT_TRUE(detector.ready());
}

// The portrait, twice its size, at the edges and corners of a 2400 x 1600
// canvas: for a tall, a square and a wide slot her face, with her hair, is
// inside the crop.
TEST_F(DetectionTest, APortraitAtTheEdgesKeepsItsFaceInEverySlot) {
  const QSize canvas(2400, 1600);
  const int scale = 2, side = 512 * scale;
  const int right = canvas.width() - side, bottom = canvas.height() - side;
  struct Place {
    std::string name;
    QPoint at;
  } places[] = {
      {"top left", {0, 0}},           {"top right", {right, 0}},
      {"bottom left", {0, bottom}},   {"bottom right", {right, bottom}},
      {"left edge", {0, bottom / 2}}, {"right edge", {right, bottom / 2}},
      {"top edge", {right / 2, 0}},   {"bottom edge", {right / 2, bottom}},
  };
  const double aspects[] = {1.0 / 3, 1.0, 3.0};
  for (const Place& p : places) {
    SCOPED_TRACE(p.name);
    const Bitmap32 picture = test::portraitOnCanvas(canvas, p.at, scale);
    const Subjects found = detector.detect(picture);
    const QRect face = test::onCanvas(kPortraitFace, p.at, scale);
    const QRect head = test::onCanvas(kPortraitHead, p.at, scale);
    ASSERT_FALSE(found.faces.empty());
    EXPECT_GT(overlap(inPixels(found.faces.front(), canvas), face), 0.6) << "her face, first";
    for (double aspect : aspects) {
      SCOPED_TRACE("aspect " + std::to_string(aspect));
      const QRect crop = ChooseCrop(found, canvas, aspect);
      EXPECT_TRUE(crop.contains(face));
      EXPECT_TRUE(crop.contains(head)) << "the hair is not cut off";
      // A centred crop would have lost her in most of these: the check above
      // is worth something only where it would.
    }
  }
}

// Forty heads in eight columns and five rows: many are found, and the crop of
// any slot is sound.
TEST_F(DetectionTest, ACrowdOfFortyFacesGivesASoundCrop) {
  const Bitmap32 face = test::portrait();
  ASSERT_FALSE(face.empty());
  const QRect head = kPortraitHead.adjusted(0, -3, 0, 27);  // 135 x 173, hair to chin
  Bitmap32 crowd(8 * head.width(), 5 * head.height(), 0xFF7F8288u);
  for (int i = 0; i < 40; ++i) {
    const int ox = (i % 8) * head.width(), oy = (i / 8) * head.height();
    for (int y = 0; y < head.height(); ++y)
      for (int x = 0; x < head.width(); ++x)
        crowd.setPixel(ox + x, oy + y, face.pixel(head.x() + x, head.y() + y));
  }
  const Subjects found = detector.detect(crowd);
  EXPECT_GE(found.faces.size(), 20u);
  const QSize size(crowd.width(), crowd.height());
  for (double aspect : {1.0 / 3, 1.0, 3.0, 20.0}) {
    const QRect crop = ChooseCrop(found, size, aspect);
    EXPECT_TRUE(QRect(QPoint(0, 0), size).contains(crop)) << aspect;
    EXPECT_FALSE(crop.isEmpty()) << aspect;
  }
}

TEST_F(DetectionTest, PicturesTheDetectorCannotUseGiveASoundCrop) {
  struct Case {
    std::string name;
    Bitmap32 picture;
  } cases[] = {
      {"one pixel", Bitmap32(1, 1, 0xFFFF0000u)},
      {"smaller than a face", test::noisePicture(19, 12, 2, true)},
      {"one row", test::noisePicture(900, 1, 3, true)},
      {"one column", test::noisePicture(1, 900, 4, true)},
      {"an even grey", Bitmap32(800, 600, 0xFF808080u)},
      // A 20:1 panorama with the portrait at its right end.
      {"a 20:1 panorama", test::portraitOnCanvas(QSize(10240, 512), QPoint(9000, 0), 1)},
      {"a 1:20 strip", test::portraitOnCanvas(QSize(512, 10240), QPoint(0, 300), 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Subjects found = detector.detect(c.picture);
    const QSize size(c.picture.width(), c.picture.height());
    for (double aspect : {1.0 / 3, 1.0, 3.0}) {
      const QRect crop = ChooseCrop(found, size, aspect);
      EXPECT_TRUE(QRect(QPoint(0, 0), size).contains(crop)) << aspect;
      EXPECT_FALSE(crop.isEmpty()) << aspect;
    }
  }
  EXPECT_TRUE(detector.detect(Bitmap32(800, 600, 0xFF808080u)).empty()) << "nothing stands out";
}

// Without the detector's files photos are centred, and the user is told once.
TEST(FaceDetectorFilesTest, MissingOrDamagedCascadesAreToldOnceAndCentre) {
  QTemporaryDir dir;
  QFile damaged(dir.filePath("damaged.xml"));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  damaged.write("<?xml version=\"1.0\"?><opencv_storage><cascade>broken");
  damaged.close();
  struct Case {
    std::string name;
    CascadeFiles files;
  } cases[] = {
      {"missing", CascadeFiles{}},
      {"profile missing", CascadeFiles{FindCascades().frontal, QString()}},
      {"damaged", CascadeFiles{damaged.fileName(), damaged.fileName()}},
      {"not a file", CascadeFiles{dir.path(), dir.path()}},
  };
  const Bitmap32 picture = test::portraitOnCanvas(QSize(1200, 800), QPoint(600, 0), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SubjectFraming framing(QString(), c.files);
    test::RecordingPrompter prompter;
    EXPECT_FALSE(framing.available(prompter));
    EXPECT_FALSE(framing.available(prompter));
    ASSERT_EQ(prompter.entries.size(), 1u) << "said once";
    EXPECT_EQ(prompter.entries[0].kind, "information");
    EXPECT_EQ(prompter.entries[0].text, kFaceDetectorMissingText);
    EXPECT_TRUE(framing.subjectsOf(picture, QString()).empty());
  }
}

TEST(FaceDetectorFilesTest, TheDataFoldersAreSearched) {
  QTemporaryDir data;
  {
    // The tests' own folder replaces every other.
    test::ScopedEnvironment env("FOTELLE_CASCADE_DIR", QFile::encodeName(data.path()));
    EXPECT_EQ(CascadeFolders(), QStringList{data.path()});
    EXPECT_FALSE(FindCascades().complete());
  }
  // An installed program finds the files in the system's data folders too,
  // wherever OpenCV's data went on the building machine.
  test::ScopedEnvironment env("XDG_DATA_DIRS", QFile::encodeName(data.path()));
  EXPECT_TRUE(CascadeFolders().contains(QDir(data.path()).filePath("opencv4")));
}

}  // namespace
}  // namespace fotelle::framing
