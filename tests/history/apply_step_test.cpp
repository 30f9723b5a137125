// Undo and Redo of each kind of step, recorded here by hand the way the
// commands record them.

#include "history/apply_step.h"
#include "history/layer_snapshot.h"
#include "support/document_state.h"
#include "support/edit_fixture.h"

namespace fotelle::test {
namespace {

using HistoryTest = EditFixture;

// With an empty history both calls still report their control as disabled, but undo stops before
// reporting whether the document is modified, so that hook never receives a value.
TEST_F(HistoryTest, NothingToUndoOrRedoOnlyDisablesTheControl) {
  undo();
  EXPECT_EQ(hooks.undoEnabled, false);
  EXPECT_FALSE(hooks.modified.has_value());
  redo();
  EXPECT_EQ(hooks.redoEnabled, false);
}

// The step is recorded first and the layer is then changed by hand to match its After half, so
// undo starts from the state a real edit would leave. Undo and redo must carry the whole
// placement: location, angle, text scale, both alignments and the selection frame round the layer.
TEST_F(HistoryTest, GeometryOfATextLayerRestoresPlacementAndShowsIt) {
  TNewRotLayer* text = addPhoto({100, 100, 300, 200}, 40, 30, 1, lkText);
  text->TextStyle = TextStyleRecord{};
  text->TextStyle->HAlign = 1;
  text->TextStyle->VAlign = 2;
  SelectLayer(document, text);
  GeometryNode node;
  node.Index = text->index();
  node.LocationBefore = text->Location;
  node.AngleBefore = 0;
  node.Before = TextPlacement::of(*text);
  node.LocationAfter = {50, 60, 450, 260};
  node.AngleAfter = 30;
  // After starts as a copy of Before, so only the horizontal scale and the two alignments differ
  // between the halves.
  node.After = node.Before;
  node.After.TextScaleX = 2.0f;
  node.After.HAlign = node.After.VAlign = 3;
  history.Push(ukGeometry).append(node);
  text->SetLocation(node.LocationAfter);
  text->SetAngle(30);
  *text->TextStyle = TextStyleRecord{false, 0, 1, {}, 2.0f, 1.0f, 3, 3, 0};

  undo();
  EXPECT_EQ(text->Location, (FloatRect{100, 100, 300, 200}));
  EXPECT_EQ(text->Angle, 0);
  EXPECT_EQ(text->TextStyle->TextScaleX, 1.0f);
  // The hook gets the horizontal alignment first, then the vertical one: 1 and 2 from Before here,
  // 3 and 3 from After once redone.
  EXPECT_EQ(hooks.placements.back(), std::make_pair(1, 2));
  EXPECT_EQ(text->Rubberband->Location, text->Location);
  EXPECT_EQ(hooks.redoEnabled, true);
  EXPECT_EQ(hooks.modified, false) << "back at the state the history started saved in";

  redo();
  EXPECT_EQ(hooks.modified, true);
  EXPECT_EQ(text->Location, (FloatRect{50, 60, 450, 260}));
  EXPECT_EQ(text->Rubberband->FrameAngle, 30);
  EXPECT_EQ(hooks.placements.back(), std::make_pair(3, 3));
}

TEST_F(HistoryTest, NodesNamingNoContentLayerAreSkipped) {
  TNewRotLayer* l = addPhoto({0, 0, 100, 100});
  SelectLayer(document, l);  // position 1 is its selection frame
  UndoStep& step = history.Push(ukOpacity);
  // Position 1 holds a layer that is no content layer and 7 lies past the end of the list. The
  // valid node for position 0 comes last, so a step that stopped at the first unusable node would
  // leave the opacity unchanged and fail the checks below.
  step.append(OpacityNode{1, 10, 20});
  step.append(OpacityNode{7, 10, 20});
  step.append(OpacityNode{0, 30, 40});
  undo();
  EXPECT_EQ(l->Opacity, 30);
  redo();
  EXPECT_EQ(l->Opacity, 40);
}

// A picture half with a file name is loaded from that file, and one without a name takes the
// bitmap stored in the node. The two nodes cover both ways back within one step.
TEST_F(HistoryTest, PictureStepReloadsFilesAndUsesStoredCopiesOtherwise) {
  const QString file = program.filePath("photo.png");
  const Bitmap32 original = noisePicture(40, 30, 9, true);
  SavePngFile(file, original);
  TNewRotLayer* fromFile = addPhoto({0, 0, 400, 300}, 40, 30, 9);
  fromFile->SourceName = file;
  TNewRotLayer* copyOnly = addPhoto({0, 0, 400, 300}, 40, 30, 10);
  const Bitmap32 copyBefore = copyOnly->Bitmap;
  const Bitmap32 filtered = noisePicture(40, 30, 11, true);

  UndoStep& step = history.Push(ukPicture);
  // Before has a name and no bitmap, so undo must read photo.png. After has a bitmap and no name,
  // so redo must also clear the layer's SourceName, or the filtered picture would still claim to
  // be the file.
  PictureNode a{fromFile->index(),
                {file, {}, {0, 0, 40, 30}, lkPhoto, {}},
                {{}, filtered, {0, 0, 40, 30}, lkPhoto, {}}};
  // Neither half names a file. The smaller crop in Before, 2 to 38 across and 2 to 28 down, shows
  // that undo restores the crop along with the pixels.
  PictureNode b{copyOnly->index(),
                {{}, copyBefore, {2, 2, 38, 28}, lkPhoto, {}},
                {{}, filtered, {0, 0, 40, 30}, lkPhoto, {}}};
  step.append(a);
  step.append(b);
  fromFile->Bitmap = filtered;
  fromFile->SourceName.clear();
  copyOnly->Bitmap = filtered;

  undo();
  // The pixels are compared by value because a picture decoded from disk has a buffer of its own.
  // The stored copy further down must share its buffer instead, which shows that it was not
  // duplicated.
  EXPECT_EQ(pixelsOf(fromFile->Bitmap), pixelsOf(original));
  EXPECT_EQ(fromFile->SourceName, file);
  EXPECT_TRUE(copyOnly->Bitmap.sharesPixelsWith(copyBefore));
  EXPECT_EQ(copyOnly->CropRect, (IntRect{2, 2, 38, 28}));
  // The hook counts restored layers, not steps: one undo with two nodes gives 2.
  EXPECT_EQ(hooks.picturesRestored, 2);
  redo();
  EXPECT_TRUE(fromFile->Bitmap.sharesPixelsWith(filtered));
  EXPECT_TRUE(fromFile->SourceName.isEmpty());
}

// The file holds the pixels as they were before the flip, while the layer still has its flip set.
// Loading the file must therefore mirror it again: 1, 2 on disk becomes 2, 1 in the layer.
TEST_F(HistoryTest, PictureFromAFlippedPhotoComesBackMirrored) {
  const QString file = program.filePath("photo.png");
  SavePngFile(file, pictureOf({{0xFF000001u, 0xFF000002u}}));
  TNewRotLayer* l = document.addContentLayer(pictureOf({{0xFF000001u, 0xFF000002u}}), lkPhoto,
                                             {0, 0, 20, 10}, file);
  l->FlipHorizontal(true);
  history.Push(ukPicture).append(
      PictureNode{0,
                  {file, {}, l->CropRect, lkPhoto, {}},
                  {{}, pictureOf({{0xFF000009u, 0xFF000009u}}), l->CropRect, lkPhoto, {}}});
  l->Bitmap = pictureOf({{0xFF000009u, 0xFF000009u}});
  undo();
  EXPECT_EQ(pixelsOf(l->Bitmap), (std::vector<uint32_t>{0xFF000002u, 0xFF000001u}));
}

TEST_F(HistoryTest, PictureStepBackToPlaceholderAndMissingFile) {
  TNewRotLayer* l = addPhoto({0, 0, 100, 100});
  const Bitmap32 shown = l->Bitmap;
  UndoStep& step = history.Push(ukPicture);
  // Before has neither a file nor a stored bitmap, so undo has to make the placeholder's picture
  // itself. With a crop ending at 9 the result is expected to be 10 pixels wide and opaque white
  // inside.
  step.append(PictureNode{0,
                          {{}, {}, {0, 0, 9, 9}, lkPlaceholder, {}},
                          {program.filePath("gone.jpg"), {}, {0, 0, 40, 30}, lkPhoto, {}}});
  undo();
  EXPECT_EQ(l->Kind, lkPlaceholder);
  EXPECT_EQ(l->Bitmap.width(), 10);
  EXPECT_EQ(l->Bitmap.pixel(3, 3), 0xFFFFFFFFu);
  // Redo names a file that has gone: the loader says so, the step goes on and
  // the layer keeps a picture.
  redo();
  EXPECT_EQ(prompter.errors().size(), 1);
  EXPECT_EQ(l->Kind, lkPhoto);
  EXPECT_FALSE(l->Bitmap.empty());
  (void)shown;
}

// These nodes hold only names, so undo and redo have to fetch the bitmaps from the library again.
// An empty name means no mask, and it must clear the bitmap as well as the name without reporting
// an error.
TEST_F(HistoryTest, MaskAndSubFrameStepsReadTheLibrary) {
  TNewRotLayer* a = addPhoto({0, 0, 400, 300});
  TNewRotLayer* b = addPhoto({0, 0, 400, 300}, 40, 30, 2);
  history.Push(ukMask).append(NameChangeNode{a->index(), {}, "Shapes\\oval.msk"});
  giveMask(a, "Shapes\\oval.msk");
  history.Push(ukSubFrame).append(NameChangeNode{b->index(), "Gold\\wide.frm", "Gold\\thin.frm"});
  giveSubFrame(b, "Gold\\thin.frm");

  undo();  // the sub-frame goes back to the wide one
  EXPECT_EQ(b->SubFrameName, "Gold\\wide.frm");
  EXPECT_EQ(b->SubFrameBitmap.width(), 60);
  EXPECT_TRUE(b->SubFrameMask.empty()) << "wide.frm has no colour mask";
  undo();
  EXPECT_TRUE(a->MaskBitmap.empty());
  EXPECT_TRUE(a->MaskName.isEmpty());
  // Redo runs in the order of recording, so the mask on the first photo returns before the
  // sub-frame on the second.
  redo();
  EXPECT_EQ(a->MaskName, "Shapes\\oval.msk");
  EXPECT_EQ(a->MaskBitmap.width(), 40);
  redo();
  EXPECT_EQ(b->SubFrameName, "Gold\\thin.frm");
  EXPECT_FALSE(b->SubFrameMask.empty());
  EXPECT_TRUE(prompter.errors().isEmpty());
}

TEST_F(HistoryTest, UnreadableMaskIsReportedAndTheRestOfTheStepApplies) {
  TNewRotLayer* a = addPhoto({0, 0, 400, 300});
  TNewRotLayer* b = addPhoto({0, 0, 400, 300}, 40, 30, 2);
  // The failing node is placed before the good one, so the second layer gets its mask only if the
  // step carries on after an error.
  UndoStep& step = history.Push(ukMask);
  step.append(NameChangeNode{a->index(), "Shapes\\missing.msk", {}});
  step.append(NameChangeNode{b->index(), "Shapes\\square.msk", {}});
  // This file exists but cannot be decoded, a different failure from the missing file in the step
  // above. Its step was pushed last, so it is undone first.
  writeFile(program.filePath("Masks/Shapes/broken.msk"), "not a jpeg");
  history.Push(ukMask).append(NameChangeNode{a->index(), "Shapes\\broken.msk", {}});

  int notified = 0;
  // The listener is set after the layers have been added, so it counts only what the undos cause.
  // The first undo changes no layer and must not notify.
  document.Layers.setChangeListener([&](unsigned) { ++notified; });
  undo();  // broken file
  EXPECT_EQ(prompter.errors().size(), 1);
  EXPECT_TRUE(a->MaskBitmap.empty());
  undo();  // missing file for a, b gets its mask
  EXPECT_EQ(prompter.errors().size(), 2);
  EXPECT_TRUE(a->MaskBitmap.empty());
  EXPECT_EQ(b->MaskName, "Shapes\\square.msk");
  EXPECT_EQ(notified, 1) << "one repaint, at the end of the step that changed a layer";
}

TEST_F(HistoryTest, CropShadowOpacityAndLockSteps) {
  TNewRotLayer* l = addPhoto({0, 0, 400, 300});
  SelectLayer(document, l);
  // Only the crop is also carried out on the layer. The shadow, opacity and lock steps are just
  // recorded, so their new values can reach the layer only through redo.
  history.Push(ukCrop).append(CropNode{0, {0, 0, 40, 30}, {10, 5, 30, 25}});
  l->SetCropRect({10, 5, 30, 25});
  // A ShadowNode takes the new state first and the old one second, as LockNode does below, while
  // CropNode and OpacityNode take the old value first. Swapping the two would make undo apply the
  // change and redo remove it.
  ShadowNode shadow{0, {12, 14, 50, 4, 0x000000FF, true}, ShadowState::of(*l)};
  history.Push(ukShadow).append(shadow);
  history.Push(ukOpacity).append(OpacityNode{0, 255, 100});
  history.Push(ukLock).append(LockNode{0, true, false});
  redo();  // nothing to redo
  for (int i = 0; i < 4; ++i) undo();
  EXPECT_EQ(l->CropRect, (IntRect{0, 0, 40, 30}));
  for (int i = 0; i < 4; ++i) redo();
  EXPECT_EQ(l->CropRect, (IntRect{10, 5, 30, 25}));
  EXPECT_TRUE(l->ShadowOn);
  EXPECT_EQ(l->ShadowOffsetX, 12);
  EXPECT_EQ(l->ShadowSoftness, 4);
  EXPECT_EQ(l->ShadowColor, 0xFFFF0000u) << "a colour value with red in the low byte";
  EXPECT_EQ(l->Opacity, 100);
  EXPECT_TRUE(l->Locked);
  // The selection frame keeps a lock state of its own, which has to follow the layer in both
  // directions.
  EXPECT_TRUE(l->Rubberband->Locked);
  undo();
  EXPECT_FALSE(l->Rubberband->Locked);
}

TEST_F(HistoryTest, PageFrameStepsCreateReplaceAndRemoveTheFrame) {
  TNewRotLayer* photo = addPhoto({0, 0, 400, 300});
  SelectLayer(document, photo);
  // The first name is the new frame and the second the old one. An empty old name means there was
  // no frame before, so undoing this step has to remove the layer.
  history.Push(ukPageFrame).append(PageFrameNode{"Gold\\thin.frm", {}, {}, {}});
  history.Push(ukPageFrame).append(PageFrameNode{"Gold\\wide.frm", "Gold\\thin.frm", {}, {}});
  // StepBack moves the position in the history without touching the document. The steps were never
  // carried out, so this makes the document and the history agree before the first redo.
  history.StepBack();
  history.StepBack();
  redo();
  ASSERT_NE(document.FrameLayer, nullptr);
  EXPECT_EQ(document.FrameLayer->SourceName, "Gold\\thin.frm");
  EXPECT_EQ(document.FrameLayer->index(), 1) << "above the photo, below its selection frame";
  EXPECT_EQ(document.FrameLayer->Location, (FloatRect{0, 0, 3000, 2400}));
  redo();
  EXPECT_EQ(document.FrameLayer->SourceName, "Gold\\wide.frm");
  // The second redo replaces the frame instead of adding another: the photo and one frame make 2.
  EXPECT_EQ(contentCount(), 2);
  undo();
  undo();
  EXPECT_EQ(document.FrameLayer, nullptr);
  EXPECT_EQ(contentCount(), 1);
}

TEST_F(HistoryTest, TextAndTextResizeSteps) {
  TNewRotLayer* t = addPhoto({10, 10, 50, 40}, 40, 30, 1, lkText);
  t->Text = "old";
  t->Font = LayerFont{"Sans", 100, 0xFF, 0};
  t->TextStyle = TextStyleRecord{};
  SelectLayer(document, t);
  TextNode node;
  node.Index = 0;
  node.Before = {t->Bitmap, t->CropRect, t->Location, t->Font, 0, "old", false, 0, 1, {}, 0, {}};
  const Bitmap32 wide = noisePicture(80, 30, 5, true);
  node.After = {wide,
                {0, 0, 80, 30},
                {10, 10, 90, 40},
                LayerFont{"Serif", 100, 0, 2},
                1,
                "older",
                true,
                0xFF00,
                6,
                "tex.jpg",
                1,
                {}};
  history.Push(ukText).append(node);
  // The layer still shows the old text, so the history is moved back to match it, and redo then
  // applies After for the first time.
  history.StepBack();
  redo();
  EXPECT_EQ(t->Text, "older");
  EXPECT_EQ(t->Location, (FloatRect{10, 10, 90, 40}));
  EXPECT_EQ(t->Font->name, "Serif");
  EXPECT_TRUE(t->TextStyle->OutlineOn);
  EXPECT_EQ(t->TextStyle->ParaAlign, 1);
  EXPECT_TRUE(hooks.texts.empty()) << "redo leaves the text box alone";
  undo();
  EXPECT_EQ(t->Text, "old");
  EXPECT_EQ(hooks.texts, std::vector<QString>{"old"});
  // The centre is worked out again from the restored bitmap: half of 40 by 30 is 20, 15.
  EXPECT_EQ(t->BitmapCenter, QPointF(20, 15));

  TextResizeNode resize;
  resize.Index = 0;
  resize.Before = {t->Bitmap, t->Location, 0, 100, 1, 1, 1, 1};
  resize.After = {noisePicture(80, 60, 6, true), {10, 10, 90, 70}, 15, 200, 1, 1, 3, 3};
  history.Push(ukTextResize).append(resize);
  history.StepBack();
  redo();
  EXPECT_EQ(t->Font->size, 200);
  // The resize node carries no crop, so the crop must become the whole of the new 80 by 60 bitmap.
  EXPECT_EQ(t->CropRect, (IntRect{0, 0, 80, 60}));
  EXPECT_EQ(t->Angle, 15);
  EXPECT_EQ(hooks.fontSizes.back(), 200);
  EXPECT_EQ(hooks.placements.back(), std::make_pair(3, 3));
  undo();
  EXPECT_EQ(t->Font->size, 100);
  EXPECT_EQ(t->Location, (FloatRect{10, 10, 50, 40}));
}

TEST_F(HistoryTest, SnapshotRestoresEverythingButOpacityFlipsAndLock) {
  TNewRotLayer* l = addPhoto({5, 6, 405, 306});
  giveMask(l, "Shapes\\oval.msk");
  giveSubFrame(l, "Gold\\thin.frm");
  l->ShadowOffsetX = 4;
  l->SetShadow(true);
  l->SetCropRect({1, 2, 39, 28});
  l->Angle = 12;
  l->FlipHorizontal(true);
  l->Locked = true;
  l->Opacity = 90;
  const DocumentState before = stateOf(document);
  const LayerSnapshot s = SnapshotLayer(*l, 0);
  document.Layers.remove(l);
  // The snapshot is put into a newly made layer, so whatever matches afterwards came from the
  // snapshot and not from values left in the old object.
  TNewRotLayer* again = document.Layers.add(std::make_unique<TNewRotLayer>());
  RestoreLayer(s, *again);
  // The old layer had opacity 90, a flip and a lock, so this equality can hold only if the
  // compared state leaves those out. They are therefore checked one by one below, where they must
  // have a new layer's values.
  EXPECT_EQ(stateOf(document), before);
  EXPECT_EQ(again->Opacity, 255);
  EXPECT_FALSE(again->FlipH);
  EXPECT_FALSE(again->Locked);
}

}  // namespace
}  // namespace fotelle::test
