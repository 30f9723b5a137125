// Canvas gestures (frame drags, marquee, layer scale, zoom, pop-up menu) and
// the results of the shadow, transparency and crop dialogs.

#include "commands/canvas_gestures.h"
#include "commands/property_dialogs.h"
#include "support/document_state.h"
#include "support/edit_fixture.h"

#include <cmath>
#include <tuple>

namespace fotelle::test {
namespace {

// Plays pointer gestures on the selection frames of a small document, then checks the layers, the
// recorded undo step and the messages shown. SetUp ties the frames to one FrameDragSession; from
// then on drag() speaks only to a frame, and the session turns its press, moves and release into
// layer changes and an undo step. Tests take stateOf(document) before a gesture and pass it, with
// the state after it, to expectUndoRedo. Pointer positions are view pixels and locations are page
// pixels, at one to ten here. The zoom, menu and dialog tests share this setup but call their
// commands directly.
class GesturesTest : public EditFixture {
 protected:
  // The session is a member, so it already exists when SetUp runs and the frames can be connected
  // to it here, after the base part is ready.
  void SetUp() override {
    EditFixture::SetUp();
    ConnectFrames(document, session);
  }

  QPointF toView(double x, double y) const {
    return document.Layers.view().pageToView(QPointF(x, y));
  }
  // The view rectangle of a layer, as the frame hit-tests it.
  QRectF viewRect(const TNewRotLayer* l) const {
    return document.Layers.view().pageToView(l->Location).toQRectF();
  }
  // Presses at `from`, moves in two steps to `to` and lets go (view pixels).
  void drag(TRotRubberbandLayer* frame, QPointF from, QPointF to) {
    // A fatal assertion leaves only drag(), not the test that called it, so after a missing frame
    // the caller's own checks still run.
    ASSERT_NE(frame, nullptr);
    frame->press(float(from.x()), float(from.y()));
    // The stop half way makes two moves of one drag. For a drag of 10 they lie 5 and 10 from the
    // press, so code that added each distance to the already moved layer would end at 15.
    const QPointF mid = (from + to) / 2;
    frame->move(float(mid.x()), float(mid.y()));
    frame->move(float(to.x()), float(to.y()));
    frame->release(float(to.x()), float(to.y()));
  }
  // A point inside a layer's frame, away from its handles and pan mark.
  QPointF insidePoint(const TNewRotLayer* l) const { return viewRect(l).topLeft() + QPointF(9, 9); }
  int32_t lastKind() const { return history.current().Kind; }
  const UndoStep& lastStep() const { return history.current(); }
  QStringList informations() const {
    QStringList out;
    for (const auto& e : prompter.entries)
      if (e.kind == "information") out << e.text;
    return out;
  }
  // One undo must bring back the whole of `before`, so a gesture that records two steps fails
  // here. `after` has to be taken when the gesture has ended, because the redo is compared with
  // it.
  void expectUndoRedo(const DocumentState& before, const DocumentState& after) {
    undo();
    EXPECT_EQ(stateOf(document), before) << firstDifference(stateOf(document), before);
    redo();
    EXPECT_EQ(stateOf(document), after) << firstDifference(stateOf(document), after);
  }
  void clearLayers() {
    // Selection frames sit in the same collection as the layers and count towards its size. With
    // them gone, only layers are left and destroying index 0 again and again empties the list.
    DeselectAll(document);
    while (document.Layers.count() > 0) DestroyLayer(document, layerAt(0));
  }
  TNewRotLayer* addText(const FloatRect& at) {
    TNewRotLayer* l = addPhoto(at, 60, 20, 7, lkText);
    // Both alignments start at 1, so that the change to 3 made by a gesture that places the text
    // by hand can be seen.
    l->Font = LayerFont{"Sans", 20, 0, 0};
    l->TextStyle = TextStyleRecord{};
    l->TextStyle->HAlign = 1;
    l->TextStyle->VAlign = 1;
    return l;
  }

  // As a member of the derived class it is destroyed before the base fixture, whose context it
  // works on.
  FrameDragSession session{context};
};

// --- frame drag -------------------------------------------------------------------------

TEST_F(GesturesTest, MovingAFrameMovesTheUnlockedSelectedLayersAsOneStep) {
  // The frame is 1000 by 800 but the picture 40 by 30, so their proportions differ. A resize would
  // fit the crop to the frame; the unchanged crop checked below therefore tells a move from a
  // resize.
  TNewRotLayer* a = addPhoto({1000, 1000, 2000, 1800});
  TNewRotLayer* b = addPhoto({2500, 1000, 3500, 1800}, 40, 30, 2);
  TNewRotLayer* text = addText({1000, 2000, 1600, 2200});
  select({a, b, text});
  const DocumentState before = stateOf(document);
  // 10 by 5 view pixels are 100 by 50 page pixels: Left goes from 1000 to 1100 and Top from 1000
  // to 1050.
  drag(a->Rubberband, insidePoint(a), insidePoint(a) + QPointF(10, 5));

  EXPECT_EQ(a->Location, (FloatRect{1100, 1050, 2100, 1850}));
  EXPECT_EQ(b->Location, (FloatRect{2600, 1050, 3600, 1850}));
  EXPECT_EQ(text->Location, (FloatRect{1100, 2050, 1700, 2250}));
  EXPECT_EQ(b->Rubberband->Location, b->Location) << "the other frames moved along";
  EXPECT_EQ(a->CropRect, (IntRect{0, 0, 40, 30})) << "a move keeps the crop";
  EXPECT_EQ(text->TextStyle->HAlign, 3) << "a moved text is placed by hand";
  EXPECT_EQ(text->TextStyle->VAlign, 3);
  EXPECT_EQ(lastKind(), ukGeometry);
  // One node for each moved layer, all in a single step, so that one undo puts the three back
  // together.
  EXPECT_EQ(lastStep().Nodes.size(), 3u);
  EXPECT_EQ(hooks.modified, true);
  EXPECT_TRUE(informations().isEmpty());
  expectUndoRedo(before, stateOf(document));
}

TEST_F(GesturesTest, LockedLayersStayAndAreReported) {
  struct Case {
    const char* name;
    int selected;  // layers 0 .. selected-1 are selected
    std::vector<int> locked;
    int dragged;
    QString message;  // empty: none
    // False when the grabbed layer is itself locked. Then the other selected layers stay too, even
    // unlocked ones, and no step is recorded.
    bool draggedMoves;
  };
  // The grabbed layer decides the message: if it is locked the text speaks of that layer,
  // otherwise a lock on another selected layer gives the general text. In both cases with the
  // general text the unlocked layers still move.
  const std::vector<Case> cases = {
      {"three selected, another one locked", 3, {2}, 0, "Some layers have been locked", true},
      {"one selected and locked", 1, {0}, 0, "The layer is locked!", false},
      {"three selected, only the dragged one locked", 3, {0}, 0, "The layer is locked!", false},
      {"two of three locked", 3, {1, 2}, 0, "Some layers have been locked", true},
      {"nothing locked", 2, {}, 1, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The checks below look at whole lists and at canUndo(), not at differences, so layers,
    // messages and history must all start empty in each case.
    clearLayers();
    prompter.entries.clear();
    hooks.statuses.clear();
    history.Clear();
    std::vector<TNewRotLayer*> l;
    for (int i = 0; i < 3; ++i) {
      l.push_back(addPhoto({float(1000 + 1200 * i), 1000, float(2000 + 1200 * i), 1800}));
    }
    for (int i : c.locked) l[size_t(i)]->Locked = true;
    // select() adds to the selection, so one call for each layer leaves all of them selected.
    for (int i = 0; i < c.selected; ++i) select({l[size_t(i)]});
    std::vector<FloatRect> was;
    for (TNewRotLayer* x : l) was.push_back(x->Location);
    TNewRotLayer* dragged = l[size_t(c.dragged)];
    drag(dragged->Rubberband, insidePoint(dragged), insidePoint(dragged) + QPointF(10, 0));

    // Told in the status bar: a message box would stop the user mid-drag.
    EXPECT_EQ(hooks.statuses, c.message.isEmpty() ? QStringList() : QStringList{c.message});
    EXPECT_TRUE(informations().isEmpty());
    for (int i = 0; i < 3; ++i) {
      const bool locked = l[size_t(i)]->Locked;
      // With layers 1 and 2 locked and layer 0 dragged, only layer 0 follows: its Left goes from
      // 1000 to 1100, while the others keep 2200 and 3400.
      const bool follows = i < c.selected && !locked && c.draggedMoves;
      EXPECT_EQ(l[size_t(i)]->Location.Left, was[size_t(i)].Left + (follows ? 100 : 0))
          << "layer " << i;
      // Layers outside the selection have no frame to compare.
      if (l[size_t(i)]->Rubberband) {
        EXPECT_EQ(l[size_t(i)]->Rubberband->Location, l[size_t(i)]->Location) << "layer " << i;
      }
    }
    EXPECT_EQ(history.canUndo(), c.draggedMoves);
  }
}

TEST_F(GesturesTest, AClickOnALockedFrameIsNotReported) {
  TNewRotLayer* a = addPhoto({1000, 1000, 2000, 1800});
  a->Locked = true;
  select({a});
  // Start and end are the same point, so the frame gets a press, moves without any distance and a
  // release. The lock message belongs to an attempt to move, not to a click.
  drag(a->Rubberband, insidePoint(a), insidePoint(a));
  EXPECT_TRUE(informations().isEmpty());
  EXPECT_TRUE(hooks.statuses.isEmpty());
  EXPECT_FALSE(history.canUndo());
}

TEST_F(GesturesTest, ResizingAPhotoKeepsItsCropInStepWithUndo) {
  TNewRotLayer* a = addPhoto({1000, 1000, 2000, 1800}, 400, 300);
  select({a});
  const DocumentState before = stateOf(document);
  const QRectF r = viewRect(a);
  // One pixel inside the right and bottom edges, so that the press lands on the corner handle.
  const QPointF corner(r.right() - 1, r.bottom() - 1);
  drag(a->Rubberband, corner, corner + QPointF(50, 0));

  // 50 view pixels add 500 page pixels to the width of 1000. The tolerance of 12 allows for about
  // one view pixel, which is 10 page pixels.
  EXPECT_NEAR(a->Location.width(), 1500, 12);
  EXPECT_NEAR(a->Location.height(), a->Location.width() * 0.8, 1)
      << "a corner keeps the proportions";
  // The crop keeps its width and takes the frame's ratio: 400 x 0.8 = 320. That is 20 rows more
  // than the picture has, so a crop may reach past the picture.
  EXPECT_EQ(a->CropRect, (IntRect{0, 0, 400, 320})) << "the crop follows the new shape";
  EXPECT_EQ(a->Location, a->Rubberband->Location);
  EXPECT_EQ(lastKind(), ukGeometry);
  // std::get throws when the node holds another type, so this line also checks what kind of node
  // was recorded.
  const auto& node = std::get<GeometryNode>(lastStep().Nodes.at(0));
  EXPECT_EQ(node.CropBefore, (IntRect{0, 0, 400, 300}));
  EXPECT_EQ(node.CropAfter, a->CropRect);
  expectUndoRedo(before, stateOf(document));
}

TEST_F(GesturesTest, RotatingTakesTheFramesAngle) {
  TNewRotLayer* a = addPhoto({1000, 1000, 2000, 1800});
  select({a});
  const DocumentState before = stateOf(document);
  const QRectF r = viewRect(a);
  // The rotation handle stands 20 view pixels above the middle of the top edge; x is rounded to
  // hit it on a whole pixel.
  const QPointF handle(std::round(r.center().x()), r.top() - 20);
  drag(a->Rubberband, handle, r.center() + QPointF(60, 0));
  // At angle 0 the handle points up. Let go straight to the right of the centre it has made a
  // quarter turn clockwise, which counts as 270, so angles grow anticlockwise.
  EXPECT_FLOAT_EQ(a->Angle, 270);
  EXPECT_EQ(a->Location, (FloatRect{1000, 1000, 2000, 1800}));
  EXPECT_EQ(lastKind(), ukGeometry);
  expectUndoRedo(before, stateOf(document));
}

TEST_F(GesturesTest, ResizingATextLayerRecordsATextResizeStep) {
  TNewRotLayer* t = addText({1000, 1000, 1600, 1200});
  select({t});
  const DocumentState before = stateOf(document);
  const QRectF r = viewRect(t);
  // The middle of the right edge, one pixel inside and on a whole pixel row. 30 view pixels from
  // there widen the text from 600 to about 900.
  const QPointF right(r.right() - 1, std::trunc((r.top() + r.bottom() - 1) / 2));
  drag(t->Rubberband, right, right + QPointF(30, 0));
  EXPECT_NEAR(t->Location.width(), 900, 12);
  // A text resize has its own kind of step because its nodes keep the font size as well as the
  // location.
  EXPECT_EQ(lastKind(), ukTextResize);
  const auto& node = std::get<TextResizeNode>(lastStep().Nodes.at(0));
  EXPECT_EQ(node.Before.Location, (FloatRect{1000, 1000, 1600, 1200}));
  EXPECT_EQ(node.After.Location, t->Location);
  EXPECT_EQ(node.Before.FontSize, 20);
  expectUndoRedo(before, stateOf(document));
}

TEST_F(GesturesTest, PanningMovesTheCropAgainstThePointerTurnedWithTheLayer) {
  // The mark has to be there before a layer is selected, since the frame made then must offer it;
  // the assertion on PanMark below checks this before the drag relies on it.
  document.Selection.marks.pan = Bitmap32(10, 10, 0xFF00FF00u);
  struct Case {
    float angle;
    bool locked;
    IntRect crop;  // after dragging the pan mark `dx` view pixels to the right
    float dx = 10;
  };
  // 10 view pixels are 100 page pixels, which show 40 picture pixels here.
  const std::vector<Case> cases = {
      {0, false, {60, 50, 260, 200}},
      {90, false, {100, 10, 300, 160}},
      {180, false, {140, 50, 340, 200}},
      {0, true, {60, 50, 260, 200}},          // a locked photo can still be panned
      {0, false, {0, 50, 200, 200}, 30},      // stops at the picture's left edge
      {180, false, {200, 50, 400, 200}, 30},  // ... and at its right edge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "angle " << c.angle << (c.locked ? " locked" : "") << " by " << c.dx);
    clearLayers();
    prompter.entries.clear();
    // See-through in places, so each crop casts a shadow of its own.
    TNewRotLayer* a =
        document.addContentLayer(noisePicture(400, 300), lkPhoto, {1000, 1000, 1500, 1375});
    // 200 by 150 picture pixels fill 500 by 375 page pixels, so one page pixel shows 0.4 picture
    // pixels in both directions.
    a->SetCropRect({100, 50, 300, 200});
    a->SetShadow(true);  // undo gives back the shadow of the crop it gives back
    a->SetAngle(c.angle);
    a->Locked = c.locked;
    select({a});
    ASSERT_TRUE(a->Rubberband->Options & FrameOptions::PanMark);
    const DocumentState before = stateOf(document);
    const QPointF centre = viewRect(a).center();
    drag(a->Rubberband, centre, centre + QPointF(c.dx, 0));
    EXPECT_EQ(a->CropRect, c.crop);
    EXPECT_EQ(a->Location, (FloatRect{1000, 1000, 1500, 1375}));
    EXPECT_EQ(lastKind(), ukCrop);
    EXPECT_TRUE(informations().isEmpty());
    expectUndoRedo(before, stateOf(document));
  }
}

TEST_F(GesturesTest, AFrameThatWasNotPressedDoesNotDrag) {
  TNewRotLayer* a = addPhoto({1000, 1000, 2000, 1800});
  TNewRotLayer* b = addPhoto({2500, 1000, 3500, 1800});
  select({a, b});
  // Hovering over b while nothing is pressed reports moves the session ignores.
  b->Rubberband->move(float(insidePoint(b).x()), float(insidePoint(b).y()));
  EXPECT_FALSE(session.active());
  a->Rubberband->press(float(insidePoint(a).x()), float(insidePoint(a).y()));
  EXPECT_EQ(session.draggedFrame(), a->Rubberband);
  // Both frames report to the same session, so it has to compare the sender with the pressed
  // frame. Without that, b's release would end the drag of a.
  b->Rubberband->release(0, 0);
  EXPECT_TRUE(session.active()) << "only the pressed frame ends the drag";
  a->Rubberband->release(float(insidePoint(a).x()), float(insidePoint(a).y()));
  EXPECT_FALSE(session.active());
  // Press and release without a move in between change nothing, so no step may appear.
  EXPECT_FALSE(history.canUndo());
}

// --- marquee ----------------------------------------------------------------------------

TEST_F(GesturesTest, MarqueeSelectsTheLayersItTouches) {
  TNewRotLayer* a = addPhoto({1000, 1000, 2000, 1800});
  TNewRotLayer* b = addPhoto({2500, 1000, 3500, 1800});
  const QPoint aTopLeft = toView(1000, 1000).toPoint();
  const QPoint aRightBottom = toView(2000, 1800).toPoint();
  const QPoint bLeftTop = toView(2500, 1000).toPoint();
  struct Case {
    const char* name;
    QPoint from, to;
    bool selectsA, selectsB;
  };
  // The first two cases use the same corners in opposite order, so the rectangle must be put in
  // order before it is compared. Sharing an edge counts as touching, while 2 pixels of distance do
  // not. A marquee without height or width selects nothing, even where the line crosses a layer.
  const std::vector<Case> cases = {
      {"across both edges", aRightBottom - QPoint(5, 5), bLeftTop + QPoint(5, 5), true, true},
      {"drawn backwards", bLeftTop + QPoint(5, 5), aRightBottom - QPoint(5, 5), true, true},
      {"sharing a's right edge", aRightBottom + QPoint(0, -20), aRightBottom + QPoint(10, -10),
       true, false},
      {"in the gap", aRightBottom + QPoint(2, -20), bLeftTop + QPoint(-2, 10), false, false},
      {"a horizontal line", aTopLeft + QPoint(-10, 5), bLeftTop + QPoint(10, 5), false, false},
      {"a vertical line", aTopLeft + QPoint(5, -10), aTopLeft + QPoint(5, 30), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The marquee adds to the selection, so what the last case selected must go first.
    DeselectAll(document);
    SelectInMarquee(document, c.from, c.to);
    EXPECT_EQ(a->Rubberband != nullptr, c.selectsA);
    EXPECT_EQ(b->Rubberband != nullptr, c.selectsB);
  }
}

TEST_F(GesturesTest, MarqueeKeepsTheSelectionAndLeavesThePageFrame) {
  TNewRotLayer* a = addPhoto({1000, 1000, 2000, 1800});
  TNewRotLayer* frame = addPhoto({0, 0, 3000, 2400}, 40, 30, 3, lkFrame);
  document.FrameLayer = frame;
  select({a});
  TRotRubberbandLayer* aFrame = a->Rubberband;
  // The rectangle covers a completely and overlaps the page frame, yet the result is 0: a layer
  // that was already selected does not count, and the page frame is left out.
  EXPECT_EQ(SelectInMarquee(document, toView(500, 500).toPoint(), toView(2500, 2000).toPoint()), 0);
  EXPECT_EQ(a->Rubberband, aFrame) << "a selected layer keeps its frame";
  EXPECT_EQ(frame->Rubberband, nullptr);
}

// --- layer scale --------------------------------------------------------------------------

TEST_F(GesturesTest, LayerScaleShownForEachKind) {
  TNewRotLayer* photo = addPhoto({0, 0, 800, 600}, 400, 300);
  TNewRotLayer* clip = addPhoto({0, 0, 150, 100}, 100, 50, 2, lkClipart);
  TNewRotLayer* holder = addPhoto({0, 0, 150, 100}, 100, 50, 2, lkPlaceholder);
  EXPECT_EQ(LayerScaleOf(*photo), 200);
  photo->SetCropRect({0, 0, 300, 225});
  // The scale is the frame's width over the crop's width: 800 / 300 is 266.7, shown as 267. The
  // full crop above gives 800 / 400, or 200.
  EXPECT_EQ(LayerScaleOf(*photo), 267);
  // Only the width counts for clip art: 150 / 100 is 150, although the height would give 200.
  EXPECT_EQ(LayerScaleOf(*clip), 150);
  EXPECT_EQ(LayerScaleOf(*holder), std::nullopt);
  // Written to the field directly, without SetCropRect, to put an empty crop in place. Its width
  // of 0 would otherwise be the divisor.
  photo->CropRect = {5, 5, 5, 5};
  EXPECT_EQ(LayerScaleOf(*photo), std::nullopt) << "an empty crop has no scale";
}

TEST_F(GesturesTest, LayerScaleOfAPhotoChangesItsCropAndRecordsOnRelease) {
  TNewRotLayer* a = addPhoto({1000, 1000, 1400, 1300}, 400, 300);
  select({a});
  const DocumentState before = stateOf(document);
  LayerScaleSession scale(context);
  scale.press();
  scale.change(150);
  scale.change(200);  // 200 x 150 of the middle, each step halving whole pixels
  // Going straight to 200 makes the crop start at 100, as the test without a press shows. The stop
  // at 150 has an odd width to share out between left and right, which costs one pixel: 99.
  EXPECT_EQ(a->CropRect, (IntRect{99, 75, 299, 225}));
  EXPECT_EQ(a->Location, (FloatRect{1000, 1000, 1400, 1300}));
  EXPECT_FALSE(history.canUndo()) << "nothing is recorded before the release";
  scale.release();
  EXPECT_EQ(lastKind(), ukCrop);
  EXPECT_EQ(LayerScaleOf(*a), 200);
  expectUndoRedo(before, stateOf(document));
}

TEST_F(GesturesTest, LayerScaleOfClipArtResizesAboutItsCentre) {
  TNewRotLayer* c = addPhoto({1000, 1000, 1200, 1100}, 200, 100, 2, lkClipart);
  select({c});
  const DocumentState before = stateOf(document);
  LayerScaleSession scale(context);
  scale.press();
  scale.change(50);
  // Half of 200 by 100 is 100 by 50, laid around the unchanged centre (1100, 1050). The layer and
  // its frame follow at once; only the undo step waits for the release.
  EXPECT_EQ(c->Location, (FloatRect{1050, 1025, 1150, 1075}));
  EXPECT_EQ(c->Rubberband->Location, c->Location);
  scale.release();
  EXPECT_EQ(lastKind(), ukGeometry);
  expectUndoRedo(before, stateOf(document));
}

TEST_F(GesturesTest, LayerScaleReleaseWithoutAChangeRecordsNothing) {
  TNewRotLayer* a = addPhoto({1000, 1000, 1400, 1300}, 400, 300);
  select({a});
  LayerScaleSession scale(context);
  scale.press();
  // The layer is at 100 already, 400 page pixels over 400 picture pixels, so press and release
  // find the same crop and there is nothing to record.
  scale.change(100);
  scale.release();
  EXPECT_FALSE(history.canUndo());
  scale.release();  // a second release has no layer left
  EXPECT_FALSE(history.canUndo());
}

TEST_F(GesturesTest, LayerScaleChangeWithoutAPressRecordsNothingButFinishesThePhoto) {
  TNewRotLayer* a =
      document.addContentLayer(noisePicture(400, 300), lkPhoto, {1000, 1000, 1400, 1300});
  a->SetShadow(true);
  select({a});
  LayerScaleSession scale(context);
  scale.change(200);  // a keyboard step, or a scale typed into the edit
  EXPECT_EQ(a->CropRect, (IntRect{100, 75, 300, 225}));
  EXPECT_FALSE(history.canUndo());
  EXPECT_EQ(hooks.modified, true);
  // The shadow is that of the new crop, as a release would have left it.
  const QByteArray shadow = pixelHash(a->ShadowBitmap);
  // SetShadow(true) builds the shadow again from the present crop. Equal hashes mean that change()
  // had already done this, although no release follows to do it.
  a->SetShadow(true);
  EXPECT_EQ(pixelHash(a->ShadowBitmap), shadow);
  scale.release();  // a release without a press has nothing to record
  EXPECT_FALSE(history.canUndo());
}

// --- zoom ----------------------------------------------------------------------------------

TEST_F(GesturesTest, ZoomOnAPhotoChangesItsCrop) {
  struct Case {
    bool in;
    IntRect from, to;
  };
  // Each side moves by half of 5 percent of its length. For 200 by 40 that is 5 at the left and
  // right and 1 at the top and bottom, so {10, 20, 210, 60} becomes {15, 21, 205, 59}. Zooming out
  // may take the crop past the picture, as -3 shows.
  const std::vector<Case> cases = {
      // 100 x 0.05 as a single is just above 5: half of it rounds up to 3.
      {true, {0, 0, 100, 100}, {3, 3, 97, 97}},
      {false, {0, 0, 100, 100}, {-3, -3, 103, 103}},
      {true, {10, 20, 210, 60}, {15, 21, 205, 59}},
      {true, {0, 0, 4, 100}, {0, 0, 4, 100}},  // too narrow to zoom further
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << (c.in ? "in " : "out ") << c.from.width() << "x" << c.from.height());
    clearLayers();
    history.Clear();
    TNewRotLayer* a = addPhoto({1000, 1000, 2000, 2000}, 300, 300);
    a->SetCropRect(c.from);
    a->Refresh();
    select({a});
    const DocumentState before = stateOf(document);
    c.in ? ZoomIn(context) : ZoomOut(context);
    EXPECT_EQ(a->CropRect, c.to);
    EXPECT_EQ(a->Location, (FloatRect{1000, 1000, 2000, 2000}));
    // The crop that is too narrow stays as it was, and an unchanged crop must not leave an empty
    // step behind.
    EXPECT_EQ(history.canUndo(), !(c.from == c.to));
    if (history.canUndo()) {
      EXPECT_EQ(lastKind(), ukCrop);
      expectUndoRedo(before, stateOf(document));
    }
  }
}

TEST_F(GesturesTest, ZoomStepsOtherLayersByTwentyPixelsAboutTheCentre) {
  // Placeholders and custom clip art zoom both ways like clip art.
  for (uint8_t kind : {lkClipart, lkPlaceholder, lkCustomClipart}) {
    SCOPED_TRACE(testing::Message() << "kind " << int(kind));
    clearLayers();
    history.Clear();
    TNewRotLayer* c = addPhoto({1000, 1000, 1200, 1100}, 200, 100, 2, kind);
    select({c});
    const DocumentState before = stateOf(document);
    ZoomIn(context);
    // The width grows by 20, from 200 to 220, and the height by 10 to keep the proportions. Half
    // of each goes to either side, so the centre stays at (1100, 1050).
    EXPECT_EQ(c->Location, (FloatRect{990, 995, 1210, 1105}));
    EXPECT_EQ(c->Rubberband->Location, c->Location);
    EXPECT_EQ(lastKind(), ukGeometry);
    expectUndoRedo(before, stateOf(document));
    ZoomOut(context);
    EXPECT_EQ(c->Location, (FloatRect{1000, 1000, 1200, 1100}));
    EXPECT_EQ(stateOf(document), before) << "the shrunk layer is drawn afresh";
  }
}

TEST_F(GesturesTest, ZoomOfATextLayerScalesItsStyleAndRecordsATextResize) {
  TNewRotLayer* t = addText({1000, 1000, 1200, 1100});
  select({t});
  const DocumentState before = stateOf(document);
  ZoomIn(context);
  EXPECT_EQ(t->Location, (FloatRect{990, 995, 1210, 1105}));
  EXPECT_EQ(t->TextStyle->HAlign, 3);
  // The height goes from 100 to 110, so the text is stretched by 110 / 100 = 1.1 along with its
  // frame.
  EXPECT_FLOAT_EQ(t->TextStyle->TextScaleY, 1.1f);
  EXPECT_EQ(lastKind(), ukTextResize);
  expectUndoRedo(before, stateOf(document));
}

TEST_F(GesturesTest, ZoomOutStopsAtTheSmallestFrame) {
  TNewRotLayer* c = addPhoto({1000, 1000, 1025, 1050}, 25, 50, 2, lkClipart);
  select({c});
  ZoomOut(context);
  // Another step of 20 would leave a width of only 5, so the frame is kept and nothing is
  // recorded.
  EXPECT_EQ(c->Location, (FloatRect{1000, 1000, 1025, 1050}));
  EXPECT_FALSE(history.canUndo());
  ZoomIn(context);  // growing a small layer is always possible
  // The step of 20 belongs to the width: 25 becomes 45. The height follows the proportions from 50
  // to 90, again around the centre.
  EXPECT_EQ(c->Location, (FloatRect{990, 980, 1035, 1070}));
}

TEST_F(GesturesTest, ZoomWithoutASelectedLayerDoesNothing) {
  addPhoto({1000, 1000, 2000, 2000});
  const DocumentState before = stateOf(document);
  ZoomIn(context);
  ZoomOut(context);
  EXPECT_EQ(stateOf(document), before);
  EXPECT_FALSE(history.canUndo());
}

// --- pop-up menu ---------------------------------------------------------------------------

TEST_F(GesturesTest, PopupMenuShowsWhatTheSelectionAllows) {
  TNewRotLayer* a = addPhoto({1000, 1000, 2000, 1800});
  TNewRotLayer* b = addPhoto({2500, 1000, 3500, 1800});
  const QPointF onA = viewRect(a).center(), onNothing = toView(100, 2200);

  CanvasMenuItems nothing;
  nothing.paste = true;
  EXPECT_EQ(CanvasMenuFor(document, false, onA), nothing) << "no selection: paste only";

  select({a, b});
  // The mask and the shadow are on b while the pointer is over a. Their delete items depend on the
  // whole selection, not on the layer under the pointer.
  giveMask(b, "Shapes\\oval.msk");
  b->SetShadow(true);
  CanvasMenuItems onLayer;
  onLayer.cut = onLayer.copy = true;
  onLayer.delMask = onLayer.delShadow = true;
  onLayer.lock = true;
  onLayer.crop = onLayer.rotate90 = onLayer.flipHorizontally = onLayer.flipVertically = true;
  onLayer.reframe = true;
  onLayer.deleteLayers = onLayer.layerOrder = true;
  EXPECT_EQ(CanvasMenuFor(document, true, onA), onLayer);

  // Away from any layer, the items that change or restack layers go off, while cut, copy, lock and
  // the two delete items remain because they need only the selection.
  CanvasMenuItems offLayer = onLayer;
  offLayer.crop = offLayer.rotate90 = offLayer.flipHorizontally = offLayer.flipVertically = false;
  offLayer.reframe = false;
  offLayer.deleteLayers = offLayer.layerOrder = false;
  EXPECT_EQ(CanvasMenuFor(document, true, onNothing), offLayer);

  a->Locked = true;
  // One locked and one unlocked layer offer both lock and unlock. Rotating and flipping stay on
  // for the sake of b; crop and reframe look at the layer under the pointer.
  CanvasMenuItems someLocked = onLayer;
  someLocked.unlock = true;
  someLocked.crop = someLocked.reframe = false;  // the layer under the pointer is locked
  EXPECT_EQ(CanvasMenuFor(document, true, onA), someLocked);

  b->Locked = true;
  // Started from an empty set instead of a copy: with no unlocked layer left, lock, crop,
  // rotation, flips, deleting and stacking are all off.
  CanvasMenuItems allLocked;
  allLocked.cut = allLocked.copy = allLocked.delMask = allLocked.delShadow = true;
  allLocked.unlock = true;
  EXPECT_EQ(CanvasMenuFor(document, true, onA), allLocked);
}

// --- shadow dialog -------------------------------------------------------------------------

class ShadowDialogTest : public GesturesTest {
 protected:
  void SetUp() override {
    GesturesTest::SetUp();
    low = addPhoto({1000, 1000, 2000, 1800});
    top = addPhoto({2500, 1000, 3500, 1800}, 40, 30, 2);
    // The two layers differ in all five settings, so a test can tell from the values whose
    // settings were taken over. They are set before SetShadow(true), which draws with them.
    low->ShadowOffsetX = -20;
    low->ShadowOffsetY = 5;
    low->ShadowOpacity = 90;
    low->ShadowSoftness = 1;
    low->ShadowColor = 0xFF0000FFu;
    low->SetShadow(true);
    top->ShadowOffsetX = 12;
    top->ShadowOffsetY = -7;
    top->ShadowOpacity = 40;
    top->ShadowSoftness = 6;
    top->ShadowColor = 0xFFFF0000u;
    top->SetShadow(true);
    select({low, top});  // top's frame is the topmost: it is the reference
  }
  TNewRotLayer* low = nullptr;
  TNewRotLayer* top = nullptr;
};

TEST_F(ShadowDialogTest, OpeningGivesAllTheReferenceSettingsAndCancelGivesThemBack) {
  const DocumentState before = stateOf(document);
  auto dialog = ShadowDialogSession::open(context);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->values().offsetX, 12);
  EXPECT_EQ(dialog->values().color, 0xFFFF0000u);
  EXPECT_TRUE(dialog->values().on);
  for (TNewRotLayer* l : {low, top}) {
    EXPECT_EQ(l->ShadowOffsetX, 12);
    EXPECT_EQ(l->ShadowOffsetY, -7);
    EXPECT_EQ(l->ShadowOpacity, 40);
    EXPECT_EQ(l->ShadowSoftness, 6);
    EXPECT_TRUE(l->ShadowOn);
  }
  EXPECT_EQ(low->ShadowColor, 0xFF0000FFu) << "opening chooses no colour for the layers";
  // Opening has already changed the layers, and each setter shows its value on them at once.
  // cancel() must therefore undo both, back to the separate settings each layer had before open().
  dialog->setOffsetY(30);
  dialog->setColor(0x00123456u);
  EXPECT_EQ(low->ShadowOffsetY, 30);
  EXPECT_EQ(low->ShadowColor, 0xFF123456u) << "a chosen colour is opaque";
  dialog->cancel();
  EXPECT_EQ(stateOf(document), before) << firstDifference(stateOf(document), before);
  EXPECT_FALSE(history.canUndo());
  // No value at all means that the modified hook was not called, not even with false: looking at a
  // shadow does not touch the document's saved state.
  EXPECT_EQ(hooks.modified, std::nullopt);
}

TEST_F(ShadowDialogTest, ClosingWithoutApplyIsACancel) {
  const DocumentState before = stateOf(document);
  {
    auto dialog = ShadowDialogSession::open(context);
    // Leaving this block destroys the session without apply(), and its destructor must put back
    // the softness and the settings spread by opening.
    dialog->setSoftness(9);
  }
  EXPECT_EQ(stateOf(document), before);
  EXPECT_FALSE(history.canUndo());
}

TEST_F(ShadowDialogTest, ApplyRecordsOneStepThatUndoesAndRedoes) {
  // Taken before open(), because the step must lead back to each layer's own settings and not to
  // the shared ones that opening gave them.
  const DocumentState before = stateOf(document);
  auto dialog = ShadowDialogSession::open(context);
  dialog->setOpacity(150);  // beyond the control: kept at 100
  dialog->setOffsetX(-100);
  dialog->apply();
  EXPECT_EQ(top->ShadowOpacity, 100);
  EXPECT_EQ(low->ShadowOffsetX, -100);
  EXPECT_EQ(lastKind(), ukShadow);
  EXPECT_EQ(lastStep().Nodes.size(), 2u);
  EXPECT_EQ(hooks.modified, true);
  const DocumentState after = stateOf(document);
  dialog.reset();  // destroying an applied dialog changes nothing
  EXPECT_EQ(stateOf(document), after);
  expectUndoRedo(before, after);
}

TEST_F(ShadowDialogTest, ApplyWithSetShadowUncheckedLeavesNoShadow) {
  const DocumentState before = stateOf(document);
  auto dialog = ShadowDialogSession::open(context);
  // Switching off clears only the flag; the offset of 12 that low got on opening stays. The
  // recorded nodes therefore differ in On.
  dialog->setShadowOn(false);
  EXPECT_FALSE(dialog->parametersEnabled());
  EXPECT_EQ(low->ShadowOffsetX, 12) << "switching off keeps the other fields";
  dialog->apply();
  EXPECT_FALSE(low->ShadowOn);
  EXPECT_FALSE(top->ShadowOn);
  const auto& node = std::get<ShadowNode>(lastStep().Nodes.at(0));
  EXPECT_FALSE(node.After.On);
  EXPECT_TRUE(node.Before.On);
  expectUndoRedo(before, stateOf(document));
}

TEST_F(GesturesTest, ShadowDialogOnALayerWithoutShadowShowsTheDefaults) {
  EXPECT_EQ(ShadowDialogSession::open(context), nullptr) << "nothing selected: no dialog";
  TNewRotLayer* a = addPhoto({1000, 1000, 2000, 1800});
  select({a});
  auto dialog = ShadowDialogSession::open(context);
  ASSERT_NE(dialog, nullptr);
  // These are the settings of a layer whose shadow was not touched yet. Opening shows them with
  // the switch off and must not turn the shadow on.
  const ShadowDialogSession::Values& v = dialog->values();
  EXPECT_EQ(std::tie(v.offsetX, v.offsetY, v.opacity, v.softness, v.color, v.on),
            std::make_tuple(35, 35, 62, 3, 0xFF000000u, false));
  EXPECT_FALSE(dialog->parametersEnabled());
  EXPECT_FALSE(a->ShadowOn);
}

// --- transparency --------------------------------------------------------------------------

TEST(TransparencyConversion, MatchesTheShownPercentages) {
  // 50 percent of 255 is 127.5 and rounds up to 128; in the same way 10 gives 230 and 90 gives 26.
  // Input outside 0 to 100 is taken as the nearer end.
  const std::vector<std::pair<int, int>> transparencyToOpacity = {
      {0, 255}, {100, 0}, {50, 128}, {10, 230}, {90, 26}, {-5, 255}, {120, 0}};
  for (auto [t, opacity] : transparencyToOpacity) {
    EXPECT_EQ(OpacityOfTransparency(t), opacity) << "transparency " << t;
  }
  EXPECT_EQ(TransparencyOfOpacity(128), 50);
  EXPECT_EQ(TransparencyOfOpacity(255), 0);
  EXPECT_EQ(TransparencyOfOpacity(0), 100);
  // One percent is 2.55 opacity steps, so rounding to a whole opacity does not make two
  // percentages fall together and each comes back unchanged.
  for (int t = 0; t <= 100; ++t) {
    EXPECT_EQ(TransparencyOfOpacity(OpacityOfTransparency(t)), t) << "round trip of " << t;
  }
}

TEST_F(GesturesTest, TransparencySliderRecordsOnlyAMovedDrag) {
  TNewRotLayer* a = addPhoto({1000, 1000, 2000, 1800});
  TNewRotLayer* b = addPhoto({2500, 1000, 3500, 1800});
  TNewRotLayer* unselected = addPhoto({0, 0, 500, 500});
  b->Opacity = 128;
  select({a, b});
  TransparencySession trans(context);
  EXPECT_EQ(trans.shownTransparency(), 50) << "the topmost selected layer";

  trans.sliderPressed(0);
  // 40 percent transparent leaves 60 percent of 255, which is 153. Both selected layers get this
  // value, whatever they had before.
  trans.change(40);
  EXPECT_EQ(a->Opacity, 153);
  EXPECT_EQ(b->Opacity, 153);
  EXPECT_EQ(unselected->Opacity, 255);
  EXPECT_EQ(hooks.modified, true);
  trans.change(0);
  trans.sliderReleased(0);
  EXPECT_FALSE(history.canUndo()) << "back where it started: nothing to undo";

  trans.sliderPressed(0);
  trans.change(60);
  trans.sliderReleased(60);
  EXPECT_EQ(lastKind(), ukOpacity);
  // The change to 0 in the first drag left both layers at 255, so that is what the second press
  // kept and what the undo brings back.
  undo();
  EXPECT_EQ(a->Opacity, 255);
  EXPECT_EQ(b->Opacity, 255);
  redo();
  EXPECT_EQ(a->Opacity, 102);
  EXPECT_EQ(b->Opacity, 102);

  history.Clear();
  trans.change(10);  // the number box records nothing
  EXPECT_EQ(a->Opacity, 230);
  EXPECT_FALSE(history.canUndo());
}

// --- crop ----------------------------------------------------------------------------------

TEST(CropHelpers, InitialZoomFitsWithoutEnlarging) {
  // 52 percent would fill the 520 pixels exactly; 50 shows that some room is kept free. The longer
  // side decides, so the upright picture gets the same zoom.
  EXPECT_EQ(CropInitialZoom({1000, 500}, {520, 520}), 50);
  EXPECT_EQ(CropInitialZoom({500, 1000}, {520, 520}), 50);
  EXPECT_EQ(CropInitialZoom({100, 50}, {520, 520}), 100) << "small pictures are not enlarged";
  EXPECT_EQ(CropInitialZoom({30000, 100}, {320, 320}), 3) << "within the slider";
  EXPECT_EQ(CropInitialZoom({100, 100}, {10, 10}), 3) << "no room at all";
  EXPECT_EQ(CropInitialZoom({0, 0}, {320, 320}), 100);
}

TEST(CropHelpers, OverlayHoleStopsAtThePictureWhileTheCropDoesNot) {
  const QSize picture(100, 80);
  // The edges are rounded to 10, 21, 50 and 60, with 50.5 going to the even number. QRect built
  // from two points includes both, so the last pixel is (49, 59).
  EXPECT_EQ(CropOverlayHole({10.4f, 20.6f, 50.5f, 60}, picture),
            QRect(QPoint(10, 21), QPoint(49, 59)));
  EXPECT_EQ(CropOverlayHole({-20, -10, 130, 50}, picture), QRect(QPoint(0, 0), QPoint(99, 49)));
  EXPECT_TRUE(CropOverlayHole({120, 10, 150, 40}, picture).isEmpty());
  // The result is rounded like the hole but not cut to the picture, since a crop may lie partly
  // outside: -20 and 130 are kept for a picture 100 wide.
  EXPECT_EQ(CropResultOf({-20.4f, -10.6f, 130.5f, 50}), (IntRect{-20, -11, 130, 50}));
  EXPECT_EQ(CropViewControlSize({400, 300}, {1000, 200}, 50), QSize(500, 292));
}

TEST_F(GesturesTest, ApplyingACropKeepsTheLocation) {
  TNewRotLayer* a = addPhoto({1000, 1000, 2000, 1800}, 400, 300);
  TNewRotLayer* b = addPhoto({2500, 1000, 3500, 1800}, 400, 300);
  select({a});
  EXPECT_EQ(CropTarget(document), a);
  // A layer under the pointer wins even when it is not selected; the selected one is used only
  // without a position or when nothing is found there.
  EXPECT_EQ(CropTarget(document, viewRect(b).center()), b) << "the layer under the menu";
  EXPECT_EQ(CropTarget(document, toView(100, 2200)), a) << "nothing there: the selected one";

  const DocumentState before = stateOf(document);
  ASSERT_TRUE(ApplyCrop(context, *a, {-10, 20, 190, 170}));
  EXPECT_EQ(a->CropRect, (IntRect{-10, 20, 190, 170}));
  EXPECT_EQ(a->Location, (FloatRect{1000, 1000, 2000, 1800}));
  // The location keeps its width of 1000 while the crop is now 200 wide, so the picture is shown
  // at 1000 / 200 = 500 percent.
  EXPECT_EQ(LayerScaleOf(*a), 500);
  EXPECT_EQ(lastKind(), ukCrop);
  EXPECT_EQ(hooks.modified, true);
  expectUndoRedo(before, stateOf(document));

  history.Clear();
  // Left equals Right, so the crop has no width. It is refused with one error message, and both
  // the earlier crop and the cleared history stay as they were.
  EXPECT_FALSE(ApplyCrop(context, *a, {10, 10, 10, 50}));
  EXPECT_EQ(prompter.errors().size(), 1);
  EXPECT_EQ(a->CropRect, (IntRect{-10, 20, 190, 170}));
  EXPECT_FALSE(history.canUndo());
}

}  // namespace
}  // namespace fotelle::test
