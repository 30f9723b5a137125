// Photos entering a slot framed on their subject: a portrait dropped into
// slots of three shapes, into a flipped slot, as a webcam picture and into a
// collage; Reframe after the user's own pan; the face detector's files
// missing.

#include "commands/collage.h"
#include "commands/framing_commands.h"
#include "commands/placing.h"
#include "commands/property_dialogs.h"
#include "framing/subject_framing.h"
#include "support/document_state.h"
#include "support/edit_fixture.h"
#include "support/portrait.h"

#include <string>

namespace fotelle::test {
namespace {

// Tells whether a crop contains the whole rectangle. A crop's Right and Bottom name its last
// pixel, hence the + 1 against the rectangle's end: one at x 0 with width 10 ends at 10 and fits a
// crop from 0 to 9.
bool shows(const IntRect& crop, const QRect& r) {
  return r.left() >= crop.Left && r.top() >= crop.Top && r.x() + r.width() <= crop.Right + 1 &&
         r.y() + r.height() <= crop.Bottom + 1;
}

// Runs placing commands with subject framing switched on, using portraits whose face position is
// known. Tests write a portrait with portraitFile(), add an empty slot with addPlaceholder(), fill
// it with drop() and check the crop with shows(). The framing object belongs to the fixture and
// the context merely points to it, so its count of analyses starts afresh in each test.
class FramingCommandsTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    context.framing = &framing;
  }
  // The portrait, twice its size, at `at` on a 2400 x 1600 canvas, as a JPEG.
  QString portraitFile(const QString& name, QPoint at) {
    const QString path = files.filePath(name);
    SaveJpegFile(path, portraitOnCanvas(kCanvas, at, 2));
    return path;
  }
  TNewRotLayer* addPlaceholder(const FloatRect& at) {
    TNewRotLayer* l = document.addContentLayer(Bitmap32(10, 10, 0xFFFFFFFFu), lkPlaceholder, at);
    // The last pixel of a 10 pixel side is 9, so this crop shows the whole placeholder.
    l->CropRect = {0, 0, 9, 9};
    l->Refresh();
    return l;
  }
  // The point (0, 0) lies outside the slots used here, which start at 100, so it is the slot
  // passed in that decides where the photo goes. The local copy keeps the caller's pointer out of
  // DropPhoto's reach.
  TNewRotLayer* drop(TNewRotLayer* slot, const QString& path) {
    TNewRotLayer* target = slot;
    return DropPhoto(context, path, QPointF(0, 0), target);
  }

  static constexpr QSize kCanvas{2400, 1600};
  // The doubled portrait is 1024 pixels on a side, so x = 1376 puts it flush right, and y = (1600
  // - 1024) / 2 = 288 centres it vertically.
  static constexpr QPoint kRight{2400 - 1024, 288};  // at the right edge, half way down
  // Must be declared before framing, whose initializer asks it for a path. Members are destroyed
  // in reverse, so the framing object also goes before the folder is removed.
  QTemporaryDir files;
  framing::SubjectFraming framing{files.filePath("Framing.sqlite")};
};

TEST_F(FramingCommandsTest, APortraitDroppedIntoASlotKeepsHerFaceWhereACentredCropLostIt) {
  // Each place lies off the middle in the direction the slot cuts. A 300 x 900 slot takes about
  // 533 of the 2400 pixels at full height, so a centred crop runs from about 933 to 1467, while a
  // portrait at the right edge starts at 1376.
  struct Case {
    std::string name;
    QPoint at;
    FloatRect slot;
  } cases[] = {
      {"tall slot, face at the right edge", kRight, {100, 100, 400, 1000}},
      {"tall slot, face at the top left", {0, 0}, {100, 100, 400, 1000}},
      {"tall slot, face at the bottom left", {0, 576}, {100, 100, 400, 1000}},
      {"wide slot, face at the top", {688, 0}, {100, 100, 1000, 400}},
      {"wide slot, face at the top right", {1376, 0}, {100, 100, 1000, 400}},
      {"square slot, face at the left edge", {0, 288}, {100, 100, 700, 700}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same file name is written again in each round with the portrait elsewhere, so a result
    // kept from an earlier round would give a wrong crop.
    const QString path = portraitFile("p.jpg", c.at);
    // The portrait's own rectangles, scaled by 2 and moved to where it was drawn, give the face
    // and head in canvas pixels.
    const QRect face = onCanvas(kPortraitFace, c.at, 2), head = onCanvas(kPortraitHead, c.at, 2);
    TNewRotLayer* framed = addPlaceholder(c.slot);
    ASSERT_EQ(drop(framed, path), framed);
    EXPECT_TRUE(shows(framed->CropRect, face));
    EXPECT_TRUE(shows(framed->CropRect, head)) << "with her hair";
    EXPECT_NEAR(double(framed->CropRect.width()) / framed->CropRect.height(),
                double(c.slot.width()) / c.slot.height(), 0.01);

    // The same file in the same slot with framing off is the control: it proves that the case
    // really needs framing. The switch goes back on for the next round.
    context.frameSubjects = false;
    TNewRotLayer* centred = addPlaceholder(c.slot);
    ASSERT_EQ(drop(centred, path), centred);
    context.frameSubjects = true;
    EXPECT_FALSE(shows(centred->CropRect, face)) << "a centred crop cuts her off here";
    EXPECT_EQ(centred->CropRect.width(), framed->CropRect.width()) << "only the place differs";
  }
  EXPECT_TRUE(prompter.entries.empty());
}

TEST_F(FramingCommandsTest, AFlippedSlotAndAWebcamPictureAreFramedToo) {
  const QString path = portraitFile("p.jpg", kRight);
  const QRect face = onCanvas(kPortraitFace, kRight, 2);
  TNewRotLayer* flipped = addPlaceholder({100, 100, 400, 1000});
  // Set before the drop, because the crop is chosen while the photo enters the slot.
  flipped->FlipH = true;
  ASSERT_EQ(drop(flipped, path), flipped);
  // The layer shows the picture mirrored, so her face is at the left.
  const QRect mirrored(kCanvas.width() - face.x() - face.width(), face.y(), face.width(),
                       face.height());
  // The crop counts in the mirrored picture, where x becomes 2400 - x - width: the portrait from
  // 1376 to 2400 now lies from 0 to 1024.
  EXPECT_TRUE(shows(flipped->CropRect, mirrored));

  // A webcam picture has no file: it is analysed as it comes.
  const Bitmap32 captured = portraitOnCanvas(kCanvas, kRight, 2);
  TNewRotLayer* slot = addPlaceholder({100, 100, 400, 1000});
  // The drop above has already run an analysis, so the webcam picture is measured against this
  // count.
  const int before = framing.analysesRun();
  ASSERT_TRUE(ReplacePicture(context, *slot, captured));
  EXPECT_TRUE(shows(slot->CropRect, face));
  EXPECT_EQ(framing.analysesRun(), before + 1);
}

TEST_F(FramingCommandsTest, APhotoIsAnalysedOnceHoweverOftenItIsPlaced) {
  const QString path = portraitFile("p.jpg", kRight);
  // Three slots, one file: the second and third drop must reuse the first result.
  for (int i = 0; i < 3; ++i) drop(addPlaceholder({100, 100, 400, 1000}), path);
  EXPECT_EQ(framing.analysesRun(), 1);

  // Several slots at once (a fill): analysed where it is read, ahead, once,
  // and cropped as a drop crops it.
  const QString other = portraitFile("q.jpg", {0, 0});
  TNewRotLayer* dropped = addPlaceholder({100, 100, 1000, 400});
  std::vector<TNewRotLayer*> targets = {addPlaceholder({100, 100, 1000, 400}),
                                        addPlaceholder({100, 100, 1000, 400})};
  // Two slots filled with one new file raise the count by one, from 1 to 2.
  EXPECT_EQ(ReplacePictures(context, targets, {other, other}), 2);
  EXPECT_EQ(framing.analysesRun(), 2);
  // The single drop comes last and finds the result of the fill, so the count stays at 2 while its
  // crop serves as the reference for both targets.
  drop(dropped, other);
  EXPECT_EQ(targets[0]->CropRect, dropped->CropRect);
  EXPECT_EQ(targets[1]->CropRect, dropped->CropRect);
  EXPECT_EQ(framing.analysesRun(), 2);
}

TEST_F(FramingCommandsTest, ReframeGivesBackTheFramedCropAfterAPanAsOneStep) {
  const QString path = portraitFile("p.jpg", kRight);
  TNewRotLayer* photo = addPlaceholder({100, 100, 400, 1000});
  ASSERT_EQ(drop(photo, path), photo);
  const IntRect framed = photo->CropRect;
  // The user's own pan to the left edge stays until Reframe.
  const IntRect panned{0, 0, framed.width(), framed.Bottom};
  ASSERT_TRUE(ApplyCrop(context, *photo, panned));
  const DocumentState before = stateOf(document);
  // The drop and the pan come earlier in the history, so the depth is compared with this value and
  // not with a fixed number.
  const int steps = history.undoDepth();
  ASSERT_TRUE(Reframe(context, *photo));
  EXPECT_EQ(photo->CropRect, framed);
  EXPECT_EQ(history.undoDepth(), steps + 1) << "one step";
  EXPECT_EQ(history.current().Kind, ukCrop);
  const DocumentState after = stateOf(document);
  undo();
  EXPECT_EQ(stateOf(document), before);
  // Undo leads back to the user's pan, not to the crop the drop made.
  EXPECT_EQ(photo->CropRect, panned);
  redo();
  EXPECT_EQ(stateOf(document), after);
  EXPECT_FALSE(Reframe(context, *photo)) << "already framed: no step";
  EXPECT_EQ(history.undoDepth(), steps + 1);

  // Off, Reframe centres, as a photo entering the slot would be.
  context.frameSubjects = false;
  ASSERT_TRUE(Reframe(context, *photo));
  // The crop covers width() + 1 pixels. With 533 of them, Left is (2400 - 533) / 2 = 933, rounded
  // down.
  EXPECT_EQ(photo->CropRect.Left, (kCanvas.width() - (framed.width() + 1)) / 2);
  context.frameSubjects = true;

  // Framing is on again while the crop is still centred, so there would be something to change;
  // the refusal must come from the lock.
  photo->Locked = true;
  EXPECT_FALSE(Reframe(context, *photo)) << "a locked photo is left alone";
  TNewRotLayer* clipart =
      document.addContentLayer(noisePicture(40, 30, 2, true), lkClipart, {0, 0, 40, 30});
  EXPECT_FALSE(Reframe(context, *clipart));
}

TEST_F(FramingCommandsTest, ACollageCropsEachPhotoOnItsSubject) {
  const QString portrait = portraitFile("p.jpg", kRight);
  const QString other = files.filePath("o.png");
  SavePngFile(other, Bitmap32(300, 600, 0xFF446688u));
  layout::Options o;
  o.mode = layout::Mode::Grid;  // cells cut photos without a limit
  // The plain single-colour picture has no face and fills the other two cells, so the portrait is
  // the one photo whose crop is checked for a subject.
  const std::vector<CollagePhoto> photos = {{portrait, 1.0}, {other, 1.0}, {other, 1.0}};
  const CollageResult framed = MakeCollage(context, photos, o);
  ASSERT_EQ(framed.layers.size(), 3u);
  const QRect face = onCanvas(kPortraitFace, kRight, 2);
  EXPECT_TRUE(shows(framed.layers[0]->CropRect, face));

  context.frameSubjects = false;
  // A second collage from the same files and options, so the two first layers can differ in
  // nothing but where the crop lies.
  const CollageResult centred = MakeCollage(context, photos, o);
  const IntRect c = centred.layers[0]->CropRect, f = framed.layers[0]->CropRect;
  EXPECT_EQ(QSize(c.width(), c.height()), QSize(f.width(), f.height())) << "the layout's cut";
  EXPECT_NEAR(c.Left, (kCanvas.width() - c.width()) / 2.0, 1.0) << "about the middle";
  EXPECT_FALSE(shows(c, face));

  // The mosaic shows every photo whole: nothing to frame, nothing analysed.
  context.frameSubjects = true;
  const int analysed = framing.analysesRun();
  o.mode = layout::Mode::Mosaic;
  // The portrait is written under a new name and place, so an analysis would have to run afresh
  // and would show in the count.
  ASSERT_EQ(
      MakeCollage(context, {{portraitFile("m.jpg", {0, 0}), 1.0}, {other, 1.0}}, o).layers.size(),
      2u);
  EXPECT_EQ(framing.analysesRun(), analysed);
}

TEST_F(FramingCommandsTest, WithoutTheDetectorsFilesPhotosAreCentredAndTheUserToldOnce) {
  // Takes the place of the fixture's object, with no detector files given, so no face can be
  // found.
  framing::SubjectFraming blind(QString(), framing::CascadeFiles{});
  context.framing = &blind;
  const QString path = portraitFile("p.jpg", kRight);
  for (int i = 0; i < 2; ++i) {
    TNewRotLayer* slot = addPlaceholder({100, 100, 400, 1000});
    ASSERT_EQ(drop(slot, path), slot);
    // The photo still enters the slot, with the same centred crop as when framing is off.
    EXPECT_EQ(slot->CropRect.Left, (kCanvas.width() - (slot->CropRect.width() + 1)) / 2);
  }
  // One message for two drops: the missing detector is reported at the first and not repeated.
  ASSERT_EQ(prompter.entries.size(), 1u);
  EXPECT_EQ(prompter.entries[0].text, framing::kFaceDetectorMissingText);
}

}  // namespace
}  // namespace fotelle::test
