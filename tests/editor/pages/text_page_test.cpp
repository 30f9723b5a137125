// The Text page and the picture tile list, driven through their controls.

#include "editor/pages/text_page.h"
#include "editor/pages/pic_file_list.h"
#include "imaging/picture_file.h"
#include "support/document_state.h"
#include "support/edit_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/test_pictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QTest>

namespace fotelle::test {
namespace {

// A 48-pixel tile leaves 42 for the picture, 3 on each side. 300 x 150 shrinks to 42 x 21 and is
// centred at (48 - 42) / 2 = 3 and (48 - 21) / 2 = 13, rounded down. 20 x 10 fits as it is and
// lands at 14 and 19.
TEST(TileListTest, GeometryOfTiles) {
  EXPECT_EQ(TilePictureRect(QSize(300, 150), QSize(48, 48), 0), QRect(3, 13, 42, 21));
  EXPECT_EQ(TilePictureRect(QSize(20, 10), QSize(48, 48), 0), QRect(14, 19, 20, 10))
      << "small pictures keep their size";
  EXPECT_EQ(TileColumns(169, 10, 48, 1), 3);
  // A width smaller than one tile still gives one column, so code that divides by the column count
  // never meets zero.
  EXPECT_EQ(TileColumns(10, 0, 48, 1), 1);
  // Index 4 in three columns is row 1, column 1, so x is 1 + 49 = 50. The rows are further apart
  // than the columns, although the tile is square.
  EXPECT_EQ(TilePosition(4, 3, 48, 48, 1), QPoint(50, 60));
}

TEST(TileListTest, WhichFilesGetTiles) {
  QTemporaryDir dir;
  SavePngFile(dir.filePath("a.png"), Bitmap32(30, 20, 0xFF102030u));
  // The upper-case extension shows that case is ignored when files are matched. The broken picture
  // and the folder named like one, made below, must be left out even where any picture is
  // accepted.
  SaveJpegFile(dir.filePath("b.MSK"), Bitmap32(30, 20, 0xFFFFFFFFu));
  writeFile(dir.filePath("notes.txt"), "text");
  writeFile(dir.filePath("broken.png"), "not a picture");
  QDir(dir.path()).mkpath("folder.png");
  struct Case {
    TileFiles files;
    QStringList names;
  } cases[] = {{TileFiles::AnyPicture, {"a.png", "b.MSK"}},
               {TileFiles::Photos, {"a.png"}},
               {TileFiles::Masks, {"b.MSK"}},
               {TileFiles::Frames, {}}};
  for (const Case& k : cases) {
    PicFileList list;
    // Set before the directory, because naming the same directory again does not rebuild the list.
    list.files = k.files;
    list.setDirectory(dir.path());
    QStringList names;
    for (int i = 0; i < list.tileCount(); ++i)
      names << QFileInfo(list.tile(i)->fileName()).fileName();
    // Sorted here, so the test says nothing about the order of the tiles.
    names.sort();
    EXPECT_EQ(names, k.names);
  }
}

TEST(TileListTest, SelectingTilesByIndexAndName) {
  QTemporaryDir dir;
  SavePngFile(dir.filePath("a.png"), Bitmap32(30, 20, 0xFF102030u));
  PicFileList list;
  list.setDirectory(dir.path());
  PicPanel* first = list.tile(0);
  list.setDirectory(dir.path());
  EXPECT_EQ(list.tile(0), first) << "the same folder again rebuilds nothing";
  EXPECT_FALSE(list.SelectIndex(1));
  EXPECT_TRUE(list.SelectIndex(0));
  EXPECT_TRUE(first->selected());
  const QString stored = first->fileName();
  EXPECT_TRUE(list.SelectFile(stored));
  EXPECT_FALSE(list.SelectFile(stored.toUpper())) << "letter case counts";
}

// The context is given the page's state before the page is made, so both work on the same object.
// The page is declared last and so is destroyed before the state and the dialogs it was given.
class TextPageTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    context.textPage = &state;
    page = std::make_unique<TextPage>(context, state, program.path(), "Access", dialogs);
    page->prepareToShow();
  }
  TextPageState state;
  ScriptedDialogs dialogs;
  std::unique_ptr<TextPage> page;
};

TEST_F(TextPageTest, TypingMakesOneLayerAndKeepsRenderingIt) {
  EXPECT_EQ(page->sizeBox()->currentText(), "200");
  QTest::keyClicks(page->textBox(), "A");
  ASSERT_EQ(contentCount(), 1);
  TNewRotLayer* layer = layerAt(0);
  const int narrow = layer->Bitmap.width();
  QTest::keyClicks(page->textBox(), "B");
  EXPECT_EQ(contentCount(), 1);
  EXPECT_EQ(layer->Text, "AB");
  // Read through the pointer from the first letter: the second one renders into the same layer,
  // and two letters are wider than one.
  EXPECT_GT(layer->Bitmap.width(), narrow);
  QTest::keyClick(page->textBox(), Qt::Key_Return);
  QTest::keyClicks(page->textBox(), "C");
  EXPECT_EQ(layer->Text, "AB\r\nC") << "layers keep lines separated by CR LF";
}

TEST_F(TextPageTest, TypingATitleIsOneUndoStepAndAnotherControlStartsTheNext) {
  QTest::keyClicks(page->textBox(), "Happy Birthday");
  ASSERT_EQ(contentCount(), 1);
  // Fourteen key presses make one step, because typing that goes on in the text box is joined to
  // the step before it.
  EXPECT_EQ(history.undoDepth(), 1) << "the whole title";
  page->sizeBox()->setCurrentText("120");
  EXPECT_EQ(history.undoDepth(), 2) << "the size box is a gesture of its own";
  EXPECT_EQ(layerAt(0)->Font->size, 120);

  // Takes back the size alone. The text stays until the second undo, which shows where one step
  // ends and the next begins.
  undo();
  EXPECT_EQ(layerAt(0)->Font->size, 200);
  EXPECT_EQ(layerAt(0)->Text, "Happy Birthday");
  undo();
  EXPECT_EQ(contentCount(), 0) << "undoing the title removes its layer";
  redo();
  ASSERT_EQ(contentCount(), 1);
  EXPECT_EQ(layerAt(0)->Text, "Happy Birthday") << "redo gives the whole title back";
}

TEST_F(TextPageTest, ASizeChangeReRendersTheSelectedText) {
  QTest::keyClicks(page->textBox(), "Size");
  TNewRotLayer* layer = layerAt(0);
  const int tall = layer->Bitmap.height();
  page->sizeBox()->setCurrentText("100");
  EXPECT_EQ(layer->Font->size, 100);
  EXPECT_LT(layer->Bitmap.height(), tall);
}

TEST_F(TextPageTest, LoadingALayerShowsItWithoutChangingIt) {
  QTest::keyClicks(page->textBox(), "Shown");
  TNewRotLayer* layer = layerAt(0);
  const QByteArray before = pixelHash(layer->Bitmap);
  // Loading fills the same controls a user would change, so their signals must neither render the
  // layer again nor reach the history.
  const uint64_t step = history.moves();
  page->loadFromLayer(*layer);
  EXPECT_EQ(page->textBox()->toPlainText(), "Shown");
  EXPECT_EQ(pixelHash(layer->Bitmap), before);
  EXPECT_EQ(history.moves(), step) << "loading records nothing";
}

TEST_F(TextPageTest, TickingTextureFillsWithTheFirstTileBeforeAnyIsClicked) {
  QDir(program.path()).mkpath("Textures");
  SavePngFile(program.filePath("Textures/grass.png"), Bitmap32(16, 16, 0xFF00C000u));
  // The page from SetUp() was made before the texture existed, so a new one is built to list it.
  page = std::make_unique<TextPage>(context, state, program.path(), "Access", dialogs);
  page->prepareToShow();
  const auto* tiles = page->findChild<PicFileList*>();
  ASSERT_NE(tiles, nullptr);
  ASSERT_NE(tiles->selectedTile(), nullptr) << "the first tile is chosen at the start";
  EXPECT_EQ(tiles->selectedTile(), tiles->tile(0));

  QTest::keyClicks(page->textBox(), "W");
  ASSERT_EQ(contentCount(), 1);
  const auto greenPixels = [this] {
    int n = 0;
    // Counts pixels of exactly the texture's opaque green. Blended pixels at the edges of the
    // letter do not match, so the test asks for more than none and not for a number.
    for (uint32_t p : pixelsOf(layerAt(0)->Bitmap)) n += p == 0xFF00C000u;
    return n;
  };
  EXPECT_EQ(greenPixels(), 0) << "plain colour while Texture is off";
  QCheckBox* texture = nullptr;
  for (QCheckBox* box : page->findChildren<QCheckBox*>())
    if (box->text() == "Texture") texture = box;
  ASSERT_NE(texture, nullptr);
  QTest::mouseClick(texture, Qt::LeftButton);
  ASSERT_TRUE(texture->isChecked());
  EXPECT_GT(greenPixels(), 0) << "the text is filled with the chosen tile";
}

}  // namespace
}  // namespace fotelle::test
