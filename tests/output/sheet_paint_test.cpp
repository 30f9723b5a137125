// A sheet painted onto a picture: the copies stand where the geometry says,
// the rest of the sheet stays white, crop marks sit on the trim lines.

#include "output/print_geometry.h"
#include "output/sheet_painter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace fotelle {
namespace {

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);

// A printer at 30 dots per inch with an 8 x 10.5 inch printable area.
PrinterGeometry smallPrinter() {
  PrinterGeometry g;
  g.dpiX = g.dpiY = 30;
  g.physW = g.printW = 240;
  g.physH = g.printH = 315;
  return g;
}

QImage sheetPicture(const SheetLayout& layout, const SheetMarks& marks = {}) {
  QImage sheet(240, 315, QImage::Format_RGB32);
  sheet.fill(kWhite);
  QImage picture(20, 30, QImage::Format_ARGB32);
  picture.fill(kRed);
  QPainter painter(&sheet);
  PaintSheet(painter, picture, layout, 0, marks);
  return sheet;
}

TEST(SheetPaintTest, CopiesStandInTheirCellsAndTheRestStaysWhite) {
  const PrintPlacement p{0, 0, 2, 3, 0.125, true};
  const SheetLayout layout = DialogPrintLayout(smallPrinter(), p, 5);
  ASSERT_EQ(layout.sheets[0].size(), 5u);
  const QImage sheet = sheetPicture(layout);
  // Three by three cells of 80 x 105 pixels, copies of 68 x 98 centred in
  // them; five copies fill the first row and two cells of the second.
  for (int i = 0; i < 9; ++i) {
    const QPoint centre(80 * (i % 3) + 40, 105 * (i / 3) + 52);
    EXPECT_EQ(sheet.pixel(centre), i < 5 ? kRed : kWhite) << "cell " << i;
  }
  EXPECT_EQ(sheet.pixel(5, 52), kWhite);  // between the cell's edge and its copy
  EXPECT_EQ(sheet.pixel(7, 5), kRed);     // the copy's top-left corner at (6, 4)
}

TEST(SheetPaintTest, CropMarksLieOnTheTrimOutsideTheCopy) {
  const PrintPlacement p{1, 1, 2, 3, 0.5, false};
  const SheetLayout layout = DialogPrintLayout(smallPrinter(), p, 1);
  SheetMarks marks;
  marks.cropMarks = true;
  marks.dpiX = marks.dpiY = 30;
  const QImage sheet = sheetPicture(layout, marks);
  // The copy spans 30..120 x 30..150; the trim is 15 pixels inside it. A mark
  // runs left of the copy on the trim's top line, 2 to 6 pixels away.
  const QRect copy = layout.sheets[0][0];
  ASSERT_EQ(copy, QRect(30, 30, 90, 120));
  int darkest = 255;
  for (int y = copy.top() + 14; y <= copy.top() + 16; ++y) {
    darkest = std::min(darkest, qRed(sheet.pixel(copy.left() - 4, y)));
  }
  EXPECT_LT(darkest, 128);
  EXPECT_EQ(sheet.pixel(copy.left() - 4, copy.top() + 40), kWhite);
  EXPECT_EQ(sheet.pixel(copy.center()), kRed);
}

// The trim shows the picture at one scale; the bleed continues it by
// mirroring its edges; a trim of another shape shows the picture's middle.
TEST(SheetPaintTest, TheBleedMirrorsTheEdgesAndKeepsTheShape) {
  // Columns of two blue, four red, two green; each picture pixel becomes
  // 10 x 10 sheet pixels in a trim of 80 x 20.
  QImage picture(8, 2, QImage::Format_RGB32);
  picture.fill(kRed);
  const QRgb blue = qRgb(0, 0, 255), green = qRgb(0, 255, 0);
  for (int y = 0; y < 2; ++y) {
    for (int x : {0, 1}) picture.setPixel(x, y, blue);
    for (int x : {6, 7}) picture.setPixel(x, y, green);
  }
  struct Case {
    const char* name;
    QRectF copy;  // with a bleed of 5 pixels on each side
    std::vector<std::pair<QPoint, QRgb>> seen;
  } cases[] = {
      {"picture's shape",
       QRectF(10, 10, 90, 30),
       {{{17, 25}, blue},   // the trim's left edge
        {{12, 25}, blue},   // the bleed on its left: the edge mirrored
        {{92, 25}, green},  // the trim's right edge
        {{98, 25}, green},  // and its bleed
        {{12, 12}, blue},   // a corner of the bleed
        {{55, 12}, kRed},   // the bleed above the middle
        {{8, 25}, kWhite},  // outside the copy
        {{102, 25}, kWhite}}},
      {"a narrower trim shows the middle",
       QRectF(10, 10, 30, 30),  // a trim of 20 x 20: columns 3 and 4
       {{{20, 25}, kRed}, {{12, 25}, kRed}, {{38, 25}, kRed}}},
  };
  for (const Case& c : cases) {
    QImage sheet(110, 50, QImage::Format_RGB32);
    sheet.fill(kWhite);
    QPainter painter(&sheet);
    PaintCopy(painter, picture, c.copy, 5, 5);
    painter.end();
    for (const auto& [at, colour] : c.seen) {
      EXPECT_EQ(sheet.pixel(at), colour) << c.name << " at " << at.x() << "," << at.y();
    }
  }
}

TEST(SheetPaintTest, TransparentPartsGoToPaperAsWhite) {
  QImage picture(4, 4, QImage::Format_ARGB32);
  picture.fill(Qt::transparent);
  picture.setPixel(0, 0, kRed);
  const QImage printable = PrintablePicture(picture);
  EXPECT_FALSE(printable.hasAlphaChannel());
  EXPECT_EQ(printable.pixel(0, 0), kRed);
  EXPECT_EQ(printable.pixel(3, 3), kWhite);
}

}  // namespace
}  // namespace fotelle
