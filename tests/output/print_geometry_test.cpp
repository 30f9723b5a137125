// The print geometry with the numbers a user checks on paper: sizes at 300
// pixels per inch, bleed, copies per sheet and sheets per job.

#include "output/print_geometry.h"

#include <gtest/gtest.h>

namespace fotelle {
namespace {

// A printer at `dpi` whose printable area is w x h inches, a quarter inch in
// from the top-left of a sheet a half inch larger.
PrinterGeometry printerWithArea(double w, double h, double dpi = 300) {
  PrinterGeometry g;
  g.dpiX = g.dpiY = dpi;
  g.physW = (w + 0.5) * dpi;
  g.physH = (h + 0.5) * dpi;
  g.printW = w * dpi;
  g.printH = h * dpi;
  g.offX = g.offY = 0.25 * dpi;
  return g;
}

TEST(PrinterGeometryTest, ThePrintableAreaIsTheSheetOfEveryLayout) {
  const PrinterGeometry g = printerWithArea(8, 10.5, 600);
  EXPECT_DOUBLE_EQ(g.leftMargin(), 0.25);
  EXPECT_DOUBLE_EQ(g.rightMargin(), 0.25);
  EXPECT_DOUBLE_EQ(g.sheetWidth(), 8);
  EXPECT_DOUBLE_EQ(g.sheetHeight(), 10.5);
  EXPECT_EQ(g.deviceSize(), QSize(4800, 6300));
  EXPECT_EQ(g.pagePixels(), QSizeF(2400, 3150));
}

TEST(DirectPrintTest, APageOf1200x1800PrintsAt4x6InchesPlusTheBleed) {
  PrintSettings s;
  s.SavePaper = false;
  s.Center = false;
  s.Left = 0.5;
  s.Top = 1;
  const SheetLayout layout = DirectPrintLayout(printerWithArea(8, 10.5), s, QSize(1200, 1800), 3);
  ASSERT_EQ(layout.sheetCount(), 1);
  ASSERT_EQ(layout.sheets[0].size(), 1u);
  // 4.25 x 6.25 inches at 300 dpi; the top-left corner stays at the position.
  EXPECT_EQ(layout.sheets[0][0], QRect(150, 300, 1275, 1875));
  EXPECT_EQ(layout.printerCopies, 3);  // the printer makes the copies
  EXPECT_EQ(layout.fit, PrintFit::Fits);
}

TEST(DirectPrintTest, ScaleAndCentreTheCopyWithItsBleed) {
  PrintSettings s;
  s.SavePaper = false;
  s.Scale = 50;
  const SheetLayout layout = DirectPrintLayout(printerWithArea(8, 10), s, QSize(1200, 1800), 1);
  // 2 x 3 inches plus 0.125 on every side, centred on the 8 x 10 inch area.
  EXPECT_EQ(layout.sheets[0][0], QRect(862, 1012, 675, 975));
}

TEST(DirectPrintTest, FitPageKeepsTheShapeAndTheBleedOnTheSheet) {
  PrintSettings s;
  s.SavePaper = false;
  s.FitPage = true;
  s.Bleed = 0;
  const SheetLayout layout = DirectPrintLayout(printerWithArea(8, 10), s, QSize(1200, 1800), 1);
  // A 2:3 picture on 8 x 10 inches fills the height: 6.667 x 10 inches.
  EXPECT_EQ(layout.sheets[0][0], QRect(200, 0, 2000, 3000));
}

struct TilingCase {
  const char* name;
  double w, h;  // picture inches
  int copies;
  int columns, rows;
  std::vector<int> perSheet;
};

class SavingPaperTest : public ::testing::TestWithParam<TilingCase> {};

TEST_P(SavingPaperTest, CopiesFillSheetsRowByRow) {
  const TilingCase& c = GetParam();
  PrintSettings s;
  s.Width = c.w;
  s.Height = c.h;
  const SheetLayout layout =
      DirectPrintLayout(printerWithArea(8, 10.5), s, QSize(1200, 1800), c.copies);
  EXPECT_EQ(layout.columns, c.columns);
  EXPECT_EQ(layout.rows, c.rows);
  EXPECT_EQ(layout.printerCopies, 1);
  ASSERT_EQ(layout.sheetCount(), int(c.perSheet.size()));
  for (size_t i = 0; i < c.perSheet.size(); ++i) {
    EXPECT_EQ(int(layout.sheets[i].size()), c.perSheet[i]) << "sheet " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, SavingPaperTest,
    ::testing::Values(TilingCase{"FourBySixOnePerSheet", 4, 6, 2, 1, 1, {1, 1}},
                      TilingCase{"TwoByThreeNinePerSheet", 2, 3, 10, 3, 3, {9, 1}},
                      TilingCase{"OneCopyOneSheet", 2, 3, 1, 3, 3, {1}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(SavingPaperTest, EachCopyIsCentredInItsCell) {
  PrintSettings s;
  s.Width = 2;
  s.Height = 3;
  const SheetLayout layout = DirectPrintLayout(printerWithArea(8, 10.5), s, QSize(600, 900), 9);
  // Cells of 800 x 1050 device pixels; copies of 675 x 975.
  EXPECT_EQ(layout.sheets[0][0], QRect(62, 38, 675, 975));
  EXPECT_EQ(layout.sheets[0][1], QRect(862, 38, 675, 975));
  EXPECT_EQ(layout.sheets[0][3], QRect(62, 1088, 675, 975));
  EXPECT_DOUBLE_EQ(layout.bleedX, 37.5);
}

struct FaultCase {
  const char* name;
  double width, height, bleed;
  PrintFit fit;
};

class PrintFaultTest : public ::testing::TestWithParam<FaultCase> {};

// Sizes of 0, bleeds larger than the sheet and pictures larger than the
// printable area never divide by zero, always give a sheet, and say what
// will not print as shown.
TEST_P(PrintFaultTest, AtLeastOneSheetAndTheFitSaid) {
  const FaultCase& c = GetParam();
  for (const bool savePaper : {true, false}) {
    PrintPlacement p{0, 0, c.width, c.height, c.bleed, savePaper};
    const SheetLayout layout = DialogPrintLayout(printerWithArea(8, 10.5), p, 5);
    EXPECT_GE(layout.sheetCount(), 1) << savePaper;
    EXPECT_GE(layout.columns, 1);
    EXPECT_GE(layout.rows, 1);
    EXPECT_EQ(layout.fit, c.fit) << savePaper;
    const SheetPreview preview = SheetPreviewLayout(QSizeF(2400, 3150), p);
    EXPECT_EQ(preview.fit, c.fit) << savePaper;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PrintFaultTest,
    ::testing::Values(FaultCase{"ZeroWidth", 0, 6, 0, PrintFit::Empty},
                      FaultCase{"ZeroHeight", 4, 0, 0, PrintFit::Empty},
                      FaultCase{"BleedLargerThanTheSheet", 4, 6, 20, PrintFit::Cut},
                      FaultCase{"LargerThanTheSheet", 12, 16, 0, PrintFit::Cut},
                      FaultCase{"Fits", 4, 6, 0.125, PrintFit::Fits}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(PrintFaultTest, APositionOffTheSheetIsSaid) {
  const PrintPlacement p{20, 20, 4, 6, 0, false};
  EXPECT_EQ(DialogPrintLayout(printerWithArea(8, 10.5), p, 1).fit, PrintFit::Outside);
}

TEST(SheetPreviewTest, TheSheetTakesThePanelsLongerSideAndEveryCellIsShown) {
  // An 8 x 10.5 inch sheet in a 265 pixel panel: 202 x 265, centred.
  const PrintPlacement p{0, 0, 2, 3, 0.125, true};
  const SheetPreview preview = SheetPreviewLayout(QSizeF(2400, 3150), p);
  EXPECT_EQ(preview.sheet, QRect(31, 0, 202, 265));
  ASSERT_EQ(preview.copies.size(), 9u);
  // Cell 800 x 1050 page pixels, copy 675 x 975 at 202 / 2400.
  EXPECT_EQ(preview.copies[0], QRect(31 + 5, 3, 57, 82));
}

TEST(SheetPreviewTest, WithoutSavingPaperOneCopyAtThePosition) {
  const PrintPlacement p{1, 0.5, 4, 6, 0.125, false};
  const SheetPreview preview = SheetPreviewLayout(QSizeF(3150, 2400), p);
  EXPECT_EQ(preview.sheet, QRect(0, 31, 265, 202));
  ASSERT_EQ(preview.copies.size(), 1u);
  EXPECT_EQ(preview.copies[0], QRect(13, 31 + 25, 107, 158));
}

}  // namespace
}  // namespace fotelle
