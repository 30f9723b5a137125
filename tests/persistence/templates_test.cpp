/*
 * Checks the loading of thumbnail pictures, the capitalising of names and the saving of an open
 * project as a template. Pictures and projects are made in a temporary folder, and a recording
 * prompter collects the messages so that the tests can count and compare them. The main save test
 * goes the whole way: it builds a document, saves it as a template, loads the thumbnail written
 * beside it and opens the result again as a template.
 */
#include "persistence/templates.h"

#include "commands/template_commands.h"
#include "core/layer_kind.h"
#include "core/new_rot_layer.h"
#include "imaging/picture_file.h"
#include "persistence/project_io.h"
#include "support/recording_prompter.h"
#include "support/test_pictures.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fotelle {
namespace {

class ThumbTest : public testing::Test {
 protected:
  QString path(const QString& name) const { return dir_.filePath(name); }
  QTemporaryDir dir_;
  test::RecordingPrompter prompter;
};

TEST_F(ThumbTest, LoadsEveryThumbnailFormatWhateverTheCaseOfItsExtension) {
  // The sides differ, so a loader that swapped them would be noticed. Only sizes are compared,
  // since not all of these formats keep the exact colours.
  const Bitmap32 picture = test::noisePicture(6, 4, 2, true);
  SaveBmpFile(path("a.BMP"), picture);
  SaveJpegFile(path("b.jpg"), picture);
  SaveJpegFile(path("c.JPEG"), picture);
  SaveGifFile(path("d.Gif"), picture);
  SavePngFile(path("e.png"), picture);
  for (const char* name : {"a.BMP", "b.jpg", "c.JPEG", "d.Gif", "e.png"}) {
    Bitmap32 loaded;
    EXPECT_TRUE(LoadThumbPicture(path(name), loaded, prompter)) << name;
    EXPECT_EQ(loaded.width(), 6) << name;
    EXPECT_EQ(loaded.height(), 4) << name;
  }
  EXPECT_TRUE(prompter.entries.empty());
}

TEST_F(ThumbTest, RefusesMissingForeignAndDamagedFilesKeepingThePicture) {
  // The content is a valid PNG under another extension. It is refused all the same, so the
  // extension decides and not the content.
  SavePngFile(path("real.tif"), test::noisePicture(3, 3));
  test::writeFile(path("broken.jpg"), "not a jpeg at all");
  test::writeFile(path("noext"), "x");
  // A folder with a picture's name counts as a missing file.
  QDir(dir_.path()).mkdir("folder.png");
  struct Case {
    const char* name;
    const char* message;  // empty: the decoder's own message
  } cases[] = {
      {"missing.jpg", kThumbMissingText},
      {"real.tif", kThumbFormatText},
      {"noext", kThumbFormatText},
      {"folder.png", kThumbMissingText},
      {"broken.jpg", ""},
  };
  for (const Case& c : cases) {
    prompter.entries.clear();
    // A bitmap with a known size and colour, to show that a failed load leaves the caller's
    // picture untouched.
    Bitmap32 kept(2, 2, 0xFF112233u);
    EXPECT_FALSE(LoadThumbPicture(path(c.name), kept, prompter)) << c.name;
    EXPECT_EQ(kept.width(), 2) << c.name;
    EXPECT_EQ(kept.pixel(1, 1), 0xFF112233u) << c.name;
    ASSERT_EQ(prompter.entries.size(), 1u) << c.name;
    EXPECT_EQ(prompter.entries[0].kind, "error");
    // The decoder's wording is not pinned; for the damaged file only the kind of message and the
    // path in its detail are checked.
    if (*c.message) {
      EXPECT_EQ(prompter.entries[0].text, c.message) << c.name;
    }
    EXPECT_EQ(prompter.entries[0].detail, path(c.name)) << c.name;
  }
}

// The rule looks at the very first character only. A digit or a space there stays, and the letter
// after it is not raised in its place.
TEST(CapitalizeTest, FirstLetterUpperOthersLowerAsciiOnly) {
  const std::pair<QString, QString> cases[] = {
      {"", ""},
      {"wedding", "Wedding"},
      {"BABY SHOWER", "Baby shower"},
      {"x", "X"},
      {"1st birthday", "1st birthday"},
      {"élan VITAL", "élan vital"},  // only ASCII letters change
      {"ÉCOLE", "École"},
      {" summer", " summer"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Capitalize(in), out) << in.toStdString();
}

class SaveAsTemplateTest : public testing::Test {
 protected:
  QString path(const QString& name) const { return dir_.filePath(name); }
  QTemporaryDir dir_;
  test::RecordingPrompter prompter;
  const Translator english;
};

// One factor serves both sides, the smaller of 135/width and 92/height, and never more than 1. For
// 3000 x 2400 that is 92/2400, which gives 115 x 92. Fractions are cut off, not rounded: 2400 x
// 3000 gives 73.6 and so 73, and 6000 x 1000 gives 22.5 and so 22.
TEST_F(SaveAsTemplateTest, WritesTheTemplateAndAThumbnailFittedInto135By92) {
  struct Case {
    int width, height;
    QSize thumb;
  } cases[] = {
      {3000, 2400, {115, 92}},
      {2400, 3000, {73, 92}},
      {6000, 1000, {135, 22}},
      {100, 60, {100, 60}},  // never enlarged
  };
  for (const Case& c : cases) {
    Document d;
    d.Settings.Width = c.width;
    d.Settings.Height = c.height;
    d.Settings.Orientation = c.height > c.width ? 1 : 0;  // portrait puts the longer side down
    // The page colour keeps red in its lowest byte, unlike the 0xFFRRGGBB pixels of a bitmap.
    d.Settings.BKColor = 0x0000FF;                        // red
    d.RebuildPage(false, QSize(), prompter);
    SaveJpegFile(path("photo.jpg"), test::noisePicture(40, 30, 5, true));
    Bitmap32 photo;
    ASSERT_TRUE(LoadPictureFile(path("photo.jpg"), photo, prompter));
    // The photo covers only the top left quarter, which leaves the bottom right corner to the page
    // colour tested below.
    d.addContentLayer(photo, lkPhoto, {0, 0, float(c.width) / 2, float(c.height) / 2},
                      path("photo.jpg"));
    TFileHead head = defaultFileHead();
    QString projectPath = path("open.fcg");
    bool modifiedCalled = false;
    ProjectContext context{d, head, projectPath, dir_.path(), prompter, english, QSize(800, 600)};
    // Records any call at all, whatever its value: saving a template must not report the open
    // project as saved or as changed.
    context.setModified = [&](bool) { modifiedCalled = true; };
    const QString file = path(QString("t%1x%2.fcg").arg(c.width).arg(c.height));
    ASSERT_TRUE(SaveAsTemplate(context, file));
    EXPECT_EQ(projectPath, path("open.fcg")) << "the open project keeps its name";
    EXPECT_FALSE(modifiedCalled) << "and its saved state";

    Bitmap32 thumb;
    ASSERT_TRUE(LoadThumbPicture(TemplateThumbPath(file), thumb, prompter));
    EXPECT_EQ(QSize(thumb.width(), thumb.height()), c.thumb) << c.width << "x" << c.height;
    // The bottom-right corner shows the red page, not the photo.
    const uint32_t corner = thumb.pixel(thumb.width() - 1, thumb.height() - 1);
    // Limits instead of exact values, because the thumbnail is a JPEG and scaled, so its colours
    // shift a little.
    EXPECT_GT(redOf(corner), 200);
    EXPECT_LT(blueOf(corner), 60);

    // It opens as a template: the photo became a placeholder with its hints.
    Document opened;
    TFileHead head2;
    QString openedPath;
    // A separate document, head and path, so that what is checked can only have come from the
    // file.
    ProjectContext context2{opened,   head2,   openedPath,     dir_.path(),
                            prompter, english, QSize(800, 600)};
    ASSERT_TRUE(OpenProject(context2, file, true));
    // Opening as a template leaves the path empty, so the document is not tied to the template's
    // file.
    EXPECT_TRUE(openedPath.isEmpty());
    ASSERT_NE(opened.Layers.contentAt(0), nullptr);
    EXPECT_EQ(opened.Layers.contentAt(0)->Kind, lkPlaceholder);
    EXPECT_EQ(opened.Layers.contentAt(0)->HintLine1, "Double Click or");
  }
  EXPECT_TRUE(prompter.errors().isEmpty()) << prompter.errors().join("; ").toStdString();
}

TEST_F(SaveAsTemplateTest, DeclinedReplacementWritesNoThumbnail) {
  Document d;
  d.RebuildPage(false, QSize(), prompter);
  TFileHead head = defaultFileHead();
  QString projectPath;
  ProjectContext context{d, head, projectPath, dir_.path(), prompter, english, QSize(800, 600)};
  // A folder of that name exists without its project file: the save asks and
  // is told No.
  QDir(dir_.path()).mkpath("t_FCG");
  // Queued before the save, which takes it as the reply to its question.
  prompter.answers.push_back(Prompter::Answer::No);
  EXPECT_FALSE(SaveAsTemplate(context, path("t.fcg")));
  // The thumbnail depends on the project being saved. Written before the question, it would remain
  // without a template beside it.
  EXPECT_FALSE(QFile::exists(path("t.jpg")));
}

}  // namespace
}  // namespace fotelle
