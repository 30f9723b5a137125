// Placing photos, clip art, masks, sub-frames, page frames and webcam pictures,
// each with its undo step.

#include "commands/placing.h"
#include "support/document_state.h"
#include "support/edit_fixture.h"

#include <QFile>
#include <QFileInfo>

#include <cstdlib>

namespace fotelle::test {
namespace {

// Runs the placing commands on a 3000 x 2400 page shown at scale 0.1 and checks the layers,
// messages and undo steps they leave. A typical test builds its layers with helpers that record no
// undo step, takes a snapshot with stateOf, calls a command and compares the outcome. Commands get
// `context` and, for drops, `target`; their effects are read back through `document`, `history`,
// `hooks` and `prompter` of the fixture. Source pictures live in `files`, while the clip art, mask
// and frame library lives in `program`. A snapshot must be taken before the command, because undo
// is checked by comparing whole document states.
class PlacingTest : public EditFixture {
 protected:
  // A picture file of `w` x `h` in the temporary folder (noise for small
  // pictures, one colour for large ones, which encode fast).
  QString pictureFile(const QString& name, int w, int h, uint32_t seed = 7) {
    const QString path = files.filePath(name);
    const Bitmap32 picture =
        int64_t(w) * h > 1'000'000 ? Bitmap32(w, h, 0xFF336699u) : noisePicture(w, h, seed, true);
    SavePictureFile(path, picture);
    return path;
  }
  QString garbageFile(const QString& name) {
    const QString path = files.filePath(name);
    writeFile(path, "this is not a picture");
    return path;
  }
  // A template placeholder as the project reader makes one.
  TNewRotLayer* addPlaceholder(const FloatRect& at) {
    TNewRotLayer* l = document.addContentLayer(Bitmap32(10, 10, 0xFFFFFFFFu), lkPlaceholder, at);
    // The crop's right and bottom are one less than the 10 x 10 bitmap's size, the same convention
    // the photo crops below follow.
    l->CropRect = {0, 0, 9, 9};
    l->Refresh();
    return l;
  }
  void clearLayers() {
    // Walks from the top of the stack down, skipping entries for which layerAt gives null. One
    // destroyed layer can take more than one entry off the stack, so `i` is clamped to the new
    // count; the loop's own decrement then lands on the last entry that is left.
    for (int i = document.Layers.count() - 1; i >= 0; --i) {
      if (TNewRotLayer* l = layerAt(i)) DestroyLayer(document, l);
      i = std::min(i, document.Layers.count());
    }
  }
  void paint() {
    // 400 x 300 is the view that fits the fixture's transform: the page takes 300 x 240 at scale
    // 0.1, with margins of 50 and 30 on either side. The image itself is thrown away; the tests
    // that look up a layer under a view point paint first.
    QImage view(400, 300, QImage::Format_ARGB32_Premultiplied);
    document.paintView(view);
  }
  // The window was told: Undo on, Redo off, project modified.
  void expectRecorded(int32_t kind) {
    // The hooks hold the last value they were told, so a second use in one test can pass on old
    // values. A test that needs proof of a fresh call resets the hook first, as the page frame
    // test does with `modified`.
    EXPECT_EQ(hooks.undoEnabled, true);
    EXPECT_EQ(hooks.redoEnabled, false);
    EXPECT_EQ(hooks.modified, true);
    EXPECT_EQ(history.current().Kind, kind);
  }
  void expectNothingRecorded() {
    // Stronger than "no new step": the history must be empty and the hooks never called. It
    // therefore only fits tests in which no command has succeeded yet, and it relies on addPhoto,
    // giveMask and select leaving the history alone.
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(hooks.undoEnabled.has_value());
    EXPECT_FALSE(hooks.modified.has_value());
  }
  // Undo gives back `before`, redo `after`.
  void expectUndoRedo(const DocumentState& before, const DocumentState& after) {
    // Callers often pass stateOf(document) as `after`. Arguments are evaluated before the body
    // runs, so that snapshot still shows the command's result. The helper ends on the redo, which
    // lets a test carry on from the state after the command.
    undo();
    EXPECT_EQ(stateOf(document), before) << firstDifference(stateOf(document), before);
    redo();
    EXPECT_EQ(stateOf(document), after) << firstDifference(stateOf(document), after);
  }
  std::vector<TNewRotLayer*> selected() const {
    // Goes through the selection frames and collects the layer each one belongs to, so the order
    // is that of the frames and not that of the layers in the stack.
    std::vector<TNewRotLayer*> out;
    for (TRotRubberbandLayer* f : SelectionFrames(document)) out.push_back(f->ChildLayer);
    return out;
  }
  void makeClipart(const QString& category, const QString& name) {
    // Saving a picture does not create folders here, so the category folder is made first; mkpath
    // also succeeds when it already exists.
    QDir(program.path()).mkpath("Cliparts/" + category);
    SavePngFile(program.filePath("Cliparts/" + category + "/" + name), noisePicture(50, 20, 5));
  }

  QTemporaryDir files;
  // Handed to the Drop calls, which set it to null once they have used it. A test that wants to
  // drop on a layer must therefore assign it again before each drop.
  TNewRotLayer* target = nullptr;  // the canvas's drop target
};

TEST_F(PlacingTest, ANewPhotoIsFittedIntoThePageWithoutEnlarging) {
  struct Case {
    int w, h;
    float shownW, shownH;
  };
  // Fitting takes the smaller of the two ratios and never goes above 1. For 6000 x 4000 they are
  // 3000 / 6000 = 0.5 and 2400 / 4000 = 0.6, so it is shown as 3000 x 2000; 1000 x 800 already
  // fits and keeps its size.
  for (const Case& k : {Case{6000, 4000, 3000, 2000}, Case{1000, 800, 1000, 800}}) {
    SCOPED_TRACE(k.w);
    history.Clear();
    const QString path = pictureFile(QString("p%1.png").arg(k.w), k.w, k.h);
    TNewRotLayer* old = addPhoto({0, 0, 400, 300});
    select({old});
    const DocumentState before = stateOf(document);
    TNewRotLayer* layer = AddPhoto(context, path, QPointF(120, 80));
    ASSERT_NE(layer, nullptr);
    // Only the size is fitted, not the position: the large photo starts at x = 120 and runs to
    // 3120, past the page's right edge at 3000. Drops behave differently and are moved back onto
    // the page.
    EXPECT_EQ(layer->Location, (FloatRect{120, 80, 120 + k.shownW, 80 + k.shownH}));
    EXPECT_EQ(layer->CropRect, (IntRect{0, 0, k.w, k.h}));
    EXPECT_EQ(layer->Kind, lkPhoto);
    EXPECT_EQ(layer->SourceName, QFileInfo(path).absoluteFilePath());
    EXPECT_EQ(layer->BitmapCenter, QPointF(k.w / 2.0, k.h / 2.0));
    EXPECT_TRUE(layer->AlphaHit);
    EXPECT_EQ(selected(), std::vector<TNewRotLayer*>{layer}) << "selected alone";
    // The percentage compares the shown width with the picture's own: 3000 * 100 / 6000 = 50 for
    // the first case and 100 for the second.
    EXPECT_EQ(PlacedScalePercent(*layer), roundEven(k.shownW * 100.0 / k.w));
    expectRecorded(ukLayersAdded);
    expectUndoRedo(before, stateOf(document));
    clearLayers();
  }
}

TEST_F(PlacingTest, PlacementPointsFromTheView) {
  // The fixture's view: scale 0.1, the page centred with a shift of (50, 30).
  EXPECT_EQ(DropPointToPage(document, QPointF(150, 130)), QPointF(1000, 1000));
  // (50.04 - 50) / 0.1 is about 0.4, which rounds to 0, so page points come out whole.
  EXPECT_EQ(DropPointToPage(document, QPointF(50.04, 30)), QPointF(0, 0)) << "rounded";
  EXPECT_EQ(VisibleTopLeft(document, QPoint(0, 0)), QPointF(0, 0));
  // The offset is negated and divided by the scale: 40 / 0.1 = 400 and 20 / 0.1 = 200. The view's
  // shift of (50, 30) plays no part, unlike in DropPointToPage.
  EXPECT_EQ(VisibleTopLeft(document, QPoint(-40, -20)), QPointF(400, 200));
  // With a scale of 0 the division would have no usable result, so both functions have to fall
  // back to 1 and return view distances unchanged.
  document.Layers.setView(ViewTransform{0, 0, 0, 0});
  EXPECT_EQ(VisibleTopLeft(document, QPoint(-40, -20)), QPointF(40, 20)) << "scale 0 counts as 1";
  EXPECT_EQ(DropPointToPage(document, QPointF(7, 9)), QPointF(7, 9));
}

TEST_F(PlacingTest, APhotoDroppedBesideEveryLayerIsCentredOnTheDropPointAboveThePageFrame) {
  ASSERT_TRUE(SetPageFrame(context, "Gold", "wide.frm"));
  const QString path = pictureFile("a.png", 40, 30);
  TNewRotLayer* layer = DropPhoto(context, path, QPointF(150, 130), target);
  ASSERT_NE(layer, nullptr);
  // View point (150, 130) is page point (1000, 1000). Half of 40 x 30 is taken off on each side,
  // giving 980 to 1020 and 985 to 1015.
  EXPECT_EQ(layer->Location, (FloatRect{980, 985, 1020, 1015}));
  EXPECT_EQ(layer->index(), document.FrameLayer->index() + 1) << "above the page frame";
  expectRecorded(ukLayersAdded);

  // Dropped at the page's corners: the whole layer stays on the page.
  struct Case {
    QPointF viewPoint;
    FloatRect expected;
  };
  // A layer that would stick out is moved, not cropped or shrunk. (50, 30) is the page's origin,
  // where centring would start at (-20, -15), so it moves to (0, 0). (20, 300) is page point
  // (-300, 2700), off the page on two sides, and ends in the bottom left corner.
  for (const Case& k : {Case{{50, 30}, {0, 0, 40, 30}}, Case{{350, 270}, {2960, 2370, 3000, 2400}},
                        Case{{20, 300}, {0, 2370, 40, 2400}}}) {
    TNewRotLayer* dropped = DropPhoto(context, path, k.viewPoint, target);
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->Location, k.expected) << k.viewPoint.x() << "," << k.viewPoint.y();
  }
}

TEST_F(PlacingTest, APhotoDroppedOnAPlaceholderFillsItCroppedAboutItsCentre) {
  TNewRotLayer* placeholder = addPlaceholder({100, 100, 700, 400});  // 2:1
  const QString path = pictureFile("photo.png", 400, 300);
  const DocumentState before = stateOf(document);
  target = placeholder;
  // The target decides where the photo goes; the drop point (0, 0) lies outside the placeholder
  // and is not used for it. The same layer object comes back, turned into a photo, so pointers to
  // it stay valid.
  EXPECT_EQ(DropPhoto(context, path, QPointF(0, 0), target), placeholder);
  EXPECT_EQ(target, nullptr) << "the drop consumed its target";
  EXPECT_EQ(placeholder->Kind, lkPhoto);
  EXPECT_EQ(placeholder->Location, (FloatRect{100, 100, 700, 400}));
  // AspectCrop(400, 300, 600, 300) is 400 x 200; the crop is one pixel short.
  EXPECT_EQ(placeholder->CropRect, (IntRect{0, 50, 399, 249}));
  EXPECT_EQ(placeholder->BitmapCenter, QPointF(200, 150));
  EXPECT_EQ(placeholder->SourceName, QFileInfo(path).absoluteFilePath());
  EXPECT_EQ(contentCount(), 1);
  expectRecorded(ukPicture);
  expectUndoRedo(before, stateOf(document));
}

TEST_F(PlacingTest, UndoOfAReplacedPhotoNeedsNoFile) {
  const QString first = pictureFile("first.png", 40, 30, 1);
  TNewRotLayer* layer = AddPhoto(context, first, QPointF(0, 0));
  ASSERT_NE(layer, nullptr);
  // Flipping makes the layer differ from its file, so reading the file again would not give back
  // the `before` state.
  layer->FlipHorizontal(true);
  const DocumentState before = stateOf(document);
  ASSERT_TRUE(ReplacePicture(context, *layer, pictureFile("second.png", 80, 60, 2)));
  const DocumentState after = stateOf(document);
  // With the first file gone, undo can only succeed if the step holds the old picture itself.
  // Keeping just the path in the step would break here.
  QFile::remove(first);
  expectUndoRedo(before, after);
}

TEST_F(PlacingTest, PhotosLandOnlyInPhotoAndPlaceholderLayers) {
  TNewRotLayer* placeholder = addPlaceholder({0, 0, 1000, 1000});
  TNewRotLayer* photo = addPhoto({1000, 0, 2000, 1000});
  TNewRotLayer* clipart = addPhoto({0, 1000, 1000, 2000}, 40, 30, 2, lkClipart);
  TNewRotLayer* text = addPhoto({1000, 1000, 2000, 2000}, 40, 30, 3, lkText);
  ASSERT_TRUE(SetPageFrame(context, "Gold", "wide.frm"));  // over all of them
  // The lookups below work on view points, so the document is painted once with all the layers and
  // the page frame in place.
  paint();
  struct Case {
    QPointF at;
    AssetKind kind;
    TNewRotLayer* expected;
  };
  // Each point is the middle of its layer: (100, 80) is page point (500, 500), (200, 180) is
  // (1500, 1500). `beside` is (3100, 2500), off the page altogether. The page frame covers the
  // first four points but must not be returned as a target or hide the layers below.
  const QPointF overPlaceholder(100, 80), overPhoto(200, 80), overClipart(100, 180),
      overText(200, 180), beside(360, 280);
  for (const Case& k :
       {Case{overPlaceholder, AssetKind::Photo, placeholder},
        Case{overPhoto, AssetKind::Mask, photo}, Case{overPhoto, AssetKind::SubFrame, photo},
        Case{overPhoto, AssetKind::Clipart, nullptr},
        Case{overPhoto, AssetKind::CustomClipart, nullptr},
        Case{overPhoto, AssetKind::Frame, nullptr}, Case{overClipart, AssetKind::Photo, nullptr},
        Case{overText, AssetKind::Photo, nullptr}, Case{beside, AssetKind::Photo, nullptr}}) {
    // Packs the point into one number for the failure message, such as 200080 for (200, 80). The
    // asset kind is not part of it, so cases over the same photo share a trace.
    SCOPED_TRACE(k.at.x() * 1000 + k.at.y());
    EXPECT_EQ(DropTargetAt(document, k.at, k.kind), k.expected);
  }
  // A photo dropped on clip art (no target) becomes a new layer there.
  target = DropTargetAt(document, overClipart, AssetKind::Photo);
  TNewRotLayer* added = DropPhoto(context, pictureFile("x.png", 40, 30), overClipart, target);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->Location.Left, 480) << "centred on the drop point";
  EXPECT_EQ(clipart->Kind, lkClipart);
  EXPECT_EQ(text->Kind, lkText);
}

TEST_F(PlacingTest, AcceptsDropByLayerKind) {
  for (uint8_t kind : {lkPhoto, lkClipart, lkText, lkPlaceholder, lkFrame, lkCustomClipart}) {
    TNewRotLayer layer;
    layer.Kind = kind;
    // Masks follow the same rule as photos: only a photo or a placeholder takes them. The layers
    // here belong to no document, so the answer has to come from the kind alone.
    const bool takes = kind == lkPhoto || kind == lkPlaceholder;
    EXPECT_EQ(AcceptsDrop(&layer, AssetKind::Photo), takes) << int(kind);
    EXPECT_EQ(AcceptsDrop(&layer, AssetKind::Mask), takes) << int(kind);
    EXPECT_FALSE(AcceptsDrop(&layer, AssetKind::Clipart)) << int(kind);
  }
  EXPECT_FALSE(AcceptsDrop(nullptr, AssetKind::Photo));
}

TEST_F(PlacingTest, DropOutlineIsShrunkAndTurnedWithTheLayer) {
  TNewRotLayer* layer = addPhoto({100, 100, 500, 300});  // view (60, 40)-(100, 60)
  using Outline = std::array<QPoint, 4>;
  // The layer's view box is drawn in by 3 pixels on each side: 60 to 100 becomes 63 to 97 and 40
  // to 60 becomes 43 to 57.
  EXPECT_EQ(DropOutline(*layer),
            (Outline{QPoint(63, 43), QPoint(97, 43), QPoint(97, 57), QPoint(63, 57)}));
  // The outline is shrunk first and then turned. Corner (63, 43) lies (-17, -7) from the centre;
  // the turn maps (dx, dy) to (dy, -dx), giving (-7, 17) and so (73, 67). The points keep the
  // layer's own corner order, so the first is still its top left.
  layer->SetAngle(90);  // turned by -90 degrees about (80, 50)
  EXPECT_EQ(DropOutline(*layer),
            (Outline{QPoint(73, 67), QPoint(73, 33), QPoint(87, 33), QPoint(87, 67)}));
}

TEST_F(PlacingTest, AnUnreadablePhotoChangesNothing) {
  const QString missing = files.filePath("missing.jpg");
  const QString garbage = garbageFile("garbage.jpg");
  const QString wrongType = garbageFile("notes.txt");
  for (const QString& path : {missing, garbage, wrongType}) {
    SCOPED_TRACE(path.toStdString());
    prompter.entries.clear();
    // The photo is made in the first round only. Later rounds reuse it, which works because the
    // failed calls must neither remove it nor add another layer.
    TNewRotLayer* photo = contentCount() ? layerAt(0) : addPhoto({0, 0, 400, 300});
    const DocumentState before = stateOf(document);
    EXPECT_EQ(AddPhoto(context, path, QPointF(0, 0)), nullptr);
    // With a target set, the drop takes the path that replaces a picture, so both adding and
    // replacing are tried with each bad file.
    target = photo;
    EXPECT_EQ(DropPhoto(context, path, QPointF(0, 0), target), nullptr);
    EXPECT_EQ(stateOf(document), before) << firstDifference(stateOf(document), before);
    ASSERT_FALSE(prompter.errors().isEmpty());
    EXPECT_EQ(prompter.errors().back(), kBadImageText);
    EXPECT_EQ(prompter.entries.back().detail, path);
    expectNothingRecorded();
  }
}

TEST_F(PlacingTest, DoubleClickOnALayerChoosesItsPicture) {
  TNewRotLayer* photo = addPhoto({0, 0, 400, 400});
  TNewRotLayer* clipart = addPhoto({0, 0, 400, 400}, 40, 30, 2, lkClipart);
  const QString path = pictureFile("chosen.png", 50, 40);
  QString folder;

  // A locked layer is refused with a message, whereas clip art below is refused silently. In both
  // cases no file may be asked for or changed.
  photo->Locked = true;
  EXPECT_FALSE(ChoosePictureForLayer(context, photo, folder));
  ASSERT_EQ(prompter.entries.size(), 1u);
  EXPECT_EQ(prompter.entries[0].kind, "information");
  EXPECT_EQ(prompter.entries[0].text, kLayerLockedText);
  photo->Locked = false;

  prompter.entries.clear();
  EXPECT_FALSE(ChoosePictureForLayer(context, clipart, folder));
  EXPECT_TRUE(prompter.entries.empty()) << "clip art takes no photo";
  // No file is queued in the prompter at this point, which stands for the user closing the file
  // dialog.
  EXPECT_FALSE(ChoosePictureForLayer(context, photo, folder)) << "cancelled";
  expectNothingRecorded();

  QDir(program.path()).mkpath("Photos");
  // Queues the answer for the next file dialog. The chosen file's folder comes back through
  // `folder`, which the refused and cancelled calls above had no reason to fill.
  prompter.files.push_back(path);
  EXPECT_TRUE(ChoosePictureForLayer(context, photo, folder));
  EXPECT_EQ(photo->SourceName, QFileInfo(path).absoluteFilePath());
  EXPECT_EQ(photo->CropRect, (IntRect{5, 0, 44, 39}));  // square box about 50 x 40's centre
  EXPECT_EQ(folder, QFileInfo(path).absolutePath());
  expectRecorded(ukPicture);
}

TEST_F(PlacingTest, ClipartNamesItsCategoryAndKind) {
  makeClipart("Hearts", "heart.png");
  makeClipart("Customize", "mine.png");
  struct Case {
    QString category;
    QString file;
    uint8_t kind;
    QString name;
  };
  // Blanks around the category are trimmed before it becomes part of the name, and the name is
  // joined with a backslash on every platform. The category alone makes the difference between the
  // two kinds: "Customize" gives lkCustomClipart.
  for (const Case& k : {Case{" Hearts ", "heart.png", lkClipart, "Hearts\\heart.png"},
                        Case{"Customize", "mine.png", lkCustomClipart, "Customize\\mine.png"}}) {
    const DocumentState before = stateOf(document);
    TNewRotLayer* layer = AddClipart(context, k.category, k.file, QPointF(10, 20));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->Kind, k.kind);
    EXPECT_EQ(layer->SourceName, k.name);
    EXPECT_EQ(layer->Location, (FloatRect{10, 20, 60, 40}));
    expectRecorded(ukLayersAdded);
    expectUndoRedo(before, stateOf(document));
  }
  // A drop over a photo never goes into it.
  TNewRotLayer* photo = addPhoto({0, 0, 3000, 2400});
  target = photo;
  TNewRotLayer* dropped = DropClipart(context, "Hearts", "heart.png", QPointF(150, 130), target);
  ASSERT_NE(dropped, nullptr);
  // The target is cleared even though the clip art did not go into it, so no drop leaves an old
  // target behind.
  EXPECT_EQ(target, nullptr);
  EXPECT_EQ(dropped->Location.Left + dropped->Location.width() / 2, 1000) << "centred";
  EXPECT_EQ(photo->Kind, lkPhoto);
}

TEST_F(PlacingTest, UnreadableClipartShowsOnlyTheLoadersMessage) {
  prompter.entries.clear();
  EXPECT_EQ(AddClipart(context, "Hearts", "gone.png", QPointF(0, 0)), nullptr);
  EXPECT_EQ(prompter.errors(), QStringList{kPictureMissingText});
  // A name that leaves the library is refused like a missing file.
  EXPECT_EQ(AddClipart(context, "..", "edit_fixture.h", QPointF(0, 0)), nullptr);
  EXPECT_EQ(contentCount(), 0);
  expectNothingRecorded();
}

TEST_F(PlacingTest, AMaskByDoubleClickGoesOnlyToPhotosAndPlaceholders) {
  TNewRotLayer* photo = addPhoto({0, 0, 400, 300});
  TNewRotLayer* text = addPhoto({0, 0, 400, 300}, 40, 30, 2, lkText);
  TNewRotLayer* placeholder = addPlaceholder({500, 0, 900, 300});
  TNewRotLayer* unselected = addPhoto({0, 500, 400, 800});
  // The photo starts with another mask, so its part of the undo step has a real earlier name to go
  // back to, while the placeholder starts without one.
  giveMask(photo, "Shapes\\square.msk");
  select({placeholder, text, photo});
  const DocumentState before = stateOf(document);
  ASSERT_TRUE(GiveMaskToSelection(context, "Shapes ", "oval.msk"));
  EXPECT_EQ(photo->MaskName, "Shapes\\oval.msk");
  EXPECT_EQ(placeholder->MaskName, "Shapes\\oval.msk");
  EXPECT_TRUE(text->MaskName.isEmpty());
  EXPECT_TRUE(text->MaskBitmap.empty());
  EXPECT_TRUE(unselected->MaskName.isEmpty());
  expectRecorded(ukMask);
  const UndoStep& step = history.current();
  // Three layers are selected but the step has two nodes: the text layer is skipped without
  // failing the command, and the unselected photo is not touched.
  ASSERT_EQ(step.Nodes.size(), 2u) << "one step for both layers";
  // In the order of the selection frames: placeholder, then photo.
  EXPECT_EQ(std::get<NameChangeNode>(step.Nodes[0]).Index, placeholder->index());
  EXPECT_EQ(std::get<NameChangeNode>(step.Nodes[1]).Before, "Shapes\\square.msk");
  expectUndoRedo(before, stateOf(document));
}

TEST_F(PlacingTest, MasksAndSubFramesWithoutAQualifyingLayerChangeNothing) {
  TNewRotLayer* photo = addPhoto({0, 0, 400, 300});
  TNewRotLayer* text = addPhoto({0, 0, 400, 300}, 40, 30, 2, lkText);
  const DocumentState before = stateOf(document);
  // `target` is still null here, meaning that no layer lay under the drop. Having nothing to apply
  // to is not an error: the calls return false without a message, unlike those with an unreadable
  // file.
  EXPECT_FALSE(DropMask(context, "Shapes", "oval.msk", target)) << "dropped beside every photo";
  EXPECT_FALSE(DropSubFrame(context, "Gold", "thin.frm", target));
  EXPECT_FALSE(GiveMaskToSelection(context, "Shapes", "oval.msk")) << "nothing selected";
  select({text});
  EXPECT_FALSE(GiveSubFrameToSelection(context, "Gold", "thin.frm")) << "only a text layer";
  EXPECT_EQ(stateOf(document), before);
  EXPECT_TRUE(prompter.entries.empty());
  expectNothingRecorded();
  EXPECT_TRUE(photo->MaskName.isEmpty());
}

TEST_F(PlacingTest, ASubFrameDroppedOnAPhotoComesWithItsColourMask) {
  TNewRotLayer* photo = addPhoto({0, 0, 400, 300});
  // A second photo that is neither target nor selected, to show that the sub-frame goes to the
  // target only.
  addPhoto({500, 0, 900, 300});
  const DocumentState before = stateOf(document);
  target = photo;
  ASSERT_TRUE(DropSubFrame(context, "Gold", "thin.frm", target));
  EXPECT_EQ(target, nullptr);
  EXPECT_EQ(photo->SubFrameName, "Gold\\thin.frm");
  EXPECT_FALSE(photo->SubFrameBitmap.empty());
  EXPECT_FALSE(photo->SubFrameMask.empty());
  EXPECT_TRUE(layerAt(1)->SubFrameName.isEmpty());
  expectRecorded(ukSubFrame);
  expectUndoRedo(before, stateOf(document));
}

TEST_F(PlacingTest, AnUnreadableMaskSubFrameOrFrameIsReportedAndChangesNothing) {
  writeFile(program.filePath("Masks/Shapes/broken.msk"), "not a jpeg");
  // The frame picture itself can be read, but the .msk of the same base name beside it cannot.
  // This catches code that sets the picture before it has loaded the colour mask.
  SavePngFile(program.filePath("Frames/Gold/badmask.frm"), noisePicture(40, 30, 4));
  writeFile(program.filePath("Frames/Gold/badmask.msk"), "not a gif");
  writeFile(program.filePath("Frames/Gold/broken.frm"), "not a png");
  TNewRotLayer* photo = addPhoto({0, 0, 400, 300});
  // The photo already has a mask, so a failed change must leave the old one in place and not just
  // avoid setting a new one.
  giveMask(photo, "Shapes\\square.msk");
  select({photo});
  const DocumentState before = stateOf(document);
  struct Case {
    const char* what;
    std::function<bool()> run;
  };
  const std::vector<Case> cases = {
      {"missing mask", [&] { return GiveMaskToSelection(context, "Shapes", "none.msk"); }},
      {"broken mask", [&] { return GiveMaskToSelection(context, "Shapes", "broken.msk"); }},
      {"broken sub-frame", [&] { return GiveSubFrameToSelection(context, "Gold", "broken.frm"); }},
      {"broken colour mask",
       [&] { return GiveSubFrameToSelection(context, "Gold", "badmask.frm"); }},
      {"missing frame", [&] { return SetPageFrame(context, "Gold", "none.frm"); }},
      {"broken frame", [&] { return SetPageFrame(context, "Gold", "broken.frm"); }},
      {"broken frame mask", [&] { return SetPageFrame(context, "Gold", "badmask.frm"); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    prompter.entries.clear();
    EXPECT_FALSE(k.run());
    // An assertion and not an expectation, because the next line reads entries[0]. Each failure
    // must give exactly one message, not one from the loader and another from the command.
    ASSERT_EQ(prompter.errors().size(), 1);
    EXPECT_FALSE(prompter.entries[0].detail.isEmpty()) << "names the file";
    // `before` is taken once ahead of the loop, so anything left behind by one failed case also
    // shows up in the cases after it.
    EXPECT_EQ(stateOf(document), before) << firstDifference(stateOf(document), before);
    EXPECT_EQ(document.FrameLayer, nullptr);
    expectNothingRecorded();
  }
}

TEST_F(PlacingTest, PageFrameSetReplacedDeletedAndUndone) {
  TNewRotLayer* photo = addPhoto({0, 0, 400, 300});
  // The selected photo puts a selection frame on the stack above itself. The page frame has to
  // slip in between them: photo 0, page frame 1, selection frame 2.
  select({photo});
  const DocumentState empty = stateOf(document);

  ASSERT_TRUE(SetPageFrame(context, " Gold", "thin.frm"));
  TNewRotLayer* frame = document.FrameLayer;
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->SourceName, "Gold\\thin.frm");
  EXPECT_EQ(frame->Location, (FloatRect{0, 0, 3000, 2400}));
  EXPECT_EQ(frame->index(), 1) << "above the collage, below the selection frame";
  EXPECT_NE(document.Layers.frameAt(2), nullptr);
  expectRecorded(ukPageFrame);
  const DocumentState thin = stateOf(document);

  ASSERT_TRUE(SetPageFrame(context, "Gold", "wide.frm"));
  EXPECT_EQ(document.FrameLayer, frame) << "the second frame uses the same layer";
  // Replacing a frame records both names in a single node, so undo goes straight back to the thin
  // frame without passing through a page that has none.
  const auto& node = std::get<PageFrameNode>(history.current().Nodes.at(0));
  EXPECT_EQ(node.After, "Gold\\wide.frm");
  EXPECT_EQ(node.Before, "Gold\\thin.frm");
  const DocumentState wide = stateOf(document);
  expectUndoRedo(thin, wide);

  // The two SetPageFrame calls have already set `modified`. Clearing it makes expectRecorded prove
  // that the deletion reports the change itself.
  hooks.modified.reset();
  DeletePageFrame(context);
  EXPECT_EQ(document.FrameLayer, nullptr);
  EXPECT_EQ(stateOf(document), empty);
  expectRecorded(ukPageFrame);
  expectUndoRedo(wide, empty);

  // A new frame makes a new layer again, above the collage layers.
  DeselectAll(document);
  // Now two photos take indexes 0 and 1, so the new page frame has to land at 2.
  addPhoto({0, 0, 100, 100});
  ASSERT_TRUE(SetPageFrame(context, "Gold", "thin.frm"));
  EXPECT_EQ(document.FrameLayer->index(), 2);
}

TEST_F(PlacingTest, AReplacedPageFrameKeepsItsPlaceUnderLayersAboveIt) {
  TNewRotLayer* below = addPhoto({0, 0, 400, 300});
  ASSERT_TRUE(SetPageFrame(context, "Gold", "thin.frm"));
  TNewRotLayer* frame = document.FrameLayer;
  // Placed after the frame, so drawn over it.
  TNewRotLayer* above = addPhoto({100, 100, 500, 400}, 40, 30, 2);
  select({above});
  // The stack is compared by pointer. Replacing the frame, and undoing and redoing that, must keep
  // the same layer objects in the same order; deleting and adding the frame again would put it
  // above the photo.
  const std::vector<CanvasLayer*> stack = {below, frame, above, above->Rubberband};
  const auto order = [&] {
    std::vector<CanvasLayer*> now;
    for (int i = 0; i < document.Layers.count(); ++i) now.push_back(document.Layers.at(i));
    return now;
  };
  ASSERT_EQ(order(), stack);
  const DocumentState thin = stateOf(document);

  ASSERT_TRUE(SetPageFrame(context, "Gold", "wide.frm"));
  EXPECT_EQ(document.FrameLayer->SourceName, "Gold\\wide.frm");
  EXPECT_EQ(order(), stack) << "the photo placed above the frame stays above it";
  expectUndoRedo(thin, stateOf(document));
  EXPECT_EQ(order(), stack);
}

TEST_F(PlacingTest, DeleteFrameWithoutAFrameDoesNothing) {
  DeletePageFrame(context);
  expectNothingRecorded();
}

TEST_F(PlacingTest, CustomClipartIsCopiedUnderAFreeName) {
  const QString source = pictureFile("star.png", 20, 20);
  const QString plain = garbageFile("README");
  QStringList added;
  // A name that is taken gets a number before its extension, counted from 0: star.png, star0.png,
  // star1.png. Without an extension the number goes at the end. The README file is not a picture,
  // so copying does not check the content.
  for (int i = 0; i < 3; ++i) added += AddCustomCliparts(program.path(), {source}, prompter);
  added += AddCustomCliparts(program.path(), {plain, plain}, prompter);
  const QString customize = program.filePath("Cliparts/Customize/");
  EXPECT_EQ(added,
            (QStringList{customize + "star.png", customize + "star0.png", customize + "star1.png",
                         customize + "README", customize + "README0"}));
  EXPECT_EQ(readFile(customize + "star1.png"), readFile(source));
  EXPECT_TRUE(prompter.entries.empty());
  EXPECT_TRUE(
      AddCustomCliparts(program.path(), {files.filePath("missing.png")}, prompter).isEmpty());
  EXPECT_EQ(prompter.errors(), QStringList{kCopyFailedText});
}

TEST_F(PlacingTest, DeletedCustomClipartGoesToTheTrashAndNothingElse) {
  const QString source = pictureFile("star.png", 20, 20);
  const QStringList added = AddCustomCliparts(program.path(), {source, source}, prompter);
  ASSERT_EQ(added.size(), 2);
  const QString outside = pictureFile("outside.png", 20, 20);
  // This path begins with the clip art folder as text but leads out of it, to outside.png in the
  // program folder. Comparing only the start of the path would let it through, so the copy made
  // next must still exist at the end.
  const QString sneaky = program.filePath("Cliparts/Customize/../../outside.png");
  QFile::copy(outside, program.filePath("outside.png"));
  // The trash of this test lives in its own folder; first one that cannot be
  // made (below a plain file), then a usable one.
  const QByteArray oldData = qgetenv("XDG_DATA_HOME");
  // `source` is a plain file, so no folder can be created under it and moving to the trash has to
  // fail. The first call must then keep the file, which the second call deletes successfully.
  qputenv("XDG_DATA_HOME", (source + "/data").toUtf8());
  const QStringList kept = DeleteCustomCliparts(program.path(), {added[0]}, prompter);
  QDir().mkpath(files.filePath("data"));
  qputenv("XDG_DATA_HOME", files.filePath("data").toUtf8());
  const QStringList trashed =
      DeleteCustomCliparts(program.path(), {added[0], outside, sneaky}, prompter);
  // A variable that was not set differs from one set to nothing, hence isNull and the separate
  // unset. The environment belongs to the whole process, so it is put back before the checks.
  if (oldData.isNull()) {
    qunsetenv("XDG_DATA_HOME");
  } else {
    qputenv("XDG_DATA_HOME", oldData);
  }
  EXPECT_TRUE(kept.isEmpty());
  // Only the first call's failure is listed, so the two paths outside the folder are skipped
  // without a message.
  EXPECT_EQ(prompter.errors(), QStringList{kTrashFailedText}) << "told, and the file kept";
  EXPECT_EQ(trashed, QStringList{added[0]});
  EXPECT_FALSE(QFileInfo::exists(added[0]));
  EXPECT_TRUE(QFileInfo::exists(added[1]));
  EXPECT_TRUE(QFileInfo::exists(outside));
  EXPECT_TRUE(QFileInfo::exists(program.filePath("outside.png")));
}

TEST_F(PlacingTest, ACapturedPhotoAtTheTopLeftIsFittedAndKeptBelowThePageFrame) {
  struct Case {
    int pageW, pageH;
    FloatRect expected;
  };
  const Bitmap32 captured = noisePicture(306, 259, 9, true);
  // 306 x 259 fits the first page and is not enlarged. On the 200 x 200 page the width decides:
  // 200 / 306 is about 0.654, and 259 times that is about 169.
  for (const Case& k : {Case{1200, 1800, {0, 0, 306, 259}}, Case{200, 200, {0, 0, 200, 169}}}) {
    SCOPED_TRACE(k.pageW);
    document.Settings.Width = k.pageW;
    document.Settings.Height = k.pageH;
    TNewRotLayer* layer = AddCapturedPhoto(context, captured);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->Location, k.expected);
    EXPECT_TRUE(layer->SourceName.isEmpty());
    DestroyLayer(document, layer);
  }
  document.Settings.Width = 3000;
  document.Settings.Height = 2400;
  ASSERT_TRUE(SetPageFrame(context, "Gold", "wide.frm"));
  const DocumentState before = stateOf(document);
  TNewRotLayer* layer = AddCapturedPhoto(context, captured);
  ASSERT_NE(layer, nullptr);
  // A captured photo goes directly below the page frame, while a dropped photo file goes directly
  // above it.
  EXPECT_EQ(layer->index() + 1, document.FrameLayer->index());
  expectRecorded(ukLayersAdded);
  expectUndoRedo(before, stateOf(document));
}

TEST_F(PlacingTest, ACapturedPhotoGoesIntoThePhotoUnderThePoint) {
  TNewRotLayer* photo = addPhoto({1000, 1000, 1600, 1300}, 40, 30, 1);
  // Captured pictures have no file, so the name is given a value here to show that filling the
  // photo clears it.
  photo->SourceName = "somewhere.jpg";
  paint();
  const Bitmap32 captured = noisePicture(306, 259, 9, true);
  const DocumentState before = stateOf(document);
  EXPECT_EQ(PutCapturedPhoto(context, captured, QPointF(180, 150)), photo);
  EXPECT_TRUE(photo->SourceName.isEmpty());
  // The 2:1 box about the centre of 306 x 259 is 306 x 153; the crop is one
  // pixel short.
  EXPECT_EQ(photo->CropRect, (IntRect{0, 53, 305, 205}));
  expectRecorded(ukPicture);
  const DocumentState after = stateOf(document);
  expectUndoRedo(before, after);

  photo->Locked = true;
  paint();
  // A locked photo under the point stops the command with a message. The picture does not fall
  // through to a new layer, as it does when no photo is there.
  EXPECT_EQ(PutCapturedPhoto(context, captured, QPointF(180, 150)), nullptr);
  EXPECT_EQ(prompter.entries.back().text, kLayerLockedText);

  // View point (60, 40) is page point (100, 100). Centring 306 x 259 there would start at about
  // (-53, -30), so the layer is moved to the page's origin.
  TNewRotLayer* added = PutCapturedPhoto(context, captured, QPointF(60, 40));
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->Location, (FloatRect{0, 0, 306, 259})) << "centred, then kept on the page";
  EXPECT_EQ(contentCount(), 2);
}

}  // namespace
}  // namespace fotelle::test
