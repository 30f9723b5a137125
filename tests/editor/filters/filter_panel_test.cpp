// The filter panel as a user drives it: the "Photo Filter" button, clicks and
// double-clicks on the tiles, keys on the track bars, Apply and Cancel. The
// checks look at what the user sees (the tiles' and the preview's pixels, the
// canvas) and at what the project keeps (the layer's picture, undo steps).

#include "commands/filter_commands.h"
#include "core/selection.h"
#include "editor/canvas/canvas_view.h"
#include "editor/filters/filter_controller.h"
#include "editor/filters/filter_list.h"
#include "editor/filters/filter_parameter_page.h"
#include "editor/main_window.h"
#include "editor/pages/pic_file_list.h"
#include "support/test_pictures.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace fotelle::test {
namespace {

// The colours of a shown picture, as the window drew it.
std::vector<uint32_t> shownPixels(const QImage& image) {
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  return pixelsOf(Bitmap32(argb));
}

// Opens the window with one German language file in its program folder. The helpers find tiles by
// the filter's own name and read pixels back from the widgets, so a test can compare what is drawn
// with what FilteredPreview computes for the same picture.
class FilterPanelTest : public WindowFixture {
 protected:
  void SetUp() override {
    QDir(program.path()).mkpath("Languages");
    // Written before the window opens, and the only language file here, so index 0 in the language
    // test means this one. The Saturation text is long on purpose for the check that names fit
    // their tiles.
    writeFile(program.filePath("Languages/de.ini"),
              "[Info]\nLanguage=Deutsch\n[String]\nInverse=Umkehren\nBlur=Weichzeichnen\n"
              "Radius=Halbmesser\nBrightness and Contrast=Helligkeit und Kontrast\n"
              "Saturation=S\u00e4ttigung der Farben des ganzen Bildes\n");
    openWindow();
  }

  FilterList& tiles() { return *window->filters().filterList(); }
  FilterParameterPage& page() { return *window->filters().parameterPage(); }
  // The result of findFilter is dereferenced at once, so `name` has to be one of the program's
  // filter names.
  const FilterInfo& filter(const char* name) { return *findFilter(QString::fromLatin1(name)); }
  int tileOf(const char* name) {
    for (int n = 0; n < tiles().tileCount(); ++n) {
      // Compares the filter's name and not the caption, so the lookup works in any language:
      // "Inverse" still finds its tile when that reads "Umkehren".
      if (QLatin1StringView(tiles().filterOf(n).name) == QLatin1StringView(name)) return n;
    }
    ADD_FAILURE() << "no tile for " << name;
    // The failure is already recorded; index 0 only lets the caller go on without handling a
    // negative index.
    return 0;
  }

  // A photo on the page, selected by a click on it as the user does.
  TNewRotLayer* clickedPhoto(const Bitmap32& picture, const FloatRect& at = {300, 300, 1100, 900},
                             uint8_t kind = lkPhoto) {
    TNewRotLayer* layer = window->document().addContentLayer(picture, kind, at);
    // Location is in page units while the click needs view units. The default rectangle has its
    // middle at page point (700, 600); the middle is taken after the conversion and cut to whole
    // pixels.
    const FloatRect v = layer->PageToView(layer->Location);
    const QPoint centre(int((v.Left + v.Right) / 2), int((v.Top + v.Bottom) / 2));
    QTest::mouseClick(window->canvas().viewport(), Qt::LeftButton, {}, centre);
    return layer;
  }
  QPushButton* toolButton(const QString& caption) {
    QPushButton* b = button(caption);
    if (b == nullptr) ADD_FAILURE() << "no button " << caption.toStdString();
    return b;
  }
  void doubleClickTile(const char* name) {
    QTest::mouseDClick(tiles().tile(tileOf(name)), Qt::LeftButton, {}, QPoint(40, 30));
  }
  // The pixels a tile shows in its picture area.
  std::vector<uint32_t> tilePixels(const char* name) {
    PicPanel* tile = tiles().tile(tileOf(name));
    // Only the picture area is grabbed. With the caption in the image, the pixels could not equal
    // those of a filtered picture.
    return shownPixels(tile->grab(tile->pictureRect()).toImage());
  }
  std::vector<uint32_t> previewPixels() {
    return shownPixels(page().preview()->pixmap().toImage());
  }
  int undoSteps() {
    const TUnReDo& h = window->history();
    return h.undoDepth();
  }
};

TEST_F(FilterPanelTest, ThePhotoFilterButtonShowsThirteenTilesOfTheSelectedPhoto) {
  const Bitmap32 picture = noisePicture(40, 30, 5, true);  // smaller than 80 x 60
  clickedPhoto(picture);
  QPushButton* button = toolButton("Photo Filter");
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isEnabled());
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(window->currentPage(), SidePage::Filter);

  QStringList names;
  // Reads the captions in tile order, so the comparison checks order and count as well as wording.
  // The line break in "Brightness\nand Contrast" belongs to the caption; the filter's name has a
  // space there.
  for (int n = 0; n < tiles().tileCount(); ++n) names << tiles().tile(n)->text();
  EXPECT_EQ(names, (QStringList{"Gray", "Brightness\nand Contrast", "Carve", "Relievo", "Canvas",
                                "Equalization", "Mosaic", "Line", "Sketch", "Inverse", "Blur",
                                "Saturation", "Color Matrix"}));
  for (const char* name : {"Gray", "Blur", "Sketch", "Equalization"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(tiles().tile(tileOf(name))->pictureRect().size(), QSize(40, 30))
        << "a small photo's tiles keep its size";
    EXPECT_EQ(tilePixels(name), pixelsOf(FilteredPreview(picture, filter(name), {})));
  }

  // A press on another photo while the tiles show: they follow it.
  const Bitmap32 other = noisePicture(60, 45, 9, true);
  // This photo starts at x = 1300 and the first one ends at 1100, so the click can only hit the
  // new one.
  clickedPhoto(other, {1300, 300, 1700, 600});
  EXPECT_EQ(tilePixels("Gray"), pixelsOf(FilteredPreview(other, filter("Gray"), {})));

  // A large photo's tiles come from its copy fitted into 80 x 60.
  const Bitmap32 large = noisePicture(400, 300, 10, true);
  clickedPhoto(large, {300, 1000, 700, 1300});
  // The expected side calls FilterTileSource too, so this checks which picture the tiles were made
  // from, not how it is shrunk.
  EXPECT_EQ(pixelsOf(tiles().SourceBmp()), pixelsOf(FilterTileSource(large)));
}

TEST_F(FilterPanelTest, DoubleClickAppliesAFilterWithoutParametersAsOneStepUndoneExactly) {
  const Bitmap32 picture = noisePicture(40, 30, 7, true);
  TNewRotLayer* photo = clickedPhoto(picture);
  QTest::mouseClick(toolButton("Photo Filter"), Qt::LeftButton);

  doubleClickTile("Inverse");
  // Computed from the untouched picture with an empty parameter block, and used again below as the
  // expected result of the redo.
  const Bitmap32 inverted = FilteredPreview(picture, filter("Inverse"), {});
  EXPECT_EQ(pixelsOf(photo->Bitmap), pixelsOf(inverted));
  EXPECT_EQ(window->currentPage(), SidePage::Filter) << "no parameter page";
  EXPECT_EQ(undoSteps(), 1);
  EXPECT_EQ(window->savedLabel()->text(), "Unsaved");
  EXPECT_EQ(tilePixels("Gray"), pixelsOf(FilteredPreview(inverted, filter("Gray"), {})))
      << "the tiles show the filtered photo";

  // Twice is two steps, and 254 - (254 - x) is not x everywhere.
  doubleClickTile("Inverse");
  EXPECT_EQ(undoSteps(), 2);
  // The double-clicks went to the panel, so the canvas takes the keyboard before the undo.
  window->canvas().setFocus();
  undo();
  undo();
  EXPECT_EQ(pixelsOf(photo->Bitmap), pixelsOf(picture));
  EXPECT_EQ(tilePixels("Gray"), pixelsOf(FilteredPreview(picture, filter("Gray"), {})))
      << "undo gives the tiles the restored picture";
  // Two steps were undone and one is redone, so the photo is inverted once, not twice.
  redo();
  EXPECT_EQ(pixelsOf(photo->Bitmap), pixelsOf(inverted));
}

TEST_F(FilterPanelTest, EachParameterFilterOpensItsPageWithItsControlsAndStartPreview) {
  const Bitmap32 picture = noisePicture(400, 300, 3, true);
  clickedPhoto(picture);
  QTest::mouseClick(toolButton("Photo Filter"), Qt::LeftButton);
  // The page previews a copy fitted into its preview box, so the expected pixels must start from
  // the same reduced copy and not from the 400 x 300 picture.
  const Bitmap32 source = FilterPreviewSource(picture, FilterParameterPage::previewBox());
  struct Case {
    const char* filter;
    QString label;
    int tracks;
    bool checkBox;
    // The parameters the page starts with, before any control is touched. A block left as {} has 0
    // in front and means that the preview is not compared.
    FilterParams startBlock;
  };
  // The start values must agree with the controls: Blur's 2 is the value its track bar shows when
  // the slider test opens the page.
  const Case cases[] = {
      {"Brightness and Contrast", "Brightness and Contrast", 2, false, {-1, 0, 1, 0}},
      {"Canvas", "Canvas", 1, false, {}},  // random: its preview differs each run
      {"Mosaic", "Mosaic", 1, false, {-1, 1, 0, 0}},
      {"Sketch", "Sketch", 0, true, {-1, 0, 0, 0}},
      {"Blur", "Blur", 1, false, {-1, 2, 0, 0}},
      {"Saturation", "Saturation", 1, false, {-1, 100, 0, 0}},
      {"Color Matrix", "Color Matrix", 3, false, {-1, 255, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    doubleClickTile(c.filter);
    // Ends the test when the page did not open, since the checks below would otherwise read the
    // controls of the case before.
    ASSERT_EQ(window->currentPage(), SidePage::FilterParameter);
    EXPECT_EQ(page().filterLabel()->text(), c.label);
    int shown = 0;
    // Each visible track bar adds 1: Color Matrix gives 1 + 1 + 1 = 3, Sketch gives 0.
    for (int n = 0; n < 3; ++n) shown += page().trackBar(n)->isVisible();
    EXPECT_EQ(shown, c.tracks);
    EXPECT_EQ(page().checkBox()->isVisible(), c.checkBox);
    if (c.checkBox) {
      EXPECT_TRUE(page().checkBox()->isChecked()) << "the colourised sketch";
    }
    // True for the blocks that start with -1; Canvas has 0 there and is skipped.
    if (c.startBlock[0] != 0) {
      EXPECT_EQ(previewPixels(), pixelsOf(FilteredPreview(source, filter(c.filter), c.startBlock)));
    }
    // Returns to the tiles, where the next round does its double-click.
    QTest::mouseClick(page().cancelButton(), Qt::LeftButton);
    EXPECT_EQ(window->currentPage(), SidePage::Filter);
  }
  EXPECT_EQ(undoSteps(), 0);
}

TEST_F(FilterPanelTest, SliderStepsPreviewOnThePageAndCanvasAndApplyFiltersTheFullPicture) {
  const Bitmap32 picture = noisePicture(400, 300, 11, true);
  TNewRotLayer* photo = clickedPhoto(picture);
  QTest::mouseClick(toolButton("Photo Filter"), Qt::LeftButton);
  // ComposedBitmap is the layer as the canvas shows it, Bitmap the picture the project keeps. A
  // preview may change the first only, so the look is stored now for the comparison after the
  // undo.
  const std::vector<uint32_t> lookBefore = pixelsOf(photo->ComposedBitmap);

  doubleClickTile("Blur");
  EXPECT_TRUE(photo->showsFilterPreview()) << "the canvas shows the filter at once";
  QSlider* radius = page().trackBar(0);
  EXPECT_EQ(radius->value(), 2);
  // Arrow keys go to the widget with the focus. Each Right is one step, so the radius goes 2, 3,
  // 4.
  radius->setFocus();
  QTest::keyClick(radius, Qt::Key_Right);
  QTest::keyClick(radius, Qt::Key_Right);
  EXPECT_EQ(radius->value(), 4);
  const Bitmap32 source = FilterPreviewSource(picture, FilterParameterPage::previewBox());
  const std::vector<uint32_t> expected =
      pixelsOf(FilteredPreview(source, filter("Blur"), PageFilterParams(4)));
  // The steps asked for previews; the one shown is computed for the last step.
  EXPECT_TRUE(QTest::qWaitFor([&] { return previewPixels() == expected; }, 2000));
  EXPECT_NE(pixelsOf(photo->ComposedBitmap), lookBefore) << "the canvas shows the blur";
  EXPECT_EQ(pixelsOf(photo->Bitmap), pixelsOf(picture)) << "nothing applied yet";
  EXPECT_EQ(undoSteps(), 0);

  QTest::mouseClick(page().applyButton(), Qt::LeftButton);
  EXPECT_EQ(window->currentPage(), SidePage::Filter);
  // Apply works on the full 400 x 300 picture. Filtering the reduced preview copy would give
  // another size and other pixels.
  EXPECT_EQ(pixelsOf(photo->Bitmap),
            pixelsOf(FilteredPreview(picture, filter("Blur"), PageFilterParams(4))));
  EXPECT_FALSE(photo->showsFilterPreview());
  EXPECT_EQ(undoSteps(), 1);
  EXPECT_EQ(pixelsOf(tiles().SourceBmp()), pixelsOf(FilterTileSource(photo->Bitmap)))
      << "the tiles show the blurred picture";

  // The keyboard is the canvas's again: Ctrl+Z undoes at once.
  EXPECT_TRUE(window->canvas().hasFocus());
  undo();
  EXPECT_EQ(pixelsOf(photo->Bitmap), pixelsOf(picture));
  // The undo must restore the composed look along with the picture, or the canvas would go on
  // showing the blur.
  EXPECT_EQ(pixelsOf(photo->ComposedBitmap), lookBefore);
}

TEST_F(FilterPanelTest, CancelAndLeavingThePageGiveTheLayerItsLookBack) {
  const Bitmap32 picture = noisePicture(400, 300, 13, true);
  TNewRotLayer* photo = clickedPhoto(picture);
  const std::vector<uint32_t> look = pixelsOf(photo->ComposedBitmap);
  QTest::mouseClick(toolButton("Photo Filter"), Qt::LeftButton);

  doubleClickTile("Saturation");
  QSlider* amount = page().trackBar(0);
  amount->setFocus();
  // Moves the slider by a page step, so the preview differs from the one the page opened with.
  QTest::keyClick(amount, Qt::Key_PageUp);
  // Brings the preview up to date at once, so the next line can compare without waiting.
  window->filters().flushPreview();
  EXPECT_NE(pixelsOf(photo->ComposedBitmap), look);
  QTest::mouseClick(page().cancelButton(), Qt::LeftButton);
  EXPECT_EQ(pixelsOf(photo->Bitmap), pixelsOf(picture));
  EXPECT_EQ(pixelsOf(photo->ComposedBitmap), look);
  EXPECT_EQ(undoSteps(), 0);
  // Trying a filter and cancelling must not count as a change to the project.
  EXPECT_FALSE(window->isModified());

  // Another page chosen while a filter is tried: the canvas drops it too.
  doubleClickTile("Color Matrix");
  EXPECT_TRUE(photo->showsFilterPreview());
  // Leaves the page by another tool button, with neither Apply nor Cancel. The preview has to be
  // gone as soon as the click returns, as nothing waits here.
  QTest::mouseClick(toolButton("Text"), Qt::LeftButton);
  EXPECT_FALSE(photo->showsFilterPreview());
  EXPECT_EQ(pixelsOf(photo->ComposedBitmap), look);
}

// The photo a filter is tried on, deleted and brought back by an undo: the
// canvas preview lets go of the deleted layer and shows on the one the undo
// made, which is the selected photo again.
TEST_F(FilterPanelTest, TheCanvasPreviewFollowsItsPhotoThroughDeleteAndUndo) {
  TNewRotLayer* photo = clickedPhoto(noisePicture(400, 300, 13, true));
  QTest::mouseClick(toolButton("Photo Filter"), Qt::LeftButton);
  doubleClickTile("Saturation");
  ASSERT_TRUE(photo->showsFilterPreview());
  // The focus may still be in the parameter page after the double-click, and Delete must reach the
  // canvas to remove the layer.
  window->canvas().setFocus();
  press(Qt::Key_Delete);
  ASSERT_EQ(window->document().SelectedLayer(), nullptr);
  undo();
  // The undo makes a new layer, so `photo` must not be used any more. The restored one is found
  // through the selection, which also proves that it is selected again.
  TNewRotLayer* restored = window->document().SelectedLayer(lkPhoto);
  ASSERT_NE(restored, nullptr);
  EXPECT_TRUE(QTest::qWaitFor([&] { return restored->showsFilterPreview(); }, 2000));
  QTest::mouseClick(page().cancelButton(), Qt::LeftButton);
  EXPECT_FALSE(restored->showsFilterPreview());
  // The delete added a step and the undo took it back, 1 - 1 = 0.
  EXPECT_EQ(undoSteps(), 0) << "the delete is undone and Cancel records nothing";
}

TEST_F(FilterPanelTest, NothingHappensWithoutAPhotoOrWithALockedOne) {
  QTest::mouseClick(toolButton("Photo Filter"), Qt::LeftButton);
  // Inverse applies at once and Blur opens a page, so the two double-clicks cover both ways a
  // filter can start.
  doubleClickTile("Inverse");
  doubleClickTile("Blur");
  EXPECT_EQ(window->currentPage(), SidePage::Filter) << "no photo: no parameter page";
  EXPECT_EQ(window->statusBar()->currentMessage(),
            "Filters change photos: select a photo layer first.");

  const Bitmap32 picture = noisePicture(40, 30, 17, true);
  // Selected by the same click as a photo, but of another kind, so the filter must leave its
  // picture alone.
  TNewRotLayer* placeholder = clickedPhoto(picture, {300, 300, 1100, 900}, lkPlaceholder);
  doubleClickTile("Inverse");
  EXPECT_EQ(pixelsOf(placeholder->Bitmap), pixelsOf(picture));

  TNewRotLayer* photo = clickedPhoto(picture, {1300, 300, 1700, 600});
  // Locked after the click that selects it, so the refusals below come from the lock and not from
  // a missing selection.
  photo->Locked = true;
  doubleClickTile("Inverse");
  doubleClickTile("Blur");
  EXPECT_EQ(window->statusBar()->currentMessage(), "The layer is locked!");
  EXPECT_EQ(pixelsOf(photo->Bitmap), pixelsOf(picture));
  EXPECT_EQ(window->currentPage(), SidePage::Filter);
  // The helper adds layers without recording steps, so 0 here means that no filter got through.
  EXPECT_EQ(undoSteps(), 0);

  // Apply after the photo was deselected: back to the tiles, nothing recorded.
  photo->Locked = false;
  doubleClickTile("Blur");
  ASSERT_EQ(window->currentPage(), SidePage::FilterParameter);
  // A page point right of and below both layers, which end at x = 1700 and y = 900. The photo only
  // lends its conversion to view units; the click uses the left top corner alone.
  const FloatRect empty = photo->PageToView({2500, 2000, 2600, 2100});
  QTest::mouseClick(window->canvas().viewport(), Qt::LeftButton, {},
                    QPoint(int(empty.Left), int(empty.Top)));
  // Without this check, a click that missed the empty area would leave the photo selected and
  // Apply would rightly filter it.
  ASSERT_EQ(window->document().SelectedLayer(), nullptr);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !photo->showsFilterPreview(); }, 2000))
      << "the canvas shows no filter on an unselected photo";
  // The page is still open with a radius set, but there is no selected photo to apply it to.
  QTest::mouseClick(page().applyButton(), Qt::LeftButton);
  EXPECT_EQ(window->currentPage(), SidePage::Filter);
  EXPECT_EQ(pixelsOf(photo->Bitmap), pixelsOf(picture));
  EXPECT_EQ(undoSteps(), 0);
}

TEST_F(FilterPanelTest, AfterALanguageSwitchTilesShowNewNamesAndRunTheirOwnFilters) {
  const Bitmap32 picture = noisePicture(40, 30, 19, true);
  TNewRotLayer* photo = clickedPhoto(picture);
  QTest::mouseClick(toolButton("Photo Filter"), Qt::LeftButton);
  window->state().setLanguage(0);  // Deutsch
  EXPECT_EQ(tiles().tile(tileOf("Inverse"))->text(), "Umkehren");
  EXPECT_EQ(tiles().tile(tileOf("Brightness and Contrast"))->text(), "Helligkeit und Kontrast");
  EXPECT_EQ(tiles().tile(tileOf("Inverse"))->accessibleName(), "Umkehren");
  // A long name takes a smaller font rather than a third line over the picture.
  for (int n = 0; n < tiles().tileCount(); ++n) {
    PicPanel* tile = tiles().tile(n);
    const auto* name = tile->findChild<QLabel*>();
    ASSERT_NE(name, nullptr);
    // Allows two lines and not three: with a line spacing of 14 the limit is 35, so 28 passes and
    // 42 fails.
    EXPECT_LE(name->height(), 2.5 * QFontMetrics(name->font()).lineSpacing())
        << tile->text().toStdString();
    EXPECT_LE(name->geometry().bottom(), tile->height()) << tile->text().toStdString();
  }

  doubleClickTile("Inverse");
  // The expected pixels come from the filter's own name, so a tile that got a new caption but
  // another filter would fail here.
  EXPECT_EQ(pixelsOf(photo->Bitmap), pixelsOf(FilteredPreview(picture, filter("Inverse"), {})));
  doubleClickTile("Blur");
  EXPECT_EQ(page().filterLabel()->text(), "Weichzeichnen");
  EXPECT_EQ(page().trackLabel(0)->text(), "Halbmesser");
  EXPECT_EQ(page().applyButton()->text(), "&Apply") << "the page's buttons stay English";

  // Switched while the Blur page is still open, so its labels have to change in place without
  // being opened again.
  window->state().setLanguage(-1);
  EXPECT_EQ(tiles().tile(tileOf("Brightness and Contrast"))->text(), "Brightness\nand Contrast");
  EXPECT_EQ(page().filterLabel()->text(), "Blur");
  EXPECT_EQ(page().trackLabel(0)->text(), "Radius");
}

}  // namespace
}  // namespace fotelle::test
