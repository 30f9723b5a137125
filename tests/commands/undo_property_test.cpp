// Random sequences of recorded commands on random documents: undoing all of
// them gives back the document as it was, and redoing all gives back the
// document as the sequence left it.

#include "commands/canvas_gestures.h"
#include "commands/layer_commands.h"
#include "commands/placing.h"
#include "commands/property_dialogs.h"
#include "support/document_state.h"
#include "support/random_document.h"

#include <random>

namespace fotelle::test {
namespace {

class UndoPropertyTest : public RandomDocumentFixture {
 protected:
  void SetUp() override {
    RandomDocumentFixture::SetUp();
    ConnectFrames(document, session);
  }

  void selectRandomly() {
    DeselectAll(document);
    for (int i = 0; i < document.Layers.count(); ++i) {
      TNewRotLayer* l = document.Layers.contentAt(i);
      if (l && l->Kind != lkFrame && pick(2)) SelectLayer(document, l);
    }
  }

  // A move, or a resize of a photo or clip art, as the canvas records it.
  void changeGeometry() {
    std::vector<TRotRubberbandLayer*> frames = SelectionFrames(document);
    if (frames.empty()) return;
    TNewRotLayer* l = frames[size_t(pick(int(frames.size())))]->ChildLayer;
    GeometryNode node;
    node.Index = l->index();
    node.LocationBefore = l->Location;
    node.AngleBefore = l->Angle;
    node.Before = node.After = TextPlacement::of(*l);
    node.CropBefore = l->CropRect;
    FloatRect to = l->Location;
    const float dx = coordinate(200) - 100, dy = coordinate(200) - 100;
    to = {to.Left + dx, to.Top + dy, to.Right + dx, to.Bottom + dy};
    if (l->Kind == lkPhoto || l->Kind == lkClipart) to.Right += coordinate(300) - 50;
    node.LocationAfter = to;
    node.AngleAfter = l->Angle + float(pick(3) * 10);
    const bool resized = sizeDiffers(to, l->Location);
    l->SetLocation(to);
    if (resized) l->Refresh();
    l->SetAngle(node.AngleAfter);
    node.CropAfter = l->CropRect;
    context.record(ukGeometry).append(node);
    MoveFrameToLayer(l);
  }

  // A drag of a selected layer's frame from its centre: a move, or a pan of a
  // photo's content when the centre holds its pan mark.
  void dragFrame() {
    std::vector<TRotRubberbandLayer*> frames = SelectionFrames(document);
    if (frames.empty()) return;
    TRotRubberbandLayer* frame = frames[size_t(pick(int(frames.size())))];
    const QPointF from = document.Layers.view().pageToView(frame->Location).toQRectF().center();
    const QPointF to = from + QPointF(pick(30) - 15, pick(30) - 15);
    frame->press(float(from.x()), float(from.y()));
    frame->move(float(to.x()), float(to.y()));
    frame->release(float(to.x()), float(to.y()));
  }

  void setShadows() {
    std::unique_ptr<ShadowDialogSession> dialog = ShadowDialogSession::open(context);
    if (!dialog) return;
    dialog->setOffsetX(pick(60) - 30);
    dialog->setSoftness(pick(5));
    dialog->setShadowOn(pick(3) != 0);
    dialog->apply();
  }

  void runRandomCommand() {
    switch (pick(24)) {
      case 0:
        DeleteLayers(context);
        break;
      case 1:
        CutLayers(context, clipboard);
        break;
      case 2:
        CopyLayers(document, clipboard);
        break;
      case 3:
        PasteLayers(context, clipboard);
        break;
      case 4:
        FlipLayers(context, false);
        break;
      case 5:
        FlipLayers(context, true);
        break;
      case 6:
        RotateLayers90(context);
        break;
      case 7:
        RestackLayers(context, StackMove::SendToFront);
        break;
      case 8:
        RestackLayers(context, StackMove::SendToBack);
        break;
      case 9:
        RestackLayers(context, StackMove::LayerTop);
        break;
      case 10:
        RestackLayers(context, StackMove::LayerBottom);
        break;
      case 11:
        LockLayers(context, true);
        break;
      case 12:
        LockLayers(context, false);
        break;
      case 13:
        DeleteMasks(context);
        break;
      case 14:
        DeleteSubFrames(context);
        break;
      case 15:
        GiveMaskToSelection(context, "Shapes", pick(2) ? "oval.msk" : "square.msk");
        break;
      case 16:
        GiveSubFrameToSelection(context, "Gold", pick(2) ? "thin.frm" : "wide.frm");
        break;
      case 17:
        ZoomIn(context);
        break;
      case 18:
        ZoomOut(context);
        break;
      case 19:
        SetPageFrame(context, "Gold", pick(2) ? "thin.frm" : "wide.frm");
        break;
      case 20:
        DeletePageFrame(context);
        break;
      case 21:
        dragFrame();
        break;
      case 22:
        setShadows();
        break;
      default:
        changeGeometry();
        break;
    }
  }

  // The shown pictures as a fresh build makes them: while a photo is panned
  // its view picture is cut from the whole picture at view scale, which can
  // differ in the last bit from a picture built from the source.
  DocumentState shownState() {
    document.RefreshAllLayers();
    return stateOf(document);
  }

  LayerClipboard clipboard;
  FrameDragSession session{context};
};

TEST_F(UndoPropertyTest, UndoAllThenRedoAllRestoresBothEnds) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    document.Layers.clear();
    document.FrameLayer = nullptr;
    history.Clear();
    clipboard.clear();
    random.seed(seed);
    buildRandomDocument();
    const DocumentState start = shownState();
    const int steps = 1 + pick(24);
    int recorded = 0;
    for (int tries = 0; recorded < steps && tries < 200; ++tries) {
      if (pick(3) == 0) selectRandomly();
      const uint64_t before = history.moves();
      runRandomCommand();
      if (history.moves() != before) ++recorded;
    }
    const DocumentState end = shownState();
    int undone = 0;
    while (history.canUndo()) {
      undo();
      ++undone;
    }
    EXPECT_EQ(undone, recorded);
    const DocumentState undoneAll = shownState();
    EXPECT_EQ(undoneAll, start) << firstDifference(undoneAll, start);
    while (history.canRedo()) redo();
    const DocumentState redoneAll = shownState();
    EXPECT_EQ(redoneAll, end) << firstDifference(redoneAll, end);
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace fotelle::test
