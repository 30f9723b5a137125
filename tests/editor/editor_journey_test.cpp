// The editor as a user drives it: keys go to the focused widget (so they pass
// the application's filters and travel up the parents as real key presses
// do), and the checks look at what a user can count: layers in the saved
// project, undo steps, the texts the controls show.

#include "commands/canvas_gestures.h"
#include "core/rot_rubberband_layer.h"
#include "core/selection.h"
#include "editor/canvas/canvas_view.h"
#include "editor/canvas/scale_controls.h"
#include "editor/design/crop_dialog.h"
#include "editor/design/image_settings_dialog.h"
#include "editor/design/shadow_dialog.h"
#include "editor/design/transparency_popup.h"
#include "editor/main_window.h"
#include "editor/pages/text_page.h"
#include "editor/project/file_controller.h"
#include "editor/project/new_project_chooser.h"
#include "imaging/picture_file.h"
#include "persistence/autosave_store.h"
#include "persistence/info_file.h"
#include "persistence/project_io.h"
#include "persistence/project_xml.h"
#include "support/test_pictures.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace fotelle::test {
namespace {

// Works on a whole main window. Its helpers press real keys, so the widget that has the focus
// decides who gets a shortcut, and the tests move the focus on purpose.
class EditorJourneyTest : public WindowFixture {
 protected:
  // Opened this way, the window asks its questions through the recording prompter, so tests queue
  // answers and file names there beforehand.
  void SetUp() override { openWindow(); }

  // Adds a layer, selects it and gives the canvas the focus. All three are needed before a Ctrl
  // key can act on the layer.
  TNewRotLayer* selectedPhoto(uint8_t kind = lkPhoto) {
    TNewRotLayer* layer = addPhoto({100, 100, 500, 400}, 0xFF336699u, kind);
    SelectLayer(window->document(), layer);
    window->canvas().setFocus();
    return layer;
  }
};

TEST_F(EditorJourneyTest, EachCtrlKeyActsOncePerPress) {
  TNewRotLayer* layer = selectedPhoto();
  ctrl(Qt::Key_C);
  ctrl(Qt::Key_V);
  // Saves the project and counts the layers in the file. A key handled both by a filter and by a
  // parent widget would paste twice and give 3.
  EXPECT_EQ(layersInSavedProject("copies.fcg"), 2) << "one copy per Ctrl+V";

  window->canvas().setFocus();
  // The selection after pasting is not relied on: the original is selected alone, so the flips
  // below act on the layer being checked.
  DeselectAll(window->document());
  SelectLayer(window->document(), layer);
  ctrl(Qt::Key_H);
  ctrl(Qt::Key_F);
  EXPECT_TRUE(layer->FlipH);
  EXPECT_TRUE(layer->FlipV);
  undo();
  EXPECT_TRUE(layer->FlipH) << "one Ctrl+Z undoes one step";
  // The two flips are separate steps, so one undo takes back only the later one.
  EXPECT_FALSE(layer->FlipV);
  ctrl(Qt::Key_R);
  EXPECT_TRUE(layer->FlipV);
}

// Proves two sides of the key table: three different keys redo, and commands pressed with an extra
// modifier do nothing.
TEST_F(EditorJourneyTest, RedoAnswersEachRedoKeyAndOtherModifiersRunNothing) {
  TNewRotLayer* layer = selectedPhoto();
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  } redoKeys[] = {
      {Qt::Key_R, Qt::ControlModifier},
      {Qt::Key_Y, Qt::ControlModifier},
      {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
  };
  for (const auto& k : redoKeys) {
    const std::string name = QKeySequence(int(k.modifiers) | k.key).toString().toStdString();
    // A flip that is undone leaves exactly one thing to redo. The flip also starts a new step, so
    // the redo left by the round before is gone and cannot answer for this key.
    ctrl(Qt::Key_H);
    undo();
    ASSERT_FALSE(layer->FlipH) << name;
    press(k.key, k.modifiers);
    EXPECT_TRUE(layer->FlipH) << name << " redoes";
    // Takes the redone flip back, so the next round again starts from an unflipped layer, and
    // after the last round a redo is still waiting.
    undo();
  }
  ASSERT_FALSE(layer->FlipH);
  // Modifiers no command is bound with run nothing.
  press(Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
  press(Qt::Key_H, Qt::ControlModifier | Qt::AltModifier);
  press(Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
  press(Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_FALSE(layer->FlipH);
  EXPECT_EQ(contentLayers(), 1);
  // The last flip can still be redone. A flip run by one of the keys above would have been a new
  // step and emptied the redo list.
  EXPECT_TRUE(window->action(ActionId::Redo)->isEnabled()) << "Ctrl+Alt+Z undid nothing more";
}

TEST_F(EditorJourneyTest, CutThenPasteKeepsTheLayer) {
  selectedPhoto();
  ctrl(Qt::Key_X);
  EXPECT_EQ(contentLayers(), 0);
  // The layer has left the page by now, so pasting must work from a copy that does not depend on
  // it.
  ctrl(Qt::Key_V);
  EXPECT_EQ(contentLayers(), 1);
}

TEST_F(EditorJourneyTest, CtrlKeysOutsideTheCanvasAreLeftToTheFocusedControl) {
  selectedPhoto();
  window->action(ActionId::AddText)->trigger();
  // With the focus in the text box, Ctrl+C and Ctrl+V belong to the box. The photo is still
  // selected, so a window that took the keys would make a second layer.
  window->textPage()->textBox()->setFocus();
  ctrl(Qt::Key_C);
  ctrl(Qt::Key_V);
  EXPECT_EQ(contentLayers(), 1);
}

// Typing makes the text layer as it goes; Insert Text then starts the next
// text instead of copying the typed one.
TEST_F(EditorJourneyTest, EachTypedTextIsOneLayerAndInsertTextStartsTheNext) {
  run(ActionId::AddText);
  QPlainTextEdit* box = window->textPage()->textBox();
  box->setFocus();
  // The first letter makes the layer and the following ones extend the same step, so five letters
  // count as one.
  QTest::keyClicks(box, "Hello");
  EXPECT_EQ(window->history().undoDepth(), 1) << "a typed word is one step";
  // Undone, the layer goes and the box no longer shows its text.
  window->canvas().setFocus();
  undo();
  EXPECT_EQ(contentLayers(), 0);
  // The box has to be emptied along with the layer, or the next letter would bring back the text
  // that was undone.
  EXPECT_TRUE(box->toPlainText().isEmpty());
  box->setFocus();
  QTest::keyClicks(box, "Hello");
  QTest::mouseClick(window->textPage()->insertButton(), Qt::LeftButton);
  EXPECT_EQ(contentLayers(), 1) << "no second copy";
  EXPECT_TRUE(box->toPlainText().isEmpty()) << "ready for the next text";
  // Insert Text hands the focus back to the box, so a user can type the next text at once.
  EXPECT_EQ(QApplication::focusWidget(), box);
  QTest::keyClicks(box, "World");
  QTest::mouseClick(window->textPage()->insertButton(), Qt::LeftButton);
  // Counted in the saved file: two typed texts and two presses of the button give two layers, with
  // no copies and no empty text.
  EXPECT_EQ(layersInSavedProject("texts.fcg"), 2);
  QStringList texts;
  for (int i = 0; i < window->document().Layers.count(); ++i)
    if (const TNewRotLayer* l = window->document().Layers.contentAt(i)) texts << l->Text;
  // The texts are collected in layer order, so this also shows that the second text lies above the
  // first.
  EXPECT_EQ(texts, (QStringList{"Hello", "World"}));
}

TEST_F(EditorJourneyTest, ZoomStepsShowTheLayersNewScaleOnce) {
  TNewRotLayer* layer = selectedPhoto(lkClipart);
  const float width = layer->Location.width();
  ctrl(Qt::Key_I);
  const float once = layer->Location.width();
  // Only the direction is checked here; that it was a single step shows below, when one step back
  // returns to the first width.
  EXPECT_GT(once, width);
  EXPECT_EQ(window->scaleControls()->layerEdit()->text(),
            QString::number(LayerScaleOf(*layer).value()));
  // The menu item does the same single step.
  window->action(ActionId::ZoomOut)->trigger();
  EXPECT_FLOAT_EQ(layer->Location.width(), width);
  EXPECT_EQ(window->scaleControls()->layerEdit()->text(),
            QString::number(LayerScaleOf(*layer).value()));
}

TEST_F(EditorJourneyTest, TheTextPageFollowsUndoAndResizes) {
  window->action(ActionId::AddText)->trigger();
  QPlainTextEdit* box = window->textPage()->textBox();
  box->setFocus();
  QTest::keyClicks(box, "H");
  // Back to the box after a click on the canvas: the next letter is a step of
  // its own.
  window->canvas().setFocus(Qt::MouseFocusReason);
  box->setFocus();
  // Puts the cursor behind the H, so that the next letter extends the word whatever place the
  // cursor had.
  box->moveCursor(QTextCursor::End);
  QTest::keyClicks(box, "i");
  ASSERT_EQ(contentLayers(), 1);
  TNewRotLayer* text = window->document().Layers.contentAt(0);
  ASSERT_EQ(text->Text, "Hi");
  // Leaving the box ended the first run of typing; without the change of focus both letters would
  // belong to one step.
  ASSERT_EQ(window->history().undoDepth(), 2);

  window->canvas().setFocus();
  undo();
  EXPECT_EQ(text->Text, "H");
  EXPECT_EQ(box->toPlainText(), "H") << "the box shows the undone text";
  box->setFocus();
  box->moveCursor(QTextCursor::End);
  QTest::keyClicks(box, "o");
  // The box and the layer must agree after an undo: typing on from a stale "Hi" would have given
  // "Hio".
  EXPECT_EQ(text->Text, "Ho") << "typing goes on from what the box shows";

  // Placing the text on the page, then undoing it, puts the combo back.
  QComboBox* horizontal = window->textPage()->horizontalBox();
  const int before = horizontal->currentIndex();
  // Choosing a placement moves the text and is a step of its own, so the undo below takes back the
  // placement and not the letter.
  horizontal->setCurrentIndex(0);
  window->canvas().setFocus();
  undo();
  EXPECT_EQ(horizontal->currentIndex(), before);

  // A bigger text layer shows its new size, and typing keeps that size.
  DeselectAll(window->document());
  SelectLayer(window->document(), text);
  window->canvas().setFocus();
  ctrl(Qt::Key_I);
  const int size = text->Font->size;
  EXPECT_GT(size, 200);
  // Scaling with a canvas key changes the font size, and the size box has to follow although
  // nobody touched it.
  EXPECT_EQ(window->textPage()->sizeBox()->currentText(), QString::number(size));
  box->setFocus();
  box->moveCursor(QTextCursor::End);
  QTest::keyClicks(box, "!");
  // Typing rebuilds the text. It must do so at the enlarged size and not fall back to an earlier
  // one.
  EXPECT_EQ(text->Font->size, size);
}

// Both dialogs are closed at once; the test is about the menu commands reaching the right dialogs
// in the right order.
TEST_F(EditorJourneyTest, PopupCropAndSetShadowOpenTheirDialogs) {
  TNewRotLayer* layer = selectedPhoto();
  CanvasView& canvas = window->canvas();
  // The menu is prepared for a point inside the photo. The layer's centre is in page coordinates
  // and must be turned into view coordinates first.
  canvas.preparePopupMenu(
      window->document().Layers.view().pageToView(layer->Location.toQRectF().center()));
  // Both are scripted before either command runs, because a command returns only when its dialog
  // has been closed.
  dialogs.expect("Crop", as<CropDialog>([](CropDialog& d) { d.close(); }))
      .expect("Shadow", as<ShadowDialog>([](ShadowDialog& d) { d.close(); }));
  canvas.action(CanvasView::Command::Crop)->trigger();
  canvas.action(CanvasView::Command::SetShadow)->trigger();
  EXPECT_EQ(dialogs.asked, (QStringList{"Crop", "Shadow"}));
}

// Image Settings > Portrait > OK on a landscape page: every layer keeps its
// shape, the change is one undo step, and the project asks to be saved.
TEST_F(EditorJourneyTest, ATurnedPageKeepsTheLayersShapesAndIsOneUndoStep) {
  TNewRotLayer* photo = addPhoto({600, 600, 1400, 1200});  // 4:3
  run(ActionId::AddText);
  window->textPage()->textBox()->setFocus();
  QTest::keyClicks(window->textPage()->textBox(), "Hello");
  ASSERT_EQ(contentLayers(), 2);
  TNewRotLayer* text = window->document().Layers.contentAt(1);
  const FloatRect textBefore = text->Location;
  // Forgets the changes made while setting up, so that the "Unsaved" seen later can only come from
  // turning the page.
  window->state().SetModified(false);
  const auto aspect = [](const FloatRect& r) { return r.width() / r.height(); };

  // The handler runs while the modal dialog is open and must end it, here with OK.
  dialogs.expect("Image Settings", as<ImageSettingsDialog>([](ImageSettingsDialog& d) {
                   // On its round button, as a user clicks it.
                   QTest::mouseClick(d.portraitRadio(), Qt::LeftButton, {},
                                     QPoint(8, d.portraitRadio()->height() / 2));
                   QTest::mouseClick(d.okButton(), Qt::LeftButton);
                 }));
  run(ActionId::ImageSettings);
  const Document& d = window->document();
  EXPECT_EQ(QSize(d.Page.width(), d.Page.height()), QSize(2400, 3000));
  EXPECT_FLOAT_EQ(aspect(photo->Location), 4.0f / 3.0f);
  // The text may differ by five percent, unlike the photo, whose 4:3 must hold to float precision.
  EXPECT_NEAR(aspect(text->Location), aspect(textBefore), 0.05 * aspect(textBefore));
  EXPECT_EQ(window->savedLabel()->text(), "Unsaved");

  window->canvas().setFocus();
  undo();
  EXPECT_EQ(QSize(d.Page.width(), d.Page.height()), QSize(3000, 2400));
  // Compared exactly: undo puts back the earlier positions, and an approximate scaling back would
  // not pass.
  EXPECT_EQ(photo->Location, (FloatRect{600, 600, 1400, 1200}));
  EXPECT_EQ(text->Location, textBefore);
  redo();
  EXPECT_EQ(QSize(d.Page.width(), d.Page.height()), QSize(2400, 3000));

  prompter.answers = {Prompter::Answer::Cancel};
  // Cancel keeps the window open. The question itself proves that the turn, undone and redone,
  // still counts as a change.
  EXPECT_FALSE(window->close()) << "the turned page is not lost without a question";
  EXPECT_EQ(prompter.entries.back().title, "Save Project");
}

// Undoing back to what was saved leaves nothing to save; a change no undo
// step records keeps the project unsaved whatever is undone or redone.
TEST_F(EditorJourneyTest, UndoingBackToTheSavedStateLeavesNothingToSave) {
  TNewRotLayer* layer = selectedPhoto();
  // Counting the layers also saves the project, and that save is the state the later undos are
  // measured against.
  ASSERT_GE(layersInSavedProject("saved.fcg"), 1);
  ASSERT_EQ(window->savedLabel()->text(), "Saved");
  window->canvas().setFocus();
  ctrl(Qt::Key_H);
  ctrl(Qt::Key_F);
  EXPECT_EQ(window->savedLabel()->text(), "Unsaved");
  undo();
  // Two flips lead away from the saved state, so one undo is not enough.
  EXPECT_EQ(window->savedLabel()->text(), "Unsaved") << "one flip is still not saved";
  undo();
  EXPECT_EQ(window->savedLabel()->text(), "Saved");
  EXPECT_TRUE(window->close()) << "nothing to ask about";
  // Looks for a save question by its kind, so other messages the prompter may hold do not disturb
  // the check.
  ASSERT_TRUE(prompter.entries.empty() || prompter.entries.back().kind != "yesnocancel");
  // Closing only hid the window. The same object and its history go on, so redo still works after
  // it is shown again.
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  window->canvas().setFocus();
  redo();
  EXPECT_EQ(window->savedLabel()->text(), "Unsaved");
  undo();
  ASSERT_EQ(window->savedLabel()->text(), "Saved");

  // Made more transparent in the pop-up's box (no step records it), the
  // project stays unsaved.
  run(ActionId::Transparent);
  // The pop-up belongs to the window, so it is found among its children.
  auto* transparency = window->findChild<TransparencyPopup*>();
  ASSERT_NE(transparency, nullptr);
  // Makes the photo 40 percent transparent without an undo step, so the history still stands at
  // the saved place although the document differs.
  transparency->spin()->setValue(40);
  EXPECT_EQ(window->savedLabel()->text(), "Unsaved");
  window->canvas().setFocus();
  // Steps away from the saved place and back to it. Judging by the history alone would now say
  // "Saved" and lose the transparency on closing.
  redo();
  undo();
  EXPECT_EQ(window->savedLabel()->text(), "Unsaved") << "the transparency is still not saved";
  EXPECT_FALSE(layer->FlipH);
}

TEST_F(EditorJourneyTest, OpeningAProjectLeavesNothingToUndo) {
  selectedPhoto();
  ctrl(Qt::Key_H);
  ASSERT_TRUE(window->action(ActionId::Undo)->isEnabled());
  ASSERT_GE(layersInSavedProject("open.fcg"), 1);
  // A change after saving makes the opening ask first; the answer No lets it go on and drops this
  // flip.
  ctrl(Qt::Key_H);
  prompter.answers = {Prompter::Answer::No};
  prompter.files = {work.filePath("open.fcg")};
  window->action(ActionId::OpenProject)->trigger();
  EXPECT_EQ(window->projectPath(), QDir::cleanPath(work.filePath("open.fcg")));
  // The old steps refer to layers of the project just left, so neither undo nor redo may offer
  // them.
  EXPECT_FALSE(window->action(ActionId::Undo)->isEnabled());
  EXPECT_FALSE(window->action(ActionId::Redo)->isEnabled());
}

TEST_F(EditorJourneyTest, AFailedSaveSaysWhyAndStaysUnsaved) {
  selectedPhoto();
  ctrl(Qt::Key_H);
  // A folder that cannot be made: its parent is a file.
  writeFile(work.filePath("blocker"), "a file");
  prompter.files = {work.filePath("blocker/inside/p.fcg")};
  ctrl(Qt::Key_S);
  ASSERT_FALSE(prompter.errors().isEmpty()) << "the failure is shown";
  EXPECT_TRUE(window->isModified());
  EXPECT_EQ(window->savedLabel()->text(), "Unsaved");
  // A path that could not be written must not become the project's path, or the next save would go
  // there without asking.
  EXPECT_TRUE(window->projectPath().isEmpty());
}

TEST_F(EditorJourneyTest, SaveAsImageWritesTheFormatTheFileNameSays) {
  addPhoto({0, 0, 3000, 2400}, 0xFF20A040u);
  struct Case {
    QString typed;
    // The chosen filter, counted from 1. As the cases show, 1 adds jpg, 2 bmp, 3 gif and 4 png,
    // but only to a name without a picture extension of its own.
    int entry;
    QString written;
    // The first bytes of the format, so the content is checked and not just the name of the file.
    QByteArray magic;
  } cases[] = {
      {"page", 1, "page.jpg", "\xFF\xD8"},
      {"page.png", 1, "page.png", "\x89PNG"},  // the bytes are what the name says
      {"page.JPEG", 4, "page.JPEG", "\xFF\xD8"},
      {"shot", 4, "shot.png", "\x89PNG"},
      {"shot", 2, "shot.bmp", "BM"},
      {"trip.2024", 3, "trip.2024.gif", "GIF8"},  // no picture extension: the entry's is added
  };
  for (const Case& k : cases) {
    // Name and filter are queued as a pair for one save dialog, before the action runs.
    prompter.files = {work.filePath(k.typed)};
    prompter.filterEntries = {k.entry};
    window->action(ActionId::SaveAsImage)->trigger();
    QFile file(work.filePath(k.written));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << k.written.toStdString();
    EXPECT_TRUE(file.read(4).startsWith(k.magic)) << k.written.toStdString();
    // Removed so that no file left by one case can stand in for the result of a later one.
    QFile::remove(work.filePath(k.written));
  }
  EXPECT_EQ(prompter.entries.back().text, "Save as Image") << "no accelerator mark in the title";
}

TEST_F(EditorJourneyTest, TheSaveQuestionIsCaptionedAndTwoLines) {
  window->state().SetModified(true);
  prompter.answers = {Prompter::Answer::Cancel};
  EXPECT_FALSE(window->close());
  const RecordingPrompter::Entry& asked = prompter.entries.back();
  EXPECT_EQ(asked.title, "Save Project");
  // The prompter receives the break as \r; the window's own message box shows the same question
  // with \n.
  EXPECT_EQ(asked.text, "The project has been modified\rdo you want to save it?");
}

TEST_F(EditorJourneyTest, AProjectDroppedWithPicturesOnTheCanvasOpens) {
  {
    // Writes a project with two photos through the save function itself, with its own document, so
    // the window has not seen it before the drop.
    Document d;
    d.addContentLayer(Bitmap32(40, 30, 0xFF336699u), lkPhoto, {10, 10, 50, 40});
    d.addContentLayer(Bitmap32(40, 30, 0xFF336699u), lkPhoto, {60, 10, 90, 40});
    TFileHead head = defaultFileHead();
    QString path;
    Translator english;
    ProjectContext c{d, head, path, program.path(), prompter, english, QSize(800, 600)};
    ASSERT_TRUE(SaveProject(c, work.filePath("dropped.fcg"), false));
  }
  SavePngFile(work.filePath("photo.png"), Bitmap32(40, 30, 0xFF00FF00u));
  QMimeData mime;
  // The picture comes first in the list, so opening the project cannot be the result of just
  // taking the first file.
  mime.setUrls({QUrl::fromLocalFile(work.filePath("photo.png")),
                QUrl::fromLocalFile(work.filePath("dropped.fcg"))});
  QWidget* viewport = window->canvas().viewport();
  const QPoint at(50, 50);
  // Sends enter, move and drop in the order a drag delivers them, straight to the viewport, since
  // that is where the pointer would be.
  QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &enter);
  QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &move);
  QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &drop);
  EXPECT_EQ(prompter.errors(), QStringList());
  EXPECT_EQ(window->projectPath(), QDir::cleanPath(work.filePath("dropped.fcg")));
  // The project brings two layers; a photo placed as well would make three.
  EXPECT_EQ(contentLayers(), 2) << "the project's layers, no placed photo";
}

TEST_F(EditorJourneyTest, TheChooserOffersCategoryFoldersOnly) {
  QDir(program.path()).mkpath("template/weddings");
  QDir(program.path()).mkpath("template/Hero");
  // A thumbnail lies beside the folder of the same name. Only the folder may become a category, so
  // HERO has to appear once.
  writeFile(program.filePath("template/HERO.JPG"), "thumbnail");
  QStringList captions;
  dialogs.expect("New Project", as<NewProjectChooser>([&](NewProjectChooser& chooser) {
                   for (QPushButton* b : chooser.findChildren<QPushButton*>())
                     captions << b->text();
                   chooser.close();
                 }));
  run(ActionId::NewProject);
  // The captions are in capitals and sorted, HERO before WEDDINGS, although the folders were made
  // in the other order; the blank template comes last.
  EXPECT_EQ(captions, (QStringList{"HERO", "WEDDINGS", "BLANK TEMPLATE"}));
}

// Saved and opened projects come back from File > Open Recent and from the
// chooser; a missing one is marked there and cannot be chosen.
TEST_F(EditorJourneyTest, RecentProjectsComeBackFromTheMenuAndTheChooser) {
  selectedPhoto();
  ASSERT_GE(layersInSavedProject("first.fcg"), 1);
  EXPECT_EQ(window->statusBar()->currentMessage(), "Project saved: first.fcg");
  prompter.files = {work.filePath("second.fcg")};
  run(ActionId::SaveProjectAs);
  ASSERT_TRUE(QFileInfo::exists(work.filePath("second.fcg")));

  auto* recent = window->findChild<QMenu*>("OpenRecentMenu");
  ASSERT_NE(recent, nullptr);
  const auto items = [&] {
    // The list is refilled when the submenu is about to show, so the signal must be sent before
    // its entries are read, or they would be out of date.
    emit recent->aboutToShow();  // what opening the submenu runs
    QStringList shown;
    for (QAction* a : recent->actions()) {
      if (!a->isSeparator()) shown << a->text() + (a->isEnabled() ? "" : " [off]");
    }
    return shown;
  };
  // The newest comes first, and both saves count, including the one made under a second name.
  EXPECT_EQ(items(), (QStringList{"second.fcg", "first.fcg", "Clear the List"}));
  ASSERT_TRUE(QFile::remove(work.filePath("second.fcg")));
  // A missing project stays in its place, marked and disabled, so the user can see what became of
  // it.
  EXPECT_EQ(items(), (QStringList{"second.fcg (missing) [off]", "first.fcg", "Clear the List"}));

  ctrl(Qt::Key_H);  // a change, so opening asks to save it first
  prompter.answers = {Prompter::Answer::No};
  // Index 1 is first.fcg, as the list just read shows; index 0 is the disabled entry.
  recent->actions()[1]->trigger();
  EXPECT_EQ(window->projectPath(), QDir::cleanPath(work.filePath("first.fcg")));
  EXPECT_FALSE(window->isModified());

  // The chooser lists them too, and one click opens the project.
  window->document().Layers.clear();
  QStringList captions;
  dialogs.expect("New Project", as<NewProjectChooser>([&](NewProjectChooser& chooser) {
                   QPushButton* first = nullptr;
                   for (QPushButton* b : chooser.findChildren<QPushButton*>()) {
                     captions << b->text() + (b->isEnabled() ? "" : " [off]");
                     if (b->text() == "first.fcg") first = b;
                   }
                   // A failed ASSERT leaves only this handler, not the test around it.
                   ASSERT_NE(first, nullptr);
                   QTest::mouseClick(first, Qt::LeftButton);
                 }));
  run(ActionId::NewProject);
  EXPECT_TRUE(captions.contains("second.fcg (missing) [off]"));
  EXPECT_EQ(window->projectPath(), QDir::cleanPath(work.filePath("first.fcg")));
  EXPECT_GE(contentLayers(), 1) << "opened again";

  // Cleared, the list stays empty in the settings written at the end.
  QAction* clear = nullptr;
  // Refills the menu before its actions are collected, so that the pointers belong to the present
  // entries.
  items();
  for (QAction* a : recent->actions())
    if (a->text() == "Clear the List") clear = a;
  ASSERT_NE(clear, nullptr);
  clear->trigger();
  // With nothing left to clear, the command remains but is disabled.
  EXPECT_EQ(items(), (QStringList{"Clear the List [off]"}));
}

TEST_F(EditorJourneyTest, ThePageScaleRebuildShowsProgress) {
  for (int i = 0; i < 4; ++i) addPhoto({100.0f * i, 100, 100.0f * i + 90, 190});
  int shown = 0;
  QObject::connect(&window->canvas(), &CanvasView::layersRebuilt, [&](int done, int total) {
    // Counts only reports from the middle of the rebuild; the last one, where done equals total,
    // may already find the bar hidden.
    if (done < total && window->progressBar()->isVisible()) ++shown;
  });
  window->canvas().refreshLayers();
  // Read straight after the call, so the rebuild and its reports must be finished when
  // refreshLayers returns.
  EXPECT_GT(shown, 0);
  EXPECT_FALSE(window->progressBar()->isVisible()) << "hidden once done";
}

TEST_F(EditorJourneyTest, ControlsCarryTheirCaptionsAsAccessibleNames) {
  QStringList names;
  for (QPushButton* b : window->findChildren<QPushButton*>()) names << b->accessibleName();
  // A sample of captions that must be found among the names; other buttons may have further ones.
  for (const char* name : {"New", "Open", "Save", "Image Settings", "Save as Template", "Text"}) {
    EXPECT_TRUE(names.contains(name)) << name;
  }
}

}  // namespace
}  // namespace fotelle::test

namespace fotelle::test {
namespace {

// An editor that ended without a clean exit (its window gone, the copy
// left): the next start offers the work, and the restored document is the
// one that was being edited, unsaved.
TEST(EditorAutosaveTest, AKilledEditorsWorkIsOfferedOnTheNextStart) {
  QTemporaryDir program, settings, data;
  const QByteArray previous = qgetenv("FOTELLE_DATA_DIR");
  // Set before either window is made, so the recovery copies go into a temporary folder and not
  // among the user's own data. The old value is put back at the end.
  qputenv("FOTELLE_DATA_DIR", data.path().toUtf8());
  RecordingPrompter prompter;
  ScriptedDialogs dialogs;  // none is expected
  const std::vector<FloatRect> places = {{100, 100, 500, 400}, {700, 300, 1100, 900}};
  {
    // Both windows use the same settings file and data folder, as two starts of one installation
    // would. This one is never closed, only destroyed at the end of the block, which leaves its
    // copy behind.
    MainWindow first(program.path(), settings.filePath("cfg.ini"), &prompter, &dialogs);
    for (const FloatRect& at : places) {
      first.document().addContentLayer(Bitmap32(40, 30, 0xFF336699u), lkPhoto, at);
    }
    // The layers were added straight to the document, so the change is announced by hand.
    first.state().SetModified(true);
    ASSERT_TRUE(first.files().autosave().saveNow());
    // The copy may still be on its way to the disk when saveNow returns. Waiting makes sure it is
    // complete before the window goes.
    first.files().autosave().waitForWrite();
  }
  {
    MainWindow second(program.path(), settings.filePath("cfg.ini"), &prompter, &dialogs);
    second.show();
    // Queued before start, which asks whether to restore while it runs.
    prompter.answers = {Prompter::Answer::Yes};
    second.start({});
    ASSERT_EQ(prompter.entries.back().kind, "yesno");
    Document& d = second.document();
    // Stops here if the count is wrong, as the loop below reads the layers by index.
    ASSERT_EQ(d.Layers.count(), 2);
    for (size_t i = 0; i < places.size(); ++i) {
      EXPECT_EQ(d.Layers.contentAt(int(i))->Location, places[i]);
    }
    EXPECT_TRUE(second.isModified()) << "restored work is not saved yet";
    // The restored work has no file of its own, so saving it must ask for a name.
    EXPECT_TRUE(second.projectPath().isEmpty());
    // A clean exit leaves nothing to offer.
    prompter.answers = {Prompter::Answer::No};
    EXPECT_TRUE(second.close());
  }
  // Checked while the variable still names the temporary folder, since the new store has to look
  // where the two windows kept their copies.
  EXPECT_FALSE(AutosaveStore().pendingRecovery().has_value());
  qputenv("FOTELLE_DATA_DIR", previous);
}

}  // namespace
}  // namespace fotelle::test
