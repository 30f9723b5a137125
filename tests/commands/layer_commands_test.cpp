// The commands on the selected layers, each with its undo step.

#include "commands/layer_commands.h"
#include "support/document_state.h"
#include "support/edit_fixture.h"

#include <functional>

namespace fotelle::test {
namespace {

// Runs each layer command on a few small layers and compares stacking order, selection and
// document state before the command, after it, and after undo and redo. addFour() fills an empty
// document so that layers[i] is the layer at index i. Undoing a delete makes new layers, so
// pointers in layers[] to deleted ones must not be used again; tests look up the replacement with
// layerAt(). order() lists the layers bottom first without their selection frames, which share the
// collection and have to stay above all layers.
class LayerCommandsTest : public EditFixture {
 protected:
  // Four photos at positions 0..3, each with its own picture.
  void addFour() {
    // Each location is 400 by 300, the proportions of the 40 by 30 picture, and a different last
    // argument gives each layer a picture of its own.
    for (int i = 0; i < 4; ++i) {
      layers[i] =
          addPhoto({float(100 * i), 50, float(100 * i + 400), 350}, 40, 30, uint32_t(i + 1));
    }
  }
  std::vector<TNewRotLayer*> order() const {
    std::vector<TNewRotLayer*> out;
    for (int i = 0; i < document.Layers.count(); ++i)
      if (TNewRotLayer* l = layerAt(i)) out.push_back(l);
    return out;
  }
  void expectFramesAboveCollage() const {
    // Walks from the bottom up. Once a frame has been passed, a layer further up breaks the order;
    // frames among themselves are not compared here.
    bool frameSeen = false;
    for (int i = 0; i < document.Layers.count(); ++i) {
      if (document.Layers.frameAt(i)) frameSeen = true;
      if (layerAt(i)) {
        EXPECT_FALSE(frameSeen) << "a collage layer above a selection frame at " << i;
      }
    }
  }
  TNewRotLayer* layers[4] = {};
  LayerClipboard clipboard;
};

TEST_F(LayerCommandsTest, DeleteSkipsLockedLayersAndUndoRestoresAtTheOldIndex) {
  addFour();
  layers[1]->Locked = true;
  select({layers[1], layers[2]});
  const DocumentState before = stateOf(document);
  DeleteLayers(context);
  // Layer 2 is gone while layer 1, selected but locked, keeps its place. The pointers can still be
  // compared because none of the three was destroyed.
  EXPECT_EQ(order(), (std::vector<TNewRotLayer*>{layers[0], layers[1], layers[3]}));
  EXPECT_NE(layers[1]->Rubberband, nullptr) << "the locked layer stays selected";
  EXPECT_EQ(hooks.modified, true);
  EXPECT_EQ(hooks.undoEnabled, true);
  EXPECT_EQ(hooks.redoEnabled, false);
  undo();
  EXPECT_EQ(stateOf(document), before);
  // Looked up by index because layers[2] was destroyed; the layer now at index 2 is a new one.
  EXPECT_NE(layerAt(2)->Rubberband, nullptr) << "the restored layer is selected";
  redo();
  EXPECT_EQ(contentCount(), 3);
}

TEST_F(LayerCommandsTest, UndoOfADeleteOfTwoLayersRestoresBothPositions) {
  addFour();
  // Selected from the top down, so that the restored positions cannot depend on the order of
  // selection.
  select({layers[3], layers[1]});
  const DocumentState before = stateOf(document);
  DeleteLayers(context);
  EXPECT_EQ(contentCount(), 2);
  // count() includes selection frames, so 2 means two layers and no frame left behind.
  EXPECT_EQ(document.Layers.count(), 2) << "their frames went with them";
  undo();
  EXPECT_EQ(stateOf(document), before);
  EXPECT_NE(layerAt(1)->Rubberband, nullptr);
  EXPECT_NE(layerAt(3)->Rubberband, nullptr);
  redo();
  EXPECT_EQ(order(), (std::vector<TNewRotLayer*>{layerAt(0), layerAt(1)}));
  EXPECT_EQ(contentCount(), 2);
}

TEST_F(LayerCommandsTest, ARecreatedLayerIsOpaqueAndUnlocked) {
  addFour();
  layers[2]->Opacity = 80;
  select({layers[2]});
  DeleteLayers(context);
  undo();
  // The step builds a new layer, and opacity is not among the things it carries over: 255 comes
  // back, not the 80 set above.
  EXPECT_EQ(layerAt(2)->Opacity, 255);
  EXPECT_FALSE(layerAt(2)->Locked);
}

TEST_F(LayerCommandsTest, CopyDeletePasteTwiceShiftsBothPastesFromTheCopy) {
  addFour();
  layers[2]->Locked = true;
  select({layers[2], layers[0]});
  CopyLayers(document, clipboard);
  ASSERT_EQ(clipboard.entries.size(), 2u);
  EXPECT_EQ(clipboard.entries[0].layer.Location, layers[0]->Location) << "bottom first";
  EXPECT_TRUE(clipboard.entries[1].Locked);
  // A copy by value, since the delete below destroys layers[0].
  const FloatRect copied = layers[0]->Location;
  DeleteLayers(context);
  PasteLayers(context, clipboard);
  PasteLayers(context, clipboard);
  // Deleting takes only the unlocked layer 0, which leaves 3. Two pastes of 2 make 7, with the
  // first at indices 3 and 4 and the second at 5 and 6.
  ASSERT_EQ(contentCount(), 7);
  const FloatRect shifted{copied.Left + 5, copied.Top + 5, copied.Right + 5, copied.Bottom + 5};
  EXPECT_EQ(layerAt(3)->Location, shifted);
  // Both pastes count from the copied location. Had the first paste changed the list, the second
  // would lie 10 away.
  EXPECT_EQ(layerAt(5)->Location, shifted) << "not +10";
  EXPECT_TRUE(layerAt(6)->Locked);
  // Only the second paste is selected.
  EXPECT_EQ(layerAt(3)->Rubberband, nullptr);
  EXPECT_NE(layerAt(5)->Rubberband, nullptr);
  EXPECT_NE(layerAt(6)->Rubberband, nullptr);
  undo();
  EXPECT_EQ(contentCount(), 5) << "one click removes the whole paste";
}

TEST_F(LayerCommandsTest, PasteNearTheCanvasEdgeKeepsTheCopiedLocation) {
  struct Case {
    FloatRect at;
    bool shifted;
  } cases[] = {
      {{744, 10, 900, 100}, true},   // 749 < 800 - 50
      {{745, 10, 900, 100}, false},  // 750 is not below 750
      {{10, 545, 100, 700}, false},
      {{10, 544, 100, 700}, true},
  };
  for (const Case& k : cases) {
    document.Layers.clear();
    TNewRotLayer* l = addPhoto(k.at);
    select({l});
    CopyLayers(document, clipboard);
    PasteLayers(context, clipboard);
    const float d = k.shifted ? 5 : 0;
    EXPECT_EQ(layerAt(1)->Location,
              (FloatRect{k.at.Left + d, k.at.Top + d, k.at.Right + d, k.at.Bottom + d}))
        << k.at.Left << "," << k.at.Top;
  }
}

TEST_F(LayerCommandsTest, PasteKeepsFlipsMasksAndShadowWithoutMirroringAgain) {
  TNewRotLayer* l = addPhoto({0, 0, 400, 300});
  giveMask(l, "Shapes\\oval.msk");
  l->SetShadow(true);
  // After the flip the bitmap itself is mirrored and FlipH is set. A paste that copied the bitmap
  // and then applied the flag would turn it back, which the pixel comparison would show.
  l->FlipHorizontal(true);
  l->Opacity = 120;
  select({l});
  CopyLayers(document, clipboard);
  PasteLayers(context, clipboard);
  TNewRotLayer* p = layerAt(1);
  EXPECT_TRUE(p->FlipH);
  EXPECT_EQ(pixelsOf(p->Bitmap), pixelsOf(l->Bitmap));
  EXPECT_EQ(p->MaskName, "Shapes\\oval.msk");
  EXPECT_TRUE(p->ShadowOn);
  EXPECT_EQ(p->Opacity, 120);
  EXPECT_EQ(p->CropRect, l->CropRect);
}

TEST_F(LayerCommandsTest, CutCopiesThenDeletesAndCopyWithoutSelectionEmptiesTheList) {
  addFour();
  select({layers[1]});
  CutLayers(context, clipboard);
  EXPECT_EQ(clipboard.entries.size(), 1u);
  EXPECT_EQ(contentCount(), 3);
  // The cut removed the only selected layer, so this copy finds no selection and replaces the list
  // with an empty one.
  CopyLayers(document, clipboard);
  EXPECT_TRUE(clipboard.empty());
}

TEST_F(LayerCommandsTest, FlipTwiceRestoresPictureCropAndFlag) {
  TNewRotLayer* l = addPhoto({0, 0, 200, 300});
  l->SetCropRect({0, 0, 20, 30});  // the left half
  select({l});
  const std::vector<uint32_t> pixels = pixelsOf(l->Bitmap);
  FlipLayers(context, false);
  EXPECT_TRUE(l->FlipH);
  // The crop is mirrored within the width of 40: Left becomes 40 - 20 = 20 and Right 40 - 0 = 40.
  // In the same way the first pixel of the top row moves to column 39.
  EXPECT_EQ(l->CropRect, (IntRect{20, 0, 40, 30})) << "the same part, now on the right";
  EXPECT_EQ(l->Bitmap.pixel(39, 0), pixels[0]);
  FlipLayers(context, false);
  EXPECT_FALSE(l->FlipH);
  EXPECT_EQ(pixelsOf(l->Bitmap), pixels);
  EXPECT_EQ(l->CropRect, (IntRect{0, 0, 20, 30}));
  // Two flips are two steps. The first undo leads back to the mirrored picture and the second to
  // the start, so the single redo below ends after the first flip.
  undo();
  undo();
  EXPECT_EQ(pixelsOf(l->Bitmap), pixels);
  redo();
  EXPECT_TRUE(l->FlipH) << "undo then redo of a flip leaves it mirrored";
  EXPECT_EQ(l->CropRect, (IntRect{20, 0, 40, 30}));
}

TEST_F(LayerCommandsTest, FlipActsOnLockedLayersVertically) {
  TNewRotLayer* l = addPhoto({0, 0, 200, 300});
  l->Locked = true;
  l->SetCropRect({0, 0, 40, 10});
  select({l});
  FlipLayers(context, true);
  EXPECT_TRUE(l->FlipV);
  // Mirrored within the height of 30: the top ten rows, 0 to 10, become 20 to 30. The lock does
  // not prevent it.
  EXPECT_EQ(l->CropRect, (IntRect{0, 20, 40, 30}));
}

TEST_F(LayerCommandsTest, RotateBy90SkipsLockedLayersAndDoesNotWrap) {
  addFour();
  layers[0]->Locked = true;
  select({layers[0], layers[1]});
  for (int i = 0; i < 4; ++i) RotateLayers90(context);
  // Each call takes off 90 and the layer's angle runs on to -360, while its frame shows the same
  // direction as 0. One undo therefore gives -270.
  EXPECT_EQ(layers[1]->Angle, -360);
  EXPECT_EQ(layers[1]->Rubberband->FrameAngle, 0);
  EXPECT_EQ(layers[0]->Angle, 0);
  undo();
  EXPECT_EQ(layers[1]->Angle, -270);
}

TEST_F(LayerCommandsTest, StackingMovesAsDefined) {
  struct Case {
    const char* name;
    StackMove move;
    std::vector<int> selected;  // of layers A..E at 0..4
    std::vector<int> locked;
    std::vector<int> expected;  // the layers bottom first after the command
    bool records;
  } cases[] = {
      {"back on the bottom layer", StackMove::SendToBack, {0}, {}, {0, 1, 2, 3, 4}, false},
      {"back, two above the bottom", StackMove::SendToBack, {1, 2}, {}, {1, 2, 0, 3, 4}, true},
      {"back, separated", StackMove::SendToBack, {0, 2, 4}, {}, {0, 2, 1, 4, 3}, true},
      {"front on the top layer", StackMove::SendToFront, {4}, {}, {0, 1, 2, 3, 4}, false},
      {"front, two", StackMove::SendToFront, {1, 2}, {}, {0, 3, 1, 2, 4}, true},
      {"bottom keeps relative order", StackMove::LayerBottom, {1, 3}, {}, {1, 3, 0, 2, 4}, true},
      {"top keeps relative order", StackMove::LayerTop, {0, 2}, {}, {1, 3, 4, 0, 2}, true},
      {"locked layers stay", StackMove::LayerTop, {0, 2}, {2}, {1, 2, 3, 4, 0}, true},
      {"all locked: nothing", StackMove::LayerBottom, {3}, {3}, {0, 1, 2, 3, 4}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    document.Layers.clear();
    history.Clear();
    std::vector<TNewRotLayer*> abc;
    for (int i = 0; i < 5; ++i) abc.push_back(addPhoto({0, 0, 100, 100}, 8, 8, uint32_t(i + 1)));
    for (int i : k.locked) abc[size_t(i)]->Locked = true;
    for (int i : k.selected) SelectLayer(document, abc[size_t(i)]);
    const DocumentState before = stateOf(document);
    RestackLayers(context, k.move);
    std::vector<TNewRotLayer*> expected;
    for (int i : k.expected) expected.push_back(abc[size_t(i)]);
    EXPECT_EQ(order(), expected);
    EXPECT_EQ(history.canUndo(), k.records);
    expectFramesAboveCollage();
    // In cases that record nothing the history is empty, so undo and redo must leave the order
    // alone.
    undo();
    EXPECT_EQ(stateOf(document), before);
    redo();
    if (k.records) {
      // Compares pointers, so a redone move has to place the same layer objects and not copies of
      // them.
      EXPECT_EQ(order(), expected);
    }
  }
}

TEST_F(LayerCommandsTest, LayerTopPutsMoversAboveThePageFrame) {
  addFour();
  TNewRotLayer* frame = document.addContentLayer(Bitmap32(30, 24, 0x80FF0000u), lkFrame,
                                                 {0, 0, 3000, 2400}, "Gold\\wide.frm");
  select({layers[1], layers[3]});
  // Puts the page frame above the four photos first, so that the movers really have to pass it.
  document.KeepFrameOnTop();
  RestackLayers(context, StackMove::LayerTop);
  EXPECT_EQ(order(),
            (std::vector<TNewRotLayer*>{layers[0], layers[2], frame, layers[1], layers[3]}));
  expectFramesAboveCollage();
  // Five layers fill indices 0 to 4, so the selection frames start at 5, in the same order as the
  // layers they belong to.
  EXPECT_EQ(document.Layers.frameAt(5)->ChildLayer, layers[1]);
  EXPECT_EQ(document.Layers.frameAt(6)->ChildLayer, layers[3]);
}

TEST_F(LayerCommandsTest, LockUnlockAndTheirUndo) {
  addFour();
  select({layers[0], layers[1]});
  LockLayers(context, false);
  EXPECT_FALSE(history.canUndo()) << "unlock without locked layers records nothing";
  // The hook was not called at all: a command that finds nothing to change does not mark the
  // document as modified.
  EXPECT_FALSE(hooks.modified.has_value());
  LockLayers(context, true);
  EXPECT_TRUE(layers[0]->Locked && layers[1]->Locked);
  // The frame keeps its own Locked flag, so locking and undoing have to change both.
  EXPECT_TRUE(layers[0]->Rubberband->Locked);
  undo();
  EXPECT_FALSE(layers[0]->Locked || layers[1]->Locked);
  EXPECT_FALSE(layers[1]->Rubberband->Locked);
}

// Handles to a layer and to its selection frame, after each command: a handle
// is empty exactly when its layer is gone, and an undo that brings a deleted
// layer back makes a new layer, so the old handle stays empty.
TEST_F(LayerCommandsTest, HandlesKnowWhenTheirLayerIsGone) {
  struct Case {
    const char* name;
    std::function<void()> command;
    bool layerKept, frameKept;
  };
  const Case cases[] = {
      {"delete", [&] { DeleteLayers(context); }, false, false},
      {"cut", [&] { CutLayers(context, clipboard); }, false, false},
      {"undo of a delete",
       [&] {
         DeleteLayers(context);
         undo();
       },
       false, false},
      {"redo of an add",
       [&] {
         // The paste moves the selection to the new layer, so layer 1 survives but loses its
         // frame. Undo and redo then act on the pasted layer only.
         PasteLayers(context, clipboard);  // the copy list holds layer 1
         undo();
         redo();
       },
       true, false},
      {"send to front", [&] { RestackLayers(context, StackMove::SendToFront); }, true, true},
      {"lock", [&] { LockLayers(context, true); }, true, true},
      {"deselect", [&] { DeselectAll(document); }, true, false},
      {"new page", [&] { document.Layers.clear(); }, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The history is kept between cases. That works because each command undoes and redoes only
    // the step it has just recorded.
    document.Layers.clear();
    addFour();
    select({layers[1]});
    CopyLayers(document, clipboard);
    const LayerHandle<TNewRotLayer> layer = layers[1];
    const LayerHandle<TRotRubberbandLayer> frame = layers[1]->Rubberband;
    ASSERT_TRUE(layer && frame);
    c.command();
    EXPECT_EQ(bool(layer), c.layerKept);
    EXPECT_EQ(bool(frame), c.frameKept);
    // layers[1] may be compared only when the layer survived; otherwise it points to a destroyed
    // object.
    if (c.layerKept) {
      EXPECT_EQ(layer.get(), layers[1]);
    }
  }
  // A layer no collection owns has no handle to give.
  TNewRotLayer alone;
  EXPECT_FALSE(LayerHandle<TNewRotLayer>(&alone));
}

TEST_F(LayerCommandsTest, DeleteMaskAndSubFrameRecordNamesForUndo) {
  addFour();
  giveMask(layers[0], "Shapes\\oval.msk");
  giveSubFrame(layers[1], "Gold\\thin.frm");
  select({layers[0], layers[1], layers[2]});
  const DocumentState before = stateOf(document);
  DeleteMasks(context);
  DeleteSubFrames(context);
  EXPECT_TRUE(layers[0]->MaskBitmap.empty());
  EXPECT_TRUE(layers[1]->SubFrameBitmap.empty());
  EXPECT_TRUE(layers[1]->SubFrameName.isEmpty());
  DeleteMasks(context);  // nothing left: an empty step
  EXPECT_TRUE(history.canUndo());
  // Three commands made three steps, the empty one included, so it takes three undos to reach the
  // masks again.
  undo();
  undo();
  undo();
  EXPECT_EQ(stateOf(document), before);
  EXPECT_TRUE(prompter.entries.empty());
}

TEST_F(LayerCommandsTest, DeleteShadowKeepsItsSettingsAndRecordsNothing) {
  TNewRotLayer* l = addPhoto({0, 0, 400, 300});
  l->ShadowOffsetX = 17;
  l->SetShadow(true);
  select({l});
  DeleteShadows(context);
  // Only the flag is cleared, so switching the shadow on again would find the offset of 17. The
  // document counts as modified even though there is no step to undo.
  EXPECT_FALSE(l->ShadowOn);
  EXPECT_EQ(l->ShadowOffsetX, 17);
  EXPECT_FALSE(history.canUndo());
  EXPECT_EQ(hooks.modified, true);
}

TEST_F(LayerCommandsTest, SelectAllSelectsEveryCollageLayerButThePageFrame) {
  addFour();
  document.addContentLayer(Bitmap32(30, 24, 0x80FF0000u), lkFrame, {0, 0, 3000, 2400});
  select({layers[2]});
  SelectAll(document);
  // Five layers give four frames: the page frame is left out, and layer 2, selected before, does
  // not get a second one.
  EXPECT_EQ(SelectionFrames(document).size(), 4u);
  EXPECT_EQ(document.FrameLayer->Rubberband, nullptr);
  DeselectAll(document);
  EXPECT_EQ(document.Layers.count(), 5);
}

TEST_F(LayerCommandsTest, SelectedPhotoFramesShowThePanMark) {
  QDir(program.path()).mkpath("resource");
  SavePngFile(program.filePath("cursor.png"), Bitmap32(9, 9, 0xFF000000u));
  SavePngFile(program.filePath("resource/lock.png"), Bitmap32(7, 7, 0xFF000000u));
  // Loaded before the first SelectLayer, so that the frames made below get these marks. The
  // pictures are 9 and 7 pixels wide, which lets the width identify the lock mark.
  document.Selection.marks = SelectionMarks::load(program.path());
  int created = 0;
  document.Selection.frameCreated = [&](TRotRubberbandLayer&) { ++created; };
  TNewRotLayer* p = addPhoto({0, 0, 400, 300});
  TNewRotLayer* t = addPhoto({0, 0, 400, 300}, 40, 30, 1, lkText);
  TRotRubberbandLayer* pf = SelectLayer(document, p);
  TRotRubberbandLayer* tf = SelectLayer(document, t);
  SelectLayer(document, p);  // again: no second frame
  // Three calls, two frames: selecting p again makes no frame, so the callback does not run a
  // third time.
  EXPECT_EQ(created, 2);
  EXPECT_TRUE(pf->Options & FrameOptions::PanMark);
  EXPECT_FALSE(tf->Options & FrameOptions::PanMark);
  EXPECT_FALSE(pf->Options & FrameOptions::Outline);
  EXPECT_EQ(pf->RotateCursor, kRotateCursorId);
  EXPECT_EQ(pf->LockMark.width(), 7);
  EXPECT_TRUE(pf->WarningMark.empty()) << "no warning.png";
  EXPECT_FALSE(SyncRubberband(document, tf));
}

}  // namespace
}  // namespace fotelle::test
