// Making a collage on the page: photos as ordinary photo layers where the
// layout puts them, in one undo step; unreadable photos named and left out.

#include "commands/collage.h"
#include "commands/placing.h"
#include "support/document_state.h"
#include "support/edit_fixture.h"
#include "support/exif_jpeg.h"

#include <QFileInfo>

namespace fotelle::test {
namespace {

class CollageTest : public EditFixture {
 protected:
  QString photo(const QString& name, int w, int h, uint32_t seed = 3) {
    const QString path = files.filePath(name);
    SavePictureFile(path, noisePicture(w, h, seed, true));
    return path;
  }
  static std::vector<CollagePhoto> photosOf(const QStringList& paths) {
    std::vector<CollagePhoto> list;
    for (const QString& p : paths) list.push_back({p, 1.0});
    return list;
  }
  static layout::Options options(layout::Mode mode = layout::Mode::Rows) {
    layout::Options o;
    o.mode = mode;
    o.spacing = 20;
    o.margin = 40;
    return o;
  }
  QTemporaryDir files;
};

TEST_F(CollageTest, PlacesEachPhotoAsAPhotoLayerWhereTheLayoutSays) {
  addPhoto({0, 0, 100, 100});  // a layer already on the page stays under the collage
  const QStringList paths = {photo("a.jpg", 300, 200), photo("b.png", 200, 300, 4),
                             photo("c.jpg", 400, 100, 5), photo("d.bmp", 300, 300, 6)};
  const CollageResult result = MakeCollage(context, photosOf(paths), options());
  ASSERT_EQ(result.layers.size(), 4u);
  EXPECT_TRUE(result.skipped.isEmpty());
  EXPECT_TRUE(prompter.entries.empty());

  const layout::Layout expected =
      layout::ComputeLayout(3000, 2400, {{1.5, 1}, {2.0 / 3, 1}, {4.0, 1}, {1.0, 1}}, options());
  for (size_t i = 0; i < 4; ++i) {
    const TNewRotLayer* l = result.layers[i];
    SCOPED_TRACE(paths[qsizetype(i)].toStdString());
    EXPECT_EQ(l->Kind, lkPhoto);
    EXPECT_EQ(l->SourceName, QFileInfo(paths[qsizetype(i)]).absoluteFilePath());
    EXPECT_EQ(l->OriginalName, QFileInfo(paths[qsizetype(i)]).fileName());
    const layout::PixelRect& f = expected.photos[i].frame;
    EXPECT_EQ(l->Location,
              (FloatRect{float(f.left), float(f.top), float(f.right()), float(f.bottom())}));
    // The crop shows the frame's shape, so the photo is not stretched.
    EXPECT_NEAR(double(l->CropRect.width()) / l->CropRect.height(), double(f.width) / f.height,
                0.01);
    EXPECT_NE(l->Rubberband, nullptr) << "the new layers are selected";
    EXPECT_EQ(l->index(), int(i) + 1);
  }
  EXPECT_EQ(history.undoDepth(), 1);
  EXPECT_EQ(history.current().Kind, ukLayersAdded);
  EXPECT_EQ(hooks.modified, true);
}

TEST_F(CollageTest, OneUndoRemovesTheWholeCollageAndRedoBringsItBack) {
  addPhoto({0, 0, 100, 100});
  const DocumentState before = stateOf(document);
  QStringList paths;
  for (int i = 0; i < 7; ++i) paths << photo(QString("p%1.jpg").arg(i), 120 + 30 * i, 160, i);
  ASSERT_EQ(MakeCollage(context, photosOf(paths), options(layout::Mode::Mosaic)).layers.size(), 7u);
  DeselectAll(document);
  const DocumentState made = stateOf(document);
  undo();
  EXPECT_EQ(stateOf(document), before) << firstDifference(stateOf(document), before);
  EXPECT_FALSE(history.canUndo());
  redo();
  DeselectAll(document);
  EXPECT_EQ(stateOf(document), made) << firstDifference(stateOf(document), made);
}

TEST_F(CollageTest, APageFrameOnTopStaysOnTopAndUndoLeavesItWhereItWas) {
  addPhoto({0, 0, 100, 100});
  ASSERT_TRUE(SetPageFrame(context, "Gold", "wide.frm"));
  const int frameAt = document.FrameLayer->index();
  const QStringList paths = {photo("a.jpg", 300, 200), photo("b.jpg", 200, 300)};
  const CollageResult result = MakeCollage(context, photosOf(paths), options());
  ASSERT_EQ(result.layers.size(), 2u);
  EXPECT_EQ(document.FrameLayer->index(), frameAt + 2);
  for (const TNewRotLayer* l : result.layers) EXPECT_LT(l->index(), frameAt + 2);
  undo();
  EXPECT_EQ(document.FrameLayer->index(), frameAt);
  EXPECT_EQ(contentCount(), 2);
}

TEST_F(CollageTest, UnreadablePhotosAreNamedInOneMessageAndLeftOut) {
  const QString bad = files.filePath("broken.jpg");
  writeFile(bad, "this is not a picture");
  const QString missing = files.filePath("gone.jpg");
  const QStringList paths = {photo("a.jpg", 300, 200), bad, photo("b.jpg", 200, 300), missing};
  const CollageResult result = MakeCollage(context, photosOf(paths), options());
  EXPECT_EQ(result.layers.size(), 2u);
  EXPECT_EQ(result.skipped, (QStringList{bad, missing}));
  ASSERT_EQ(prompter.entries.size(), 1u);
  EXPECT_EQ(prompter.entries[0].text, kCollageSkippedText);
  EXPECT_TRUE(prompter.entries[0].detail.contains("broken.jpg"))
      << prompter.entries[0].detail.toStdString();
  EXPECT_TRUE(prompter.entries[0].detail.contains("gone.jpg"))
      << prompter.entries[0].detail.toStdString();
  EXPECT_EQ(history.undoDepth(), 1);
}

TEST_F(CollageTest, NothingChangesWhenNoPhotoIsReadableOrThePageIsTooSmall) {
  const QString bad = files.filePath("broken.png");
  writeFile(bad, "no");
  EXPECT_TRUE(MakeCollage(context, photosOf({bad}), options()).layers.empty());
  EXPECT_TRUE(MakeCollage(context, {}, options()).layers.empty());
  layout::Options tooWide = options();
  tooWide.spacing = 5000;
  EXPECT_TRUE(
      MakeCollage(context, photosOf({photo("a.jpg", 30, 20), photo("b.jpg", 20, 30)}), tooWide)
          .layers.empty());
  EXPECT_EQ(contentCount(), 0);
  EXPECT_FALSE(history.canUndo());
  ASSERT_EQ(prompter.errors().size(), 3);
  EXPECT_EQ(prompter.errors()[1], "There are no photos to lay out.");
  EXPECT_TRUE(prompter.errors()[2].contains("too small")) << prompter.errors()[2].toStdString();
}

TEST_F(CollageTest, APhotoTurnedByItsExifOrientationIsLaidOutUpright) {
  // Stored 60 x 40, turned a quarter (orientation 6): the photo is 40 x 60.
  const QString turned = files.filePath("turned.jpg");
  ExifSpec exif;
  exif.orientation = 6;
  writeFile(turned, jpegWithExif(markedPicture(60, 40, 0xFF2060A0u, 0xFFE0C020u), exif));
  const CollageResult result =
      MakeCollage(context, photosOf({turned}), options(layout::Mode::Mosaic));
  ASSERT_EQ(result.layers.size(), 1u);
  const TNewRotLayer* l = result.layers[0];
  EXPECT_EQ(l->Bitmap.width(), 40);
  EXPECT_EQ(l->Bitmap.height(), 60);
  EXPECT_NEAR(l->Location.width() / l->Location.height(), 40.0 / 60, 0.005);
}

}  // namespace
}  // namespace fotelle::test
