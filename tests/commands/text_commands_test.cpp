// Text layers through their commands: insert, modify, delete by emptying,
// re-render after a resize, page alignment, and their undo steps.

#include "commands/text_commands.h"
#include "support/document_state.h"
#include "support/edit_fixture.h"

#include <cmath>

namespace fotelle::test {
namespace {

// Drives the text commands from a TextPageState, the settings shown on the text page, and checks
// the layers they render, the focus and messages they return and the undo steps they record. A
// test changes `page`, then calls InsertText, TextTyped or ModifyText; the last has no layer
// argument and works on the selection that inserting leaves behind. Undo is checked by comparing
// document snapshots and by what `hooks` passed back to the text page. A separate test at the end
// covers how successive edits are joined into one undo step.
class TextCommandsTest : public EditFixture {
 protected:
  void SetUp() override {
    // The base set-up runs first, since the fixture must exist before a test uses it. The size of
    // 100 matters later: the resize test expects it to double to 200.
    EditFixture::SetUp();
    page.fontFamily = "DejaVu Sans";
    page.sizeText = "100";
    page.color = 0x00102030;
  }
  TNewRotLayer* insert(const QString& text) {
    page.text = text;
    return InsertText(context, page, "AccessText12").layer;
  }
  // Where the layer's top-left corner is drawn on the page.
  static QPointF screenTopLeft(const TNewRotLayer& l) {
    // Turns the corner's offset from the centre by the layer's angle, with y pointing down. For a
    // box (0, 0)-(200, 100) at 90 degrees the offset (-100, -50) becomes (-50, 100), so the corner
    // is drawn at (50, 150).
    const double a = l.Angle * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
    const double cx = (double(l.Location.Left) + l.Location.Right) / 2;
    const double cy = (double(l.Location.Top) + l.Location.Bottom) / 2;
    const double dx = l.Location.Left - cx, dy = l.Location.Top - cy;
    return {cx + c * dx + s * dy, cy - s * dx + c * dy};
  }

  TextPageState page;
};

TEST_F(TextCommandsTest, TypingCreatesOneLayerAndKeepsReRenderingIt) {
  page.text = "A";
  const TextOutcome first = TextTyped(context, page, {});
  ASSERT_NE(first.layer, nullptr);
  EXPECT_EQ(first.layerScale, 100);
  // The width is copied because the next call renders into the same layer; reading it afterwards
  // would compare the new bitmap with itself.
  const int narrow = first.layer->Bitmap.width();
  page.text = "AB";
  const TextOutcome second = TextTyped(context, page, {});
  EXPECT_EQ(second.layer, first.layer);
  EXPECT_EQ(contentCount(), 1);
  EXPECT_EQ(first.layer->Text, "AB");
  EXPECT_GT(first.layer->Bitmap.width(), narrow);
  EXPECT_EQ(first.layer->AntialiasLevel, 1) << "Modify Text stores 1";
}

TEST_F(TextCommandsTest, InsertPlacesByPageAlignmentAndRecordsTheLayer) {
  struct Case {
    uint8_t h, v;
    bool centredX, centredY;
  } cases[] = {{1, 1, true, true}, {3, 3, true, true}, {0, 2, false, false}};
  // Alignment 3 places a new layer in the centre just as 1 does, but is stored as 3. The pair (0,
  // 2) puts it at the left and bottom edges: Left 0, Top 2400 minus the height.
  for (const Case& k : cases) {
    page.hAlign = k.h;
    page.vAlign = k.v;
    TNewRotLayer* l = insert(QString("Hi %1%2").arg(k.h).arg(k.v));
    ASSERT_NE(l, nullptr);
    const FloatRect& r = l->Location;
    EXPECT_EQ(r.width(), l->Bitmap.width());
    EXPECT_FLOAT_EQ(r.Left, k.centredX ? (3000 - r.width()) / 2 : 0);
    EXPECT_FLOAT_EQ(r.Top, k.centredY ? (2400 - r.height()) / 2 : 2400 - r.height());
    EXPECT_EQ(l->TextStyle->HAlign, k.h);
    EXPECT_EQ(l->AntialiasLevel, 0);
    EXPECT_EQ(SelectionFrames(document).size(), 1u) << "only the new layer is selected";
  }
  // Each insert is a step of its own, so a single undo takes away only the last of the three
  // layers.
  undo();
  EXPECT_EQ(contentCount(), 2);
  redo();
  EXPECT_EQ(contentCount(), 3);
}

TEST_F(TextCommandsTest, SizeAndAntialiasChecksComeBeforeAnything) {
  struct Case {
    QString size;
    int antialias;
    QString message;
    TextFocus focus;
  } cases[] = {
      {"", 4, "Please set font size.", TextFocus::SizeBox},
      {"1x", 4, "Please set font size.", TextFocus::SizeBox},
      {"0", 4, "Font size must greater than 0.", TextFocus::SizeBox},
      {"100", -1, "Please set antialias level", TextFocus::AntialiasList},
  };
  // This layer stays selected, so ModifyText would have something to change if the checks let it
  // through. Text that is not a number gets the same message as an empty box; "0" gets its own.
  TNewRotLayer* existing = insert("keep");
  for (const Case& k : cases) {
    page.sizeText = k.size;
    page.antialiasIndex = k.antialias;
    page.text = "new";
    prompter.entries.clear();
    EXPECT_EQ(InsertText(context, page, {}).focus, k.focus);
    EXPECT_EQ(ModifyText(context, page).focus, k.focus);
    ASSERT_EQ(prompter.entries.size(), 2u) << k.size.toStdString();
    EXPECT_EQ(prompter.entries[0].kind, "information");
    EXPECT_EQ(prompter.entries[0].text, k.message);
    EXPECT_EQ(prompter.entries[1].text, k.message);
  }
  EXPECT_EQ(contentCount(), 1);
  EXPECT_EQ(existing->Text, "keep");
}

TEST_F(TextCommandsTest, InsertAfterTypingFinishesTheTypedLayerAndTheNextTextIsANewOne) {
  page.text = "Hi";
  TNewRotLayer* typed = TextTyped(context, page, {}).layer;
  ASSERT_NE(typed, nullptr);
  // After typing, the text is already on the page as a layer. InsertText then only ends that edit:
  // it deselects the layer and empties the box, so a null layer does not mean failure here. With
  // nothing selected, the next typing starts a new layer.
  const TextOutcome out = InsertText(context, page, {});
  EXPECT_EQ(out.layer, nullptr) << "no copy";
  EXPECT_EQ(out.focus, TextFocus::TextBox);
  EXPECT_EQ(contentCount(), 1);
  EXPECT_EQ(document.SelectedLayer(), nullptr);
  EXPECT_TRUE(page.text.isEmpty());
  ASSERT_FALSE(hooks.texts.empty());
  EXPECT_EQ(hooks.texts.back(), "") << "the box is emptied";

  page.text = "Yo";
  TNewRotLayer* next = TextTyped(context, page, {}).layer;
  ASSERT_NE(next, nullptr);
  EXPECT_NE(next, typed);
  EXPECT_EQ(contentCount(), 2);
  EXPECT_EQ(typed->Text, "Hi");
  EXPECT_EQ(next->Text, "Yo");
}

TEST_F(TextCommandsTest, BlanksInsertNothing) {
  EXPECT_EQ(insert("   \r\n  "), nullptr);
  EXPECT_EQ(contentCount(), 0);
  EXPECT_FALSE(history.canUndo());
  EXPECT_TRUE(prompter.entries.empty());
}

TEST_F(TextCommandsTest, InsertWithShadowAndTheAccessText) {
  page.shadow = true;
  page.text = "AccessText12";
  const TextOutcome out = InsertText(context, page, "AccessText12");
  ASSERT_NE(out.layer, nullptr);
  EXPECT_TRUE(out.authoringUnlocked);
  EXPECT_TRUE(out.layer->ShadowOn);
  EXPECT_EQ(out.layer->ShadowOffsetX, 7);
  EXPECT_EQ(out.layer->ShadowOffsetY, 7);
  EXPECT_EQ(out.layer->ShadowOpacity, 100);
  EXPECT_EQ(out.layer->ShadowSoftness, 2);
  // The whole text has to match the third argument; a beginning of it is not enough. The matching
  // text above was still inserted as an ordinary layer.
  page.text = "AccessText1";
  EXPECT_FALSE(InsertText(context, page, "AccessText12").authoringUnlocked);
}

TEST_F(TextCommandsTest, EmptyingTheTextDeletesTheLayerAndUndoBringsItBack) {
  insert("Gone soon");
  const DocumentState before = stateOf(document);
  page.text = "";
  ModifyText(context, page);
  EXPECT_EQ(contentCount(), 0);
  undo();
  EXPECT_EQ(stateOf(document), before);
  // The deleted layer was selected, so undo must restore its selection frame along with it.
  EXPECT_NE(layerAt(0)->Rubberband, nullptr);
}

TEST_F(TextCommandsTest, ModifyOfALockedLayerOnlySaysSo) {
  TNewRotLayer* l = insert("Fixed");
  l->Locked = true;
  page.text = "Changed";
  ModifyText(context, page);
  EXPECT_EQ(l->Text, "Fixed");
  EXPECT_EQ(prompter.entries.back().text, "The layer is locked!");
}

TEST_F(TextCommandsTest, ModifyUndoAndRedoRestoreBothLooks) {
  TNewRotLayer* l = insert("Look");
  const DocumentState before = stateOf(document);
  page.text = "Look again";
  page.outlineOn = true;
  page.outlineWidth = 6;
  page.paraAlign = 1;
  page.style = kTextItalic;
  ModifyText(context, page);
  const DocumentState after = stateOf(document);
  EXPECT_TRUE(l->TextStyle->OutlineOn);
  EXPECT_EQ(l->Font->style, kTextItalic);
  undo();
  EXPECT_EQ(stateOf(document), before) << firstDifference(stateOf(document), before);
  EXPECT_EQ(hooks.texts.back(), "Look") << "the text box shows the restored text";
  redo();
  EXPECT_EQ(stateOf(document), after) << firstDifference(stateOf(document), after);
}

TEST_F(TextCommandsTest, ARotatedLayerKeepsItsTopLeftCornerOnScreen) {
  page.hAlign = page.vAlign = 3;
  TNewRotLayer* l = insert("Short");
  l->SetAngle(30);
  // The layer turns about its centre, and longer text moves that centre. Keeping Left and Top
  // would let the drawn corner drift, so the drawn corner is what gets compared, with a small
  // tolerance for rounding.
  const QPointF corner = screenTopLeft(*l);
  page.text = "A much longer text";
  ModifyText(context, page);
  const QPointF after = screenTopLeft(*l);
  EXPECT_NEAR(after.x(), corner.x(), 0.01);
  EXPECT_NEAR(after.y(), corner.y(), 0.01);
  EXPECT_EQ(l->Rubberband->Location, l->Location);
}

TEST_F(TextCommandsTest, ResizeToTwiceTheHeightDoublesTheFontSize) {
  TNewRotLayer* l = insert("Grow");
  const FloatRect old = l->Location;
  // Height and width grow by different factors. The height sets the font size, 100 * 2 = 200, and
  // the bitmap is rendered anew at that size; whatever width is still missing goes into
  // TextScaleX, here roughly 3 / 2.
  const FloatRect grown{old.Left, old.Top, old.Left + old.width() * 3, old.Top + old.height() * 2};
  RerenderAfterResize(context, *l, old, grown);
  EXPECT_EQ(l->Font->size, 200);
  EXPECT_EQ(hooks.fontSizes.back(), 200);
  EXPECT_EQ(l->CropRect, (IntRect{0, 0, l->Bitmap.width(), l->Bitmap.height()}));
  EXPECT_FLOAT_EQ(l->TextStyle->TextScaleX, grown.width() / l->Bitmap.width());
  EXPECT_EQ(l->Location, old) << "the Location is the caller's";
  const int size = l->Font->size;
  RerenderAfterResize(context, *l, grown, grown);
  EXPECT_EQ(l->Font->size, size) << "same size: nothing";
}

TEST_F(TextCommandsTest, TextResizeStepUndoesAndRedoesTheRendering) {
  TNewRotLayer* l = insert("Size");
  const DocumentState before = stateOf(document);
  TextResizeNode node;
  node.Index = l->index();
  // Filled before the re-rendering, which replaces the bitmap and the font size.
  // RerenderAfterResize leaves the Location alone and records no step here, so the test sets the
  // Location and adds the node itself, as a caller has to.
  node.Before = {l->Bitmap, l->Location, l->Angle, l->Font->size, 1, 1, 1, 1};
  const FloatRect grown{l->Location.Left, l->Location.Top, l->Location.Right + 50,
                        l->Location.Bottom + l->Location.height()};
  RerenderAfterResize(context, *l, l->Location, grown);
  l->SetLocation(grown);
  l->TextStyle->HAlign = l->TextStyle->VAlign = 3;
  l->Refresh();
  node.After = {l->Bitmap, l->Location, l->Angle, l->Font->size, l->TextStyle->TextScaleX, 1, 3, 3};
  context.record(ukTextResize).append(node);
  const DocumentState after = stateOf(document);
  undo();
  EXPECT_EQ(stateOf(document), before) << firstDifference(stateOf(document), before);
  redo();
  EXPECT_EQ(stateOf(document), after) << firstDifference(stateOf(document), after);
}

TEST_F(TextCommandsTest, PageAlignmentMovesTheUnrotatedLocation) {
  TNewRotLayer* l = insert("Right");
  l->SetAngle(45);
  const FloatRect was = l->Location;
  // Alignment uses the unrotated box: its Right goes to 3000 although the drawn layer is turned by
  // 45 degrees. Only the horizontal side changes, and undo must also report the old placement to
  // the text page.
  AlignTextOnPage(context, true, 2);
  EXPECT_EQ(l->Location.Right, 3000);
  EXPECT_EQ(l->Location.Top, was.Top);
  EXPECT_FLOAT_EQ(l->Location.width(), was.width());
  EXPECT_EQ(l->TextStyle->HAlign, 2);
  undo();
  EXPECT_EQ(l->Location, was);
  EXPECT_EQ(l->TextStyle->HAlign, 1);
  EXPECT_EQ(hooks.placements.back(), std::make_pair(1, 1));
}

TEST_F(TextCommandsTest, ShadowBoxOffLeavesLockedLayersAlone) {
  page.shadow = true;
  TNewRotLayer* a = insert("One");
  TNewRotLayer* b = insert("Two");
  select({a, b});
  a->Locked = true;
  SwitchTextShadowOff(context);
  EXPECT_TRUE(a->ShadowOn);
  EXPECT_FALSE(b->ShadowOn);
  // Switching the shadow off keeps its settings, so the offset of 7 is still there.
  EXPECT_EQ(b->ShadowOffsetX, 7);
}

TEST_F(TextCommandsTest, LoadingThePageFromALayer) {
  page.outlineOn = true;
  page.outlineColor = 0x0000FF;
  page.hAlign = 2;
  page.paraAlign = 2;
  page.style = kTextBold;
  TNewRotLayer* l = insert("Two\r\nlines");
  TextPageState shown;
  // `shown` gets its values from the layer alone, so each one compared below has gone from `page`
  // into the layer and back, including the \r\n line break.
  LoadTextPage(*l, shown);
  EXPECT_FALSE(shown.live);
  EXPECT_EQ(shown.text, "Two\r\nlines");
  EXPECT_EQ(shown.fontFamily, "DejaVu Sans");
  EXPECT_EQ(shown.sizeText, "100");
  EXPECT_EQ(shown.style, kTextBold);
  EXPECT_TRUE(shown.outlineOn);
  EXPECT_EQ(shown.hAlign, 2);
  EXPECT_EQ(shown.paraAlign, 2);
  EXPECT_FALSE(shown.textureOn);
}

// Which text page changes go on with the gesture of the one before.
TEST(TextEditBurstsTest, OneControlWithoutAPauseIsOneGesture) {
  TUnReDo history;
  TextEditBursts bursts(history);
  const auto goesOn = [&] { return history.Extendable(ukText) != nullptr; };
  // Each change is reported before its step is pushed. Reporting decides whether the last step may
  // still be extended, and a step closed that way stays closed, so a new one is pushed before the
  // next case.
  bursts.continuous(TextEditBursts::TextBox, 1000);
  history.Push(ukText);
  bursts.continuous(TextEditBursts::TextBox, 1000 + TextEditBursts::kPause);
  EXPECT_TRUE(goesOn()) << "typing on";
  // The pause counts from the latest change, not the first. The previous gap was exactly kPause
  // and still goes on; this one is kPause + 1 and closes the step.
  bursts.continuous(TextEditBursts::TextBox, 1001 + 2 * TextEditBursts::kPause);
  EXPECT_FALSE(goesOn()) << "after a pause";
  history.Push(ukText);
  bursts.continuous(TextEditBursts::OutlineWidth, 1002 + 2 * TextEditBursts::kPause);
  EXPECT_FALSE(goesOn()) << "another control";
  history.Push(ukText);
  bursts.discrete();
  EXPECT_FALSE(goesOn()) << "a one-off change";
}

}  // namespace
}  // namespace fotelle::test
