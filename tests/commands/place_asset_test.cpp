// Placing an asset of every kind by double-click and by drop: the two ways put
// the asset in different places but make the same layer.

#include "commands/place_asset.h"
#include "core/new_rot_layer.h"
#include "support/document_state.h"
#include "support/edit_fixture.h"

#include <QFileInfo>

namespace fotelle::test {
namespace {

class PlaceAssetTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    QDir dir(program.path());
    dir.mkpath("Cliparts/Animals");
    dir.mkpath("Cliparts/Customize");
    SavePngFile(program.filePath("Cliparts/Animals/cat.png"), noisePicture(50, 20, 4));
    SavePngFile(program.filePath("Cliparts/Customize/mine.png"), noisePicture(30, 40, 5));
    photoPath = files.filePath("holiday.png");
    SavePngFile(photoPath, noisePicture(40, 30, 6, true));
  }
  // The view point over a page point.
  QPointF viewOf(QPointF page) const { return document.Layers.view().pageToView(page); }
  void removeLayers() {
    for (int i = document.Layers.count() - 1; i >= 0; --i) {
      if (TNewRotLayer* l = layerAt(i)) DestroyLayer(document, l);
      i = std::min(i, document.Layers.count());
    }
    history.Clear();
  }

  QTemporaryDir files;
  QString photoPath;
};

TEST_F(PlaceAssetTest, DroppedAndDoubleClickedAssetsMakeTheSameLayer) {
  struct Case {
    const char* name;
    Asset asset;
    bool ontoALayer;   // masks and sub-frames: a photo that is selected and the drop target
    bool showsALayer;  // the result names the new layer (for the "Image:" box)
  };
  const Case cases[] = {
      {"photo", {AssetKind::Photo, {}, {}, {}}, false, true},
      {"clip art", {AssetKind::Clipart, {}, "Animals", "cat.png"}, false, true},
      {"custom clip art", {AssetKind::CustomClipart, {}, "Customize", "mine.png"}, false, true},
      {"custom clip art, no category", {AssetKind::CustomClipart, {}, {}, "mine.png"}, false, true},
      {"mask", {AssetKind::Mask, {}, "Shapes", "oval.msk"}, true, false},
      {"sub-frame", {AssetKind::SubFrame, {}, "Gold", "thin.frm"}, true, false},
      {"page frame", {AssetKind::Frame, {}, "Gold", "wide.frm"}, false, false},
  };
  const QPointF visibleTopLeft(100, 200);
  for (Case c : cases) {
    SCOPED_TRACE(c.name);
    if (c.asset.kind == AssetKind::Photo) c.asset.path = photoPath;
    TNewRotLayer* photo = nullptr;
    if (c.ontoALayer) {
      photo = addPhoto({600, 500, 1000, 800});
      select({photo});
    }
    const DocumentState before = stateOf(document);

    const PlacedAsset clicked =
        PlaceAsset(context, c.asset, AssetPlacement::doubleClick(visibleTopLeft));
    ASSERT_TRUE(clicked.changed);
    const DocumentState afterClick = stateOf(document);
    ASSERT_NE(afterClick, before);
    EXPECT_EQ(clicked.layer != nullptr, c.showsALayer);
    QPointF dropAt = viewOf({1500, 1200});
    if (clicked.layer != nullptr) {
      EXPECT_EQ(clicked.layer->Location.Left, visibleTopLeft.x()) << "at the visible top-left";
      EXPECT_EQ(clicked.layer->Location.Top, visibleTopLeft.y());
      // Dropped where the double-click put its centre, it lands in the same place.
      const FloatRect& at = clicked.layer->Location;
      dropAt = viewOf({(at.Left + at.Right) / 2, (at.Top + at.Bottom) / 2});
    }
    undo();
    ASSERT_EQ(stateOf(document), before) << "one undo step";

    const PlacedAsset dropped = PlaceAsset(context, c.asset, AssetPlacement::drop(dropAt, photo));
    EXPECT_TRUE(dropped.changed);
    EXPECT_EQ(dropped.layer != nullptr, c.showsALayer);
    EXPECT_EQ(stateOf(document), afterClick) << firstDifference(stateOf(document), afterClick);
    undo();
    EXPECT_EQ(stateOf(document), before) << "one undo step";
    removeLayers();
  }
}

// What has nothing to go to, or cannot be read, changes nothing either way and
// says so in its result.
TEST_F(PlaceAssetTest, WhatCannotBePlacedChangesNothing) {
  TNewRotLayer* photo = addPhoto({600, 500, 1000, 800});  // not selected, never a target
  struct Case {
    const char* name;
    Asset asset;
    int messages;  // the errors the command reports
  };
  const Case cases[] = {
      {"text", {AssetKind::Text, {}, {}, {}}, 0},
      {"no kind", {AssetKind::None, {}, {}, {}}, 0},
      {"mask without a layer", {AssetKind::Mask, {}, "Shapes", "oval.msk"}, 0},
      {"sub-frame without a layer", {AssetKind::SubFrame, {}, "Gold", "thin.frm"}, 0},
      // The loader's message and "The image file is bad.".
      {"missing photo", {AssetKind::Photo, files.filePath("gone.png"), {}, {}}, 2},
      {"missing clip art", {AssetKind::Clipart, {}, "Animals", "gone.png"}, 1},
      {"missing page frame", {AssetKind::Frame, {}, "Gold", "gone.frm"}, 1},
  };
  const DocumentState before = stateOf(document);
  for (const Case& c : cases) {
    for (const AssetPlacement& where :
         {AssetPlacement::doubleClick({0, 0}), AssetPlacement::drop(viewOf({800, 650}), nullptr)}) {
      SCOPED_TRACE(std::string(c.name) + (where.dropped ? ", dropped" : ", double-clicked"));
      prompter.entries.clear();
      const PlacedAsset placed = PlaceAsset(context, c.asset, where);
      EXPECT_FALSE(placed.changed);
      EXPECT_EQ(placed.layer, nullptr);
      EXPECT_EQ(stateOf(document), before) << firstDifference(stateOf(document), before);
      EXPECT_FALSE(history.canUndo());
      EXPECT_EQ(int(prompter.errors().size()), c.messages);
      EXPECT_EQ(prompter.entries.size(), prompter.errors().size()) << "nothing asked";
    }
  }
  EXPECT_EQ(photo->MaskName, "");
}

}  // namespace
}  // namespace fotelle::test
