// Make Collage as a user goes through it in the window: photos picked in the
// photo browser with clicks, the side page's mode and Shuffle tried on the
// canvas, OK, and one Ctrl+Z; a page whose photos are re-arranged; Cancel and
// leaving the page; a drop of several photos.

#include "browse/widgets/thumb_grid_view.h"
#include "core/selection.h"
#include "editor/canvas/canvas_view.h"
#include "editor/design/collage_controller.h"
#include "editor/design/collage_page.h"
#include "editor/design/collage_preview.h"
#include "editor/main_window.h"
#include "editor/pages/asset_pages.h"
#include "editor/pages/photo_page.h"
#include "imaging/picture_file.h"
#include "support/document_state.h"
#include "support/window_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>

namespace fotelle::test {
namespace {

// Photos of one colour each and of different shapes.
const struct {
  const char* name;
  int width, height;
  uint32_t colour;
} kPhotos[] = {
    {"a-red.jpg", 300, 200, 0xFFD02020u},  {"b-green.jpg", 200, 300, 0xFF20B040u},
    {"c-blue.jpg", 400, 100, 0xFF2040D0u}, {"d-gold.jpg", 300, 300, 0xFFE0B020u},
    {"e-grey.png", 240, 180, 0xFF808080u},
};

// Nearly the colour: a JPEG of one colour decodes within a few levels of it.
bool near(QRgb shown, uint32_t colour) {
  return std::abs(qRed(shown) - qRed(colour)) < 12 &&
         std::abs(qGreen(shown) - qGreen(colour)) < 12 &&
         std::abs(qBlue(shown) - qBlue(colour)) < 12;
}

bool overlap(const FloatRect& a, const FloatRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

class CollageJourneyTest : public WindowFixture {
 protected:
  void SetUp() override {
    openWindow();
    ASSERT_FALSE(HasFatalFailure());
    for (const auto& p : kPhotos) {
      files << work.filePath(p.name);
      ASSERT_TRUE(SavePictureFile(files.back(), Bitmap32(p.width, p.height, p.colour)));
    }
    photos().choosePhotoFolder(work.path());
    ASSERT_TRUE(grid().browser().waitForLoader(20000));
    QCoreApplication::processEvents();
    ASSERT_EQ(grid().browser().visibleItems().size(), std::size(kPhotos));
  }

  PhotoPage& photos() { return *window->findChild<AssetPages*>()->photoPage(); }
  ThumbGridView& grid() { return *photos().grid(); }
  CollageController& collage() { return window->collage(); }
  CollagePage& page() { return *collage().page(); }
  CollagePreview& preview() { return collage().preview(); }
  QAction* makeCollage() { return window->action(ActionId::MakeCollage); }

  // A click on a mode's round button, where a user clicks it.
  void chooseMode(layout::Mode mode) {
    QRadioButton* b = page().modeButton(mode);
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(8, b->height() / 2));
  }
  void click(int index, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, keys, grid().itemRect(index).center());
  }
  void waitForPreview(int photos) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview().picturesReady() == photos; }, 20000))
        << preview().picturesReady() << " of " << photos << " pictures shown";
    QCoreApplication::processEvents();
  }
  // The layout's frames as layer places.
  std::vector<FloatRect> previewFrames() {
    std::vector<FloatRect> frames;
    for (const layout::Placement& p : preview().layout()->photos) {
      const layout::PixelRect& f = p.frame;
      frames.push_back({float(f.left), float(f.top), float(f.right()), float(f.bottom())});
    }
    return frames;
  }
  // What the canvas shows at the middle of a page rectangle.
  QRgb canvasAt(const FloatRect& page) {
    const QImage shown = window->canvas().viewport()->grab().toImage();
    const FloatRect v = window->document().Layers.view().pageToView(page);
    return shown.pixel(int((v.Left + v.Right) / 2), int((v.Top + v.Bottom) / 2));
  }
  std::vector<TNewRotLayer*> photoLayers() {
    std::vector<TNewRotLayer*> layers;
    const Document& d = window->document();
    for (int i = 0; i < d.Layers.count(); ++i)
      if (TNewRotLayer* l = d.Layers.contentAt(i); l && l->Kind == lkPhoto) layers.push_back(l);
    return layers;
  }
  void expectNoOverlaps() {
    const std::vector<TNewRotLayer*> layers = photoLayers();
    for (size_t i = 0; i < layers.size(); ++i)
      for (size_t j = i + 1; j < layers.size(); ++j)
        EXPECT_FALSE(overlap(layers[i]->Location, layers[j]->Location)) << i << " and " << j;
  }

  QStringList files;
};

TEST_F(CollageJourneyTest, PickedPhotosBecomeACollageThatOneCtrlZTakesBack) {
  click(0);
  EXPECT_FALSE(makeCollage()->isEnabled()) << "one photo is no collage";
  for (int i : {1, 2, 3}) click(i, Qt::ControlModifier);
  ASSERT_TRUE(makeCollage()->isEnabled());

  run(ActionId::MakeCollage);
  EXPECT_EQ(window->currentPage(), SidePage::Collage);
  for (QWidget* control : page().findChildren<QWidget*>()) {
    if (qobject_cast<QAbstractButton*>(control) || qobject_cast<QSpinBox*>(control)) {
      EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();
    }
  }
  EXPECT_EQ(page().spacingBox()->accessibleName(), "Spacing");
  waitForPreview(4);
  // The canvas shows each photo where the layout puts it; nothing is on the
  // page yet.
  std::vector<FloatRect> frames = previewFrames();
  for (size_t i = 0; i < 4; ++i)
    EXPECT_TRUE(near(canvasAt(frames[i]), kPhotos[i].colour)) << kPhotos[i].name;
  EXPECT_EQ(contentLayers(), 0);

  chooseMode(layout::Mode::Mosaic);
  EXPECT_EQ(preview().options().mode, layout::Mode::Mosaic);
  EXPECT_NE(previewFrames(), frames) << "the mosaic lays them out otherwise";
  frames = previewFrames();
  QTest::mouseClick(page().shuffleButton(), Qt::LeftButton);
  EXPECT_NE(previewFrames(), frames) << "Shuffle shows another layout";
  frames = previewFrames();
  QCoreApplication::processEvents();
  for (size_t i = 0; i < 4; ++i)
    EXPECT_TRUE(near(canvasAt(frames[i]), kPhotos[i].colour)) << kPhotos[i].name << " shuffled";

  QTest::mouseClick(page().okButton(), Qt::LeftButton);
  const std::vector<TNewRotLayer*> layers = photoLayers();
  ASSERT_EQ(layers.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(layers[i]->SourceName, files[qsizetype(i)]);
    EXPECT_EQ(layers[i]->Location, frames[i]) << "placed as the canvas showed it";
  }
  expectNoOverlaps();
  EXPECT_TRUE(window->isModified());
  EXPECT_EQ(window->history().undoDepth(), 1);
  EXPECT_EQ(window->currentPage(), SidePage::ImportPhoto) << "back to the photos";
  EXPECT_EQ(window->canvas().viewPreview(), nullptr);
  EXPECT_TRUE(window->canvas().hasFocus());

  undo();
  EXPECT_EQ(contentLayers(), 0) << "one Ctrl+Z takes the whole collage";
}

// A page that holds photos: Make Collage lays them out anew, the same layers
// moved, and Ctrl+Z puts each back.
TEST_F(CollageJourneyTest, MakeCollageOnAPageWithPhotosRearrangesThem) {
  const std::vector<FloatRect> places = {
      {100, 100, 1300, 1000}, {800, 500, 1700, 1700}, {1200, 300, 2600, 2200}};
  for (const FloatRect& at : places) addPhoto(at);
  QCoreApplication::processEvents();
  const std::vector<TNewRotLayer*> before = photoLayers();
  ASSERT_TRUE(makeCollage()->isEnabled()) << "the page's photos can be re-arranged";

  run(ActionId::MakeCollage);
  waitForPreview(3);
  EXPECT_EQ(preview().movedCount(), 3);
  chooseMode(layout::Mode::Grid);
  page().spacingBox()->setValue(100);
  EXPECT_EQ(preview().options().mode, layout::Mode::Grid);
  EXPECT_EQ(preview().options().spacing, 100);
  const std::vector<FloatRect> frames = previewFrames();
  QTest::mouseClick(page().okButton(), Qt::LeftButton);

  ASSERT_EQ(photoLayers(), before) << "the same layers, moved";
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(before[i]->Location, frames[i]);
  expectNoOverlaps();
  EXPECT_EQ(window->history().undoDepth(), 1);
  undo();
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(before[i]->Location, places[i]);
}

// Cancel, and leaving the page for another, leave the page as it was and no
// undo step.
TEST_F(CollageJourneyTest, CancelOrAnotherPageLeavesNothing) {
  addPhoto({100, 100, 700, 500});
  click(0);
  click(2, Qt::ControlModifier);
  window->state().flushChanges();
  const DocumentState before = stateOf(window->document());

  const struct {
    const char* how;
    std::function<void()> leave;
    SidePage after;
  } ways[] = {
      {"Cancel", [&] { QTest::mouseClick(page().cancelButton(), Qt::LeftButton); },
       SidePage::ImportPhoto},
      {"the Text page", [&] { QTest::mouseClick(button("Text"), Qt::LeftButton); }, SidePage::Text},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    window->showPage(SidePage::ImportPhoto);
    run(ActionId::MakeCollage);
    waitForPreview(3);
    QTest::mouseClick(page().shuffleButton(), Qt::LeftButton);
    way.leave();
    EXPECT_EQ(window->currentPage(), way.after);
    EXPECT_FALSE(preview().active());
    EXPECT_EQ(window->canvas().viewPreview(), nullptr);
    EXPECT_EQ(stateOf(window->document()), before)
        << firstDifference(stateOf(window->document()), before);
    EXPECT_FALSE(window->history().canUndo());
    EXPECT_FALSE(window->isModified());
  }
}

// Several photos dropped on the page at once go into no slot: the collage is
// offered with them, and nothing is placed until OK.
TEST_F(CollageJourneyTest, ADropOfSeveralPhotosOffersACollage) {
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(files[0]), QUrl::fromLocalFile(files[3]),
                QUrl::fromLocalFile(files[4])});
  const QPoint at = window->canvas().viewport()->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window->canvas().viewport(), &enter);
  QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window->canvas().viewport(), &drop);

  EXPECT_EQ(window->currentPage(), SidePage::Collage);
  waitForPreview(3);
  EXPECT_EQ(contentLayers(), 0);
  QTest::mouseClick(page().okButton(), Qt::LeftButton);
  const std::vector<TNewRotLayer*> layers = photoLayers();
  ASSERT_EQ(layers.size(), 3u);
  EXPECT_EQ(layers[2]->SourceName, files[4]);
  expectNoOverlaps();
}

// Make Collage is offered for a choice of several photos, or for photos on
// the page that it may move.
TEST_F(CollageJourneyTest, MakeCollageIsOfferedForSeveralPhotosOrPhotosOnThePage) {
  const struct {
    const char* what;
    int chosen;
    std::optional<bool> lockedPhotoOnPage;  // none: no photo on the page
    bool offered;
  } cases[] = {
      {"nothing", 0, std::nullopt, false},
      {"one chosen", 1, std::nullopt, false},
      {"two chosen", 2, std::nullopt, true},
      {"a photo on the page", 0, false, true},
      {"a locked photo on the page", 1, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Document& d = window->document();
    DeselectAll(d);
    while (d.Layers.count() > 0) DestroyLayer(d, d.Layers.contentAt(0));
    grid().selectIndex(-1);
    for (int i = 0; i < c.chosen; ++i) click(i, i == 0 ? Qt::NoModifier : Qt::ControlModifier);
    if (c.lockedPhotoOnPage) addPhoto({0, 0, 100, 100})->Locked = *c.lockedPhotoOnPage;
    window->state().flushChanges();
    EXPECT_EQ(makeCollage()->isEnabled(), c.offered);
  }
}

}  // namespace
}  // namespace fotelle::test
