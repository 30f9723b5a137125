// The Print Setup dialog's handlers without the window: what each box shows
// after the user's typing, clicks and unit changes.

#include "output/print_setup_model.h"

#include "core/units.h"

#include <gtest/gtest.h>

namespace fotelle {
namespace {

// An 8 x 10.5 inch printable area in page pixels.
const QSizeF kSheet(2400, 3150);

// Turns paper saving off and leaves the other settings at their defaults. The expected numbers
// below lean on two of those: centring is on and the bleed is 0.125 inch a side.
PrintSettings noSavingPaper() {
  PrintSettings s;
  s.SavePaper = false;
  return s;
}

// At 300 page pixels an inch (2400 over 8 inches) the 1200 x 1800 picture opens as 4 x 6. The
// bleed adds 37.5 pixels a side, and the left box shows 562.5 / 300 = 1.875.
TEST(PrintSetupModelTest, OpensOnTheNaturalSizeCentredWithItsBleed) {
  const PrintSetupModel m(noSavingPaper(), QSize(1200, 1800), kSheet);
  const PrintSetupBoxes& b = m.boxes();
  EXPECT_EQ(b.width, "4.000");
  EXPECT_EQ(b.height, "6.000");
  EXPECT_EQ(b.scale, "100.00");
  // (2400 - 1275) / 2 and (3150 - 1875) / 2 page pixels.
  EXPECT_EQ(b.left, "1.875");
  EXPECT_EQ(b.top, "2.125");
  EXPECT_FALSE(m.positionEnabled());
  EXPECT_TRUE(m.centerEnabled());
}

TEST(PrintSetupModelTest, ScaleSetsBothSidesAndRecentres) {
  PrintSetupModel m(noSavingPaper(), QSize(1200, 1800), kSheet);
  // A message comes back when a value is refused, so false here means the text was accepted.
  EXPECT_FALSE(m.edited(PrintField::Scale, "50"));
  EXPECT_EQ(m.boxes().width, "2.000");
  EXPECT_EQ(m.boxes().height, "3.000");
  // Half size is 2 inches plus two bleeds of 0.125, so (8 - 2.25) / 2 = 2.875.
  EXPECT_EQ(m.boxes().left, "2.875");
  EXPECT_EQ(m.boxes().scale, "50");  // as typed
}

// A typed number is read in its own box's unit. With the height in millimetres and the width in
// inches, a width of 2 gives 3 x 25.4 = 76.2, and 152.4 / 25.4 = 6 inches gives a width of 4.
TEST(PrintSetupModelTest, WidthAndHeightFollowEachOtherInTheirUnits) {
  PrintSetupModel m(noSavingPaper(), QSize(1200, 1800), kSheet);
  ASSERT_FALSE(m.unitChanged(PrintField::Height, kUnitMillimetre));
  EXPECT_FALSE(m.edited(PrintField::Width, "2"));
  EXPECT_EQ(m.boxes().height, "76.200");  // 3 inches
  EXPECT_EQ(m.boxes().scale, "50.000");
  EXPECT_FALSE(m.edited(PrintField::Height, "152.4"));
  EXPECT_EQ(m.boxes().width, "4.000");
}

TEST(PrintSetupModelTest, FitToPageOnATallerPageFitsTheHeightAndCentres) {
  PrintSettings s = noSavingPaper();
  // Without a bleed the copy can use the full 10.5 inches. Centring starts off so that the test
  // can see the fit turn it on.
  s.Bleed = 0;
  s.Center = false;
  PrintSetupModel m(s, QSize(1000, 2000), kSheet);
  m.fitPageClicked(true);
  // 1:2 on 8 x 10.5 inches: the height fills, 5.25 x 10.5 inches.
  EXPECT_EQ(m.boxes().height, "10.500");
  EXPECT_EQ(m.boxes().width, "5.250");
  // The height allows 3150 / 2000 = 1.575; the width alone would allow 2400 / 1000 = 2.4, too tall
  // for the sheet.
  EXPECT_EQ(m.boxes().scale, "157.50");
  EXPECT_TRUE(m.boxes().center);
  EXPECT_EQ(m.boxes().left, "1.375");
  EXPECT_EQ(m.boxes().top, "0.000");
  EXPECT_FALSE(m.sizeEnabled());
  EXPECT_FALSE(m.centerEnabled());
  // Off again: the typed size comes back.
  m.fitPageClicked(false);
  EXPECT_EQ(m.boxes().width, "3.333");
  EXPECT_EQ(m.boxes().scale, "100.00");
}

TEST(PrintSetupModelTest, AUnitChangeGoesThroughWholePagePixels) {
  PrintSetupModel m(noSavingPaper(), QSize(1200, 1800), kSheet);
  ASSERT_FALSE(m.edited(PrintField::Width, "4"));
  EXPECT_FALSE(m.unitChanged(PrintField::Width, kUnitMillimetre));
  EXPECT_EQ(m.boxes().width, "101.6");
  EXPECT_EQ(m.boxes().widthUnit, kUnitMillimetre);
  // 0.125 inch is 37.5 page pixels, yet the box shows the exact 0.125 x 25.4 = 3.175; the 4 inches
  // above are a whole 1200 pixels.
  EXPECT_FALSE(m.unitChanged(PrintField::Bleed, kUnitMillimetre));
  EXPECT_EQ(m.boxes().bleed, "3.175");
}

struct MessageCase {
  PrintField field;
  const char* text;
  const char* message;
};

class PrintSetupMessageTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(PrintSetupMessageTest, ABadValueIsSaidAndTheBoxKeepsIt) {
  const MessageCase& c = GetParam();
  PrintSetupModel m(noSavingPaper(), QSize(1200, 1800), kSheet);
  const auto message = m.edited(c.field, c.text);
  ASSERT_TRUE(message);
  // Compared character for character, so rewording a message in the model means changing the case
  // table too.
  EXPECT_EQ(message->text, c.message);
  EXPECT_EQ(message->focus, c.field);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, PrintSetupMessageTest,
    ::testing::Values(MessageCase{PrintField::Scale, "0", "Scale value must be greater than 0."},
                      MessageCase{PrintField::Scale, "x", "Scale value requires a number."},
                      MessageCase{PrintField::Height, "-1", "Height can not be less than 0"},
                      MessageCase{PrintField::Width, "", "Width value requires a number."},
                      MessageCase{PrintField::Top, "1,5", "Top value requires a number."},
                      MessageCase{PrintField::Left, "a", "Left value requires a number."},
                      MessageCase{PrintField::Bleed, "-0.1", "Bleed must great than 0."}));

TEST(PrintSetupModelTest, AUnitChangeOfABoxWithoutANumberKeepsTheUnit) {
  PrintSetupModel m(noSavingPaper(), QSize(1200, 1800), kSheet);
  // The message is ignored here: the bad text stays in the box, and the unit change then has to
  // parse it.
  m.edited(PrintField::Top, "abc");
  const auto message = m.unitChanged(PrintField::Top, kUnitMillimetre);
  ASSERT_TRUE(message);
  EXPECT_EQ(message->text, "Top value requires a number.");
  EXPECT_EQ(m.boxes().topUnit, kUnitInch);
  EXPECT_FALSE(m.preview());
}

TEST(PrintSetupModelTest, CommitKeepsWhatTheBoxesSay) {
  PrintSetupModel m(noSavingPaper(), QSize(1200, 1800), kSheet);
  // Centring goes off first; otherwise the later scale edit would recentre the copy and replace
  // the typed top of 0.5.
  m.centerClicked(false);
  m.edited(PrintField::Top, "0.5");
  m.edited(PrintField::Scale, "50");
  m.savePaperClicked(true);
  ASSERT_FALSE(m.commit());
  const PrintSettings& s = m.settings();
  EXPECT_DOUBLE_EQ(s.Top, 0.5);
  EXPECT_DOUBLE_EQ(s.Width, 2);
  EXPECT_DOUBLE_EQ(s.Height, 3);
  EXPECT_DOUBLE_EQ(s.Scale, 50);
  EXPECT_FALSE(s.Center);
  EXPECT_TRUE(s.SavePaper);

  m.edited(PrintField::Bleed, "none");
  const auto message = m.commit();
  ASSERT_TRUE(message);
  EXPECT_EQ(message->text, "Bleed value requires a number.");
  EXPECT_DOUBLE_EQ(m.settings().Bleed, 0.125);  // the last committed value stays
}

}  // namespace
}  // namespace fotelle
