// The four property dialogs of the editor window, driven as a user drives
// them: the shadow dialog and the transparency pop-up on selected layers, the
// crop dialog's frame and zoom, and the image settings dialog's boxes, lists
// and checks. Each dialog is also photographed for a look by eye.

#include "editor/design/crop_dialog.h"
#include "editor/design/image_settings_dialog.h"
#include "editor/design/shadow_dialog.h"
#include "editor/design/transparency_popup.h"
#include "i18n/language.h"
#include "support/document_state.h"
#include "support/edit_fixture.h"
#include "support/scripted_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

namespace fotelle::test {
namespace {

// Keeps a picture of a dialog for a look by eye (test-output/dialogs in the
// build folder).
void photograph(QWidget& widget, const QString& name) {
  // The folder sits beside the one holding the test binary, whatever the working directory is.
  // mkpath also makes missing parents and succeeds when the folder is already there, so repeated
  // runs and several tests can share it.
  const QString folder = QCoreApplication::applicationDirPath() + "/../test-output/dialogs";
  QDir().mkpath(folder);
  // grab renders the widget with its children into a pixmap. The result of save is not checked, so
  // a picture that cannot be written leaves the test's result as it is.
  widget.grab().save(folder + "/" + name + ".png");
}

// Base of the dialog fixtures here: it adds a page, a translator and a dialog script to the
// editing fixture, and helpers that judge a dialog by what it left in the undo history and the
// whole document.
class DialogsTest : public EditFixture {
 protected:
  // The base set-up runs first, because the page is rebuilt with the document and prompter it
  // provides. Fixtures derived from this one call it before they add layers, so the layers land on
  // a page that already has its size.
  void SetUp() override {
    EditFixture::SetUp();
    document.RebuildPage(false, QSize(), prompter);  // a white 3000 x 2400 page
  }
  // The steps that can be undone.
  int steps() const { return history.undoDepth(); }
  // Tells something only once a step exists, so the tests compare steps() with 1 before they look
  // at the kind.
  int lastKind() const { return history.current().Kind; }
  // Compares whole documents, so a field the step forgot to store shows up too. Callers pass
  // stateOf(document) for `after`; it is evaluated before the body runs, hence before the undo.
  // The document ends in the `after` state.
  void expectUndoRedo(const DocumentState& before, const DocumentState& after) {
    undo();
    EXPECT_EQ(stateOf(document), before) << firstDifference(stateOf(document), before);
    redo();
    EXPECT_EQ(stateOf(document), after) << firstDifference(stateOf(document), after);
  }

  // Left as constructed, it gives the English texts that the tests compare captions and messages
  // with.
  Translator texts;
  // No test in this file scripts an answer, so a dialog run through this object would count as
  // unexpected and fail the test.
  ScriptedDialogs dialogs;
};

// --- shadow ---------------------------------------------------------------------------

class ShadowDialogTest : public DialogsTest {
 protected:
  // Gives two selected layers shadows that differ in offset, opacity and softness. That lets a
  // test tell whose numbers a control shows, and whether a layer got its own values back or those
  // of its neighbour.
  void SetUp() override {
    DialogsTest::SetUp();
    a = addPhoto({100, 100, 500, 400}, 40, 30, 1);
    b = addPhoto({600, 500, 1000, 800}, 40, 30, 2);
    a->beginUpdate();
    a->SetShadowOffsetX(-12);
    a->SetShadowOffsetY(8);
    a->SetShadowOpacity(40);
    a->SetShadowSoftness(6);
    a->SetShadowColor(0xFF2040C0u);
    a->SetShadow(true);
    a->endUpdate();
    // No colour is set here, so b keeps the one it was made with. The tests compare a shadow
    // colour directly only after choosing one in the dialog.
    b->beginUpdate();
    b->SetShadowOffsetX(20);
    b->SetShadowOffsetY(-30);
    b->SetShadowOpacity(80);
    b->SetShadowSoftness(1);
    b->SetShadow(true);
    b->endUpdate();
    // Selected last, once both shadows are complete. b was added after a and is therefore the
    // topmost of the two, the one the dialog takes its numbers from.
    select({a, b});
  }
  // Plain pointers to layers that live in the document; the fixture does not delete them.
  TNewRotLayer* a = nullptr;
  TNewRotLayer* b = nullptr;
};

TEST_F(ShadowDialogTest, ShowsTheTopmostLayersShadowOnEverySelectedLayerAndFollowsTheControls) {
  ShadowDialog dialog(context, texts, dialogs);
  dialog.show();
  // Without a session the dialog has no layers to work on and the checks below would mean nothing,
  // so the test stops here.
  ASSERT_TRUE(dialog.hasSession());
  EXPECT_EQ(dialog.windowTitle(), "Shadow");
  // b is the topmost selected layer: both take its numbers at once.
  EXPECT_EQ(dialog.offsetXSpin()->value(), 20);
  // Spin boxes and sliders are read in turn, so that both halves of the paired controls are seen
  // to be filled on opening.
  EXPECT_EQ(dialog.offsetYSlider()->value(), -30);
  EXPECT_EQ(dialog.opacitySpin()->value(), 80);
  EXPECT_EQ(dialog.softnessSpin()->value(), 1);
  EXPECT_TRUE(dialog.setShadowBox()->isChecked());
  // No control has been touched yet, still a already holds b's numbers: its offset went from -12
  // to 20 and its opacity from 40 to 80. Opening the dialog writes to the layers, which is why
  // closing it must be able to restore them.
  for (const TNewRotLayer* l : {a, b}) {
    EXPECT_EQ(l->ShadowOffsetX, 20);
    EXPECT_EQ(l->ShadowOffsetY, -30);
    EXPECT_EQ(l->ShadowOpacity, 80);
    EXPECT_EQ(l->ShadowSoftness, 1);
  }
  photograph(dialog, "shadow");

  // A spin edit moves its slider and both layers; a slider its spin edit.
  dialog.offsetXSpin()->setValue(-45);
  EXPECT_EQ(dialog.offsetXSlider()->value(), -45);
  // The other direction of the link: the slider is moved and the spin box has to follow. Both
  // directions are needed, as either widget may be the one the user moves.
  dialog.softnessSlider()->setValue(9);
  EXPECT_EQ(dialog.softnessSpin()->value(), 9);
  // Sent as a key press instead of through setValue, so it meets the spin box's own input check.
  // The letter is refused and the value stays at 80.
  QTest::keyClicks(dialog.opacitySpin(), "x");  // not a number: ignored
  EXPECT_EQ(dialog.opacitySpin()->value(), 80);
  // Hands over the colour directly, so no colour picker has to be scripted.
  dialog.chooseColor(0xFF00FF00u);
  // One value came from a spin box, one from a slider and one from the colour call; all three must
  // have reached both layers, not just the topmost.
  for (const TNewRotLayer* l : {a, b}) {
    EXPECT_EQ(l->ShadowOffsetX, -45);
    EXPECT_EQ(l->ShadowSoftness, 9);
    EXPECT_EQ(l->ShadowColor, 0xFF00FF00u);
  }
  // "Set Shadow" switches every layer and the parameter controls.
  dialog.setShadowBox()->click();
  // The box was checked because b has a shadow, so the single click switched it off. The flag is
  // cleared on a as well as on b.
  EXPECT_FALSE(a->ShadowOn);
  EXPECT_FALSE(b->ShadowOn);
  // A spin box, a slider and the colour button stand for the parameter controls, which are
  // disabled while there is no shadow to shape.
  EXPECT_FALSE(dialog.offsetXSpin()->isEnabled());
  EXPECT_FALSE(dialog.softnessSlider()->isEnabled());
  EXPECT_FALSE(dialog.colorButton()->isEnabled());
  photograph(dialog, "shadow_off");
}

// Runs the same edits through three ways of leaving without Apply. The expected state is taken
// once, before the first dialog, so a round that restores too little also spoils the rounds after
// it.
TEST_F(ShadowDialogTest, ClosingWithoutApplyGivesEachLayerItsOwnShadowBack) {
  const DocumentState before = stateOf(document);
  // The lambdas capture nothing, so they convert to plain function pointers and the table needs no
  // std::function.
  const struct {
    const char* way;
    void (*close)(ShadowDialog&);
  } ways[] = {
      {"Cancel", [](ShadowDialog& d) { d.cancelButton()->click(); }},
      {"close box", [](ShadowDialog& d) { d.close(); }},
      {"Escape", [](ShadowDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    // A new dialog per round, opened on the layers the previous round must have restored.
    ShadowDialog dialog(context, texts, dialogs);
    dialog.show();
    dialog.offsetXSpin()->setValue(70);
    dialog.chooseColor(0xFFFF0000u);
    dialog.setShadowBox()->click();
    // Guards against an empty success: if the edits had not reached the document, the comparison
    // after closing would hold without anything being restored.
    ASSERT_NE(stateOf(document), before);
    w.close(dialog);
    EXPECT_FALSE(dialog.isVisible());
    // Restoring is per layer: a must be back at offset -12 and b at 20, although the dialog had
    // set both to 70.
    EXPECT_EQ(stateOf(document), before) << firstDifference(stateOf(document), before);
  }
  // A preview that was taken back must leave no trace in the history. The modified hook is an
  // optional without a value, so the window was never told of a change at all, not even of one
  // later withdrawn.
  EXPECT_FALSE(history.canUndo());
  EXPECT_FALSE(hooks.modified.has_value());
}

TEST_F(ShadowDialogTest, ApplyRecordsOneStepThatUndoesAndRedoes) {
  // Taken before the dialog exists, because opening it already changes a. Undo has to lead back to
  // this state, not to the one the dialog showed first.
  const DocumentState before = stateOf(document);
  {
    // The inner block makes the dialog's destructor run before the layers are checked. A clean-up
    // that restored them after Apply would show in the checks below.
    ShadowDialog dialog(context, texts, dialogs);
    dialog.show();
    dialog.offsetXSpin()->setValue(-5);
    dialog.offsetYSlider()->setValue(60);
    dialog.chooseColor(0xFF808000u);
    dialog.applyButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }  // the dialog is gone: nothing is taken back
  // One field is checked on a and another on b, since an edit must hold for both layers. The whole
  // state is compared at the end through undo and redo.
  EXPECT_EQ(a->ShadowOffsetX, -5);
  EXPECT_EQ(b->ShadowOffsetY, 60);
  // Two offsets and a colour were changed, but Apply records them together as a single step.
  EXPECT_EQ(steps(), 1);
  EXPECT_EQ(lastKind(), ukShadow);
  // The hooks are optionals, so comparing with true fails both when the call said false and when
  // it never came.
  EXPECT_EQ(hooks.undoEnabled, true);
  EXPECT_EQ(hooks.modified, true);
  expectUndoRedo(before, stateOf(document));
}

// A layer that never had a shadow: the controls show the starting values 35, 35, 62 and 3 while
// disabled, and Apply must not take them as a wish to switch the shadow on.
TEST_F(DialogsTest, ShadowDialogOnALayerWithoutShadowStartsUncheckedAndApplyKeepsItOff) {
  TNewRotLayer* l = addPhoto({100, 100, 500, 400});
  select({l});
  ShadowDialog dialog(context, texts, dialogs);
  dialog.show();
  EXPECT_FALSE(dialog.setShadowBox()->isChecked());
  EXPECT_FALSE(dialog.offsetXSpin()->isEnabled());
  EXPECT_EQ(dialog.offsetXSpin()->value(), 35);
  EXPECT_EQ(dialog.offsetYSpin()->value(), 35);
  EXPECT_EQ(dialog.opacitySpin()->value(), 62);
  EXPECT_EQ(dialog.softnessSpin()->value(), 3);
  dialog.applyButton()->click();
  EXPECT_FALSE(l->ShadowOn);
  // Apply counts as a step even here, where the shadow stays off.
  EXPECT_EQ(steps(), 1);
}

// There is a layer on the page but none is selected; it is the selection that decides whether the
// dialog has a session.
TEST_F(DialogsTest, ShadowDialogWithoutSelectedLayerHasNothingToDo) {
  addPhoto({100, 100, 500, 400});
  const DocumentState before = stateOf(document);
  ShadowDialog dialog(context, texts, dialogs);
  EXPECT_FALSE(dialog.hasSession());
  // The same case through the static entry point. It has to return without showing the dialog, so
  // the script is never asked and the document stays as it was.
  ShadowDialog::run(dialogs, nullptr, context, texts);
  EXPECT_TRUE(dialogs.asked.isEmpty()) << "nothing was shown";
  EXPECT_EQ(stateOf(document), before);
}

// --- transparency ---------------------------------------------------------------------

class TransparencyPopupTest : public DialogsTest {
 protected:
  // Leaves a half transparent and b opaque, so the two layers show 50 and 0 and a test can tell
  // which one the pop-up follows. The opacity and the selection are set before the pop-up is made.
  void SetUp() override {
    DialogsTest::SetUp();
    a = addPhoto({100, 100, 500, 400}, 40, 30, 1);
    b = addPhoto({600, 500, 1000, 800}, 40, 30, 2);
    a->Opacity = 128;
    select({a, b});
    popup = std::make_unique<TransparencyPopup>(context, texts);
  }
  // The pop-up works on the fixture's context, so it is destroyed while the document behind it
  // still stands.
  void TearDown() override { popup.reset(); }
  // Where the slider's handle is drawn at `value`.
  QPoint handleAt(int value) const {
    QSlider* s = popup->slider();
    // The style option is filled by hand so that the handle can be located for any value without
    // moving the slider. Range and orientation must match the slider, because the style derives
    // the handle's place from them.
    QStyleOptionSlider option;
    option.initFrom(s);
    option.orientation = s->orientation();
    option.minimum = s->minimum();
    option.maximum = s->maximum();
    option.sliderPosition = value;
    option.sliderValue = value;
    // The rectangle is in the slider's own coordinates, which is what the QTest mouse calls
    // expect.
    return s->style()
        ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, s)
        .center();
  }

  TNewRotLayer* a = nullptr;
  TNewRotLayer* b = nullptr;
  std::unique_ptr<TransparencyPopup> popup;
};

TEST_F(TransparencyPopupTest, ShowsTheSelectedLayerAndFollowsTheCanvasSelection) {
  popup->showBelow(nullptr);
  EXPECT_EQ(popup->spin()->value(), 0);  // b, the topmost selected layer, is opaque
  popup->followSelection(a);
  // Opacity runs from 0 to 255 and transparency from 0 to 100 the other way round: (255 - 128) *
  // 100 / 255 is 49.8, shown as 50.
  EXPECT_EQ(popup->slider()->value(), 50);  // opacity 128
  EXPECT_EQ(popup->spin()->value(), 50);
  EXPECT_EQ(popup->closeButton()->text(), "&Close");
  photograph(*popup, "transparency");
  popup->closeButton()->click();
  EXPECT_FALSE(popup->isVisible());
  popup->followSelection(b);  // hidden: it does not follow
  // Following b would have set the box to 0; it still holds a's 50.
  EXPECT_EQ(popup->spin()->value(), 50);
}

TEST_F(TransparencyPopupTest, EscapeClosesItFromWhicheverControlHasTheFocus) {
  // The list's type is spelled out because a slider and a spin box pointer have no common type the
  // compiler would deduce.
  for (QWidget* focus : std::initializer_list<QWidget*>{popup->slider(), popup->spin()}) {
    // Shown again in both rounds, as the Escape of the round before has hidden it.
    popup->showBelow(nullptr);
    ASSERT_TRUE(popup->isVisible());
    focus->setFocus();
    QTest::keyClick(focus, Qt::Key_Escape);
    EXPECT_FALSE(popup->isVisible()) << focus->metaObject()->className();
  }
}

TEST_F(TransparencyPopupTest, SpinEditChangesEveryLayerAndRecordsNothing) {
  popup->showBelow(nullptr);
  // Opacity is 255 * (100 - transparency) / 100. For 50 that is 127.5 and gives 128, for 30 it is
  // 178.5 and gives 178, so an exact half goes to the even number; rounding halves up would fail
  // the last case.
  const struct { int transparency, opacity; } cases[] = {{50, 128}, {100, 0}, {0, 255}, {30, 178}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.transparency);
    popup->spin()->setValue(c.transparency);
    EXPECT_EQ(popup->slider()->value(), c.transparency);
    EXPECT_EQ(a->Opacity, c.opacity);
    EXPECT_EQ(b->Opacity, c.opacity);
  }
  // A value set in the box changes the document without an undo step, yet the document counts as
  // modified. That pair is deliberate in the checks: the change has to be saved although it cannot
  // be undone.
  EXPECT_FALSE(history.canUndo());
  EXPECT_EQ(hooks.modified, true);
}

TEST_F(TransparencyPopupTest, SliderDragRecordsOneStepWhenItEndsElsewhere) {
  popup->showBelow(nullptr);
  // The handle positions come from the slider's size, so the pop-up must be on screen before they
  // are computed.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(popup.get()));
  QSlider* s = popup->slider();
  // Here a has opacity 128 and b 255, while the slider stands at b's 0. The undo at the end must
  // return these two different values.
  const DocumentState before = stateOf(document);
  // There and back before letting go: no step.
  QTest::mousePress(s, Qt::LeftButton, {}, handleAt(0));
  QTest::mouseMove(s, handleAt(40));
  // Proves that the mouse really dragged the handle; otherwise the way back to 0 would show
  // nothing.
  ASSERT_GT(s->value(), 0);
  // Checked with the button still down: the layers follow during the drag, not only at its end.
  EXPECT_EQ(b->Opacity, OpacityOfTransparency(s->value()));
  QTest::mouseMove(s, handleAt(0));
  QTest::mouseRelease(s, Qt::LeftButton, {}, handleAt(0));
  ASSERT_EQ(s->value(), 0);
  // The value on release equals the value on press, so the values passed through in between leave
  // no step.
  EXPECT_FALSE(history.canUndo());

  QTest::mousePress(s, Qt::LeftButton, {}, handleAt(0));
  QTest::mouseMove(s, handleAt(20));
  QTest::mouseMove(s, handleAt(40));
  QTest::mouseRelease(s, Qt::LeftButton, {}, handleAt(40));
  // Read back instead of assumed to be 40: the mouse moves in whole pixels, so the value reached
  // may lie beside the one aimed at.
  const int shown = s->value();
  ASSERT_GT(shown, 0);
  EXPECT_EQ(popup->spin()->value(), shown);
  EXPECT_EQ(a->Opacity, OpacityOfTransparency(shown));
  EXPECT_EQ(b->Opacity, OpacityOfTransparency(shown));
  // The drag passed through several values but becomes one step, recorded for both layers.
  EXPECT_EQ(steps(), 1);
  EXPECT_EQ(lastKind(), ukOpacity);
  expectUndoRedo(before, stateOf(document));
}

// --- crop -----------------------------------------------------------------------------

TEST_F(DialogsTest, CropDialogFitsALargePictureIntoTheView) {
  // At 29 percent the picture measures 580 x 435, less than the view, so the view keeps the size
  // of its room, 636 x 454. At 150 percent it is 3000 x 2250 and the view takes exactly that size.
  const Bitmap32 picture = noisePicture(2000, 1500, 4, true);
  CropDialog dialog(picture, {200, 150, 1800, 1350}, texts);
  dialog.show();
  // 2000 x 1500 fitted into the 624 x 442 the view leaves: 589 x 442, so the
  // width decides the zoom: round(589 * 100 / 2000) = 29.
  EXPECT_EQ(dialog.initialZoom(), 29);
  EXPECT_EQ(dialog.zoomSlider()->value(), 29);
  EXPECT_EQ(dialog.zoomLabel()->text(), "29%");
  EXPECT_EQ(dialog.frameView()->size(), QSize(636, 454));
  photograph(dialog, "crop_large");
  // Zooming in makes the view larger than the scroll box; Reset zooms back.
  dialog.zoomSlider()->setValue(150);
  EXPECT_EQ(dialog.zoomLabel()->text(), "150%");
  EXPECT_EQ(dialog.frameView()->size(), QSize(3000, 2250));
  dialog.resetButton()->click();
  EXPECT_EQ(dialog.zoomSlider()->value(), 29);
  EXPECT_EQ(dialog.frameView()->size(), QSize(636, 454));
}

class CropDialogTest : public DialogsTest {
 protected:
  // Opens a 40 x 30 picture with the frame running from (5, 5) to (25, 20), and waits until the
  // window is on screen, as the drags need the final layout.
  void SetUp() override {
    DialogsTest::SetUp();
    dialog =
        std::make_unique<CropDialog>(noisePicture(40, 30, 5, true), IntRect{5, 5, 25, 20}, texts);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    // At this zoom half picture pixels, such as 12.5, fall on whole view pixels, so a drag can aim
    // at them exactly.
    dialog->zoomSlider()->setValue(200);  // two view pixels to a picture pixel
  }
  void TearDown() override { dialog.reset(); }
  // Turns picture pixels into a mouse position at the current zoom. Call it again after a zoom
  // change; an older point then means another place in the picture.
  QPoint at(double x, double y) const {
    return dialog->frameView()->viewPointOf(QPointF(x, y)).toPoint();
  }
  // A press, a stop half-way, the target and the release, as a real drag delivers them. Both
  // points are in the frame view's coordinates, as at() gives them.
  void drag(QPoint from, QPoint to) {
    QWidget* v = dialog->frameView();
    QTest::mousePress(v, Qt::LeftButton, {}, from);
    QTest::mouseMove(v, (from + to) / 2);
    QTest::mouseMove(v, to);
    QTest::mouseRelease(v, Qt::LeftButton, {}, to);
  }
  std::unique_ptr<CropDialog> dialog;
};

TEST_F(CropDialogTest, CutGivesTheMovedOrResizedFrame) {
  EXPECT_EQ(dialog->initialZoom(), 100);  // a small picture is never enlarged
  const struct {
    const char* gesture;
    QPointF from, to;  // picture pixels
    // Left, top, right, bottom. A move adds the drag to all four: (15, 12) to (22, 15) is +7, +3,
    // so 5, 5, 25, 20 becomes 12, 8, 32, 23. Moving far left by 45 would give -40 to -20, but the
    // frame stops at -19 to 1, keeping column 0.
    IntRect result;
    // The start frame for cases that name none. Only the last case brings its own, 4 x 3 pixels,
    // which is just 8 x 6 on the view.
    IntRect start = {5, 5, 25, 20};
  } cases[] = {
      {"move", {15, 12}, {22, 15}, {12, 8, 32, 23}},
      {"bottom-right handle", {25, 20}, {35, 28}, {5, 5, 35, 28}},
      {"left edge handle", {5, 12.5}, {1, 12.5}, {1, 5, 25, 20}},
      // Partly off the picture: the crop reaches outside it.
      {"move past the right edge", {15, 12}, {40, 12}, {30, 5, 50, 20}},
      // Never wholly off it: one column stays on the picture.
      {"move far left", {15, 12}, {-30, 12}, {-19, 5, 1, 20}},
      // A frame turned inside out stops one pixel wide.
      {"right edge past the left", {25, 12.5}, {0, 12.5}, {5, 5, 6, 20}},
      // A small frame's handles leave its middle for moving it.
      {"move a small frame", {12, 11.5}, {20, 21.5}, {18, 20, 22, 23}, {10, 10, 14, 13}},
  };
  // Each case opens its own dialog, because the start frame is a constructor argument and Cut ends
  // the dialog.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gesture);
    CropDialog d(noisePicture(40, 30, 5, true), c.start, texts);
    d.show();
    d.zoomSlider()->setValue(200);
    QWidget* v = d.frameView();
    // Computed after the zoom is set, since the mapping from picture to view depends on it.
    const QPoint from = d.frameView()->viewPointOf(c.from).toPoint();
    const QPoint to = d.frameView()->viewPointOf(c.to).toPoint();
    QTest::mousePress(v, Qt::LeftButton, {}, from);
    QTest::mouseMove(v, (from + to) / 2);
    QTest::mouseMove(v, to);
    QTest::mouseRelease(v, Qt::LeftButton, {}, to);
    d.cutButton()->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // The result is an optional, so it is checked before it is read.
    ASSERT_TRUE(d.cropResult().has_value());
    EXPECT_EQ(*d.cropResult(), c.result);
  }
}

TEST_F(CropDialogTest, CancelGivesNothingAndResetKeepsTheFrame) {
  // Moves the frame five pixels to the right, from 5..25 to 10..30.
  drag(at(15, 12), at(20, 12));
  photograph(*dialog, "crop_moved");
  dialog->zoomSlider()->setValue(50);
  dialog->resetButton()->click();
  // Reset returns to the zoom the dialog opened with, 100, and not to the 200 set by the fixture.
  EXPECT_EQ(dialog->zoomSlider()->value(), 100);
  // The frame is kept in picture pixels, so neither the zoom change nor Reset alters the moved
  // frame.
  EXPECT_EQ(dialog->frameView()->frame(), (FloatRect{10, 5, 30, 20}));
  dialog->cancelButton()->click();
  EXPECT_FALSE(dialog->isVisible());
  // The frame had been moved, yet leaving through Cancel must give the caller no rectangle at all.
  EXPECT_FALSE(dialog->cropResult().has_value());
}

// --- image settings -------------------------------------------------------------------

class ImageSettingsTest : public DialogsTest {
 protected:
  // Can be called repeatedly in a test; the assignment destroys the dialog opened before. Without
  // an argument it opens on default settings.
  void open(const PageSettings& s = {}) {
    dialog = std::make_unique<ImageSettingsDialog>(s, program.path(), prompter, dialogs, texts);
    dialog->show();
  }
  // clear empties the box directly, while the text arrives as key presses and so passes the box's
  // character filter, which setText would not exercise.
  void type(QLineEdit* box, const QString& text) {
    box->clear();
    QTest::keyClicks(box, text);
  }
  void TearDown() override { dialog.reset(); }
  std::unique_ptr<ImageSettingsDialog> dialog;
};

TEST_F(ImageSettingsTest, ShowsTheSettingsItOpensWith) {
  PageSettings preset;  // the 8" X 10" page chosen from the list
  // The preset is an index counted from 0: entry 4 of the nine is 8" X 10".
  preset.PredifineType = 4;
  open(preset);
  EXPECT_EQ(dialog->size(), QSize(548, 388));
  EXPECT_TRUE(dialog->predefineRadio()->isChecked());
  EXPECT_TRUE(dialog->sizeList()->isEnabled());
  EXPECT_FALSE(dialog->widthBox()->isEnabled());
  EXPECT_FALSE(dialog->heightUnitList()->isEnabled());
  EXPECT_EQ(dialog->sizeList()->count(), 9);
  EXPECT_EQ(dialog->sizeList()->currentText(), "8\" X 10\"");
  EXPECT_TRUE(dialog->landscapeRadio()->isChecked());
  EXPECT_TRUE(dialog->colorRadio()->isChecked());
  EXPECT_TRUE(dialog->colorButton()->isEnabled());
  EXPECT_FALSE(dialog->loadButton()->isEnabled());
  EXPECT_FALSE(dialog->tileRadio()->isEnabled());
  // The fill choice shows its setting even while it is disabled under a colour background.
  EXPECT_TRUE(dialog->tileRadio()->isChecked());
  photograph(*dialog, "image_settings_predefined");

  // Customize fills the boxes from the page size in its units.
  dialog->customizeRadio()->click();
  EXPECT_FALSE(dialog->sizeList()->isEnabled());
  EXPECT_TRUE(dialog->widthBox()->isEnabled());
  // The page is 3000 x 2400 pixels at 300 to the inch, so the boxes read 10.00 and 8.00: the page
  // as it lies, in landscape, not in the order of the entry's name.
  EXPECT_EQ(dialog->widthBox()->text(), "10.00");
  EXPECT_EQ(dialog->heightBox()->text(), "8.00");

  PageSettings custom;
  custom.CollageSizeType = 1;
  custom.Width = 1200;
  custom.Height = 900;
  // 1200 pixels are 4 inches or 101.60 mm, and 900 pixels are 3 inches or 76.20 mm.
  custom.WidthUnit = custom.HeightUnit = kUnitMillimetre;
  custom.Orientation = 1;
  custom.BKType = 0;
  custom.BKImageFillType = 2;
  // Opens a second dialog in place of the first, to see the other side of the switches: custom
  // size, portrait, transparent background and stretch.
  open(custom);
  EXPECT_TRUE(dialog->customizeRadio()->isChecked());
  EXPECT_EQ(dialog->widthBox()->text(), "101.60");
  EXPECT_EQ(dialog->heightBox()->text(), "76.20");
  EXPECT_EQ(dialog->widthUnitList()->currentText(), "Cm");
  EXPECT_TRUE(dialog->portraitRadio()->isChecked());
  EXPECT_TRUE(dialog->transparentRadio()->isChecked());
  EXPECT_FALSE(dialog->colorButton()->isEnabled());
  EXPECT_TRUE(dialog->stretchRadio()->isChecked());
  photograph(*dialog, "image_settings_custom");
}

TEST_F(ImageSettingsTest, CustomSizeInInchesGivesPagePixels) {
  open();
  dialog->customizeRadio()->click();
  // At 300 pixels to the inch, 10 gives a width of 3000 and 8 a height of 2400.
  type(dialog->widthBox(), "10");
  type(dialog->heightBox(), "8");
  dialog->portraitRadio()->click();
  dialog->okButton()->click();
  ASSERT_TRUE(dialog->acceptedSettings().has_value());
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(dialog->acceptedSettings()->CollageSizeType, 1);
  // Portrait does not swap the sides here: width and height stay as typed, and the orientation
  // travels beside them in its own field.
  EXPECT_EQ(dialog->acceptedSettings()->Width, 3000);
  EXPECT_EQ(dialog->acceptedSettings()->Height, 2400);
  EXPECT_EQ(dialog->acceptedSettings()->Orientation, 1);
  EXPECT_TRUE(prompter.entries.empty());
}

TEST_F(ImageSettingsTest, SizeBoxesTakeOnlyDigitsAndThePointUpToSevenCharacters) {
  open();
  dialog->customizeRadio()->click();
  // The letters, the comma and the minus are dropped one by one, leaving 12.5. The comma is not
  // turned into a point.
  type(dialog->widthBox(), "1a2,b.5-");
  EXPECT_EQ(dialog->widthBox()->text(), "12.5");
  // Backspace arrives as a key press too, so the filter has to let editing keys through as well as
  // digits.
  QTest::keyClick(dialog->widthBox(), Qt::Key_Backspace);  // corrections stay possible
  EXPECT_EQ(dialog->widthBox()->text(), "12.");
  type(dialog->heightBox(), "123456789");
  EXPECT_EQ(dialog->heightBox()->text(), "1234567");
}

TEST_F(ImageSettingsTest, ChangingAUnitConvertsBothBoxes) {
  open();
  dialog->customizeRadio()->click();
  type(dialog->widthBox(), "10");
  type(dialog->heightBox(), "10");
  dialog->widthUnitList()->setCurrentIndex(kUnitMillimetre);
  // 10 inches are 254 mm. Only the width list was changed, but both boxes are converted and the
  // height list follows, so the two units stay the same.
  EXPECT_EQ(dialog->widthBox()->text(), "254.00");
  EXPECT_EQ(dialog->heightBox()->text(), "254.00");
  EXPECT_EQ(dialog->heightUnitList()->currentIndex(), kUnitMillimetre);
  // And back through the height list.
  type(dialog->heightBox(), "203.2");
  // 203.2 / 25.4 is 8.00, and the width's 254.00 goes back to 10.00.
  dialog->heightUnitList()->setCurrentIndex(kUnitInch);
  EXPECT_EQ(dialog->widthBox()->text(), "10.00");
  EXPECT_EQ(dialog->heightBox()->text(), "8.00");
  EXPECT_EQ(dialog->widthUnitList()->currentIndex(), kUnitInch);
  // A box without a number keeps its unit and says so.
  type(dialog->widthBox(), ".");
  dialog->widthUnitList()->setCurrentIndex(kUnitMillimetre);
  // A point passes the character filter but is no number, so nothing can be converted and the list
  // jumps back to inches.
  EXPECT_EQ(dialog->widthUnitList()->currentIndex(), kUnitInch);
  ASSERT_EQ(prompter.errors(), QStringList{"Width value requires a number."});
  dialog->okButton()->click();  // the inch boxes still give a page
  // The unit change left one message. The width box still holds only a point, so OK has to add
  // another.
  ASSERT_TRUE(prompter.entries.size() >= 2);
}

TEST_F(ImageSettingsTest, OkWithAFaultStaysOpenWithTheMessage) {
  const struct {
    const char* width;
    const char* height;
    bool image;  // the Image background without a picture
    const char* kind;
    const char* message;
  } cases[] = {
      {"", "8", false, "information", "Please input width value."},
      {"10", "", false, "information", "Please input height value."},
      {".", "8", false, "error", "Width is invalid."},
      {"10", "0.01", false, "information", "Height must be range from 10px to 10000px."},
      {"40", "8", false, "information", "Width must be range from 10px to 10000px."},
      {"10", "8", true, "information", "Please load an image for background."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // The prompter outlives the rounds, so its entries are emptied to let the count below speak
    // for this case alone.
    prompter.entries.clear();
    open();
    dialog->customizeRadio()->click();
    type(dialog->widthBox(), c.width);
    type(dialog->heightBox(), c.height);
    if (c.image) dialog->imageRadio()->click();
    dialog->okButton()->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->acceptedSettings().has_value());
    // One message per OK: the checks stop at the first fault.
    ASSERT_EQ(prompter.entries.size(), 1u);
    EXPECT_EQ(prompter.entries[0].kind, c.kind);
    EXPECT_EQ(prompter.entries[0].text, c.message);
  }
}

TEST_F(ImageSettingsTest, OkWithoutAChangeKeepsThePageAndItsLayers) {
  // The settings a page starts with, and which size choice the dialog should open on for them.
  struct Case {
    const char* what;
    uint8_t sizeType, preset;
    int width, height;
    uint8_t unit, orientation;
    bool opensPredefined;
  };
  const Case cases[] = {
      // The defaults, and every library template before they said 8" X 10".
      {"a stored 3\" X 5\" on a 10\" X 8\" page", 0, 0, 3000, 2400, kUnitInch, 0, false},
      {"the page's own preset, portrait", 0, 4, 3000, 2400, kUnitInch, 1, true},
      {"a custom size of odd pixels", 1, 0, 1234, 1001, kUnitInch, 0, false},
      {"a custom size in the second unit", 1, 0, 1234, 1001, kUnitMillimetre, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The stored preset only counts if it fits the page: entry 0 is 3" X 5", the page is 10" X 8",
    // so the dialog opens on the custom size. Entry 4 fits 3000 x 2400 and opens as predefined.
    PageSettings s;
    s.CollageSizeType = c.sizeType;
    s.PredifineType = c.preset;
    s.Width = c.width;
    s.Height = c.height;
    s.WidthUnit = s.HeightUnit = c.unit;
    s.Orientation = c.orientation;
    document.Settings = s;
    document.RebuildPage(false, QSize(), prompter);
    TNewRotLayer* photo = addPhoto({100, 50, 500, 350});
    // Noted after the rebuild, so it is the size the page really got. For 1234 pixels the box
    // shows 4.11 inches, which alone would come back as 1233; an untouched dialog must still keep
    // 1234.
    const QSize page(document.Page.width(), document.Page.height());

    open(s);
    EXPECT_EQ(dialog->predefineRadio()->isChecked(), c.opensPredefined);
    EXPECT_EQ(dialog->widthUnitList()->currentIndex(), c.unit);
    dialog->okButton()->setFocus();
    // Presses OK from the keyboard, which leaves the size boxes untouched.
    QTest::keyClick(dialog->okButton(), Qt::Key_Space);
    ASSERT_TRUE(dialog->acceptedSettings().has_value());
    // The accepted settings are applied as well, because it is there that a page taken for changed
    // would move its layers.
    ApplyPageSettings(context, *dialog->acceptedSettings(), QSize(800, 600));
    EXPECT_EQ(QSize(document.Page.width(), document.Page.height()), page);
    EXPECT_EQ(photo->Location, (FloatRect{100, 50, 500, 350})) << "no layer re-placed";
    EXPECT_TRUE(prompter.entries.empty());
    // Each round starts with a page free of the last round's photo. The pointer must not be used
    // after this.
    DestroyLayer(document, photo);
  }
}

TEST_F(ImageSettingsTest, PredefinedSizeWithoutAnEntryAsksForOne) {
  PageSettings damaged;
  damaged.PredifineType = 20;  // no such entry
  damaged.Width = 1234;        // and no entry of the page's sides
  damaged.WidthUnit = 7;       // no such unit: shown as inches
  open(damaged);
  EXPECT_TRUE(dialog->customizeRadio()->isChecked()) << "the page's own size is shown";
  // Index -1 means that no entry is selected, so the bad number 20 is not quietly replaced by some
  // other preset.
  EXPECT_EQ(dialog->sizeList()->currentIndex(), -1);
  EXPECT_EQ(dialog->widthUnitList()->currentIndex(), kUnitInch);
  dialog->predefineRadio()->click();
  dialog->okButton()->click();
  EXPECT_FALSE(dialog->acceptedSettings().has_value());
  ASSERT_EQ(prompter.entries.size(), 1u);
  EXPECT_EQ(prompter.entries[0].text, "Please choose a collage size.");
  dialog->sizeList()->hidePopup();
  // Entry 3 replaces the damaged width: 2700 x 1800 pixels are 9 x 6 inches at 300 to the inch.
  dialog->sizeList()->setCurrentIndex(3);
  dialog->okButton()->click();
  ASSERT_TRUE(dialog->acceptedSettings().has_value());
  EXPECT_EQ(dialog->acceptedSettings()->CollageSizeType, 0);
  EXPECT_EQ(dialog->acceptedSettings()->PredifineType, 3);
  EXPECT_EQ(dialog->acceptedSettings()->Width, 2700);
  EXPECT_EQ(dialog->acceptedSettings()->Height, 1800);
}

TEST_F(ImageSettingsTest, ImageBackgroundIsLoadedPreviewedAndKept) {
  const QString file = program.filePath("sky.png");
  SavePngFile(file, noisePicture(300, 100, 7, true));
  open();
  dialog->imageRadio()->click();
  EXPECT_TRUE(dialog->loadButton()->isEnabled());
  EXPECT_FALSE(dialog->colorButton()->isEnabled());
  // The answer is queued before the click, as the button asks for the file while the click is
  // being handled.
  prompter.files.push_back(file);
  dialog->loadButton()->click();
  // The wide picture is fitted into the preview and centred: the band above
  // it keeps the dialog's colour, its middle shows the picture.
  const QImage shown = dialog->preview()->pixmap().toImage();
  ASSERT_EQ(shown.size(), QSize(118, 112));
  // The 300 x 100 picture shrinks to 118 wide and about 39 high, covering roughly rows 36 to 76 of
  // 112. Row 10 therefore lies in the band above it and row 56 in its middle.
  EXPECT_EQ(shown.pixelColor(59, 10), dialog->palette().color(QPalette::Window));
  EXPECT_NE(shown.pixelColor(59, 56), dialog->palette().color(QPalette::Window));
  dialog->centerRadio()->click();
  photograph(*dialog, "image_settings_image");
  dialog->okButton()->click();
  ASSERT_TRUE(dialog->acceptedSettings().has_value());
  EXPECT_EQ(dialog->acceptedSettings()->BKType, 2);
  EXPECT_EQ(dialog->acceptedSettings()->BKImageFile, file);
  EXPECT_EQ(dialog->acceptedSettings()->BKImageFillType, 1);
}

TEST_F(ImageSettingsTest, CancelGivesNothing) {
  open();
  dialog->customizeRadio()->click();
  // A changed value that must not reach the caller once the dialog is cancelled.
  type(dialog->widthBox(), "12");
  dialog->cancelButton()->click();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_FALSE(dialog->acceptedSettings().has_value());
}

}  // namespace
}  // namespace fotelle::test
