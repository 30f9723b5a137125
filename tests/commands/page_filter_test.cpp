// The image settings dialog's arithmetic and checks, taking new page settings
// into the document, and filters applied to the selected photo.

#include "commands/filter_commands.h"
#include "commands/page_settings_commands.h"
#include "i18n/language.h"
#include "support/document_state.h"
#include "support/edit_fixture.h"

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace fotelle::test {
namespace {

// --- Units -----------------------------------------------------------------

TEST(PageUnits, UnitValuesBecomePixelsRoundedHalfToEven) {
  // Rows give a unit, a typed value and the whole pixels expected for it, at 300 pixels to the
  // inch.
  struct Case {
    int unit;
    double value;
    int pixels;
  };
  // Ten inches are 10 x 300 = 3000 pixels, and 254 mm are 254 / 25.4 = 10 inches, so the same
  // 3000. The results 9, 10002 and -150 lie outside the page range that CheckImageSettings
  // accepts: the conversion doesn't enforce that range, it leaves it to the check. An unknown unit
  // gives 0 rather than being read as inches.
  const Case cases[] = {
      {kUnitInch, 10, 3000},
      {kUnitInch, 8, 2400},
      {kUnitMillimetre, 254, 3000},  // the "Cm" entry converts as millimetres
      {kUnitMillimetre, 203.2, 2400},
      {kUnitInch, 0.03, 9},
      {kUnitInch, 33.34, 10002},
      {kUnitInch, 33.33, 9999},
      {kUnitInch, 1.5 / 300.0, 2},  // 1.5 pixels
      {kUnitInch, 2.5 / 300.0, 2},  // 2.5 pixels: ties go to the even neighbour
      {kUnitInch, 3.5 / 300.0, 4},
      {kUnitInch, -0.5, -150},
      {2, 10, 0},  // an unknown unit
      {-1, 10, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UnitToPixels(c.unit, c.value), c.pixels) << c.unit << " " << c.value;
  }
}

TEST(PageUnits, ValuesBeyondTheIntRangeSaturateInsteadOfOverflowing) {
  // Seven typed digits in inches are already past 2^31 pixels.
  EXPECT_EQ(UnitToPixels(kUnitInch, 9999999), INT_MAX);
  // Converting a double that doesn't fit into an int is undefined behaviour in C++, so the value
  // has to be limited while it is still a double. The negative end needs its own limit.
  EXPECT_EQ(UnitToPixels(kUnitMillimetre, -1e300), INT_MIN);
  EXPECT_EQ(UnitToPixels(kUnitInch, std::numeric_limits<double>::infinity()), INT_MAX);
  // NaN compares false with both limits, so clamping alone would let it through to the cast; it
  // needs its own answer, 0.
  EXPECT_EQ(UnitToPixels(kUnitInch, std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(PageUnits, PixelsAndInchesConvertBothWays) {
  EXPECT_DOUBLE_EQ(PixelsToUnit(3000, kUnitInch), 10.0);
  EXPECT_DOUBLE_EQ(PixelsToUnit(3000, kUnitMillimetre), 254.0);
  // An unknown unit is treated differently by the two directions: from pixels it gives 0, while
  // UnitToInches and its value 3 below come back unchanged, as if in inches.
  EXPECT_DOUBLE_EQ(PixelsToUnit(3000, 7), 0.0);
  EXPECT_DOUBLE_EQ(UnitToInches(kUnitMillimetre, 254), 10.0);
  EXPECT_DOUBLE_EQ(UnitToInches(kUnitInch, 3), 3.0);
  EXPECT_DOUBLE_EQ(UnitToInches(5, 3), 3.0);
  EXPECT_DOUBLE_EQ(InchesToUnit(kUnitMillimetre, 10), 254.0);
  EXPECT_DOUBLE_EQ(InchesToUnit(kUnitInch, 10), 10.0);
}

// Parsing has to be stricter than a usual number reader: spaces around the number are ignored, but
// whatever is not part of the number makes the whole text unreadable instead of being cut off.
TEST(PageUnits, BoxesReadOnlyPlainNumbersWithADecimalPoint) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  // A missing digit on one side of the point is fine ("10.", ".25"), but a point alone is not.
  // "1e999" overflows a double and "inf" and "nan" are words a C number parser takes, yet none of
  // them may reach the size arithmetic. A sign is accepted here, so a negative size is left for
  // the range check to refuse.
  const Case cases[] = {
      {"10", 10.0},  {" 8.5 ", 8.5}, {"10.", 10.0}, {".25", 0.25}, {"", {}},      {"   ", {}},
      {"abc", {}},   {"12a", {}},    {"1,5", {}},   {"1.2.3", {}}, {"1e999", {}}, {".", {}},
      {"1 000", {}}, {"nan", {}},    {"inf", {}},   {"-3", -3.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readSizeNumber(QString::fromLatin1(c.text)), c.value) << c.text;
  }
  // Two decimals are written even for whole numbers. The text is therefore rounded, and reading it
  // back may not give the pixels it came from.
  EXPECT_EQ(formatSizeNumber(254), "254.00");
  EXPECT_EQ(formatSizeNumber(203.2), "203.20");
  EXPECT_EQ(formatSizeNumber(1.0 / 3.0), "0.33");
}

// --- The OK checks ---------------------------------------------------------

ImageSettingsInput custom(const char* width, const char* height, int unit = kUnitInch) {
  // Both sides share one unit, and the fields not set here keep their defaults, so a caller that
  // needs a background or an orientation sets it afterwards.
  ImageSettingsInput in;
  in.customSize = true;
  in.widthText = QString::fromLatin1(width);
  in.heightText = QString::fromLatin1(height);
  in.widthUnit = in.heightUnit = unit;
  return in;
}

// The width text is judged before the height text, so with both boxes bad only the width is
// reported: "" with "x" asks for the width, and "x" with "" calls the width invalid.
TEST(ImageSettingsCheck, CustomSizesAreCheckedInOrder) {
  const char* widthRange = "Width must be range from 10px to 10000px.";
  const char* heightRange = "Height must be range from 10px to 10000px.";
  struct Case {
    ImageSettingsInput input;
    int width = 0, height = 0;  // when accepted
    // A null message marks a row that must be accepted; only then are width and height compared.
    // The defaults below suit the range messages, which are no errors and move the focus nowhere.
    const char* message = nullptr;
    bool isError = false;
    SettingsFocus focus = SettingsFocus::None;
  };
  // The limits are tested on the converted pixels, not on the typed number: 0.0334 x 300 = 10.02
  // rounds to 10 and passes, 0.03 x 300 = 9 is too small, 33.33 gives 9999 and 33.34 gives 10002,
  // too large. A blank box is only a request for input, while unreadable text is an error; both
  // put the focus on their box.
  const Case cases[] = {
      {custom("10", "8"), 3000, 2400},
      {custom("254", "203.2", kUnitMillimetre), 3000, 2400},
      {custom(" 0.0334 ", "0.0334"), 10, 10},  // the smallest page
      {custom("33.33", "33.33"), 9999, 9999},
      {custom("0.03", "8"), 0, 0, widthRange},
      {custom("33.34", "8"), 0, 0, widthRange},
      {custom("8", "33.34"), 0, 0, heightRange},
      {custom("8", "0.03"), 0, 0, heightRange},
      {custom("9999999", "8"), 0, 0, widthRange},  // past the int range
      {custom("", "x"), 0, 0, "Please input width value.", false, SettingsFocus::WidthBox},
      {custom("x", ""), 0, 0, "Width is invalid.", true, SettingsFocus::WidthBox},
      {custom("10", " "), 0, 0, "Please input height value.", false, SettingsFocus::HeightBox},
      {custom("10", "8,5"), 0, 0, "Height is invalid.", true, SettingsFocus::HeightBox},
  };
  PageSettings current;
  // A value that no row asks for, so finding it in the result shows that it was carried over from
  // the current settings.
  current.PredifineType = 6;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input.widthText.toStdString() + " x " + c.input.heightText.toStdString());
    const auto result = CheckImageSettings(current, c.input);
    if (c.message == nullptr) {
      // The check returns either settings or a message. The alternative is asserted first because
      // std::get throws when the variant holds the other one.
      ASSERT_TRUE(std::holds_alternative<PageSettings>(result));
      const PageSettings& s = std::get<PageSettings>(result);
      EXPECT_EQ(s.Width, c.width);
      EXPECT_EQ(s.Height, c.height);
      // 1 stands for a custom size here, and 0 for one taken from the predefined list.
      EXPECT_EQ(s.CollageSizeType, 1);
      EXPECT_EQ(s.WidthUnit, c.input.widthUnit);
      EXPECT_EQ(s.HeightUnit, c.input.heightUnit);
      EXPECT_EQ(s.PredifineType, 6) << "a custom size keeps the list's choice";
    } else {
      ASSERT_TRUE(std::holds_alternative<SettingsMessage>(result));
      const SettingsMessage& m = std::get<SettingsMessage>(result);
      EXPECT_EQ(m.text, QString::fromLatin1(c.message));
      EXPECT_EQ(m.isError, c.isError);
      EXPECT_EQ(m.focus, c.focus);
    }
  }
}

TEST(ImageSettingsCheck, PredefinedSizesComeFromTheTableAndNeedAChoice) {
  PageSettings current;
  // The units are set on the current page only. A predefined size doesn't use them, so they must
  // come through as they were.
  current.WidthUnit = current.HeightUnit = kUnitMillimetre;
  ImageSettingsInput in;
  in.customSize = false;
  in.widthText = "junk";  // the boxes are disabled and not read
  // First, middle and last entry of the list. Index 8 is accepted and 9 refused below, so the
  // valid range is 0 to 8.
  const std::pair<int, QSize> chosen[] = {{0, {1500, 900}}, {4, {3000, 2400}}, {8, {6000, 4800}}};
  for (const auto& [index, size] : chosen) {
    in.predefinedIndex = index;
    const auto result = CheckImageSettings(current, in);
    ASSERT_TRUE(std::holds_alternative<PageSettings>(result)) << index;
    const PageSettings& s = std::get<PageSettings>(result);
    EXPECT_EQ(QSize(s.Width, s.Height), size);
    EXPECT_EQ(s.CollageSizeType, 0);
    EXPECT_EQ(s.PredifineType, index);
    EXPECT_EQ(s.WidthUnit, kUnitMillimetre);
  }
  // No choice at all, a negative index as lists use for no selection, and the index just past the
  // last entry must all end in the same message, before the table is read with them.
  for (const std::optional<int> none :
       {std::optional<int>(), std::optional<int>(-1), std::optional<int>(9)}) {
    in.predefinedIndex = none;
    const auto result = CheckImageSettings(current, in);
    ASSERT_TRUE(std::holds_alternative<SettingsMessage>(result));
    const SettingsMessage& m = std::get<SettingsMessage>(result);
    EXPECT_EQ(m.text, "Please choose a collage size.");
    EXPECT_FALSE(m.isError);
    EXPECT_EQ(m.focus, SettingsFocus::SizeList);
    // Besides taking the focus, the list is to be opened, so that the user can choose straight
    // away.
    EXPECT_TRUE(m.dropDownSizeList);
  }
}

TEST(ImageSettingsShown, TheDialogOpensOnWhatThePageIs) {
  struct Case {
    const char* what;
    uint8_t sizeType, preset;
    int width, height;
    uint8_t shownType, shownPreset;
  };
  // A stored preset is shown as such only if the page really has its sides, in either order.
  // Otherwise the page is shown as a custom size, with the list set to the preset that fits: 3000
  // x 2400 stored as preset 0 opens as custom with preset 4. If none fits, as with 1234 x 1000,
  // the stored choice stays. A page already custom is left alone, even when a preset has its
  // sides.
  const Case cases[] = {
      {"a stored preset of other sides", 0, 0, 3000, 2400, 1, 4},
      {"the preset of the page's sides", 0, 4, 3000, 2400, 0, 4},
      {"the sides in the other order", 0, 4, 2400, 3000, 0, 4},
      {"no such preset", 0, 20, 3000, 2400, 1, 4},
      {"a page no preset has", 0, 2, 1234, 1000, 1, 2},
      {"a custom size", 1, 0, 3000, 2400, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PageSettings s;
    s.CollageSizeType = c.sizeType;
    s.PredifineType = c.preset;
    s.Width = c.width;
    s.Height = c.height;
    s.WidthUnit = s.HeightUnit = kUnitMillimetre;
    s.Orientation = 1;
    // The expectation starts as a copy of the input and changes two fields, so comparing whole
    // structures also catches any other field that SettingsAsShown might touch.
    PageSettings expected = s;
    expected.CollageSizeType = c.shownType;
    expected.PredifineType = c.shownPreset;
    EXPECT_EQ(SettingsAsShown(s), expected) << "size, units and the rest are the page's";
  }
  // The lookup ignores which side is the longer one, so 4800 x 6000 finds the 6000 x 4800 entry.
  // It has no tolerance: one pixel more on a side finds nothing.
  EXPECT_EQ(PredefinedSizeOf(1800, 1200), 1);
  EXPECT_EQ(PredefinedSizeOf(4800, 6000), 8);
  EXPECT_EQ(PredefinedSizeOf(1800, 1201), std::nullopt);
}

TEST(ImageSettingsCheck, BoxesLeftAsShownKeepThePagesExactPixels) {
  struct Case {
    int width, height, unit;
  };
  // Sides that are no whole number of hundredths in their unit.
  for (const Case& c : {Case{1234, 1001, kUnitInch}, Case{1234, 1001, kUnitMillimetre}}) {
    SCOPED_TRACE(c.unit);
    PageSettings current;
    current.CollageSizeType = 1;
    current.Width = c.width;
    current.Height = c.height;
    current.WidthUnit = current.HeightUnit = uint8_t(c.unit);
    // The boxes hold rounded text, so converting them back can move the page. In inches 1234 / 300
    // = 4.1133 shows as "4.11", which reads as 1233 pixels, and 1001 shows as "3.34", which reads
    // as 1002. A box that still says what it said on opening must therefore keep the stored
    // pixels, or pressing OK without a change would resize the page.
    const SizeBoxes shown = SizeBoxesOf(current);
    ImageSettingsInput in = custom("", "", c.unit);
    in.widthText = shown.widthText;
    // Spaces around the shown text don't count as an edit.
    in.heightText = " " + shown.heightText + " ";
    const auto kept = CheckImageSettings(current, in);
    ASSERT_TRUE(std::holds_alternative<PageSettings>(kept));
    EXPECT_EQ(std::get<PageSettings>(kept), current);

    // A box typed over reads as typed.
    in.widthText = "4.12";
    // Each box is judged on its own: the edited width is converted, 4.12 x 300 = 1236 in inches,
    // while the untouched height keeps its exact 1001 pixels.
    const auto typed = CheckImageSettings(current, in);
    ASSERT_TRUE(std::holds_alternative<PageSettings>(typed));
    EXPECT_EQ(std::get<PageSettings>(typed).Width, UnitToPixels(c.unit, 4.12));
    EXPECT_EQ(std::get<PageSettings>(typed).Height, c.height);
  }
}

TEST(ImageSettingsCheck, BackgroundPictureMustBeAnExistingFile) {
  QTemporaryDir dir;
  const QString picture = dir.filePath("back.png");
  SavePngFile(picture, Bitmap32(4, 4, 0xFF00FF00u));
  ImageSettingsInput in = custom("10", "8");
  // Kind 2 is the picture background, the one that needs a file. The fill type, orientation and
  // colour are set as well, to see them copied into the accepted settings.
  in.backgroundKind = 2;
  in.fillType = 1;
  in.orientation = 1;
  in.color = 0x0000FF;
  // A directory is in the list because its path exists: the check has to ask for a file, not just
  // for something at that path.
  for (const QString& missing : {QString(), dir.filePath("gone.png"), dir.path()}) {
    in.imageFile = missing;
    const auto result = CheckImageSettings(PageSettings{}, in);
    ASSERT_TRUE(std::holds_alternative<SettingsMessage>(result)) << missing.toStdString();
    EXPECT_EQ(std::get<SettingsMessage>(result).text, "Please load an image for background.");
  }
  in.imageFile = picture;
  const auto result = CheckImageSettings(PageSettings{}, in);
  ASSERT_TRUE(std::holds_alternative<PageSettings>(result));
  const PageSettings& s = std::get<PageSettings>(result);
  EXPECT_EQ(s.BKType, 2);
  EXPECT_EQ(s.BKImageFile, picture);
  EXPECT_EQ(s.BKImageFillType, 1);
  EXPECT_EQ(s.Orientation, 1);
  EXPECT_EQ(s.BKColor, 0x0000FF);

  // Without the picture background the file is not needed; the colour is kept
  // whatever the kind.
  in.backgroundKind = 0;
  in.imageFile = dir.filePath("gone.png");
  const auto transparent = CheckImageSettings(PageSettings{}, in);
  ASSERT_TRUE(std::holds_alternative<PageSettings>(transparent));
  EXPECT_EQ(std::get<PageSettings>(transparent).BKType, 0);
  EXPECT_EQ(std::get<PageSettings>(transparent).BKColor, 0x0000FF);
}

TEST(ImageSettingsCheck, MessagesGoThroughThePrompterAsTheirKindOfBox) {
  RecordingPrompter prompter;
  // The two messages differ in isError, the second member, and that alone must decide the kind of
  // box. The focus is the same in both.
  ShowSettingsMessage(prompter, {"Width is invalid.", true, SettingsFocus::WidthBox, false});
  ShowSettingsMessage(prompter,
                      {"Please input width value.", false, SettingsFocus::WidthBox, false});
  // Asserted before the entries are indexed, since reading past the end of a vector is undefined
  // behaviour.
  ASSERT_EQ(prompter.entries.size(), 2u);
  EXPECT_EQ(prompter.entries[0].kind, "error");
  EXPECT_EQ(prompter.entries[0].text, "Width is invalid.");
  EXPECT_EQ(prompter.entries[1].kind, "information");
}

// --- Changing the unit lists -----------------------------------------------

TEST(SizeUnitChange, BothBoxesFollowTheChosenUnit) {
  struct Case {
    SizeBoxes before;
    // Tells which of the two unit lists was changed, the width's or the height's. It decides which
    // box is converted first.
    bool widthList;
    int unit;
    SizeBoxes after;
    const char* message = nullptr;
    SettingsFocus focus = SettingsFocus::None;
  };
  // A value goes to pixels and then to the new unit: 10 inches become 3000 pixels and then
  // "254.00". Choosing the unit already set returns the texts as typed, "10" and not "10.00". The
  // box whose list was changed comes first, and an unreadable box stops the work there. So a bad
  // height met from the width list leaves the width already converted, while met from the height
  // list it leaves both boxes as they were.
  const Case cases[] = {
      {{"10", "8", 0, 0}, true, 1, {"254.00", "203.20", 1, 1}},
      {{"254.00", "203.20", 1, 1}, true, 0, {"10.00", "8.00", 0, 0}},
      {{"10", "8", 0, 0}, false, 1, {"254.00", "203.20", 1, 1}},  // from the height list
      {{"10", "8", 0, 0}, true, 0, {"10", "8", 0, 0}},            // the same unit: nothing
      // Converted through whole pixels: 0.001 inch is 0 pixels.
      {{"0.001", "8", 0, 0}, true, 1, {"0.00", "203.20", 1, 1}},
      {{"abc", "8", 0, 0},
       true,
       1,
       {"abc", "8", 0, 0},
       "Width value requires a number.",
       SettingsFocus::WidthBox},
      // The width is converted; the height, without a number, keeps its unit.
      {{"10", " ", 0, 0},
       true,
       1,
       {"254.00", " ", 1, 0},
       "Height value requires a number.",
       SettingsFocus::HeightBox},
      {{"10", "x", 0, 0},
       false,
       1,
       {"10", "x", 0, 0},
       "Height value requires a number.",
       SettingsFocus::HeightBox},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before.widthText.toStdString() + " / " + c.before.heightText.toStdString());
    const UnitChange change = ChangeSizeUnit(c.before, c.widthList, c.unit);
    // The boxes are compared on failure too, since the caller gets back how far the change went
    // together with the message.
    EXPECT_EQ(change.boxes.widthText, c.after.widthText);
    EXPECT_EQ(change.boxes.heightText, c.after.heightText);
    EXPECT_EQ(change.boxes.widthUnit, c.after.widthUnit);
    EXPECT_EQ(change.boxes.heightUnit, c.after.heightUnit);
    if (c.message == nullptr) {
      EXPECT_FALSE(change.message.has_value());
    } else {
      ASSERT_TRUE(change.message.has_value());
      EXPECT_EQ(change.message->text, QString::fromLatin1(c.message));
      // A blank box is an error here, unlike in CheckImageSettings, because a unit change can't
      // convert it.
      EXPECT_TRUE(change.message->isError);
      EXPECT_EQ(change.message->focus, c.focus);
    }
  }
}

TEST(SizeUnitChange, BoxesOpenWithEachDimensionInItsUnit) {
  PageSettings s;
  s.Width = 3000;
  s.Height = 2400;
  s.WidthUnit = kUnitMillimetre;
  s.HeightUnit = kUnitInch;
  // The two units are independent: 3000 pixels show as 254.00 in millimetres (unit 1) beside 2400
  // pixels as 8.00 in inches (unit 0).
  EXPECT_EQ(SizeBoxesOf(s), (SizeBoxes{"254.00", "8.00", 1, 0}));
}

// --- Taking new settings into the document -------------------------------

class PageSettingsApplyTest : public EditFixture {
 protected:
  const QSize scrollBox{800, 600};
  // Copies the document's current settings and replaces only the size and its type, so that a
  // later difference can come from nothing else. The index goes straight into the table and must
  // be 0 to 8.
  PageSettings predefined(int index) {
    PageSettings s = document.Settings;
    s.CollageSizeType = 0;
    s.PredifineType = uint8_t(index);
    s.Width = predefinedPageSizes()[size_t(index)].width;
    s.Height = predefinedPageSizes()[size_t(index)].height;
    return s;
  }
  // One undo step, the project modified; undoing it gives back `before`
  // and the page's size, redoing it `after`. The view pictures are left out:
  // they follow the view, which the window fits to the page again.
  void expectOneStepBetween(DocumentState before, DocumentState after, QSize oldPage) {
    // Adding and selecting layers in the fixture makes no undo steps, so the single step counted
    // here is the one under test.
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(hooks.modified, true);
    // Read before the undo, which gives the page its old size back; the redo is compared with this
    // value.
    const QSize newPage(document.Page.width(), document.Page.height());
    // Blanks the hash of each layer's view picture. A resized page gets a new view scale, so those
    // pictures would differ although the undo is right.
    const auto withoutView = [](DocumentState state) {
      for (LayerState& l : state.layers) l.shown = "";
      return state;
    };
    before = withoutView(before);
    after = withoutView(after);
    undo();
    EXPECT_EQ(withoutView(stateOf(document)), before)
        << firstDifference(withoutView(stateOf(document)), before);
    EXPECT_EQ(QSize(document.Page.width(), document.Page.height()), oldPage);
    // The document is left redone, with the new settings in place. A caller that wants to look at
    // the old state has to undo once more.
    redo();
    EXPECT_EQ(withoutView(stateOf(document)), after)
        << firstDifference(withoutView(stateOf(document)), after);
    EXPECT_EQ(QSize(document.Page.width(), document.Page.height()), newPage);
  }
  int steps() const { return history.undoDepth(); }
  static float aspect(const FloatRect& r) { return r.width() / r.height(); }
};

TEST_F(PageSettingsApplyTest, ANewBackgroundKeepsTheViewAndTheLayersAndIsOneStep) {
  TNewRotLayer* photo = addPhoto({100, 50, 500, 350});
  const DocumentState before = stateOf(document);
  const PageSettings old = document.Settings;
  PageSettings s = document.Settings;
  // The settings hold the red byte lowest while page pixels are 0xAARRGGBB, so 0x0000FF has to
  // appear on the page as 0xFFFF0000.
  s.BKColor = 0x0000FF;  // red as 0x00BBGGRR
  const Document::PageBuild build = ApplyPageSettings(context, s, scrollBox);
  // A fit percentage is returned only when the page size changes. A new colour must leave the
  // user's zoom, here a tenth, as it is.
  EXPECT_FALSE(build.fitPercent.has_value());
  EXPECT_FLOAT_EQ(document.viewScale(), 0.1f);
  EXPECT_EQ(document.Settings, s);
  EXPECT_EQ(document.Page.pixel(10, 10), 0xFFFF0000u);
  EXPECT_EQ(photo->Location, (FloatRect{100, 50, 500, 350}));
  // The recorded state doesn't include the background colour, so it equals the earlier one even
  // though the settings changed. That is why the same state serves as before and after below, and
  // why settings and page pixels are checked separately.
  EXPECT_EQ(stateOf(document), before) << firstDifference(stateOf(document), before);
  EXPECT_EQ(build.sizeLabel, "Size: 10\" X 8\" / 300dpi");
  expectOneStepBetween(before, before, QSize(3000, 2400));
  undo();
  EXPECT_EQ(document.Settings, old);
  EXPECT_EQ(document.Page.pixel(10, 10), 0xFFFFFFFFu) << "the white page is back";
}

TEST_F(PageSettingsApplyTest, TheSameSettingsChangeNothing) {
  addPhoto({100, 50, 500, 350});
  const DocumentState before = stateOf(document);
  ApplyPageSettings(context, document.Settings, scrollBox);
  EXPECT_EQ(stateOf(document), before);
  // Unchanged settings must not leave an empty undo step behind. The modified flag is still unset,
  // not false, which means that the hook was never called.
  EXPECT_FALSE(history.canUndo());
  EXPECT_FALSE(hooks.modified.has_value());
}

TEST_F(PageSettingsApplyTest, ASmallerPageKeepsEveryLayersShapeOnThePageAndTheFrameCoversIt) {
  TNewRotLayer* photo = addPhoto({100, 50, 500, 350});
  TNewRotLayer* other = addPhoto({1000, 800, 1600, 2000}, 40, 30, 2);
  TNewRotLayer* frame =
      document.addContentLayer(noisePicture(30, 24, 5), lkFrame, {0, 0, 3000, 2400});
  // Only a selected layer has a selection frame, and its position is checked after the rescaling.
  select({photo});
  const DocumentState before = stateOf(document);

  const Document::PageBuild build = ApplyPageSettings(context, predefined(0), scrollBox);
  EXPECT_EQ(QSize(document.Page.width(), document.Page.height()), QSize(1500, 900));
  // Centres follow the page (1500 / 3000 across, 900 / 2400 down); sizes
  // scale by the smaller ratio, 0.375, so shapes stay and layers stay on the page.
  EXPECT_EQ(photo->Location, (FloatRect{75, 18.75f, 225, 131.25f}));
  // Traced by hand: the centre (1300, 1400) moves to (650, 525), and 600 x 1200 times 0.375 is 225
  // x 450, so left is 650 - 112.5 = 537.5 and top 525 - 225 = 300. Scaling the width by 0.5
  // instead would widen the picture.
  EXPECT_EQ(other->Location, (FloatRect{537.5f, 300, 762.5f, 750}));
  ASSERT_NE(photo->Rubberband, nullptr);
  EXPECT_EQ(photo->Rubberband->Location, photo->Location) << "the selection frame follows";
  // A frame layer is the exception: it is stretched by both ratios, because keeping its shape
  // would leave part of the page uncovered.
  EXPECT_EQ(frame->Location, (FloatRect{0, 0, 1500, 900}));
  // A new size fits the page into the scroll box again.
  ASSERT_TRUE(build.fitPercent.has_value());
  EXPECT_FLOAT_EQ(document.viewScale(), *build.fitPercent / 100.0f);
  // The view stood at 10 percent before, so another value shows that the fit was worked out anew.
  EXPECT_NE(*build.fitPercent, 10);
  EXPECT_EQ(build.sizeLabel, "Size: 5\" X 3\" / 300dpi");
  expectOneStepBetween(before, stateOf(document), QSize(3000, 2400));
}

TEST_F(PageSettingsApplyTest, PortraitSwapsTheSidesAndKeepsAPhotosShape) {
  TNewRotLayer* photo = addPhoto({300, 240, 600, 480});
  const DocumentState before = stateOf(document);
  PageSettings s = document.Settings;
  // Only the orientation is changed. Building the page swaps the sides, so the layers have to be
  // moved just as for a new size. The ratios are 2400 / 3000 = 0.8 and 3000 / 2400 = 1.25, and the
  // smaller one scales the photo.
  s.Orientation = 1;
  const Document::PageBuild build = ApplyPageSettings(context, s, scrollBox);
  EXPECT_EQ(QSize(document.Page.width(), document.Page.height()), QSize(2400, 3000));
  EXPECT_TRUE(build.fitPercent.has_value());
  // Its centre (450, 360) goes to (360, 450); 300 x 240 becomes 240 x 192.
  EXPECT_EQ(photo->Location, (FloatRect{240, 354, 480, 546}));
  EXPECT_FLOAT_EQ(aspect(photo->Location), 1.25f);
  expectOneStepBetween(before, stateOf(document), QSize(3000, 2400));
}

TEST_F(PageSettingsApplyTest, RescalingNeedsAChangeAndUsableSizes) {
  TNewRotLayer* photo = addPhoto({100, 50, 500, 350});
  const FloatRect at = photo->Location;
  // Old sides followed by new ones: no change, an old width of 0 that would be divided by, and new
  // sides that are zero or negative. Each must leave the layer exactly where it was.
  for (const auto& [ow, oh, nw, nh] :
       {std::array{3000, 2400, 3000, 2400}, std::array{0, 2400, 1500, 900},
        std::array{3000, 2400, 0, -5}}) {
    RescaleLayers(context, ow, oh, nw, nh);
    EXPECT_EQ(photo->Location, at) << ow << "x" << oh << " -> " << nw << "x" << nh;
  }
  Document empty;
  // The context has its own document without layers but borrows the fixture's history, hooks and
  // prompter.
  EditContext emptyContext{empty, history, hooks, prompter, program.path(), QSize(800, 600)};
  RescaleLayers(emptyContext, 3000, 2400, 1500, 900);  // no layers: nothing to do
  EXPECT_EQ(empty.Layers.count(), 0);
}

// --- Filters ---------------------------------------------------------------

class FilterCommandsTest : public EditFixture {
 protected:
  const FilterInfo& filter(const char* name) {
    const FilterInfo* info = findFilter(QString::fromLatin1(name));
    EXPECT_NE(info, nullptr) << name;
    return *info;
  }
  Bitmap32 filteredCopy(const Bitmap32& picture, const char* name, const FilterParams& params) {
    // A filter's apply works in place, so it runs on a copy and the given picture stays usable for
    // comparison.
    Bitmap32 copy = picture;
    filter(name).apply(copy, params);
    return copy;
  }
};

TEST_F(FilterCommandsTest, FilterChangesTheSelectedPhotoAndUndoRestoresPictureAndName) {
  const QString file = program.filePath("photo.png");
  const Bitmap32 original = noisePicture(40, 30, 7, true);
  SavePngFile(file, original);
  TNewRotLayer* photo = document.addContentLayer(original, lkPhoto, {100, 50, 500, 350}, file);
  // The crop is there to show that the whole stored picture is filtered, not only the visible
  // part, and that the crop rectangle survives.
  photo->SetCropRect({2, 3, 30, 25});
  photo->Refresh();
  select({photo});
  const DocumentState before = stateOf(document);
  const QByteArray shownBefore = pixelHash(photo->ComposedBitmap);

  const FilterParams params = PageFilterParams(4);
  // The return value is the layer that was filtered; null means that nothing was done.
  ASSERT_EQ(ApplyFilter(context, filter("Blur"), params), photo);
  EXPECT_EQ(pixelsOf(photo->Bitmap), pixelsOf(filteredCopy(original, "Blur", params)));
  EXPECT_TRUE(photo->SourceName.isEmpty()) << "saving must store the changed picture";
  EXPECT_EQ(photo->CropRect, (IntRect{2, 3, 30, 25}));
  EXPECT_NE(pixelHash(photo->ComposedBitmap), shownBefore) << "the view pictures were rebuilt";
  EXPECT_EQ(hooks.modified, true);
  EXPECT_EQ(hooks.undoEnabled, true);
  EXPECT_EQ(hooks.redoEnabled, false);
  ASSERT_TRUE(history.canUndo());
  // The step is of the picture kind and holds one node, for the one layer that changed.
  EXPECT_EQ(history.current().Kind, ukPicture);
  EXPECT_EQ(history.current().Nodes.size(), 1u);
  const DocumentState after = stateOf(document);

  undo();
  EXPECT_EQ(stateOf(document), before) << firstDifference(stateOf(document), before);
  // The name has to return together with the picture: the file holds the unfiltered pixels, so
  // name and picture belong together again.
  EXPECT_EQ(photo->SourceName, file);
  EXPECT_EQ(pixelsOf(photo->Bitmap), pixelsOf(original));
  redo();
  EXPECT_EQ(stateOf(document), after) << firstDifference(stateOf(document), after);
  EXPECT_TRUE(photo->SourceName.isEmpty());
}

TEST_F(FilterCommandsTest, TwoFiltersAreTwoStepsUndoneInTurn) {
  TNewRotLayer* photo = addPhoto({100, 50, 500, 350});
  select({photo});
  const DocumentState start = stateOf(document);
  ASSERT_NE(ApplyFilter(context, filter("Inverse"), {}), nullptr);
  const DocumentState once = stateOf(document);
  ASSERT_NE(ApplyFilter(context, filter("Gray"), {}), nullptr);
  EXPECT_NE(stateOf(document), once);
  undo();
  // The second step must have kept the picture as the first filter left it. Had it kept the
  // original, one undo would take back both filters.
  EXPECT_EQ(stateOf(document), once) << firstDifference(stateOf(document), once);
  undo();
  EXPECT_EQ(stateOf(document), start) << firstDifference(stateOf(document), start);
  EXPECT_FALSE(history.canUndo());
}

TEST_F(FilterCommandsTest, OnlyThePhotoOfTheTopmostSelectionFrameIsFiltered) {
  TNewRotLayer* lower = addPhoto({0, 0, 400, 300}, 40, 30, 1);
  TNewRotLayer* upper = addPhoto({500, 0, 900, 300}, 40, 30, 2);
  TNewRotLayer* clipArt = addPhoto({0, 500, 400, 800}, 40, 30, 3, lkClipart);
  TNewRotLayer* placeholder = addPhoto({500, 500, 900, 800}, 40, 30, 4, lkPlaceholder);

  // Nothing selected, or only layers that are not photos: nothing happens.
  const DocumentState start = stateOf(document);
  EXPECT_EQ(ApplyFilter(context, filter("Inverse"), {}), nullptr);
  // Being selected is not enough: clip art and placeholders are refused, with no undo step and no
  // call of the modified hook.
  select({clipArt, placeholder});
  EXPECT_EQ(ApplyFilter(context, filter("Inverse"), {}), nullptr);
  EXPECT_EQ(stateOf(document), start);
  EXPECT_FALSE(history.canUndo());
  EXPECT_FALSE(hooks.modified.has_value());

  // The frame selected last lies on top, whichever layer is higher.
  select({upper, lower});
  // Kept to show that the other selected photo is untouched, although it too has a selection
  // frame.
  const Bitmap32 upperPicture = upper->Bitmap;
  EXPECT_EQ(ApplyFilter(context, filter("Inverse"), {}), lower);
  EXPECT_EQ(pixelsOf(upper->Bitmap), pixelsOf(upperPicture));
}

TEST_F(FilterCommandsTest, ALockedPhotoIsNotFilteredAndAMissingFileDoesNotMatter) {
  TNewRotLayer* photo = addPhoto({100, 50, 500, 350});
  select({photo});
  // A lock makes the filter return null just as a missing selection does, leaving neither a change
  // nor a step.
  photo->Locked = true;
  const DocumentState start = stateOf(document);
  EXPECT_EQ(ApplyFilter(context, filter("Inverse"), {}), nullptr);
  EXPECT_EQ(stateOf(document), start);
  EXPECT_FALSE(history.canUndo());

  // A photo whose file has gone is filtered from the picture it shows.
  photo->Locked = false;
  photo->SourceName = program.filePath("gone.jpg");
  // The expected result is worked out from the picture in memory. Loading from SourceName would
  // fail here, as there is no such file.
  const Bitmap32 shown = photo->Bitmap;
  ASSERT_EQ(ApplyFilter(context, filter("Inverse"), {}), photo);
  EXPECT_EQ(pixelsOf(photo->Bitmap), pixelsOf(filteredCopy(shown, "Inverse", {})));
  undo();
  EXPECT_EQ(pixelsOf(photo->Bitmap), pixelsOf(shown)) << "undo does not need the file";
}

TEST_F(FilterCommandsTest, APreparedWorkCopyGivesTheSameResultAndStepAsACopyMadeThen) {
  TNewRotLayer* photo = addPhoto({100, 50, 500, 350});
  select({photo});
  const Bitmap32 original = photo->Bitmap;
  FilterWorkCopy prepared;
  // The copy can be made ahead of time, so that applying a filter later needn't wait for it. It
  // belongs to the picture it was made from, and take hands it out only for that picture.
  prepared.prepare(photo->Bitmap);
  EXPECT_TRUE(prepared.take(noisePicture(40, 30, 2, true)).empty()) << "another picture";
  prepared.prepare(photo->Bitmap);
  Bitmap32 copy = prepared.take(photo->Bitmap);
  ASSERT_FALSE(copy.empty());
  // The copy must own its pixels. The filter writes into it in place, and shared pixels would
  // change the photo's own picture, the one that undo has to bring back.
  EXPECT_FALSE(copy.sharesPixelsWith(photo->Bitmap));
  EXPECT_EQ(pixelsOf(copy), pixelsOf(original));
  EXPECT_TRUE(prepared.take(photo->Bitmap).empty()) << "handed over once";

  // The address is noted before the copy is moved away. Finding the same address in the photo
  // afterwards proves that the prepared buffer itself was used.
  const uint32_t* copyPixels = copy.constBits();
  ASSERT_EQ(ApplyFilter(context, filter("Saturation"), PageFilterParams(400), std::move(copy)),
            photo);
  EXPECT_EQ(photo->Bitmap.constBits(), copyPixels) << "filtered in place, not copied again";
  EXPECT_EQ(pixelsOf(photo->Bitmap),
            pixelsOf(filteredCopy(original, "Saturation", PageFilterParams(400))));
  undo();
  EXPECT_EQ(pixelsOf(photo->Bitmap), pixelsOf(original));

  // A copy of the wrong size is not used.
  redo();
  // After the redo the photo holds the saturated picture, and that is what the next filter must
  // start from. The 3 x 3 copy doesn't match its 40 x 30 pixels, so ApplyFilter has to make a copy
  // of its own.
  const Bitmap32 filtered = photo->Bitmap;
  ASSERT_EQ(ApplyFilter(context, filter("Inverse"), {}, Bitmap32(3, 3, 0)), photo);
  EXPECT_EQ(pixelsOf(photo->Bitmap), pixelsOf(filteredCopy(filtered, "Inverse", {})));
}

TEST(FilterPanel, TheParameterPageOpensEachFilterWithItsControls) {
  struct Case {
    const char* filter;
    int number;
    bool checkBox;
    std::vector<FilterTrack> tracks;
  };
  // The number selects the parameter page, and -1 means that the filter has none. Each track lists
  // its label, minimum, maximum and starting position.
  const Case cases[] = {
      {"Brightness and Contrast",
       0,
       false,
       {{"Brightness", -255, 255, 0}, {"Contrast", 1, 100, 1}}},
      {"Canvas", 1, false, {{"Range", 1, 50, 1}}},
      {"Mosaic", 2, false, {{"Range", 1, 100, 1}}},
      {"Sketch", 3, true, {}},
      {"Blur", 4, false, {{"Radius", 1, 30, 2}}},
      {"Saturation", 5, false, {{"Saturation", 0, 1555, 100}}},
      {"Color Matrix",
       6,
       false,
       {{"Red", 0, 255, 255}, {"Green", 0, 255, 255}, {"Blue", 0, 255, 255}}},
      {"Gray", -1, false, {}},
      {"Equalization", -1, false, {}},
  };
  for (const Case& c : cases) {
    const FilterPageSetup setup = ParameterPageSetup(*findFilter(QString::fromLatin1(c.filter)));
    EXPECT_EQ(setup.number, c.number) << c.filter;
    EXPECT_EQ(setup.checkBox, c.checkBox) << c.filter;
    // The setup has three track slots, filled from the front; slots past the listed tracks must be
    // empty. An empty slot is skipped, since it has no values to compare.
    for (size_t n = 0; n < 3; ++n) {
      SCOPED_TRACE(std::string(c.filter) + " track " + std::to_string(n));
      ASSERT_EQ(setup.tracks[n].has_value(), n < c.tracks.size());
      if (!setup.tracks[n]) continue;
      EXPECT_STREQ(setup.tracks[n]->label, c.tracks[n].label);
      EXPECT_EQ(setup.tracks[n]->minimum, c.tracks[n].minimum);
      EXPECT_EQ(setup.tracks[n]->maximum, c.tracks[n].maximum);
      EXPECT_EQ(setup.tracks[n]->start, c.tracks[n].start);
    }
  }
  // Sketch reads the check box, the others the three positions.
  EXPECT_EQ(ParameterPageParams(3, {5, 6, 7}, true), SketchFilterParams(true));
  // The positions 5, 6 and 7 must not show up in Sketch's parameters, and on page 6 the ticked box
  // must have no effect.
  EXPECT_EQ(ParameterPageParams(3, {5, 6, 7}, false), SketchFilterParams(false));
  EXPECT_EQ(ParameterPageParams(6, {5, 6, 7}, true), PageFilterParams(5, 6, 7));
}

TEST(FilterPanel, BrightnessAndContrastOpensUnchangedAndContrastTwoDoublesAround127) {
  const FilterInfo& filter = *findFilter(u"Brightness and Contrast");
  Bitmap32 picture(4, 1);
  const uint32_t values[] = {0xFF000000u, 0xFF7F7F7Fu, 0xFF8A6450u, 0xFFFFFFFFu};
  for (int x = 0; x < 4; ++x) picture.setPixel(x, 0, values[x]);
  const FilterPageSetup setup = ParameterPageSetup(filter);
  // The third slot is empty for this filter, so its position is given as 0 instead of being read.
  const std::array<int, 3> start = {setup.tracks[0]->start, setup.tracks[1]->start, 0};
  EXPECT_EQ(pixelsOf(FilteredPreview(picture, filter, ParameterPageParams(0, start, false))),
            pixelsOf(picture));
  // x becomes 2x - 127, clamped: 0 -> 0, 127 -> 127, 0x8A = 138 -> 149, 0x64 = 100 -> 73,
  // 0x50 = 80 -> 33.
  const Bitmap32 doubled =
      FilteredPreview(picture, filter, ParameterPageParams(0, {0, 2, 0}, false));
  // Each colour channel is treated separately and alpha stays 0xFF: 149, 73 and 33 are 0x95, 0x49
  // and 0x21. Black would become -127 and white 383, so both show the clamping to 0 and 255.
  EXPECT_EQ(pixelsOf(doubled),
            (std::vector<uint32_t>{0xFF000000u, 0xFF7F7F7Fu, 0xFF954921u, 0xFFFFFFFFu}));
}

TEST(FilterPanel, TheCanvasPreviewShrinksSizesInPixelsWithTheView) {
  struct Case {
    const char* filter;
    FilterParams params;
    double scale;
    FilterParams expected;
  };
  // Block sizes scale directly: 10 x 0.5 = 5, while 2 x 0.1 = 0.2 is raised to 1. A blur goes by
  // the square of the scale, because spread is squared distance: for radius 30 the sum is 9455,
  // and 591 is 59 away from radius 12 but 85 away from radius 11, with 506. Saturation and Color
  // Matrix work on colours, not distances, and stay as they are. Parameters starting with 0 ask
  // for the defaults and are passed on unscaled.
  const Case cases[] = {
      // A blur's spread grows as the root of 1² + ... + r²: 9455 x 0.25² = 591
      // lies nearest to 650 (radius 12).
      {"Blur", {-1, 30, 0, 0}, 0.25, {-1, 12, 0, 0}},
      {"Blur", {-1, 1, 0, 0}, 0.25, {-1, 0, 0, 0}},  // too small to show
      {"Blur", {-1, 2, 0, 0}, 2.0, {-1, 3, 0, 0}},   // zoomed in: 5 x 4 = 20, nearest 14
      {"Canvas", {-1, 10, 0, 0}, 0.5, {-1, 5, 0, 0}},
      {"Mosaic", {-1, 2, 0, 0}, 0.1, {-1, 1, 0, 0}},    // a block is at least a pixel
      {"Mosaic", {-1, 10, 0, 0}, 2.0, {-1, 20, 0, 0}},  // zoomed in: larger
      {"Saturation", {-1, 300, 0, 0}, 0.25, {-1, 300, 0, 0}},
      {"Color Matrix", {-1, 10, 20, 30}, 0.25, {-1, 10, 20, 30}},
      {"Blur", {0, 0, 0, 0}, 0.25, {0, 0, 0, 0}},  // defaults stay defaults
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ViewScaledParams(*findFilter(QString::fromLatin1(c.filter)), c.params, c.scale),
              c.expected)
        << c.filter << " at " << c.scale;
  }
}

TEST(FilterPanel, PreviewSourcesShrinkIntoTheirBoxOnly) {
  struct Case {
    QSize picture, box, expected;
  };
  // The tighter side decides the scale and the other is cut to whole pixels: 300 x 100 in the 80 x
  // 60 box is limited by its width, and 100 x 80 / 300 = 26.67 becomes 26. Nothing is enlarged to
  // fill the box.
  const Case cases[] = {
      {{400, 300}, kFilterTileBox, {80, 60}},
      {{300, 100}, kFilterTileBox, {80, 26}},
      {{100, 300}, kFilterTileBox, {20, 60}},
      {{40, 30}, kFilterTileBox, {40, 30}},  // small photos keep their size
      {{400, 300}, {180, 180}, {180, 135}},  // the parameter page's preview
  };
  for (const Case& c : cases) {
    const Bitmap32 picture = noisePicture(c.picture.width(), c.picture.height(), 3, true);
    const Bitmap32 source = FilterPreviewSource(picture, c.box);
    EXPECT_EQ(QSize(source.width(), source.height()), c.expected)
        << c.picture.width() << "x" << c.picture.height();
  }
  // Shrinking averages the picture: a plain picture stays that colour.
  const Bitmap32 plain(400, 300, 0xFF204060u);
  // (40, 30) is the middle of the 80 x 60 tile, away from its borders.
  EXPECT_EQ(FilterTileSource(plain).pixel(40, 30), 0xFF204060u);
  // An empty picture or a box without width gives an empty bitmap, so callers must expect one.
  EXPECT_TRUE(FilterPreviewSource(Bitmap32(), kFilterTileBox).empty());
  EXPECT_TRUE(FilterPreviewSource(plain, {0, 60}).empty());
}

TEST(FilterPanel, PreviewsNeverChangeTheirSource) {
  const Bitmap32 picture = noisePicture(40, 30, 9, true);
  // The picture is smaller than the box, so the source has the same pixels. That lets one saved
  // list check both the source and the picture after the previews.
  const Bitmap32 source = FilterPreviewSource(picture, kFilterTileBox);
  const std::vector<uint32_t> pixels = pixelsOf(source);
  const FilterInfo* blur = findFilter(u"Blur");
  ASSERT_NE(blur, nullptr);
  const Bitmap32 first = FilteredPreview(source, *blur, PageFilterParams(3));
  // The same preview is made twice from one source. If the first had written into it, the second
  // would blur an already blurred picture and differ.
  const Bitmap32 second = FilteredPreview(source, *blur, PageFilterParams(3));
  EXPECT_EQ(pixelsOf(source), pixels);
  EXPECT_EQ(pixelsOf(picture), pixels);
  EXPECT_EQ(pixelsOf(first), pixelsOf(second)) << "previews do not accumulate";
  // Guards the checks above, which would also hold for a filter that did nothing.
  EXPECT_NE(pixelsOf(first), pixels);
}

TEST(FilterPanel, SixFiltersRunAtOnceAndTheOthersTakeParameters) {
  const QStringList atOnce = {"Gray", "Carve", "Relievo", "Line", "Inverse", "Equalization"};
  // Goes through the whole filter table, so a filter added there that runs at once must be named
  // in the list above, and one with parameters must not be.
  for (const FilterInfo& info : filterTable()) {
    EXPECT_EQ(FilterAppliesAtOnce(info), atOnce.contains(QLatin1StringView(info.name)))
        << info.name;
  }
  // The leading -1 marks parameters given by the user, as against the all-zero defaults; the
  // values follow unclamped, the negative one included.
  EXPECT_EQ(PageFilterParams(-20, 7, 255), (FilterParams{-1, -20, 7, 255}));
  // The check box is stored the other way round: ticked gives 0 and cleared gives 1.
  EXPECT_EQ(SketchFilterParams(true), (FilterParams{-1, 0, 0, 0}));
  EXPECT_EQ(SketchFilterParams(false), (FilterParams{-1, 1, 0, 0}));
}

}  // namespace
}  // namespace fotelle::test
