// Printing through a real print system: the tests' own CUPS daemon with a PDF
// queue. Each job goes out as the editor sends a direct print (the stored
// settings laid out on the printer's sheet), and the PDF the queue writes is
// read back: paper, copies, where the picture stands, its pixels per inch.

#include "output/pdf_reader.h"
#include "output/print/printer_job.h"
#include "output/print_system.h"

#include <QPageSize>
#include <QPrinter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace fotelle::test {
namespace {

class CupsPrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!havePrintSystem()) GTEST_SKIP() << "no test print system (run through ctest)";
    if (!havePoppler()) GTEST_SKIP() << "poppler-utils missing";
  }
};

TEST_F(CupsPrintTest, JobsComeOutAtTheirPaperPlaceShapeAndResolution) {
  // A 4 x 3 inch page at 300 pixels per inch.
  QImage picture(1200, 900, QImage::Format_RGB32);
  picture.fill(qRgb(200, 30, 30));
  struct Case {
    const char* title;
    QPageSize paper;
    QPageLayout::Orientation orientation;
    double scale;  // percent; 0 fits the page to the sheet
    double bleed;  // inches
    int copies;
  } cases[] = {
      {"letter-portrait", QPageSize(QPageSize::Letter), QPageLayout::Portrait, 100, 0, 1},
      {"a4-landscape-bleed", QPageSize(QPageSize::A4), QPageLayout::Landscape, 100, 0.125, 1},
      // Three quarters: 400 pixels per inch, below what the queue's PDF
      // writer resamples (it takes pictures over 450 down to 300).
      {"a5-three-quarters-3mm-two-copies", QPageSize(QPageSize::A5), QPageLayout::Portrait, 75,
       3 / 25.4, 2},
      {"8x10-landscape-fitted", QPageSize(QSizeF(8, 10), QPageSize::Inch), QPageLayout::Landscape,
       0, 0.125, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    QPrinter printer(QPrinter::HighResolution);
    ASSERT_EQ(printer.printerName(), printQueue());
    printer.setPageSize(c.paper);
    printer.setPageOrientation(c.orientation);
    printer.setCopyCount(c.copies);
    PrintSettings settings;
    settings.SavePaper = false;
    settings.Center = true;
    settings.FitPage = c.scale == 0;
    settings.Scale = c.scale == 0 ? 100 : c.scale;
    settings.Bleed = c.bleed;
    settings.BleedUnit = 0;  // inches
    const PrinterGeometry sheet = ReadPrinterGeometry(printer);
    const SheetLayout layout = DirectPrintLayout(sheet, settings, picture.size(), c.copies);
    ASSERT_EQ(layout.fit, PrintFit::Fits);
    const QStringList before = printedFiles();
    ASSERT_TRUE(PrintSheets(printer, picture, layout, false, c.title));
    const QString file = waitForPrintedFile(before);
    ASSERT_FALSE(file.isEmpty()) << "the queue wrote nothing";
    EXPECT_TRUE(file.contains(c.title)) << file.toStdString();

    // The paper, turned as the printer turns a landscape job.
    const QSizeF paper = c.paper.size(QPageSize::Point);
    const QSizeF page = pdfPageSize(file);
    EXPECT_NEAR(std::min(page.width(), page.height()), std::min(paper.width(), paper.height()), 1);
    EXPECT_NEAR(std::max(page.width(), page.height()), std::max(paper.width(), paper.height()), 1);
    EXPECT_EQ(pdfPageCount(file), c.copies);

    // The trim at the asked size: 4 x 3 inches at the scale, or the largest
    // that fits the sheet with its bleed; the picture's pixels per inch follow.
    const double sheetW = sheet.sheetWidth(), sheetH = sheet.sheetHeight();
    const double trimW = c.scale != 0
                             ? 4 * c.scale / 100
                             : std::min(sheetW - 2 * c.bleed, (sheetH - 2 * c.bleed) * 4 / 3);
    const double trimH = trimW * 3 / 4;
    const std::vector<PdfImage> images = pdfImages(file);
    ASSERT_FALSE(images.empty());
    const PdfImage main = *std::max_element(images.begin(), images.end(), [](auto& a, auto& b) {
      return a.width * a.height < b.width * b.height;
    });
    EXPECT_EQ(main.width, 1200);
    EXPECT_NEAR(main.xPpi, 1200 / trimW, 1);
    EXPECT_EQ(main.xPpi, main.yPpi) << "the shape is kept";

    // Centred, trim and bleed inked, turned with the page.
    constexpr int dpi = 50;
    const QImage shown = pdfPageImage(file, 1, dpi);
    const QRect ink = inkBounds(shown);
    const bool turned = (page.width() > page.height()) != (sheetW > sheetH);
    const double inkW = (turned ? trimH : trimW) + 2 * c.bleed;
    const double inkH = (turned ? trimW : trimH) + 2 * c.bleed;
    EXPECT_NEAR(ink.width(), inkW * dpi, 2);
    EXPECT_NEAR(ink.height(), inkH * dpi, 2);
    EXPECT_NEAR(ink.center().x(), shown.width() / 2.0, 2);
    EXPECT_NEAR(ink.center().y(), shown.height() / 2.0, 2);
  }
}

}  // namespace
}  // namespace fotelle::test
