// Making a collage on the page: photos as ordinary photo layers where the
// layout puts them, in one undo step; unreadable photos named and left out.

#include "commands/collage.h"
#include "commands/placing.h"
#include "support/document_state.h"
#include "support/edit_fixture.h"
#include "support/exif_jpeg.h"

#include <QFile>
#include <QFileInfo>

namespace fotelle::test {
namespace {

// Gives each test a page with its editing context, from EditFixture, and a temporary folder of its
// own for the photo files it writes. A test writes files with photo(), turns their paths into
// entries with photosOf() and hands those to MakeCollage with options(). It then compares the
// layers, the history and the prompter's entries with what it expects.
class CollageTest : public EditFixture {
 protected:
  // The seed varies the noise, so files of one size can still hold different pictures.
  QString photo(const QString& name, int w, int h, uint32_t seed = 3) {
    const QString path = files.filePath(name);
    SavePictureFile(path, noisePicture(w, h, seed, true));
    return path;
  }
  // No layer is set on these entries, which marks them as files to load and not as photos already
  // on the page.
  static std::vector<CollagePhoto> photosOf(const QStringList& paths) {
    std::vector<CollagePhoto> list;
    for (const QString& p : paths) list.push_back({p, 1.0});
    return list;
  }
  // Spacing and margin are fixed here because the tests compute the expected layout from the same
  // values; a change reaches both sides.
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
  // Four shapes and three file formats in one collage, so a mix-up in the order of the photos
  // would show in the frames.
  const QStringList paths = {photo("a.jpg", 300, 200), photo("b.png", 200, 300, 4),
                             photo("c.jpg", 400, 100, 5), photo("d.bmp", 300, 300, 6)};
  const CollageResult result = MakeCollage(context, photosOf(paths), options());
  ASSERT_EQ(result.layers.size(), 4u);
  EXPECT_TRUE(result.skipped.isEmpty());
  EXPECT_TRUE(prompter.entries.empty());

  // The ratios are width over height of the files above: 300/200 = 1.5, 200/300 = 2/3, 400/100 = 4
  // and 300/300 = 1. Computing the layout here checks that MakeCollage passes on the page size,
  // shapes and options and uses the frames unchanged; the layout's own arithmetic is not under
  // test.
  const layout::Layout expected =
      layout::ComputeLayout(3000, 2400, {{1.5, 1}, {2.0 / 3, 1}, {4.0, 1}, {1.0, 1}}, options());
  for (size_t i = 0; i < 4; ++i) {
    const TNewRotLayer* l = result.layers[i];
    SCOPED_TRACE(paths[qsizetype(i)].toStdString());
    EXPECT_EQ(l->Kind, lkPhoto);
    EXPECT_EQ(l->SourceName, QFileInfo(paths[qsizetype(i)]).absoluteFilePath());
    EXPECT_EQ(l->OriginalName, QFileInfo(paths[qsizetype(i)]).fileName());
    const layout::PixelRect& f = expected.photos[i].frame;
    // Compared exactly: frames are whole pixels, and a float holds whole numbers of this size
    // without rounding.
    EXPECT_EQ(l->Location,
              (FloatRect{float(f.left), float(f.top), float(f.right()), float(f.bottom())}));
    // The crop shows the frame's shape, so the photo is not stretched.
    EXPECT_NEAR(double(l->CropRect.width()) / l->CropRect.height(), double(f.width) / f.height,
                0.01);
    EXPECT_NE(l->Rubberband, nullptr) << "the new layers are selected";
    // The layer added first holds index 0, so the collage fills 1 to 4 in the order of the paths.
    EXPECT_EQ(l->index(), int(i) + 1);
  }
  // One step for four layers; the photo added by the fixture leaves no step of its own.
  EXPECT_EQ(history.undoDepth(), 1);
  EXPECT_EQ(history.current().Kind, ukLayersAdded);
  EXPECT_EQ(hooks.modified, true);
}

TEST_F(CollageTest, OneUndoRemovesTheWholeCollageAndRedoBringsItBack) {
  addPhoto({0, 0, 100, 100});
  const DocumentState before = stateOf(document);
  QStringList paths;
  // Widths run from 120 to 300 at a height of 160, so the seven photos range from upright (0.75)
  // to wide (1.875).
  for (int i = 0; i < 7; ++i) paths << photo(QString("p%1.jpg").arg(i), 120 + 30 * i, 160, i);
  ASSERT_EQ(MakeCollage(context, photosOf(paths), options(layout::Mode::Mosaic)).layers.size(), 7u);
  // MakeCollage leaves its layers selected. Deselecting here and again after the redo keeps the
  // selection out of the comparison.
  DeselectAll(document);
  const DocumentState made = stateOf(document);
  undo();
  EXPECT_EQ(stateOf(document), before) << firstDifference(stateOf(document), before);
  // The collage was the sole step, so nothing is left to undo, and no layer has left a step
  // behind.
  EXPECT_FALSE(history.canUndo());
  redo();
  DeselectAll(document);
  EXPECT_EQ(stateOf(document), made) << firstDifference(stateOf(document), made);
}

TEST_F(CollageTest, APageFrameOnTopStaysOnTopAndUndoLeavesItWhereItWas) {
  addPhoto({0, 0, 100, 100});
  ASSERT_TRUE(SetPageFrame(context, "Gold", "wide.frm"));
  // Read before the collage: the two new photos must slip in beneath the frame and push it up by
  // exactly two.
  const int frameAt = document.FrameLayer->index();
  const QStringList paths = {photo("a.jpg", 300, 200), photo("b.jpg", 200, 300)};
  const CollageResult result = MakeCollage(context, photosOf(paths), options());
  ASSERT_EQ(result.layers.size(), 2u);
  EXPECT_EQ(document.FrameLayer->index(), frameAt + 2);
  for (const TNewRotLayer* l : result.layers) EXPECT_LT(l->index(), frameAt + 2);
  undo();
  EXPECT_EQ(document.FrameLayer->index(), frameAt);
  // The first photo and the frame remain; the frame counts as content too.
  EXPECT_EQ(contentCount(), 2);
}

TEST_F(CollageTest, UnreadablePhotosAreNamedInOneMessageAndLeftOut) {
  const QString bad = files.filePath("broken.jpg");
  writeFile(bad, "this is not a picture");
  const QString missing = files.filePath("gone.jpg");
  // The bad files stand second and last, so the test also shows that a failure in the middle does
  // not stop the photos after it.
  const QStringList paths = {photo("a.jpg", 300, 200), bad, photo("b.jpg", 200, 300), missing};
  const CollageResult result = MakeCollage(context, photosOf(paths), options());
  EXPECT_EQ(result.layers.size(), 2u);
  // Skipped paths are reported in full and in the order they were given.
  EXPECT_EQ(result.skipped, (QStringList{bad, missing}));
  // Two failures, one message. The assert also guards the access to the first entry below.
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
  // The gap alone is wider than the 3000 pixel page and taller than its 2400, so two photos fit
  // neither side by side nor stacked. Both files are readable, which leaves the layout as the
  // reason for the failure.
  tooWide.spacing = 5000;
  EXPECT_TRUE(
      MakeCollage(context, photosOf({photo("a.jpg", 30, 20), photo("b.jpg", 20, 30)}), tooWide)
          .layers.empty());
  EXPECT_EQ(contentCount(), 0);
  EXPECT_FALSE(history.canUndo());
  // One error for each of the three calls, in call order, so entry 1 belongs to the empty list and
  // entry 2 to the wide spacing.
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
  // The loaded bitmap itself is upright, so the layout and the crop can work with its width and
  // height as they are.
  EXPECT_EQ(l->Bitmap.width(), 40);
  EXPECT_EQ(l->Bitmap.height(), 60);
  // The mosaic shows photos whole, so the frame takes the photo's own shape, 40/60 = 0.67. Laid
  // out as stored it would be 60/40 = 1.5.
  EXPECT_NEAR(l->Location.width() / l->Location.height(), 40.0 / 60, 0.005);
}

// Re-arranging the page: its photo layers are moved and cropped in place,
// keeping their masks and shadows, a locked one stays, and one undo gives
// every place, crop and angle back.
TEST_F(CollageTest, RearrangingMovesThePagesPhotosInPlaceAsOneStep) {
  TNewRotLayer* wide = addPhoto({100, 100, 700, 400}, 60, 30, 1);
  TNewRotLayer* tall = addPhoto({200, 200, 500, 800}, 30, 60, 2);
  TNewRotLayer* square = addPhoto({900, 900, 1300, 1300}, 40, 40, 3);
  TNewRotLayer* locked = addPhoto({50, 50, 150, 150}, 40, 40, 4);
  locked->Locked = true;
  TNewRotLayer* clipart = addPhoto({1000, 100, 1200, 300}, 40, 40, 5, lkClipart);
  // Mask, shadow and angle are set away from their defaults, so that losing the first two, or
  // failing to reset the third, shows up below.
  giveMask(tall, "Shapes\\oval.msk");
  square->SetShadow(true);
  wide->SetAngle(30);
  // Taken after the direct edits above, which are not in the history, so one undo must lead back
  // to exactly this state, the 30 degree angle included.
  const DocumentState before = stateOf(document);

  const std::vector<CollagePhoto> photos = CollagePhotosOf(document, {});
  ASSERT_EQ(photos.size(), 3u) << "the locked photo and the clip art are left out";
  const CollageResult result = MakeCollage(context, photos, options(layout::Mode::Grid));
  // Comparing pointers proves that the same layer objects were reused, in page order, and not
  // replaced by copies.
  ASSERT_EQ(result.layers, (std::vector<TNewRotLayer*>{wide, tall, square}));
  EXPECT_EQ(contentCount(), 5) << "no layer added or taken away";
  // The shapes come from the pictures: 60/30 = 2, 30/60 = 0.5 and 40/40 = 1. The first stays 2
  // although its layer was turned by 30 degrees, since the collage sets it upright.
  const layout::Layout expected = layout::ComputeLayout(3000, 2400, {{2.0, 1}, {0.5, 1}, {1.0, 1}},
                                                        options(layout::Mode::Grid));
  for (size_t i = 0; i < 3; ++i) {
    const layout::PixelRect& f = expected.photos[i].frame;
    EXPECT_EQ(result.layers[i]->Location,
              (FloatRect{float(f.left), float(f.top), float(f.right()), float(f.bottom())}));
    EXPECT_EQ(result.layers[i]->Angle, 0) << "upright in its frame";
  }
  EXPECT_EQ(tall->MaskName, "Shapes\\oval.msk");
  EXPECT_TRUE(square->ShadowOn);
  EXPECT_EQ(locked->Location, (FloatRect{50, 50, 150, 150}));
  EXPECT_EQ(clipart->Location, (FloatRect{1000, 100, 1200, 300}));
  EXPECT_EQ(history.undoDepth(), 1);
  EXPECT_EQ(hooks.modified, true);

  DeselectAll(document);
  const DocumentState made = stateOf(document);
  undo();
  EXPECT_EQ(stateOf(document), before) << firstDifference(stateOf(document), before);
  redo();
  DeselectAll(document);
  EXPECT_EQ(stateOf(document), made) << firstDifference(stateOf(document), made);
}

// Photos of the page and new ones in one collage: one undo takes the new ones
// away and puts the page's back, with a page frame on top staying on top.
TEST_F(CollageTest, ThePagesPhotosAndNewOnesAreOneStep) {
  TNewRotLayer* onPage = addPhoto({100, 100, 700, 400}, 60, 30, 1);
  ASSERT_TRUE(SetPageFrame(context, "Gold", "wide.frm"));
  // Drops the step made by adding the frame, so that the depth of 1 checked below counts the
  // collage alone.
  history.Clear();
  const DocumentState before = stateOf(document);
  const QStringList chosen = {photo("a.jpg", 300, 200), photo("b.jpg", 200, 300, 4)};
  const CollageResult result =
      MakeCollage(context, CollagePhotosOf(document, chosen), options(layout::Mode::Mosaic));
  ASSERT_EQ(result.layers.size(), 3u);
  // Photos from the page come before the chosen files.
  EXPECT_EQ(result.layers[0], onPage);
  // Without a real move, the undo check below would prove nothing about putting the layer back.
  EXPECT_NE(onPage->Location, (FloatRect{100, 100, 700, 400}));
  EXPECT_EQ(contentCount(), 4);
  EXPECT_EQ(document.Layers.contentAt(3), document.FrameLayer) << "the frame stays on top";
  EXPECT_EQ(history.undoDepth(), 1);
  DeselectAll(document);
  const DocumentState made = stateOf(document);
  undo();
  EXPECT_EQ(stateOf(document), before) << firstDifference(stateOf(document), before);
  redo();
  DeselectAll(document);
  EXPECT_EQ(stateOf(document), made) << firstDifference(stateOf(document), made);
}

// A chosen file joins the page's photos unless a layer already shows it: by
// its path, or, after a save made the source the project's copy, by its name
// and size.
TEST_F(CollageTest, ChosenFilesTheLayersShowAreNotLaidOutTwice) {
  // All four pictures are 300 x 200 and differ in their noise, so their dimensions cannot tell
  // them apart.
  const QString shown = photo("shown.jpg", 300, 200);
  const QString saved = photo("saved.jpg", 300, 200, 5);
  const QString namesake = photo("namesake.jpg", 300, 200, 6);
  const QString fresh = photo("fresh.jpg", 300, 200, 7);
  QTemporaryDir project;
  ASSERT_TRUE(QFile::copy(saved, project.filePath("saved.jpg")));
  // Shares the name of the chosen photo but holds 26 bytes of text, so the file sizes differ and
  // the two must not be taken for the same photo.
  writeFile(project.filePath("namesake.jpg"), "another photo of that name");

  // Sets the two names a photo layer carries, the full path of its source and its original file
  // name, without loading the file; the picture and place do not matter here.
  const auto layerOf = [&](const QString& source, const QString& original) {
    TNewRotLayer* l = addPhoto({0, 0, 100, 100});
    l->SourceName = source;
    l->OriginalName = original;
    return l;
  };
  TNewRotLayer* a = layerOf(shown, "shown.jpg");
  TNewRotLayer* b = layerOf(project.filePath("saved.jpg"), "saved.jpg");
  TNewRotLayer* c = layerOf(project.filePath("namesake.jpg"), "namesake.jpg");
  // It must stay in the collage as a photo of the page, and its empty names must not match a
  // chosen file.
  TNewRotLayer* unnamed = layerOf({}, {});  // a webcam picture: no file at all

  const std::vector<CollagePhoto> photos =
      CollagePhotosOf(document, {shown, saved, namesake, fresh});
  std::vector<TNewRotLayer*> layers;
  QStringList added;
  // An entry holds either a layer of the page or the path of a file still to load; the null layer
  // tells them apart.
  for (const CollagePhoto& p : photos) {
    if (p.layer.get() != nullptr) {
      layers.push_back(p.layer.get());
    } else {
      added << p.path;
    }
  }
  // Every photo layer stays, including those that no chosen file matches. Of the files, the first
  // two are dropped as already shown, and the rest keep their order.
  EXPECT_EQ(layers, (std::vector<TNewRotLayer*>{a, b, c, unnamed}));
  EXPECT_EQ(added, (QStringList{namesake, fresh})) << "a name alone is not the same photo";
}

}  // namespace
}  // namespace fotelle::test
