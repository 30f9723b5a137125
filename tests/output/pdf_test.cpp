// PDF files as a print shop gets them, read back with poppler: page sizes in
// points, the picture at 300 pixels per inch without loss, copies placed as
// on paper; and the printer path through a PDF printer.

#include "imaging/picture_error.h"
#include "output/pdf_export.h"
#include "output/pdf_reader.h"
#include "output/print/printer_job.h"
#include "output/print_pdf.h"
#include "support/test_pictures.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fotelle::test {
namespace {

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);

// Red as a renderer gives it back when it shrinks the page (254 for 255).
bool reddish(QRgb c) {
  return qRed(c) > 240 && qGreen(c) < 16 && qBlue(c) < 16;
}

class PdfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!havePoppler()) GTEST_SKIP() << "poppler-utils (pdfinfo, pdfimages, pdftoppm) missing";
  }
  QTemporaryDir dir;
};

// Red on the left half, blue on the right.
Bitmap32 twoColours(int w, int h) {
  QImage picture(w, h, QImage::Format_ARGB32);
  picture.fill(kRed);
  QPainter(&picture).fillRect(w / 2, 0, w - w / 2, h, kBlue);
  return Bitmap32(picture);
}

TEST_F(PdfTest, ThePageAtItsPhysicalSizeWithThePictureAt300Ppi) {
  const QString file = dir.filePath("page.pdf");
  PrintPdfOptions lossless;
  lossless.pictures = PdfPictures::Lossless;
  WritePrintPdf(file, twoColours(600, 450), lossless);
  EXPECT_EQ(pdfPageCount(file), 1);
  EXPECT_EQ(pdfPageSize(file), QSizeF(144, 108));  // 2 x 1.5 inches
  const std::vector<PdfImage> images = pdfImages(file);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].width, 600);
  EXPECT_EQ(images[0].height, 450);
  EXPECT_EQ(images[0].xPpi, 300);
  EXPECT_EQ(images[0].yPpi, 300);
  EXPECT_EQ(images[0].encoding, "image");  // Flate: no loss
  const QImage page = pdfPageImage(file, 1, 300);
  ASSERT_EQ(page.size(), QSize(600, 450));
  EXPECT_EQ(page.pixel(10, 10), kRed);
  EXPECT_EQ(page.pixel(290, 440), kRed);
  EXPECT_EQ(page.pixel(310, 10), kBlue);
  EXPECT_EQ(page.pixel(590, 440), kBlue);
}

// A PDF for a print shop: TrimBox the page, BleedBox the trim with the bleed,
// MediaBox around both and the crop marks; the picture with its bleed at 300
// pixels per inch, its edges mirrored; the output intent and metadata a
// preflight asks for; qpdf finds nothing wrong.
TEST_F(PdfTest, APrintPdfCarriesItsBoxesBleedOutputIntentAndMetadata) {
  if (QStandardPaths::findExecutable("qpdf").isEmpty()) GTEST_SKIP() << "qpdf missing";
  const Bitmap32 page = twoColours(600, 450);  // 2 x 1.5 inches: 144 x 108 points
  struct Case {
    const char* name;
    double bleed;
    int bleedPixels;
    bool marks;
    PdfPictures pictures;
  } cases[] = {
      {"none", 0, 0, false, PdfPictures::Lossless},
      {"3 mm", 3 / 25.4, 35, true, PdfPictures::Lossless},
      {"1/8 in", 0.125, 38, false, PdfPictures::Jpeg},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = dir.filePath(QString("print %1.pdf").arg(c.bleedPixels));
    PrintPdfOptions o;
    o.bleedInches = c.bleed;
    o.cropMarks = c.marks;
    o.pictures = c.pictures;
    o.title = QString::fromUtf8("Grüße");
    WritePrintPdf(file, page, o);
    EXPECT_EQ(qpdfCheck(file), "");

    std::map<QString, QRectF> boxes = pdfBoxes(file);
    const QRectF media = boxes["MediaBox"], bleed = boxes["BleedBox"], trim = boxes["TrimBox"];
    EXPECT_NEAR(trim.width(), 144, 0.01);
    EXPECT_NEAR(trim.height(), 108, 0.01);
    const double bleedPoints = c.bleedPixels * 0.24;
    EXPECT_NEAR(bleed.width(), 144 + 2 * bleedPoints, 0.01);
    EXPECT_NEAR(trim.left() - bleed.left(), bleedPoints, 0.01);
    EXPECT_NEAR(trim.top() - bleed.top(), bleedPoints, 0.01);
    EXPECT_TRUE(media.contains(bleed) && bleed.contains(trim));
    EXPECT_EQ(media.width() > bleed.width() + 20, c.marks) << "room for the marks";

    const std::vector<PdfImage> images = pdfImages(file);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].encoding, c.pictures == PdfPictures::Jpeg ? "jpeg" : "image");
    EXPECT_EQ(images[0].xPpi, 300);
    EXPECT_EQ(images[0].yPpi, 300);
    const QImage picture = pdfFirstImage(file);
    ASSERT_EQ(picture.size(), QSize(600 + 2 * c.bleedPixels, 450 + 2 * c.bleedPixels));
    if (c.pictures == PdfPictures::Lossless && c.bleedPixels > 0) {
      // The bleed mirrors the page's edge: red on the left, blue on the right.
      const int b = c.bleedPixels;
      for (int k : {0, b / 2, b - 1}) {
        EXPECT_EQ(picture.pixel(b - 1 - k, 100), picture.pixel(b + k, 100));
        EXPECT_EQ(picture.pixel(b + 600 + k, 100), picture.pixel(b + 599 - k, 100));
      }
      EXPECT_EQ(picture.pixel(0, 0), kRed);
      EXPECT_EQ(picture.pixel(picture.width() - 1, 0), kBlue);
    }

    const QByteArray bytes = test::readFile(file);
    EXPECT_TRUE(bytes.startsWith("%PDF-1.6"));
    for (const char* key :
         {"/OutputIntents", "/GTS_PDFX", "/DestOutputProfile", "/Trapped",
          "/GTS_PDFXVersion (PDF/X-4)", "<pdfxid:GTS_PDFXVersion>PDF/X-4", "<pdf:Trapped>False"}) {
      EXPECT_TRUE(bytes.contains(key)) << key;
    }
    EXPECT_TRUE(bytes.contains(QString::fromUtf8("Grüße").toUtf8())) << "the title in the XMP";
    EXPECT_FALSE(bytes.contains("/Encrypt"));
    EXPECT_EQ(pdfPageCount(file), 1);
  }
}

TEST_F(PdfTest, ABleedOutOfRangeIsRefusedAndWritesNothing) {
  const QString file = dir.filePath("too much.pdf");
  for (double bleed : {-0.1, 2.5}) {
    PrintPdfOptions o;
    o.bleedInches = bleed;
    try {
      WritePrintPdf(file, twoColours(60, 45), o);
      ADD_FAILURE() << bleed << " written";
    } catch (const PictureError& e) {
      EXPECT_NE(std::string(e.what()).find("bleed"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(QFile::exists(file));
  }
  EXPECT_DOUBLE_EQ(BleedInchesOf("3mm").value_or(-1), 3 / 25.4);
  EXPECT_EQ(BleedInchesOf(" 0.125in").value_or(-1), 0.125);
  EXPECT_EQ(BleedInchesOf("none").value_or(-1), 0);
  for (const char* bad : {"3", "-1mm", "3 furlongs", "60mm", ""}) {
    EXPECT_FALSE(BleedInchesOf(bad)) << bad;
  }
}

TEST_F(PdfTest, APathThatCannotBeWrittenIsNamedAndLeavesNothing) {
  const QString file = dir.filePath("missing folder/page.pdf");
  try {
    WritePrintPdf(file, twoColours(60, 45), {});
    FAIL() << "no error";
  } catch (const PictureError& e) {
    EXPECT_NE(QString::fromStdString(e.what()).indexOf(file), -1) << e.what();
  }
  EXPECT_FALSE(QFile::exists(file));
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(PdfTest, APdfPrinterGetsTheCopiesOfSavingPaperModeOnOneSheet) {
  const QString file = dir.filePath("printed.pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(file);
  printer.setResolution(300);
  printer.setPageSize(QPageSize(QPageSize::Letter));
  printer.setPageMargins(QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
  printer.setCopyCount(5);
  const PrinterGeometry geometry = ReadPrinterGeometry(printer);
  ASSERT_DOUBLE_EQ(geometry.sheetWidth(), 8);
  ASSERT_DOUBLE_EQ(geometry.sheetHeight(), 10.5);
  // A 2 x 3 inch page (600 x 900 pixels) and its bleed: copies of 2.25 x 3.25
  // inches, the page itself at 300 pixels per inch.
  const PrintPlacement placement{0, 0, 2, 3, 0.125, true};
  const SheetLayout layout = DialogPrintLayout(geometry, placement, printer.copyCount());
  ASSERT_EQ(layout.sheetCount(), 1);
  ASSERT_TRUE(PrintSheets(printer, twoColours(600, 900).image(), layout, false, "sheet"));
  EXPECT_EQ(printer.copyCount(), 5);  // given back as the print dialog left it

  EXPECT_EQ(pdfPageCount(file), 1);
  EXPECT_EQ(pdfPageSize(file), QSizeF(612, 792));
  const std::vector<PdfImage> images = pdfImages(file);
  ASSERT_FALSE(images.empty());
  EXPECT_EQ(images[0].width, 600);
  EXPECT_EQ(images[0].xPpi, 300);
  EXPECT_EQ(images[0].yPpi, 300);
  // At 30 dpi: the printable area starts 7.5 pixels in; cells of 80 x 105.
  const QImage page = pdfPageImage(file, 1, 30);
  for (int i = 0; i < 9; ++i) {
    const QPoint redPart(8 + 80 * (i % 3) + 40 - 15, 8 + 105 * (i / 3) + 52);
    const QRgb seen = page.pixel(redPart);
    if (i < 5) {
      EXPECT_TRUE(reddish(seen)) << "copy " << i;
    } else {
      EXPECT_EQ(seen, qRgb(255, 255, 255)) << "cell " << i;
    }
  }
}

TEST_F(PdfTest, SheetsOnTheirPaperWithCropMarks) {
  const QString file = dir.filePath("sheets.pdf");
  const QPageLayout paper(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                          QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
  const PrinterGeometry geometry = GeometryOfPageLayout(paper, 300);
  const SheetLayout layout = DialogPrintLayout(geometry, {0, 0, 4, 6, 0.125, true}, 3);
  ASSERT_EQ(layout.sheetCount(), 3);
  SheetMarks marks;
  marks.cropMarks = true;
  WriteSheetsPdf(file, twoColours(1200, 1800).image(), layout, paper, 300, marks);
  EXPECT_EQ(pdfPageCount(file), 3);
  EXPECT_EQ(pdfPageSize(file, 3), QSizeF(612, 792));
  const std::vector<PdfImage> images = pdfImages(file);
  ASSERT_FALSE(images.empty());
  EXPECT_EQ(images[0].xPpi, 300);
}

}  // namespace
}  // namespace fotelle::test
