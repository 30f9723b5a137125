// Finding the missing pictures of a project again in a folder the user picks.

#include "persistence/relink.h"
#include "imaging/picture_file.h"
#include "persistence/project_io.h"
#include "support/recording_prompter.h"
#include "support/test_pictures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fotelle {
namespace {

// A moved photo is found by its name, copied back into the project, and the
// project opened again shows it where it was.
TEST(RelinkTest, AMovedPhotoIsFoundAndTheReopenedProjectShowsIt) {
  QTemporaryDir work;
  test::RecordingPrompter prompter;
  const Translator texts;
  const Bitmap32 picture = test::noisePicture(80, 60, 4, true);
  SavePngFile(work.filePath("a.png"), picture);
  SavePngFile(work.filePath("b.png"), Bitmap32(40, 30, 0xFF00FF00u));
  const QString file = work.filePath("Trip.fcg");
  {
    Document d;
    d.Settings.Width = 400;
    d.Settings.Height = 300;
    d.RebuildPage(false, QSize(), prompter);
    Bitmap32 a, b;
    LoadPictureFile(work.filePath("a.png"), a, prompter);
    LoadPictureFile(work.filePath("b.png"), b, prompter);
    d.addContentLayer(a, lkPhoto, {10, 10, 170, 130}, work.filePath("a.png"))->SetAngle(20);
    d.addContentLayer(b, lkPhoto, {200, 50, 280, 110}, work.filePath("b.png"));
    TFileHead head = defaultFileHead();
    QString path;
    ProjectContext c{d, head, path, work.path(), prompter, texts, QSize(800, 600)};
    ASSERT_TRUE(SaveProject(c, file, false));
  }
  // The bottom photo's copy is moved into a folder tree of the user's.
  QDir(work.path()).mkpath("elsewhere/deeper");
  ASSERT_TRUE(QFile::rename(work.filePath("Trip_FCG/UserImage/1.png"),
                            work.filePath("elsewhere/deeper/1.png")));

  Document opened;
  TFileHead head;
  QString path;
  ProjectContext c{opened, head, path, work.path(), prompter, texts, QSize(800, 600)};
  ASSERT_TRUE(OpenProject(c, file, false));
  EXPECT_EQ(opened.Layers.count(), 1);
  ASSERT_EQ(c.missingPictures.size(), 1u);
  EXPECT_EQ(c.missingPictures[0].name, "1.png");
  EXPECT_TRUE(c.missingPictures[0].inProject);

  EXPECT_EQ(RelinkMissingPictures(c.missingPictures, work.filePath("elsewhere")),
            QStringList{"1.png"});
  ASSERT_TRUE(OpenProject(c, file, false));
  EXPECT_TRUE(c.missingPictures.empty());
  ASSERT_EQ(opened.Layers.count(), 2);
  const TNewRotLayer* photo = opened.Layers.contentAt(0);
  EXPECT_FLOAT_EQ(photo->Angle, 20.0f);
  EXPECT_EQ(test::pixelsOf(photo->Bitmap), test::pixelsOf(picture));
}

// A photo keeps the name the user chose it by: saved beside the project's
// copies, shown by the relink box, found by it in the user's folder (a decoy
// of the same size beside it), and given back to the reopened layer.
TEST(RelinkTest, APhotoIsKnownByItsOwnFileNameAcrossSaves) {
  QTemporaryDir work;
  test::RecordingPrompter prompter;
  const Translator texts;
  const Bitmap32 picture = test::noisePicture(80, 60, 5, true);
  SavePngFile(work.filePath("bird.png"), picture);
  const QString file = work.filePath("Birds.fcg");
  {
    Document d;
    d.Settings.Width = 400;
    d.Settings.Height = 300;
    d.RebuildPage(false, QSize(), prompter);
    TNewRotLayer* photo =
        d.addContentLayer(picture, lkPhoto, {10, 10, 170, 130}, work.filePath("bird.png"));
    photo->OriginalName = "bird.png";
    TFileHead head = defaultFileHead();
    QString path;
    ProjectContext c{d, head, path, work.path(), prompter, texts, QSize(800, 600)};
    ASSERT_TRUE(SaveProject(c, file, false));
    EXPECT_EQ(photo->OriginalName, "bird.png") << "the save keeps it";
  }
  QDir(work.path()).mkpath("elsewhere");
  ASSERT_TRUE(QFile::rename(work.filePath("bird.png"), work.filePath("elsewhere/bird.png")));
  SavePngFile(work.filePath("elsewhere/decoy.png"), test::noisePicture(80, 60, 6, true));
  ASSERT_TRUE(QFile::remove(work.filePath("Birds_FCG/UserImage/1.png")));

  Document opened;
  TFileHead head;
  QString path;
  ProjectContext c{opened, head, path, work.path(), prompter, texts, QSize(800, 600)};
  ASSERT_TRUE(OpenProject(c, file, false));
  ASSERT_EQ(c.missingPictures.size(), 1u);
  EXPECT_EQ(MissingPictureNames(c.missingPictures), QStringList{"bird.png"});
  EXPECT_EQ(RelinkMissingPictures(c.missingPictures, work.filePath("elsewhere")),
            QStringList{"bird.png"});
  ASSERT_TRUE(OpenProject(c, file, false));
  ASSERT_EQ(opened.Layers.count(), 1);
  EXPECT_EQ(opened.Layers.contentAt(0)->OriginalName, "bird.png");
  EXPECT_EQ(test::pixelsOf(opened.Layers.contentAt(0)->Bitmap), test::pixelsOf(picture));

  // A broken names file costs the names only.
  test::writeFile(work.filePath("Birds_FCG/Names.json"), "{\"1.png\": [");
  ASSERT_TRUE(OpenProject(c, file, false));
  ASSERT_EQ(opened.Layers.count(), 1);
  EXPECT_TRUE(opened.Layers.contentAt(0)->OriginalName.isEmpty());
}

// Which file stands for a missing "3.jpg" whose layer shows the crop
// (0, 0, 40, 30), so its picture was 40 x 30.
TEST(RelinkTest, NameFirstThenSizeAndNeverAPictureTooSmallForTheCrop) {
  struct File {
    const char* name;
    int w, h;
  };
  struct Case {
    const char* what;
    std::vector<File> files;
    const char* expected;  // empty: none
  } cases[] = {
      {"same name", {{"x/3.jpg", 40, 30}, {"other.jpg", 40, 30}}, "x/3.jpg"},
      {"the name ignores case", {{"3.JPG", 40, 30}}, "3.JPG"},
      {"of two by that name the one of the crop's size",
       {{"a/3.jpg", 80, 60}, {"b/3.jpg", 40, 30}},
       "b/3.jpg"},
      {"a larger one of that name still holds the crop", {{"a/3.jpg", 80, 60}}, "a/3.jpg"},
      {"too small for the crop", {{"3.jpg", 20, 30}}, ""},
      {"by size when no name matches",
       {{"holiday.jpg", 40, 30}, {"big.jpg", 80, 60}},
       "holiday.jpg"},
      {"two of that size: neither", {{"one.jpg", 40, 30}, {"two.jpg", 40, 30}}, ""},
      {"by size only of the same kind", {{"holiday.png", 40, 30}}, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    QTemporaryDir search;
    for (const File& f : k.files) {
      const QString target = search.filePath(f.name);
      QDir().mkpath(QFileInfo(target).absolutePath());
      SavePictureFile(target, Bitmap32(f.w, f.h, 0xFF808080u));
    }
    MissingPicture m;
    m.name = "3.jpg";
    m.expected = "/nowhere/UserImage/3.jpg";
    m.inProject = true;
    m.cropRight = 40;
    m.cropBottom = 30;
    const QString found = FindMissingPicture(m, search.path());
    EXPECT_EQ(found, *k.expected ? search.filePath(k.expected) : QString());
  }
}

}  // namespace
}  // namespace fotelle
