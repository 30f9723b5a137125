// The canvas widget and the status bar's scale controls, driven as a user
// drives them: mouse presses and drags on the canvas, asset drags dropped on
// it, its pop-up menu, the sliders and edits.

#include "editor/canvas/canvas_view.h"
#include "commands/layer_commands.h"
#include "editor/canvas/scale_controls.h"
#include "support/document_state.h"
#include "support/edit_fixture.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>
#include <functional>
#include <memory>

namespace fotelle::test {
namespace {

class CanvasViewTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    document.RebuildPage(false, QSize(), prompter);  // a white 3000 x 2400 page
    canvas = std::make_unique<CanvasView>(context, clipboard);
    controls = std::make_unique<ScaleControls>(context, *canvas);
    canvas->resize(420, 340);
    canvas->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas.get()));
    controls->showPageScale(10);  // the page is 300 x 240 on screen
  }
  void TearDown() override {
    controls.reset();
    canvas.reset();
  }

  QWidget* view() const { return canvas->viewport(); }
  QPoint toView(double x, double y) const {
    return document.Layers.view().pageToView(QPointF(x, y)).toPoint();
  }
  QPoint centreOf(const TNewRotLayer* l) const {
    return toView((l->Location.Left + l->Location.Right) / 2.0,
                  (l->Location.Top + l->Location.Bottom) / 2.0);
  }
  void click(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::mouseClick(view(), Qt::LeftButton, modifiers, at);
  }
  // Presses at `from`, moves there in steps and lets go.
  void drag(QPoint from, QPoint to) {
    QTest::mousePress(view(), Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= 4; ++i) QTest::mouseMove(view(), from + (to - from) * i / 4);
    QTest::mouseRelease(view(), Qt::LeftButton, Qt::NoModifier, to);
  }
  void openMenuAt(QPoint at) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view()->mapToGlobal(at));
    QApplication::sendEvent(view(), &event);
    canvas->popupMenu()->hide();
  }
  bool shown(CanvasView::Command command) const { return canvas->action(command)->isVisible(); }
  // Drags `mime` to `at` (enter and move) and, when asked, drops it there.
  void dragOver(const QMimeData& mime, QPoint at, bool drop) {
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view(), &move);
    if (drop) {
      QDropEvent event(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(view(), &event);
    }
  }
  void typeInto(QLineEdit* edit, const QString& keys) {
    edit->setFocus();
    QTest::keyClicks(edit, keys);
  }
  // A placeholder as templates make them: a small white picture.
  TNewRotLayer* addPlaceholder(const FloatRect& at) {
    return document.addContentLayer(Bitmap32(10, 10, 0xFFFFFFFFu), lkPlaceholder, at);
  }
  bool selected(const TNewRotLayer* l) const { return l->Rubberband != nullptr; }
  void expectUndoRedo(const DocumentState& before, const DocumentState& after) {
    undo();
    EXPECT_EQ(stateOf(document), before) << firstDifference(stateOf(document), before);
    redo();
    EXPECT_EQ(stateOf(document), after) << firstDifference(stateOf(document), after);
  }

  LayerClipboard clipboard;
  std::unique_ptr<CanvasView> canvas;
  std::unique_ptr<ScaleControls> controls;
};

// --- picking and the marquee --------------------------------------------------------------

TEST_F(CanvasViewTest, ClickSelectsCtrlClickAddsAndAClickOnEmptyPageDeselects) {
  TNewRotLayer* a = addPhoto({200, 200, 1000, 800});
  TNewRotLayer* b = addPhoto({1800, 1200, 2600, 1800}, 40, 30, 2);
  int scaleShown = -1;
  QObject::connect(canvas.get(), &CanvasView::layerScaleShown,
                   [&scaleShown](int percent) { scaleShown = percent; });

  click(centreOf(a));
  EXPECT_TRUE(selected(a));
  EXPECT_FALSE(selected(b));
  EXPECT_EQ(scaleShown, 2000);  // 800 page pixels showing 40 picture pixels
  EXPECT_EQ(controls->layerEdit()->text(), "2000");

  click(centreOf(b), Qt::ControlModifier);
  EXPECT_TRUE(selected(a));
  EXPECT_TRUE(selected(b));

  // A plain click on a selected layer keeps the group: it is where a drag of
  // the whole group starts.
  click(centreOf(a));
  EXPECT_TRUE(selected(a));
  EXPECT_TRUE(selected(b));

  click(toView(1400, 2200));
  EXPECT_FALSE(selected(a));
  EXPECT_FALSE(selected(b));
  EXPECT_FALSE(canvas->marqueeActive());
}

TEST_F(CanvasViewTest, ShiftClickAddsToTheSelectionAsCtrlClickDoes) {
  TNewRotLayer* a = addPhoto({200, 200, 1000, 800});
  TNewRotLayer* b = addPhoto({1800, 1200, 2600, 1800});
  click(centreOf(a));
  click(centreOf(b), Qt::ShiftModifier);
  EXPECT_TRUE(selected(a));
  EXPECT_TRUE(selected(b));
}

TEST_F(CanvasViewTest, APressOnAnUnselectedLayerDragsItInTheSameGesture) {
  TNewRotLayer* a = addPhoto({200, 200, 1000, 800});
  // A click alone selects and records nothing.
  click(centreOf(a));
  EXPECT_TRUE(selected(a));
  EXPECT_FALSE(history.canUndo());
  click(toView(1400, 2200));
  ASSERT_FALSE(selected(a));

  const DocumentState before = stateOf(document);
  drag(centreOf(a), centreOf(a) + QPoint(30, 20));  // 300 x 200 page pixels at 10 %
  EXPECT_TRUE(selected(a));
  EXPECT_FLOAT_EQ(a->Location.Left, 500);
  EXPECT_FLOAT_EQ(a->Location.Top, 400);
  const DocumentState after = stateOf(document);
  expectUndoRedo(before, after);
  undo();
  EXPECT_FALSE(history.canUndo());  // the drag was one step
}

// Snapping: the page is 3000 x 2400 at 10 %, so the 6 pixels of reach on
// screen are 60 page pixels.
TEST_F(CanvasViewTest, ADragEndingNearThePageCentreEndsOnItUnlessAltIsHeld) {
  canvas->dragSession().snapping.enabled = true;
  TNewRotLayer* a = addPhoto({200, 200, 1000, 800});  // centre (600, 500)
  const FloatRect start = a->Location;
  const DocumentState before = stateOf(document);
  // 2 screen pixels right of and above the page's centre (1500, 1200).
  const QPoint from = centreOf(a), to = toView(1520, 1180);
  QTest::mousePress(view(), Qt::LeftButton, Qt::NoModifier, from);
  for (int i = 1; i <= 4; ++i) QTest::mouseMove(view(), from + (to - from) * i / 4);
  // While held, the guides show on the page's centre lines.
  const QImage shown = view()->grab().toImage();
  const QPoint centreLine = toView(1500, 300);  // above the layer, on the vertical line
  EXPECT_EQ(shown.pixelColor(centreLine.x(), centreLine.y()), QColor(255, 0, 200));
  QTest::mouseRelease(view(), Qt::LeftButton, Qt::NoModifier, to);
  EXPECT_FLOAT_EQ((a->Location.Left + a->Location.Right) / 2, 1500);
  EXPECT_FLOAT_EQ((a->Location.Top + a->Location.Bottom) / 2, 1200);
  EXPECT_FLOAT_EQ(a->Location.width(), 800);
  EXPECT_TRUE(canvas->dragSession().guides().empty()) << "the guides go with the button";
  EXPECT_NE(view()->grab().toImage().pixelColor(centreLine.x(), centreLine.y()),
            QColor(255, 0, 200));
  undo();
  EXPECT_EQ(a->Location, start);
  EXPECT_EQ(stateOf(document), before) << firstDifference(stateOf(document), before);

  // The same drag with Alt held ends where the pointer put it.
  QTest::mousePress(view(), Qt::LeftButton, Qt::NoModifier, from);
  for (int i = 1; i <= 4; ++i)
    QTest::mouseEvent(QTest::MouseMove, view(), Qt::NoButton, Qt::AltModifier,
                      from + (to - from) * i / 4);
  QTest::mouseRelease(view(), Qt::LeftButton, Qt::AltModifier, to);
  EXPECT_NEAR((a->Location.Left + a->Location.Right) / 2, 1520, 5);
  EXPECT_NEAR((a->Location.Top + a->Location.Bottom) / 2, 1180, 5);
  undo();
  EXPECT_EQ(a->Location, start);
}

TEST_F(CanvasViewTest, ASideDragSnapsToAnotherLayersEdgeAndTurnedLayersByTheirBox) {
  canvas->dragSession().snapping.enabled = true;
  TNewRotLayer* fixed = addPhoto({1600, 1500, 2400, 1800});
  TNewRotLayer* a = addPhoto({400, 200, 1000, 800});
  click(centreOf(a));
  // The right side handle, pulled to 3 screen pixels short of the other
  // layer's left edge.
  drag(toView(1000, 500) - QPoint(1, 0), toView(1570, 500));
  EXPECT_FLOAT_EQ(a->Location.Right, 1600);
  EXPECT_FLOAT_EQ(a->Location.Left, 400);
  undo();

  // Turned a quarter, the 800 x 300 layer covers 300 x 800 about its centre
  // (2000, 1650): that box's left edge, 30 page pixels from the page's left
  // edge after the drag, goes onto it.
  fixed->SetAngle(90);
  click(centreOf(fixed));
  const QPoint from = centreOf(fixed);
  drag(from, from - QPoint(182, 0));
  EXPECT_FLOAT_EQ((fixed->Location.Left + fixed->Location.Right) / 2, 150);
}

// A photo's frame shows the pan mark in its middle, right where a user
// presses to move the photo: that press moves it too, its picture stays.
TEST_F(CanvasViewTest, APressOnTheMiddleOfAnUnselectedPhotoMovesItNotItsPicture) {
  document.Selection.marks.pan = Bitmap32(16, 16, 0xFF2080FFu);
  TNewRotLayer* a = addPhoto({200, 200, 1000, 800});
  const IntRect crop = a->CropRect;
  drag(centreOf(a), centreOf(a) + QPoint(30, 20));
  EXPECT_FLOAT_EQ(a->Location.Left, 500);
  EXPECT_FLOAT_EQ(a->Location.Top, 400);
  EXPECT_EQ(a->CropRect, crop);
}

TEST_F(CanvasViewTest, CtrlWheelZoomsAroundThePointerAndRebuildsOnceItRests) {
  const struct {
    int percent, steps, expected;
  } steps[] = {{10, 1, 11}, {10, -1, 9}, {100, 2, 121}, {100, -1, 91},
               {5, 1, 6},   {3, -1, 3},  {500, 1, 500}, {4, -3, 3}};
  for (const auto& s : steps) {
    EXPECT_EQ(CanvasView::wheelZoomPercent(s.percent, s.steps), s.expected)
        << s.percent << " " << s.steps;
  }

  TNewRotLayer* a = addPhoto({1000, 800, 2000, 1300});
  controls->showPageScale(20);
  canvas->refreshLayers();
  const QPointF pagePoint(1500, 1000);
  const QPointF pointer = document.Layers.view().pageToView(pagePoint);
  const auto wheel = [&](int angle, Qt::KeyboardModifiers modifiers) {
    QWheelEvent event(pointer, view()->mapToGlobal(pointer), QPoint(), QPoint(0, angle),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view(), &event);
  };
  wheel(120, Qt::ControlModifier);
  wheel(120, Qt::ControlModifier);
  EXPECT_EQ(canvas->viewScalePercent(), 24);  // 20 -> 22 -> 24
  EXPECT_EQ(controls->pageEdit()->text(), "24");
  const QPointF under = document.Layers.view().pageToView(pagePoint);
  EXPECT_NEAR(under.x(), pointer.x(), 1.0);
  EXPECT_NEAR(under.y(), pointer.y(), 1.0);
  EXPECT_TRUE(a->ZoomPreview);  // stretched while the wheel turns
  EXPECT_TRUE(QTest::qWaitFor([&] { return !a->ZoomPreview; }, 5000)) << "sharp once it rests";
  EXPECT_EQ(a->ComposedBitmap.image().size(), QSize(240, 120));

  // Without Ctrl the wheel scrolls and the scale stays.
  const int scrolled = canvas->verticalScrollBar()->value();
  wheel(-120, Qt::NoModifier);
  EXPECT_GT(canvas->verticalScrollBar()->value(), scrolled);
  EXPECT_EQ(canvas->viewScalePercent(), 24);
}

TEST_F(CanvasViewTest, MarqueeSelectsTheLayersItTouches) {
  struct Case {
    const char* what;
    QPointF from, to;  // page pixels
    bool selectsA, selectsB;
  };
  const Case cases[] = {
      {"across the edges of both", {600, 100}, {2000, 1300}, true, true},
      {"drawn upwards and leftwards", {2700, 1900}, {600, 100}, true, true},
      {"round the first only", {100, 100}, {1100, 900}, true, false},
      {"a horizontal line", {100, 1000}, {2900, 1000}, false, false},
  };
  TNewRotLayer* a = addPhoto({200, 200, 1000, 800});
  TNewRotLayer* b = addPhoto({1800, 1200, 2600, 1800}, 40, 30, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DeselectAll(document);
    drag(toView(c.from.x(), c.from.y()), toView(c.to.x(), c.to.y()));
    EXPECT_EQ(selected(a), c.selectsA);
    EXPECT_EQ(selected(b), c.selectsB);
    EXPECT_FALSE(canvas->marqueeActive());
  }
}

// --- frame gestures -----------------------------------------------------------------------

TEST_F(CanvasViewTest, CornerDragOfATurnedLayerResizesItAsOneUndoStep) {
  TNewRotLayer* a = addPhoto({1000, 800, 2000, 1300}, 40, 20);
  a->SetAngle(30);
  click(centreOf(a));
  TRotRubberbandLayer* frame = a->Rubberband;
  ASSERT_NE(frame, nullptr);
  ASSERT_FLOAT_EQ(frame->FrameAngle, 30);

  // The bottom-right handle on screen: the unturned corner turned with the
  // frame about its centre (whichever way the frame turns, the hit test knows).
  const QPointF c = QPointF(centreOf(a));
  const QPointF corner = QPointF(toView(2000, 1300)) - QPointF(1, 1) - c;
  QPointF handle;
  for (double sign : {1.0, -1.0}) {
    const double t = sign * 30 * M_PI / 180;
    const QPointF p = c + QPointF(corner.x() * std::cos(t) - corner.y() * std::sin(t),
                                  corner.x() * std::sin(t) + corner.y() * std::cos(t));
    if (frame->dragStateAt(float(p.x()), float(p.y())) == FrameDrag::BottomRight) handle = p;
  }
  ASSERT_FALSE(handle.isNull()) << "no bottom-right handle found";

  const DocumentState before = stateOf(document);
  ASSERT_FALSE(history.canUndo());
  // Outwards along the frame's diagonal: the layer grows, keeping its shape.
  const QPointF outwards = (handle - c) * 0.3;
  drag(handle.toPoint(), (handle + outwards).toPoint());

  EXPECT_GT(a->Location.width(), 1100);
  EXPECT_NEAR(a->Location.width() / a->Location.height(), 2.0, 0.05);
  EXPECT_FLOAT_EQ(a->Angle, 30);
  EXPECT_EQ(frame->Location, a->Location);
  EXPECT_EQ(hooks.modified, true);
  const DocumentState after = stateOf(document);
  expectUndoRedo(before, after);
  undo();
  EXPECT_FALSE(history.canUndo());  // the whole gesture was one step
}

TEST_F(CanvasViewTest, DraggingALockedLayerLeavesItAndSaysSo) {
  TNewRotLayer* a = addPhoto({1000, 800, 2000, 1300}, 40, 20);
  a->Locked = true;
  click(centreOf(a));
  const FloatRect where = a->Location;
  drag(centreOf(a) + QPoint(10, 0), centreOf(a) + QPoint(40, 20));
  EXPECT_EQ(a->Location, where);
  EXPECT_TRUE(prompter.entries.empty()) << "no box stops the drag";
  EXPECT_EQ(hooks.statuses, QStringList{kLayerLockedText});
}

TEST_F(CanvasViewTest, DoubleClickOnAFrameAsksTheWindowForAPicture) {
  TNewRotLayer* a = addPhoto({1000, 800, 2000, 1300});
  TNewRotLayer* asked = nullptr;
  QObject::connect(canvas.get(), &CanvasView::frameDoubleClicked,
                   [&asked](TNewRotLayer* l) { asked = l; });
  // A double-click is a click followed by the double-click itself.
  click(centreOf(a));
  EXPECT_EQ(asked, nullptr);
  QTest::mouseDClick(view(), Qt::LeftButton, Qt::NoModifier, centreOf(a));
  QTest::mouseRelease(view(), Qt::LeftButton, Qt::NoModifier, centreOf(a));
  EXPECT_EQ(asked, a);
  EXPECT_FALSE(a->Rubberband->IsDragging);
}

// --- the pop-up menu ------------------------------------------------------------------------

TEST_F(CanvasViewTest, PopupMenuOffersWhatTheSelectionAllows) {
  using C = CanvasView::Command;
  TNewRotLayer* a = addPhoto({1000, 800, 2000, 1300});
  TNewRotLayer* b = addPhoto({2200, 1600, 2800, 2200}, 40, 30, 2);

  // Nothing selected, nothing copied: only hidden items.
  openMenuAt(toView(100, 2300));
  for (C c : {C::Cut, C::Copy, C::Paste, C::Lock, C::Unlock, C::Delete, C::Crop})
    EXPECT_FALSE(shown(c)) << int(c);

  // An unlocked layer under the pointer.
  click(centreOf(a));
  openMenuAt(centreOf(a));
  for (C c : {C::Cut, C::Copy, C::Crop, C::Rotate90, C::FlipHorizontally, C::FlipVertically,
              C::Delete, C::Lock})
    EXPECT_TRUE(shown(c)) << int(c);
  for (C c : {C::Paste, C::Unlock, C::SetShadow, C::WebCam, C::DeleteMask, C::DeleteShadow})
    EXPECT_FALSE(shown(c)) << int(c);
  EXPECT_EQ(canvas->popupPoint(), QPointF(centreOf(a)));

  // Locked: only unlocking (and the clipboard) is offered.
  a->Locked = true;
  CopyLayers(document, clipboard);
  openMenuAt(centreOf(a));
  for (C c : {C::Cut, C::Copy, C::Paste, C::Unlock}) EXPECT_TRUE(shown(c)) << int(c);
  for (C c : {C::Lock, C::Crop, C::Rotate90, C::Delete}) EXPECT_FALSE(shown(c)) << int(c);

  // One locked, one not: both ways are offered; no crop of the locked one.
  click(centreOf(b), Qt::ControlModifier);
  openMenuAt(centreOf(a));
  for (C c : {C::Lock, C::Unlock, C::Rotate90}) EXPECT_TRUE(shown(c)) << int(c);
  EXPECT_FALSE(shown(C::Crop));

  // A chosen item goes to the window.
  std::vector<C> requested;
  QObject::connect(canvas.get(), &CanvasView::commandRequested,
                   [&requested](C c) { requested.push_back(c); });
  canvas->action(C::Unlock)->trigger();
  canvas->action(C::SendToBack)->trigger();
  EXPECT_EQ(requested, (std::vector<C>{C::Unlock, C::SendToBack}));
}

// --- asset drags ------------------------------------------------------------------------------

TEST_F(CanvasViewTest, DraggedAssetsOutlineOnlyLayersThatTakeThem) {
  struct Case {
    const char* what;
    AssetKind kind;
    uint8_t layerKind;
    bool outlined;
  };
  const Case cases[] = {
      {"clip art over a photo", AssetKind::Clipart, lkPhoto, false},
      {"a photo over a text layer", AssetKind::Photo, lkText, false},
      {"a mask over a placeholder", AssetKind::Mask, lkPlaceholder, true},
      {"a photo over a photo", AssetKind::Photo, lkPhoto, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TNewRotLayer* l = addPhoto({1000, 800, 2000, 1300}, 40, 30, 1, c.layerKind);
    std::unique_ptr<QMimeData> mime(
        MakeAssetMimeData({c.kind, "/nowhere/p.jpg", "Shapes", "oval.msk"}));
    dragOver(*mime, centreOf(l), false);
    EXPECT_EQ(canvas->dropTarget(), c.outlined ? l : nullptr);
    // Off the layer the outline goes.
    dragOver(*mime, toView(100, 100), false);
    EXPECT_EQ(canvas->dropTarget(), nullptr);
    DestroyLayer(document, l);
  }
}

TEST_F(CanvasViewTest, PhotoFileDroppedOnAPlaceholderFillsIt) {
  TNewRotLayer* slot = addPlaceholder({1000, 800, 2000, 1300});
  const QString file = QDir(program.path()).filePath("dropped.png");
  SavePngFile(file, noisePicture(80, 40, 9, true));
  const DocumentState before = stateOf(document);

  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(file)});
  dragOver(mime, centreOf(slot), false);
  EXPECT_EQ(canvas->dropTarget(), slot);
  dragOver(mime, centreOf(slot), true);

  EXPECT_EQ(slot->Kind, lkPhoto);
  EXPECT_EQ(slot->Location, (FloatRect{1000, 800, 2000, 1300}));
  EXPECT_EQ(canvas->dropTarget(), nullptr);
  EXPECT_EQ(contentCount(), 1);
  expectUndoRedo(before, stateOf(document));
}

// A layer taken away in the middle of a gesture (a key deletes it, an undo
// takes it back): the gesture lets go of it, and the next one starts as usual.
TEST_F(CanvasViewTest, GesturesLetGoOfALayerTakenAwayMidway) {
  TNewRotLayer* a = addPhoto({200, 200, 1000, 800});
  TNewRotLayer* b = addPhoto({1400, 200, 2200, 800});
  const QPoint onA = centreOf(a), onB = centreOf(b);
  click(onA);
  QTest::mousePress(view(), Qt::LeftButton, Qt::NoModifier, onA);
  ASSERT_TRUE(canvas->dragSession().active());
  DestroyLayer(document, a);
  EXPECT_FALSE(canvas->dragSession().active());
  QTest::mouseMove(view(), onA + QPoint(30, 20));
  QTest::mouseRelease(view(), Qt::LeftButton, Qt::NoModifier, onA + QPoint(30, 20));
  EXPECT_FALSE(history.canUndo()) << "nothing was dragged";
  drag(onB, onB + QPoint(30, 0));
  EXPECT_FLOAT_EQ(b->Location.Left, 1700) << "the next drag moves its layer";

  // The layer a drag of a photo is over.
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(QDir(program.path()).filePath("p.png"))});
  dragOver(mime, onB, false);
  ASSERT_EQ(canvas->dropTarget(), b);
  DestroyLayer(document, b);
  EXPECT_EQ(canvas->dropTarget(), nullptr);
}

TEST_F(CanvasViewTest, UnreadableDropsChangeNothing) {
  TNewRotLayer* slot = addPlaceholder({1000, 800, 2000, 1300});
  const QString notAPicture = QDir(program.path()).filePath("notes.jpg");
  writeFile(notAPicture, "this is no picture");
  const DocumentState before = stateOf(document);

  QMimeData file;
  file.setUrls({QUrl::fromLocalFile(notAPicture)});
  dragOver(file, centreOf(slot), true);
  EXPECT_EQ(stateOf(document), before) << firstDifference(stateOf(document), before);
  EXPECT_FALSE(prompter.entries.empty());

  // Asset data that no browser makes is turned away at the door.
  QMimeData garbage;
  garbage.setData(kAssetMimeType, "99\n\n\n");
  dragOver(garbage, centreOf(slot), true);
  QMimeData text;
  text.setText("hello");
  dragOver(text, centreOf(slot), true);
  EXPECT_EQ(stateOf(document), before) << firstDifference(stateOf(document), before);
}

TEST_F(CanvasViewTest, AssetDragDataRoundTrips) {
  const Asset assets[] = {
      {AssetKind::Photo, "/photos/a b.jpg", {}, {}},
      {AssetKind::Mask, {}, "Shapes", "oval.msk"},
      {AssetKind::CustomClipart, {}, "Customize", "\u00e9t\u00e9.png"},
  };
  for (const Asset& asset : assets) {
    std::unique_ptr<QMimeData> mime(MakeAssetMimeData(asset));
    EXPECT_EQ(ReadAssetDrag(mime.get()), asset);
  }
}

// --- shadows through moves, pans and undo ----------------------------------------------------

TEST_F(CanvasViewTest, ShadowsFollowMovesPansAndTheirUndo) {
  document.Selection.marks.pan = Bitmap32(10, 10, 0xFF00FF00u);
  // The left quarter is clear, so a pan changes the silhouette and its shadow.
  Bitmap32 picture(40, 30, 0xFF2050C0u);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 10; ++x) picture.setPixel(x, y, 0);
  TNewRotLayer* photo = document.addContentLayer(picture, lkPhoto, {1000, 800, 1400, 1100});
  photo->SetCropRect({5, 0, 35, 30});
  photo->ShadowOffsetX = photo->ShadowOffsetY = 100;
  photo->ShadowSoftness = 0;
  photo->ShadowOpacity = 100;
  photo->SetShadow(true);
  const auto shown = [this] { return view()->grab().toImage(); };
  // Below the layer's bottom edge and inside its shadow (view pixels).
  const auto shadowPoint = [&] {
    return toView(photo->Location.Left + 200, photo->Location.Bottom + 60);
  };
  const auto dark = [](const QImage& image, QPoint at) { return qGray(image.pixel(at)) < 100; };

  click(centreOf(photo) + QPoint(-12, -8));
  ASSERT_TRUE(selected(photo));
  ASSERT_TRUE(dark(shown(), shadowPoint()));

  // Moved by the mouse: the shadow goes along at once, the layer still selected.
  const QPoint oldShadow = shadowPoint();
  drag(centreOf(photo) + QPoint(-12, -8), centreOf(photo) + QPoint(18, 12));
  ASSERT_EQ(photo->Location, (FloatRect{1300, 1000, 1700, 1300}));
  ASSERT_TRUE(selected(photo));
  QImage image = shown();
  EXPECT_TRUE(dark(image, shadowPoint())) << "the moved photo shows its shadow";
  EXPECT_FALSE(dark(image, oldShadow)) << "nothing is left where it was";

  // Panned with the pan mark, then undone: the canvas is as before the pan.
  const QImage beforePan = shown();
  drag(centreOf(photo), centreOf(photo) + QPoint(3, 0));
  ASSERT_NE(photo->CropRect, (IntRect{5, 0, 35, 30}));
  ASSERT_NE(shown(), beforePan) << "the pan shows";
  undo();
  EXPECT_EQ(photo->CropRect, (IntRect{5, 0, 35, 30}));
  EXPECT_EQ(shown(), beforePan) << "the undone pan leaves no shadow of its own";
}

// --- the scale controls -----------------------------------------------------------------------

TEST_F(CanvasViewTest, PageSliderPreviewsWhileHeldAndRebuildsOnRelease) {
  TNewRotLayer* a = addPhoto({1000, 800, 2000, 1300});
  const QSize atTen = a->ComposedBitmap.image().size();
  ASSERT_EQ(atTen, QSize(100, 50));

  QSlider* slider = controls->pageSlider();
  slider->setSliderDown(true);
  slider->setValue(20);
  EXPECT_FLOAT_EQ(document.viewScale(), 0.2f);
  EXPECT_EQ(controls->pageEdit()->text(), "20");
  EXPECT_TRUE(a->ZoomPreview);
  EXPECT_EQ(a->ComposedBitmap.image().size(), atTen);  // stretched, not rebuilt
  EXPECT_EQ(canvas->viewControlSize(), QSize(600, 480));

  slider->setSliderDown(false);
  EXPECT_FALSE(a->ZoomPreview);
  EXPECT_EQ(a->ComposedBitmap.image().size(), QSize(200, 100));

  // A step from the keyboard has no release: the layers are rebuilt at once.
  slider->setFocus();
  QTest::keyClick(slider, Qt::Key_PageUp);
  EXPECT_EQ(slider->value(), 30);
  EXPECT_EQ(a->ComposedBitmap.image().size(), QSize(300, 150));
}

TEST_F(CanvasViewTest, PageEditTakesDigitsAndEnterOnly) {
  QLineEdit* edit = controls->pageEdit();
  edit->setText("");
  typeInto(edit, "2x5");
  EXPECT_EQ(edit->text(), "25");
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(edit->text(), "25");
  QTest::keyClick(edit, Qt::Key_0);
  QTest::keyClick(edit, Qt::Key_0);  // a fourth character does not fit
  EXPECT_EQ(edit->text(), "250");
  EXPECT_FLOAT_EQ(document.viewScale(), 0.1f);  // nothing until Enter
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_FLOAT_EQ(document.viewScale(), 2.5f);
  EXPECT_EQ(controls->pageSlider()->value(), 250);

  // Out of the slider's range: the slider's nearest value, shown in the edit.
  edit->setText("1");
  QTest::keyClick(edit, Qt::Key_Enter);
  EXPECT_EQ(controls->pageSlider()->value(), 3);
  EXPECT_EQ(edit->text(), "3");
  // Empty: ignored.
  edit->setText("");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(controls->pageSlider()->value(), 3);
}

TEST_F(CanvasViewTest, ScrolledCanvasStillPicksWhatIsUnderThePointer) {
  controls->showPageScale(100);  // the page is 3000 x 2400 on screen now
  canvas->refreshLayers();
  TNewRotLayer* a = addPhoto({1500, 1200, 1800, 1400});
  canvas->horizontalScrollBar()->setValue(1400);
  canvas->verticalScrollBar()->setValue(1100);
  EXPECT_EQ(canvas->canvasPosition(), QPoint(-1400, -1100));
  const QPoint at = centreOf(a);
  ASSERT_TRUE(view()->rect().contains(at));
  EXPECT_EQ(at, QPoint(1650 - 1400, 1300 - 1100));
  click(at);
  EXPECT_TRUE(selected(a));
}

TEST_F(CanvasViewTest, ViewScaleSetOnTheDocumentIsTakenOver) {
  // Opening a project fits the page by setting the document's scale directly.
  document.setViewScale(0.5f, QSize(200, 200));
  view()->repaint();
  EXPECT_EQ(controls->pageSlider()->value(), 50);
  EXPECT_EQ(controls->pageEdit()->text(), "50");
  EXPECT_EQ(canvas->viewControlSize(), QSize(1500, 1200));
  EXPECT_FLOAT_EQ(document.viewScale(), 0.5f);
  EXPECT_EQ(document.Layers.view().shiftX, float(-canvas->horizontalScrollBar()->value()));
}

TEST_F(CanvasViewTest, ArrowKeysAreLeftToTheWindow) {
  QWidget window;
  canvas->setParent(&window);
  struct KeyWatch : QObject {
    int keys = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      keys += e->type() == QEvent::KeyPress;
      return false;
    }
  } watch;
  window.installEventFilter(&watch);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  canvas->setFocus();
  const int before = canvas->horizontalScrollBar()->value();
  QTest::keyClick(canvas.get(), Qt::Key_Right);
  EXPECT_EQ(watch.keys, 1);
  EXPECT_EQ(canvas->horizontalScrollBar()->value(), before);
  canvas->setParent(nullptr);
}

// Which actions on the "Image:" controls record an undo step: a mouse gesture
// on the slider does, on release; a scale typed into the edit and a keyboard
// step of the slider change the layer and record nothing.
TEST_F(CanvasViewTest, OnlyAMouseGestureOnTheImageSliderRecordsAStep) {
  controls->resize(600, 40);
  controls->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(controls.get()));
  QSlider* slider = controls->layerSlider();
  const auto handleAt = [slider](int value) {
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = option.sliderValue = value;
    return slider->style()
        ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider)
        .center();
  };
  struct Case {
    const char* what;
    std::function<void()> act;
    int steps;
  };
  const Case cases[] = {
      {"typed into the edit",
       [&] {
         QLineEdit* edit = controls->layerEdit();
         edit->setText("");
         typeInto(edit, "200");
         QTest::keyClick(edit, Qt::Key_Return);
       },
       0},
      {"a keyboard step of the slider",
       [&] {
         slider->setFocus();
         QTest::keyClick(slider, Qt::Key_PageDown);
       },
       0},
      {"the handle dragged",
       [&] {
         const QPoint from = handleAt(slider->value()), to = handleAt(300);
         QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, from);
         for (int i = 1; i <= 4; ++i) QTest::mouseMove(slider, from + (to - from) * i / 4);
         QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, to);
       },
       1},
      {"a click beside the handle",
       [&] { QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, handleAt(100)); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TNewRotLayer* clip = addPhoto({1000, 800, 1400, 1000}, 40, 20, 3, lkClipart);
    click(centreOf(clip));
    ASSERT_EQ(controls->layerEdit()->text(), "1000");
    const int stepsBefore = history.undoDepth();
    const FloatRect before = clip->Location;
    hooks.modified.reset();
    c.act();
    EXPECT_NE(clip->Location, before) << "the layer took the new scale";
    EXPECT_EQ(controls->layerEdit()->text().toInt(), slider->value());
    EXPECT_EQ(hooks.modified, true);
    EXPECT_EQ(history.undoDepth() - stepsBefore, c.steps);
    DestroyLayer(document, clip);
  }
}

}  // namespace
}  // namespace fotelle::test

namespace fotelle::test {
namespace {

// A picture that looks like something: a diagonal colour ramp.
Bitmap32 rampPicture(int w, int h, uint32_t tint) {
  Bitmap32 b(w, h, 0xFF000000u);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t v = uint32_t((x + y) * 255 / (w + h));
      b.setPixel(x, y, 0xFF000000u | ((v << 16) & tint) | ((v << 8) & tint) | (v & tint));
    }
  return b;
}

// Not a check: with FOTELLE_CANVAS_SCREENSHOT set to a file path, shows the
// canvas and its scale controls in a window with layers, selection frames, a
// drop outline and a marquee, and saves a picture of it to look at.
TEST_F(CanvasViewTest, ScreenshotForReview) {
  const QString out = qEnvironmentVariable("FOTELLE_CANVAS_SCREENSHOT");
  if (out.isEmpty()) GTEST_SKIP() << "FOTELLE_CANVAS_SCREENSHOT not set";
  QWidget window;
  auto* column = new QVBoxLayout(&window);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(canvas.get());
  column->addWidget(controls.get());
  window.resize(900, 640);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  controls->showPageScale(25);

  TNewRotLayer* photo =
      document.addContentLayer(rampPicture(400, 300, 0xFF8040u), lkPhoto, {200, 200, 1400, 1100});
  TNewRotLayer* turned =
      document.addContentLayer(rampPicture(400, 300, 0x40A0FFu), lkPhoto, {1600, 300, 2600, 1050});
  turned->SetAngle(15);
  TNewRotLayer* locked = document.addContentLayer(rampPicture(300, 300, 0x60FF60u), lkClipart,
                                                  {300, 1300, 1000, 2000});
  locked->Locked = true;
  TNewRotLayer* slot = addPlaceholder({1500, 1300, 2700, 2200});
  slot->HintLine1 = "Double Click or";
  slot->HintLine2 = "Drag Photo Here.";
  canvas->refreshLayers();
  click(centreOf(photo));
  click(centreOf(turned), Qt::ControlModifier);
  click(centreOf(locked), Qt::ControlModifier);

  std::unique_ptr<QMimeData> mime(MakeAssetMimeData({AssetKind::Mask, {}, "Shapes", "oval.msk"}));
  dragOver(*mime, centreOf(slot), false);
  // Ctrl keeps the selection while the marquee is drawn.
  QTest::mousePress(view(), Qt::LeftButton, Qt::ControlModifier, toView(2850, 100));
  QTest::mouseMove(view(), toView(2300, 700));
  QApplication::processEvents();
  window.grab().save(out);
  QTest::mouseRelease(view(), Qt::LeftButton, Qt::ControlModifier, toView(2300, 700));

  // Zoomed in and scrolled to the turned layer.
  controls->pageEdit()->setText("100");
  QTest::keyClick(controls->pageEdit(), Qt::Key_Return);
  canvas->horizontalScrollBar()->setValue(1500);
  canvas->verticalScrollBar()->setValue(100);
  QApplication::processEvents();
  QString zoomed = out;
  zoomed.replace(".png", "-zoomed.png");
  window.grab().save(zoomed);

  canvas->setParent(nullptr);
  controls->setParent(nullptr);
}

}  // namespace
}  // namespace fotelle::test
