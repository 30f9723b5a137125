// The asset pages of the side panel and their thumbnail grids, driven as a
// user drives them: folders and categories chosen, thumbnails clicked,
// double-clicked and dragged.

#include "editor/pages/asset_pages.h"
#include "browse/widgets/thumb_grid_view.h"
#include "commands/layer_commands.h"
#include "editor/canvas/canvas_view.h"
#include "editor/pages/category_page.h"
#include "editor/pages/photo_page.h"
#include "i18n/language.h"
#include "persistence/settings_file.h"
#include "support/document_state.h"
#include "support/edit_fixture.h"
#include "support/window_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace fotelle::test {
namespace {

using Page = AssetPages::Page;

// Each test writes its files under dir and then calls build(), which puts the asset pages into a
// shown stack and joins them to the canvas. The tests send mouse and key events straight to a
// grid's viewport and read the outcome from the grid, the document, the history or the recorded
// drags. A thumbnail index counts in the browser's sorted list, so a test must wait for the loader
// before it uses one.
class AssetPagesTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    document.RebuildPage(false, QSize(), prompter);  // a white 3000 x 2400 page
    dir = QDir(program.path());
    // A folder of everything a user may keep beside their photos.
    dir.mkpath("Mixed");
    SaveJpegFile(dir.filePath("Mixed/HOLIDAY.JPG"), noisePicture(64, 48, 1, true));
    SavePngFile(dir.filePath("Mixed/beach.png"), noisePicture(30, 40, 2, true));
    writeFile(dir.filePath("Mixed/notes.txt"), "not a picture");
    // A JPEG under the extension .msk: the photo browser and the mask browser both list it, so the
    // two filters overlap on this file.
    SaveJpegFile(dir.filePath("Mixed/round.msk"), Bitmap32(20, 20, 0xFFFFFFFFu));
    dir.mkpath("Cliparts/Animals");
    SavePngFile(dir.filePath("Cliparts/Animals/cat.png"), noisePicture(50, 50, 4));
    canvas = std::make_unique<CanvasView>(context, clipboard);
    canvas->resize(420, 340);
  }
  // The order matters: pages was given bare pointers to widgets the stack owns and sends its
  // signals to the canvas, so it goes before both.
  void TearDown() override {
    pages.reset();
    stack.reset();
    canvas.reset();
  }

  // The window's side panel: a stack of pages, each a caption over a stretch.
  void build() {
    stack = std::make_unique<QStackedWidget>();
    // The width decides the column count: two boxes of 83 pixels take 166 of the 194, a third
    // would need 249.
    stack->setFixedSize(194, 700);
    // The list order sets the order in the stack alone, because pageWidgets is indexed by the enum
    // value. A QStackedWidget makes the first widget added its current one, so the photo page is
    // on show after build().
    for (SidePage which : {SidePage::ImportPhoto, SidePage::Mask, SidePage::SubFrame,
                           SidePage::Save, SidePage::Clipart, SidePage::Frame}) {
      auto* page = new QWidget(stack.get());
      auto* layout = new QVBoxLayout(page);
      layout->addWidget(new QLabel(page));
      layout->addStretch(1);
      stack->addWidget(page);
      pageWidgets[size_t(which)] = page;
    }
    pages = std::make_unique<AssetPages>(program.path(), settings, texts, prompter, pageWidgets);
    // As the window wires them: the canvas places what a double-click chooses.
    QObject::connect(pages.get(), &AssetPages::assetChosen, canvas.get(), &CanvasView::placeAsset);
    for (Page page : {Page::Photo, Page::Mask, Page::SubFrame, Page::Frame, Page::Clipart}) {
      // Recording takes the place of dragging here, as a real QDrag::exec() would run its own
      // event loop until the drop. Both vectors grow together, so drags[i] and dragPhotos[i]
      // describe the same drag.
      pages->page(page)->startDrag = [this](const Asset& asset, const QPixmap& picture,
                                            const QStringList& photos) {
        drags.push_back(asset);
        dragPhotos.push_back(photos);
        EXPECT_FALSE(picture.isNull());
      };
    }
    stack->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(stack.get()));
  }
  // Changing the current widget shows and hides pages, and a page chooses its first category when
  // it is shown. The pending events are run so that this has happened before the test looks.
  void show(SidePage page) {
    stack->setCurrentWidget(pageWidgets[size_t(page)]);
    QCoreApplication::processEvents();
  }
  ThumbGridView& grid(Page page) { return *pages->page(page)->grid(); }
  PhotoPage& photos() { return *pages->photoPage(); }
  CategoryPage& category(Page page) { return *pages->categoryPage(page); }
  // Waits up to 20 seconds for the thumbnails, then handles what was queued meanwhile, so the grid
  // is settled when a test reads it. An ASSERT leaves only the function it stands in, so after a
  // time-out the failure is recorded but the calling test runs on.
  void waitFor(Page page) {
    ASSERT_TRUE(grid(page).browser().waitForLoader(20000));
    QCoreApplication::processEvents();
  }
  // Gives the full file names in list order, not the captions, which may be shortened.
  QStringList names(Page page) {
    QStringList list;
    for (const TThumbEx* item : grid(page).browser().visibleItems()) list << item->name;
    return list;
  }
  QPoint centreOf(Page page, int index) { return grid(page).itemRect(index).center(); }
  void doubleClick(Page page, int index) {
    QTest::mouseDClick(grid(page).viewport(), Qt::LeftButton, Qt::NoModifier,
                       centreOf(page, index));
  }
  // Takes a single undo and a single redo, so the command under test must be one history step. The
  // caller captures before ahead of the command and after behind it. The document ends in the
  // after state, and a test can go on from there.
  void expectUndoRedo(const DocumentState& before, const DocumentState& after) {
    undo();
    EXPECT_EQ(stateOf(document), before) << firstDifference(stateOf(document), before);
    redo();
    EXPECT_EQ(stateOf(document), after) << firstDifference(stateOf(document), after);
  }

  // The program folder: the fixture's files go here, and the pages are given the same path to find
  // their libraries.
  QDir dir;
  // The pages write to this as well as read it: choosing a photo folder stores it in UserPhoto.
  AppSettings settings;
  Translator texts;
  LayerClipboard clipboard;
  std::unique_ptr<CanvasView> canvas;
  std::unique_ptr<QStackedWidget> stack;
  // Indexed by SidePage. The braces make every entry null until build() fills it.
  std::array<QWidget*, kSidePageCount> pageWidgets{};
  std::unique_ptr<AssetPages> pages;
  std::vector<Asset> drags;
  std::vector<QStringList> dragPhotos;  // what each drag carried besides its asset
};

// --- what the grids list ----------------------------------------------------------------

TEST_F(AssetPagesTest, EachBrowserListsThePicturesItsFilterTakes) {
  // The same mixed folder seen by a photo browser and by a mask browser.
  dir.mkpath("Masks/Mixed");
  // Copied before build(), so that the new category is already on disk when the mask page lists
  // its folders.
  for (const char* name : {"HOLIDAY.JPG", "beach.png", "notes.txt", "round.msk"}) {
    QFile::copy(dir.filePath(QString("Mixed/") + name),
                dir.filePath(QString("Masks/Mixed/") + name));
  }
  build();
  photos().choosePhotoFolder(dir.filePath("Mixed"));
  waitFor(Page::Photo);
  // The text file is left out. Ignoring case puts beach before HOLIDAY; by character code the
  // capital H would come first.
  EXPECT_EQ(names(Page::Photo), (QStringList{"beach.png", "HOLIDAY.JPG", "round.msk"}));
  EXPECT_EQ(settings.UserPhoto, dir.filePath("Mixed"));

  show(SidePage::Mask);
  // Shapes was in the program folder before this test added Mixed. The list is sorted, so index 0
  // below is Mixed and index 1 is Shapes.
  EXPECT_EQ(category(Page::Mask).categoryFolders(), (QStringList{"Mixed", "Shapes"}));
  category(Page::Mask).chooseCategory(0);
  waitFor(Page::Mask);
  EXPECT_EQ(names(Page::Mask), QStringList{"round.msk"});
  category(Page::Mask).chooseCategory(1);
  waitFor(Page::Mask);
  EXPECT_EQ(names(Page::Mask), (QStringList{"oval.msk", "square.msk"}));

  // No category is chosen by hand here, since showing the page picks the first one.
  show(SidePage::Frame);
  waitFor(Page::Frame);
  EXPECT_EQ(names(Page::Frame), (QStringList{"thin.frm", "wide.frm"}));  // not thin.msk
}

// Two sorting rules meet in these names: Banana falls between apple and cherry only when case is
// ignored, and "a very..." precedes "apple" because a space sorts before a letter.
TEST_F(AssetPagesTest, NamesSortIgnoringCaseAndLongNamesAreShortenedBeforeTheirExtension) {
  dir.mkpath("Sorted");
  for (const char* name :
       {"cherry.png", "Banana.png", "apple.png", "a very long name for a holiday picture.png"}) {
    SavePngFile(dir.filePath(QString("Sorted/") + name), noisePicture(8, 8, 1, true));
  }
  build();
  photos().choosePhotoFolder(dir.filePath("Sorted"));
  waitFor(Page::Photo);
  EXPECT_EQ(names(Page::Photo), (QStringList{"a very long name for a holiday picture.png",
                                             "apple.png", "Banana.png", "cherry.png"}));
  const QString shortened = grid(Page::Photo).shownCaption(0, 0);
  // The dots must stand in front of the extension, so the user can still tell the file type from a
  // shortened caption.
  EXPECT_TRUE(shortened.endsWith("...png") || shortened.endsWith("..png"))
      << shortened.toStdString();
  // The full name has 42 characters, so a caption below 40 has really lost some of its text.
  EXPECT_LT(shortened.size(), 40);
  EXPECT_EQ(grid(Page::Photo).shownCaption(1, 0), "apple.png");
}

TEST_F(AssetPagesTest, ChangingFoldersWhileThumbnailsLoadIsSafe) {
  dir.mkpath("Many");
  // Forty pictures of 400 x 300 give the loader enough work to be interrupted while it is still
  // busy. The numbers are padded to two digits, p00 to p39, so name order equals number order.
  for (int i = 0; i < 40; ++i) {
    SaveJpegFile(dir.filePath(QString("Many/p%1.jpg").arg(i, 2, 10, QChar('0'))),
                 noisePicture(400, 300, uint32_t(i + 1), true));
  }
  build();
  // Even rounds choose Many and odd ones Mixed. The last round, 5, ends on Mixed, so choosing Many
  // afterwards is again a real change of folder.
  for (int round = 0; round < 6; ++round) {
    photos().choosePhotoFolder(dir.filePath(round % 2 == 0 ? "Many" : "Mixed"));
    QCoreApplication::processEvents();
    grid(Page::Photo).resize(194, 300 + round * 40);  // a size change restarts loading
    QCoreApplication::processEvents();
  }
  photos().choosePhotoFolder(dir.filePath("Many"));
  waitFor(Page::Photo);
  // Exactly forty: a load given up half-way may leave neither doubled entries nor files of the
  // other folder in the list.
  ASSERT_EQ(grid(Page::Photo).browser().visibleItems().size(), 40u);
  for (const TThumbEx* item : grid(Page::Photo).browser().visibleItems()) {
    EXPECT_TRUE(item->loaded) << item->name.toStdString();
  }
  // A folder that goes away is simply not listed.
  photos().choosePhotoFolder(dir.filePath("Gone"));
  // Checked without waiting for the loader, so the old thumbnails must be gone as soon as
  // choosePhotoFolder() returns.
  EXPECT_TRUE(grid(Page::Photo).browser().visibleItems().empty());
}

// --- the grid under the pointer -------------------------------------------------------------

TEST_F(AssetPagesTest, ClicksSelectThumbnailsAndTheGridScrollsByRows) {
  dir.mkpath("Many");
  // Twenty pictures in two columns make ten rows, more than the page can show, which gives the
  // scrolling below its range.
  for (int i = 0; i < 20; ++i) {
    SavePngFile(dir.filePath(QString("Many/p%1.png").arg(i, 2, 10, QChar('0'))),
                noisePicture(20, 20, uint32_t(i + 1), true));
  }
  build();
  photos().choosePhotoFolder(dir.filePath("Many"));
  waitFor(Page::Photo);
  ThumbGridView& g = grid(Page::Photo);
  // Boxes of 79 + 2 x 2 with a caption line; two columns fit the page.
  EXPECT_EQ(g.grid().columns, 2);
  EXPECT_EQ(g.boxSize().width(), 83);
  ASSERT_TRUE(g.grid().scrollBar);

  // Index 3 is the second thumbnail of the second row, so both the row and the column have to be
  // worked out correctly to hit p03.png.
  QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(Page::Photo, 3));
  EXPECT_EQ(g.selectedIndex(), 3);
  EXPECT_EQ(g.selectedFile(), dir.filePath("Many/p03.png"));
  // Between two thumbnails nothing changes.
  const QRect a = g.itemRect(0);
  // QRect::right() is the last pixel inside the rectangle, so two more lies in the gap beside the
  // thumbnail, while the height stays that of the first row.
  QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(a.right() + 2, a.center().y()));
  EXPECT_EQ(g.selectedIndex(), 3);

  QScrollBar* bar = g.verticalScrollBar();
  g.setFocus();
  QTest::keyClick(&g, Qt::Key_Down);
  // The arrow key moves the view by one whole row, and cellHeight is the height of a row including
  // its caption.
  EXPECT_EQ(bar->value(), g.grid().cellHeight);
  QTest::keyClick(&g, Qt::Key_PageDown);
  // Page Down adds two rows to the one already scrolled, 1 + 2 = 3, because that is how far a page
  // reaches at this panel height.
  EXPECT_EQ(bar->value(), 3 * g.grid().cellHeight);
  QTest::keyClick(&g, Qt::Key_End);
  EXPECT_EQ(bar->value(), bar->maximum());
  QTest::keyClick(&g, Qt::Key_Home);
  EXPECT_EQ(bar->value(), 0);
  // Hit tests follow the scroll.
  bar->setValue(g.grid().cellHeight);
  EXPECT_EQ(g.itemAt(g.itemRect(4).center()), 4);
  // With two columns, index 4 is in row 4 / 2 = 2, two cells below index 0. The difference is the
  // same however far the view has scrolled.
  EXPECT_EQ(g.itemRect(4).top(), g.itemRect(0).top() + 2 * g.grid().cellHeight);
}

// Several photos are chosen as in every file browser: Ctrl+click adds or
// takes out one, Shift+click takes the run from the last one clicked, a plain
// click starts over and Ctrl+A takes them all. A drag from one of several
// chosen carries them all, one from another thumbnail only that one; a
// double-click places the one double-clicked.
TEST_F(AssetPagesTest, CtrlAndShiftClicksChooseSeveralPhotosAndADragCarriesThemAll) {
  dir.mkpath("Six");
  QStringList files;
  for (int i = 0; i < 6; ++i) {
    files << dir.filePath(QString("Six/p%1.png").arg(i));
    SavePngFile(files.back(), noisePicture(20, 20, uint32_t(i + 1), true));
  }
  build();
  photos().choosePhotoFolder(dir.filePath("Six"));
  waitFor(Page::Photo);
  ThumbGridView& g = grid(Page::Photo);
  int told = 0;
  // Counts the signals, so that a step which changes several photos can be shown to report them
  // once.
  QObject::connect(&photos(), &PhotoPage::chosenPhotosChanged, [&] { ++told; });
  const auto click = [&](int index, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    QTest::mouseClick(g.viewport(), Qt::LeftButton, keys, centreOf(Page::Photo, index));
  };
  // Turns indexes into paths in the order given. That order counts, since chosenPhotos() keeps the
  // order of the clicks.
  const auto chosen = [&](std::initializer_list<int> indexes) {
    QStringList list;
    for (int i : indexes) list << files[i];
    return list;
  };
  // The choice by file names, readable in a failure.
  const auto shown = [](const QStringList& list) {
    QStringList names;
    for (const QString& f : list) names << QFileInfo(f).fileName();
    return names.join(' ').toStdString();
  };

  // Every step starts from the choice the step before it left, so they cannot be reordered. The
  // Ctrl+click that takes out 4 still makes 4 the start of the next run: Shift+click on 2 gives 2,
  // 3, 4 in list order, and Shift+click on 5 runs from 4 again and gives 4, 5, not 2 to 5.
  const struct {
    const char* what;
    std::function<void()> act;
    QStringList expected;
  } steps[] = {
      {"a click", [&] { click(1); }, chosen({1})},
      {"Ctrl+click adds", [&] { click(4, Qt::ControlModifier); }, chosen({1, 4})},
      {"in the order chosen", [&] { click(0, Qt::ControlModifier); }, chosen({1, 4, 0})},
      {"Ctrl+click takes out", [&] { click(4, Qt::ControlModifier); }, chosen({1, 0})},
      {"Shift+click: the run from the last click", [&] { click(2, Qt::ShiftModifier); },
       chosen({2, 3, 4})},
      {"another Shift+click: from the same start", [&] { click(5, Qt::ShiftModifier); },
       chosen({4, 5})},
      {"a click starts over", [&] { click(5); }, chosen({5})},
      {"Ctrl+A: all",
       [&] {
         g.setFocus();
         QTest::keyClick(&g, Qt::Key_A, Qt::ControlModifier);
       },
       chosen({0, 1, 2, 3, 4, 5})},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    const int before = told;
    step.act();
    EXPECT_EQ(shown(photos().chosenPhotos()), shown(step.expected));
    // One signal for each action, even when Ctrl+A goes from one chosen photo to six.
    EXPECT_EQ(told, before + 1) << "the page tells of the new choice";
  }

  // Presses, moves just beyond the distance at which Qt regards a press as a drag, and lets go.
  // The records are cleared first, so they hold this drag alone.
  const auto dragFrom = [&](int index) {
    drags.clear();
    dragPhotos.clear();
    const QPoint from = centreOf(Page::Photo, index);
    const QPoint to = from + QPoint(QApplication::startDragDistance() + 2, 0);
    QTest::mousePress(g.viewport(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(g.viewport(), to);
    QTest::mouseRelease(g.viewport(), Qt::LeftButton, Qt::NoModifier, to);
  };
  click(2);
  click(4, Qt::ControlModifier);
  // The press lands on a photo already chosen, so it must not reduce the choice to that photo, or
  // the drag would carry one instead of two. The asset is still the pressed photo, with the whole
  // choice beside it.
  dragFrom(4);
  ASSERT_EQ(drags.size(), 1u);
  EXPECT_EQ(drags[0].path, files[4]);
  EXPECT_EQ(shown(dragPhotos[0]), shown(chosen({2, 4})));
  EXPECT_EQ(shown(photos().chosenPhotos()), shown(chosen({2, 4}))) << "the drag keeps the choice";
  // Photo 3 is outside the choice {2, 4}, so pressing it replaces the choice. The list of photos
  // stays empty because the asset already names the single file.
  dragFrom(3);
  ASSERT_EQ(drags.size(), 1u);
  EXPECT_TRUE(dragPhotos[0].isEmpty());
  EXPECT_EQ(shown(photos().chosenPhotos()), shown(chosen({3})));

  // What a drag of several carries is what the canvas reads as several
  // photos; one photo alone is no collage.
  std::unique_ptr<QMimeData> several(MakeAssetMimeData(*photos().assetAt(2), chosen({2, 4})));
  EXPECT_EQ(shown(DroppedPhotos(several.get())), shown(chosen({2, 4})));
  // Without a second argument the data describes the asset alone.
  std::unique_ptr<QMimeData> one(MakeAssetMimeData(*photos().assetAt(2)));
  EXPECT_TRUE(DroppedPhotos(one.get()).isEmpty());

  // A right-click on a photo outside the choice makes it the choice; one
  // inside keeps the choice for the pop-up's command.
  click(0);
  click(1, Qt::ControlModifier);
  photos().preparePopup(centreOf(Page::Photo, 1));
  EXPECT_EQ(shown(photos().chosenPhotos()), shown(chosen({0, 1})));
  photos().preparePopup(centreOf(Page::Photo, 5));
  EXPECT_EQ(shown(photos().chosenPhotos()), shown(chosen({5})));

  // Adds photo 0 to the chosen 5, so two photos are chosen when a third is double-clicked. One new
  // layer then shows that the earlier choice was not placed with it.
  click(0, Qt::ControlModifier);
  doubleClick(Page::Photo, 2);
  ASSERT_EQ(contentCount(), 1);
  EXPECT_EQ(layerAt(0)->SourceName, files[2]) << "the photo double-clicked, alone";
}

TEST_F(AssetPagesTest, ADragPastTheDragDistanceCarriesThePressedThumbnail) {
  build();
  show(SidePage::Clipart);
  ASSERT_EQ(category(Page::Clipart).chosenCategory(), "Animals");
  waitFor(Page::Clipart);
  // The photo page is hidden behind the clip art page at this point. Its grid still loads and
  // still takes the events sent directly to its viewport.
  photos().choosePhotoFolder(dir.filePath("Mixed"));
  waitFor(Page::Photo);

  struct Case {
    Page page;
    int index;
    Asset expected;
  };
  // A photo is identified by its full path, with category and name left empty. A library asset is
  // the reverse: no path, but a category and a file name.
  const Case cases[] = {
      {Page::Photo, 1, {AssetKind::Photo, dir.filePath("Mixed/HOLIDAY.JPG"), {}, {}}},
      {Page::Clipart, 0, {AssetKind::Clipart, {}, "Animals", "cat.png"}},
  };
  for (const Case& c : cases) {
    drags.clear();
    ThumbGridView& g = grid(c.page);
    // Clears the selection, so the index checked at the end can only come from the press.
    g.selectIndex(-1);
    const QPoint from = centreOf(c.page, c.index);
    QTest::mousePress(g.viewport(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(g.viewport(), from + QPoint(1, 0));
    EXPECT_TRUE(drags.empty()) << "a twitch is not a drag";
    QTest::mouseMove(g.viewport(), from + QPoint(QApplication::startDragDistance() + 2, 0));
    QTest::mouseRelease(g.viewport(), Qt::LeftButton, Qt::NoModifier,
                        from + QPoint(QApplication::startDragDistance() + 2, 0));
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(drags[0], c.expected);
    EXPECT_EQ(g.selectedIndex(), c.index);
  }
}

TEST_F(AssetPagesTest, WhatAGridDragCarriesIsPlacedByTheCanvas) {
  build();
  canvas->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas.get()));
  canvas->setViewScale(10);
  // The rectangle is left, top, right, bottom, so the slot is 800 x 600 with its centre at (600,
  // 500), where the photo is dropped later. The mask's drop point, (2500, 2000), lies well outside
  // it.
  TNewRotLayer* placeholder =
      document.addContentLayer(Bitmap32(10, 10, 0xFFFFFFFFu), lkPlaceholder, {200, 200, 1000, 800});
  photos().choosePhotoFolder(dir.filePath("Mixed"));
  waitFor(Page::Photo);
  show(SidePage::Mask);
  waitFor(Page::Mask);
  // Plays the canvas side of a drag by hand: the enter event offers the data and the drop delivers
  // it at the same point. Page coordinates are turned into view pixels first, because that is what
  // the events carry. The mime data stays owned here and must outlive both events.
  const auto dropAt = [&](const Asset& asset, QPointF page) {
    std::unique_ptr<QMimeData> mime(MakeAssetMimeData(asset));
    const QPoint at = document.Layers.view().pageToView(page).toPoint();
    QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas->viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas->viewport(), &drop);
  };

  // A mask beside every photo changes nothing, not even the history.
  const DocumentState untouched = stateOf(document);
  const std::optional<Asset> mask = pages->page(Page::Mask)->assetAt(0);
  ASSERT_TRUE(mask.has_value());
  dropAt(*mask, {2500, 2000});
  EXPECT_EQ(stateOf(document), untouched) << firstDifference(stateOf(document), untouched);
  // The placeholder was added to the document directly, without a history step, so an entry here
  // could only come from the mask's drop.
  EXPECT_FALSE(history.canUndo());

  // A photo on the placeholder fills it in its place.
  const std::optional<Asset> photo = pages->page(Page::Photo)->assetAt(1);
  ASSERT_TRUE(photo.has_value());
  dropAt(*photo, {600, 500});
  // Read through the pointer taken before the drop: filling a slot changes the existing layer and
  // does not replace it with another.
  EXPECT_EQ(placeholder->Kind, lkPhoto);
  EXPECT_EQ(placeholder->SourceName, dir.filePath("Mixed/HOLIDAY.JPG"));
  EXPECT_EQ(placeholder->Location.Left, 200);
  EXPECT_EQ(placeholder->Location.Right, 1000);
  EXPECT_EQ(contentCount(), 1);
}

// A photo dropped beside every slot lands centred on the pointer and wholly on
// the page; a tile whose file went away (before the watcher caught up) neither
// starts a drag nor reaches the page by a double-click.
TEST_F(AssetPagesTest, DroppedPhotosAreCentredAndStaleTilesNeverReachThePage) {
  build();
  canvas->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas.get()));
  canvas->setViewScale(10);
  photos().choosePhotoFolder(dir.filePath("Mixed"));
  waitFor(Page::Photo);
  const std::optional<Asset> photo = pages->page(Page::Photo)->assetAt(1);  // HOLIDAY.JPG
  ASSERT_TRUE(photo.has_value());
  std::unique_ptr<QMimeData> mime(MakeAssetMimeData(*photo));
  // The first point is the middle of the 3000 x 2400 page. The second is 10 pixels from the right
  // and top edges, so a photo wider or higher than 20 pixels centred there would reach beyond the
  // page.
  for (const QPointF& page : {QPointF(1500, 1200), QPointF(2990, 10)}) {
    const QPoint at = document.Layers.view().pageToView(page).toPoint();
    QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas->viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas->viewport(), &drop);
  }
  ASSERT_EQ(contentCount(), 2);
  const FloatRect centred = layerAt(0)->Location;
  // toPoint() rounded the drop to a whole view pixel, which covers several page pixels in this
  // reduced view, hence the tolerance of 10.
  EXPECT_NEAR((centred.Left + centred.Right) / 2, 1500, 10) << "centred on the pointer";
  EXPECT_NEAR((centred.Top + centred.Bottom) / 2, 1200, 10);
  const FloatRect corner = layerAt(1)->Location;
  EXPECT_EQ(corner.Right, 3000) << "kept on the page";
  EXPECT_EQ(corner.Top, 0);

  // The mouse events follow directly, while the grid still has a tile at index 1 for the deleted
  // file. That tile is the one pressed.
  ASSERT_TRUE(QFile::remove(dir.filePath("Mixed/HOLIDAY.JPG")));
  drags.clear();
  ThumbGridView& g = grid(Page::Photo);
  const QPoint from = centreOf(Page::Photo, 1);
  QTest::mousePress(g.viewport(), Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(g.viewport(), from + QPoint(QApplication::startDragDistance() + 2, 0));
  QTest::mouseRelease(g.viewport(), Qt::LeftButton, Qt::NoModifier,
                      from + QPoint(QApplication::startDragDistance() + 2, 0));
  EXPECT_TRUE(drags.empty()) << "a stale tile starts no drag";
  // qWaitFor() keeps the event loop running while it polls, which lets the notice of the deleted
  // file arrive. Five seconds is the limit, not a fixed delay.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !names(Page::Photo).contains("HOLIDAY.JPG"); }, 5000))
      << "the list no longer shows the file";
  EXPECT_EQ(contentCount(), 2);
  EXPECT_TRUE(prompter.entries.empty()) << "no \"Picture does not exists!\"";
}

// --- double-clicks run their commands ---------------------------------------------------------

TEST_F(AssetPagesTest, DoubleClickOnAPhotoAddsItAtTheVisibleTopLeft) {
  build();
  photos().choosePhotoFolder(dir.filePath("Mixed"));
  waitFor(Page::Photo);
  const DocumentState before = stateOf(document);
  doubleClick(Page::Photo, 1);  // HOLIDAY.JPG
  ASSERT_EQ(contentCount(), 1);
  const TNewRotLayer* l = layerAt(0);
  EXPECT_EQ(l->Kind, lkPhoto);
  EXPECT_EQ(l->SourceName, dir.filePath("Mixed/HOLIDAY.JPG"));
  // The canvas has not been scrolled, so its visible top left is the corner of the page, (0, 0).
  EXPECT_EQ(l->Location.Left, 0);
  EXPECT_EQ(l->Location.Top, 0);
  EXPECT_EQ(hooks.modified, true);
  expectUndoRedo(before, stateOf(document));

  // A double-click between thumbnails does not place the one chosen before.
  const QRect a = grid(Page::Photo).itemRect(0);
  QTest::mouseDClick(grid(Page::Photo).viewport(), Qt::LeftButton, Qt::NoModifier,
                     QPoint(a.right() + 2, a.center().y()));
  // The undo and redo above left one layer, so a count of one means that this double-click added
  // nothing.
  EXPECT_EQ(contentCount(), 1);
}

TEST_F(AssetPagesTest, DoubleClicksOnLibraryAssetsRunTheirCommands) {
  build();
  TNewRotLayer* photo = addPhoto({200, 200, 1000, 800});
  // The mask and the subframe go to the selected photo, so the selection has to exist before the
  // first double-click. The photo pointer is read again after undo and redo, which relies on both
  // keeping the layer object.
  select({photo});

  show(SidePage::Mask);
  ASSERT_EQ(category(Page::Mask).chosenCategory(), "Shapes");
  waitFor(Page::Mask);
  DocumentState before = stateOf(document);
  doubleClick(Page::Mask, 0);
  // The stored name is the category, one backslash and the file name, on whatever platform the
  // test runs.
  EXPECT_EQ(photo->MaskName, "Shapes\\oval.msk");
  expectUndoRedo(before, stateOf(document));

  show(SidePage::SubFrame);
  waitFor(Page::SubFrame);
  // Taken anew for each command, since a single undo goes back just to the state before the latest
  // one.
  before = stateOf(document);
  doubleClick(Page::SubFrame, 0);
  EXPECT_EQ(photo->SubFrameName, "Gold\\thin.frm");
  expectUndoRedo(before, stateOf(document));

  show(SidePage::Frame);
  waitFor(Page::Frame);
  before = stateOf(document);
  doubleClick(Page::Frame, 1);
  // The page frame has a place of its own in the document, so it is looked up there and not among
  // the content layers.
  ASSERT_NE(document.FrameLayer, nullptr);
  EXPECT_EQ(document.FrameLayer->SourceName, "Gold\\wide.frm");
  expectUndoRedo(before, stateOf(document));

  show(SidePage::Clipart);
  waitFor(Page::Clipart);
  before = stateOf(document);
  const int count = contentCount();
  doubleClick(Page::Clipart, 0);
  EXPECT_EQ(contentCount(), count + 1);
  expectUndoRedo(before, stateOf(document));
  EXPECT_TRUE(prompter.entries.empty());
}

// --- pages, categories and the user's own clip art ----------------------------------------------

TEST_F(AssetPagesTest, ShowingAPageChoosesItsFirstCategoryAndSetsTheAssetKind) {
  build();
  EXPECT_EQ(pages->activeAssetKind(), AssetKind::Photo);
  struct Case {
    SidePage page;
    AssetKind kind;
  };
  // The photo page comes last although it is the first on show: by then another page is current,
  // so going back to it is a real change. The Save page has no assets and gives None.
  const Case cases[] = {
      {SidePage::Mask, AssetKind::Mask},   {SidePage::SubFrame, AssetKind::SubFrame},
      {SidePage::Frame, AssetKind::Frame}, {SidePage::Clipart, AssetKind::Clipart},
      {SidePage::Save, AssetKind::None},   {SidePage::ImportPhoto, AssetKind::Photo},
  };
  for (const Case& c : cases) {
    show(c.page);
    EXPECT_EQ(pages->activeAssetKind(), c.kind) << int(c.page);
  }
  EXPECT_EQ(category(Page::Mask).categoryIndex(), 0);
  EXPECT_EQ(category(Page::Mask).categoryList()->currentText(), "Shapes");
  // The user's own category is offered before it has a folder.
  EXPECT_EQ(category(Page::Clipart).categoryFolders(), (QStringList{"Animals", "Customize"}));
  EXPECT_FALSE(category(Page::Clipart).customizePanel()->isVisible());

  // isVisible() is true only when all parents are visible too, so the page is brought up before
  // its panel is looked at.
  show(SidePage::Clipart);
  category(Page::Clipart).categoryList()->setCurrentIndex(1);
  // setCurrentIndex() does not send activated(), which Qt keeps for a choice made by the user. The
  // test sends it by hand to act as that user.
  emit category(Page::Clipart).categoryList()->activated(1);
  EXPECT_EQ(pages->activeAssetKind(), AssetKind::CustomClipart);
  EXPECT_TRUE(category(Page::Clipart).customizePanel()->isVisible());
  // Showing the page again keeps the category chosen.
  show(SidePage::Mask);
  show(SidePage::Clipart);
  EXPECT_EQ(category(Page::Clipart).categoryIndex(), 1);
  EXPECT_EQ(pages->activeAssetKind(), AssetKind::CustomClipart);
}

TEST_F(AssetPagesTest, AddedClipartAppearsInTheCustomizeCategory) {
  build();
  show(SidePage::Clipart);
  category(Page::Clipart).chooseCategory(1);  // Customize, no folder yet
  EXPECT_TRUE(grid(Page::Clipart).browser().visibleItems().empty());
  auto* add = category(Page::Clipart).customizePanel()->findChild<QPushButton*>("BtnAddClipart");
  ASSERT_NE(add, nullptr);

  // "Add..." asks the prompter for several picture files at once.
  prompter.fileLists.push_back({dir.filePath("Mixed/beach.png"), dir.filePath("Mixed/beach.png")});
  // The scripted answer names beach.png twice. The first copy keeps its name; the second finds it
  // taken and becomes beach0.png, so neither overwrites the other.
  QTest::mouseClick(add, Qt::LeftButton);
  ASSERT_EQ(prompter.entries.size(), 1u);
  EXPECT_EQ(prompter.entries[0].kind, "openfiles");
  EXPECT_EQ(prompter.entries[0].text, "Add...");
  EXPECT_TRUE(prompter.entries[0].detail.contains("*.bmp;*.jpg;*.jpeg;*.gif;*.png"))
      << "every picture format the program reads";
  waitFor(Page::Clipart);
  EXPECT_EQ(names(Page::Clipart), (QStringList{"beach.png", "beach0.png"}));
  // The Customize folder did not exist before, so adding the first picture has to create it.
  EXPECT_TRUE(QFileInfo::exists(dir.filePath("Cliparts/Customize/beach0.png")));

  // Placing one makes a custom clip art layer of the category.
  grid(Page::Clipart).selectIndex(1);
  // activate() acts on the selected thumbnail, here index 1, the renamed copy, and reaches the
  // canvas without a mouse event.
  pages->page(Page::Clipart)->activate();
  ASSERT_EQ(contentCount(), 1);
  EXPECT_EQ(layerAt(0)->Kind, lkCustomClipart);
  EXPECT_EQ(layerAt(0)->SourceName, "Customize\\beach0.png");

  // Cancelling the chooser (no answer scripted) adds nothing.
  QTest::mouseClick(add, Qt::LeftButton);
  // The second entry shows that the chooser was opened again, so the unchanged list below is the
  // result of the cancel and not of a click that missed.
  EXPECT_EQ(prompter.entries.size(), 2u);
  waitFor(Page::Clipart);
  EXPECT_EQ(grid(Page::Clipart).browser().visibleItems().size(), 2u);
  EXPECT_TRUE(prompter.errors().isEmpty());
}

// Each browser has a cache folder of its own in the user's cache folder;
// nothing is written beside the program, whoever runs it.
TEST_F(AssetPagesTest, EveryBrowserKeepsItsCacheInAFolderOfItsOwn) {
  QTemporaryDir cache;
  // The environment belongs to the whole process, so the old value is kept and put back at the end
  // for the tests that follow. The new one is set before build(), because the browsers make their
  // cache folders while the pages are built.
  const QByteArray previous = qgetenv("FOTELLE_CACHE_DIR");
  qputenv("FOTELLE_CACHE_DIR", QFile::encodeName(cache.path()));
  build();
  for (int n = 1; n <= 5; ++n) {
    // All five folders exist right after build(), although four of the five pages have not been
    // shown yet. The numbers start at 1.
    EXPECT_TRUE(QFileInfo(cache.filePath(QString("thumbdb/photodb%1").arg(n))).isDir()) << n;
  }
  EXPECT_EQ(grid(Page::Mask).browser().settings().DBLocation, cache.filePath("thumbdb/photodb2"));
  EXPECT_EQ(grid(Page::SubFrame).browser().settings().Filter, "*.frm");
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("thumbdb"))) << "nothing in the program's folder";
  qputenv("FOTELLE_CACHE_DIR", previous);
}

// --- in the window ------------------------------------------------------------------------------

using AssetPagesInWindowTest = WindowFixture;

// The window hands what a double-click chooses to its canvas, which then has
// the keyboard: Ctrl+Z takes the photo back at once.
TEST_F(AssetPagesInWindowTest, ADoubleClickedPhotoIsPlacedAndCtrlZTakesItBack) {
  openWindow();
  SavePngFile(work.filePath("beach.png"), noisePicture(30, 40, 2, true));
  auto* pages = window->findChild<AssetPages*>();
  ASSERT_NE(pages, nullptr);
  pages->photoPage()->choosePhotoFolder(work.path());
  ThumbGridView& g = *pages->photoPage()->grid();
  ASSERT_TRUE(g.browser().waitForLoader(20000));
  QCoreApplication::processEvents();
  ASSERT_EQ(g.browser().visibleItems().size(), 1u);
  // The grid gets the focus first, so finding it on the canvas afterwards proves that placing the
  // photo moved it.
  g.setFocus();
  QTest::mouseDClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, g.itemRect(0).center());
  EXPECT_EQ(contentLayers(lkPhoto), 1);
  EXPECT_TRUE(window->canvas().hasFocus());
  undo();
  EXPECT_EQ(contentLayers(), 0);
}

}  // namespace
}  // namespace fotelle::test
