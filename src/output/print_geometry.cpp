/*
 * Works out where the copies of a picture go on a sheet, for printing and for the dialog's
 * preview. Sizes in inches, widened by the bleed on each side, become device pixels and then
 * either a grid of equal cells (TiledLayout) or one rectangle that the printer repeats
 * (SingleLayout). DirectPrintLayout starts from stored settings with units and DialogPrintLayout
 * from a placement in inches; SheetPreviewLayout uses the same cell and fit rules at page scale
 * and shrinks the result into a panel.
 */
#include "output/print_geometry.h"

#include "core/geometry.h"
#include "core/page_settings.h"
#include "core/units.h"

#include <algorithm>
#include <cmath>

namespace fotelle {

namespace {

// More columns or rows than this would only come from a size of a few device
// pixels; it keeps the count of rectangles bounded. The preview shows at most
// a cell per panel pixel.
constexpr double kMaxTiles = 10000;

// Device pixels are whole; below half a pixel a copy prints nothing.
constexpr double kLeastSize = 0.5;

// Size is rounded apart from position, so equal copies stay equally large wherever they lie in a
// grid.
QRect rounded(double x, double y, double w, double h) {
  return QRect(roundEven(x), roundEven(y), roundEven(w), roundEven(h));
}

// How many cells of `cell` fit along `area`: at least 1, also for a cell of 0
// or one larger than the area.
int cellsAlong(double area, double cell, double most) {
  // The comparisons are negated so that a NaN, for which they are false, also ends here with 1.
  if (!(cell >= kLeastSize) || !(area > 0)) return 1;
  // An area of 1000 holds 3 cells of 300; a cell of 1200 gives 0, raised to 1. Clamping comes
  // before the conversion, so a huge quotient cannot overflow the int.
  return int(std::clamp(std::trunc(area / cell), 1.0, most));
}

// A grid that shares the spare room evenly around its copies. Three copies 300 wide in an area of
// 1000 have a pitch of 333.3, so the first starts at 16.7 and the second at 350. A copy of 1200 in
// the same area starts at -100 and sticks out equally on both sides.
struct Cells {
  int columns = 1, rows = 1;
  double pitchX = 0, pitchY = 0;
  QRectF at(int column, int row, double cw, double ch) const {
    return QRectF(pitchX * column + (pitchX - cw) / 2, pitchY * row + (pitchY - ch) / 2, cw, ch);
  }
};

Cells cellsOf(double areaW, double areaH, double cw, double ch, double most = kMaxTiles) {
  Cells c;
  c.columns = cellsAlong(areaW, cw, most);
  c.rows = cellsAlong(areaH, ch, most);
  c.pitchX = areaW / c.columns;
  c.pitchY = areaH / c.rows;
  return c;
}

bool empty(double w, double h) {
  return !(w >= kLeastSize) || !(h >= kLeastSize);
}

PrintFit fitOf(const QRectF& copy, QSizeF area) {
  if (empty(copy.width(), copy.height())) return PrintFit::Empty;
  const QRectF sheet(QPointF(0, 0), area);
  // Half a pixel of tolerance on each side keeps arithmetic error from turning a copy of exactly
  // the sheet's size into a cut one.
  const QRectF inside = sheet.adjusted(-kLeastSize, -kLeastSize, kLeastSize, kLeastSize);
  if (inside.contains(copy)) return PrintFit::Fits;
  return sheet.intersects(copy) ? PrintFit::Cut : PrintFit::Outside;
}

double bleedInches(const PrintSettings& s) {
  return std::max(0.0, UnitToInches(s.BleedUnit, s.Bleed));
}

// The largest size of a wi x hi picture whose copy, with the bleed on every
// side, fits a sheet of sw x sh inches; the picture keeps its shape.
QSizeF fittedSize(double wi, double hi, double sw, double sh, double bleed) {
  if (!(wi > 0) || !(hi > 0)) return {};
  // The tighter side decides: a 4 x 6 picture on an 8 x 10 sheet with a bleed of 0.5 has the
  // scales 7 / 4 = 1.75 and 9 / 6 = 1.5, so it becomes 6 x 9 and takes 7 x 10 with its bleed.
  const double scale = std::min((sw - 2 * bleed) / wi, (sh - 2 * bleed) / hi);
  if (!(scale > 0)) return {};
  return {wi * scale, hi * scale};
}

}  // namespace

QSize PrinterGeometry::deviceSize() const {
  // The margins are in inches and the physical size in device pixels, hence the factor before
  // subtracting.
  return QSize(roundEven(physW - (leftMargin() + rightMargin()) * dpiX),
               roundEven(physH - (topMargin() + bottomMargin()) * dpiY));
}

QSizeF PrinterGeometry::pagePixels() const {
  return QSizeF(sheetWidth() * kPageDpi, sheetHeight() * kPageDpi);
}

SheetLayout TiledLayout(double areaW, double areaH, double cw, double ch, int copies) {
  SheetLayout layout;
  const int n = std::max(copies, 1);
  const Cells cells = cellsOf(areaW, areaH, cw, ch);
  layout.columns = cells.columns;
  layout.rows = cells.rows;
  // The first cell speaks for all: cells are alike, and a copy larger than the area along one side
  // has just one cell there.
  layout.fit = fitOf(cells.at(0, 0, cw, ch), QSizeF(areaW, areaH));
  if (layout.fit == PrintFit::Empty) {
    // An empty layout still has one sheet, with no rectangles on it.
    layout.sheets.resize(1);
    return layout;
  }
  const int perSheet = cells.columns * cells.rows;
  // Rounds up: 30 copies at 12 per sheet give (30 + 11) / 12 = 3 sheets, and the count in the
  // loops below leaves 6 on the last.
  const int sheets = (n + perSheet - 1) / perSheet;
  int placed = 0;
  for (int sheet = 0; sheet < sheets; ++sheet) {
    std::vector<QRect>& rects = layout.sheets.emplace_back();
    for (int row = 0; row < cells.rows && placed < n; ++row) {
      for (int column = 0; column < cells.columns && placed < n; ++column, ++placed) {
        const QRectF r = cells.at(column, row, cw, ch);
        rects.push_back(rounded(r.x(), r.y(), cw, ch));
      }
    }
  }
  return layout;
}

SheetLayout SingleLayout(const QRect& rect, QSizeF area, int copies) {
  SheetLayout layout;
  // Only one sheet is described however many copies are wanted; the printer makes the rest.
  layout.printerCopies = std::max(copies, 1);
  layout.fit = fitOf(QRectF(rect), area);
  layout.sheets.push_back(layout.fit == PrintFit::Empty ? std::vector<QRect>{}
                                                        : std::vector<QRect>{rect});
  return layout;
}

QSizeF PrintSizeInches(const PrintSettings& s, QSize picture) {
  // A side of 0 means not set and takes the picture's own size, 900 pixels being 3 inches at 300
  // per inch. Each side is decided alone, so setting just one changes the picture's shape.
  const double w =
      s.Width != 0 ? UnitToInches(s.WidthUnit, s.Width) : double(picture.width()) / kPageDpi;
  const double h =
      s.Height != 0 ? UnitToInches(s.HeightUnit, s.Height) : double(picture.height()) / kPageDpi;
  return {w, h};
}

void FillNaturalSize(PrintSettings& s, QSize picture) {
  if (s.Height == 0) s.Height = PixelsToUnit(picture.height(), s.HeightUnit);
  if (s.Width == 0) s.Width = PixelsToUnit(picture.width(), s.WidthUnit);
}

SheetLayout DirectPrintLayout(const PrinterGeometry& printer, const PrintSettings& s, QSize picture,
                              int copies) {
  const double wp = printer.sheetWidth(), hp = printer.sheetHeight();
  const double b = bleedInches(s);
  SheetLayout layout;
  // Tiles take their size from Width and Height, while a single copy takes the picture's own size
  // changed by Scale or FitPage.
  if (s.SavePaper) {
    const QSizeF size = PrintSizeInches(s, picture);
    layout =
        TiledLayout(wp * printer.dpiX, hp * printer.dpiY, printer.dpiX * (size.width() + 2 * b),
                    printer.dpiY * (size.height() + 2 * b), copies);
  } else {
    const double wi = double(picture.width()) / kPageDpi;
    const double hi = double(picture.height()) / kPageDpi;
    QSizeF size(wi * s.Scale / 100, hi * s.Scale / 100);
    if (s.FitPage) size = fittedSize(wi, hi, wp, hp, b);
    const double w = size.width(), h = size.height();
    // Centred is the copy with its bleed, as the dialog's preview shows it.
    const double x0 = s.Center ? (wp - w - 2 * b) / 2 : UnitToInches(s.LeftUnit, s.Left);
    const double y0 = s.Center ? (hp - h - 2 * b) / 2 : UnitToInches(s.TopUnit, s.Top);
    // The rectangle starts at the outer edge of the bleed, so Left and Top place that edge and not
    // the picture's. Centred on a sheet 8 inches wide, a copy of 6 with a bleed of 0.5 starts at
    // 0.5 and is 7 wide.
    const QRect rect = rounded(printer.dpiX * x0, printer.dpiY * y0, printer.dpiX * (w + 2 * b),
                               printer.dpiY * (h + 2 * b));
    layout = SingleLayout(rect, QSizeF(printer.deviceSize()), copies);
  }
  // The rectangles include the bleed; these say how much of each edge it takes, in device pixels.
  layout.bleedX = printer.dpiX * b;
  layout.bleedY = printer.dpiY * b;
  return layout;
}

SheetLayout DialogPrintLayout(const PrinterGeometry& printer, const PrintPlacement& p, int copies) {
  const QSize area = printer.deviceSize();
  // A negative bleed counts as none, as in bleedInches, so it cannot shrink the copy.
  const double b = std::max(0.0, p.bleed);
  const double cw = printer.dpiX * (p.width + 2 * b), ch = printer.dpiY * (p.height + 2 * b);
  SheetLayout layout;
  if (p.savePaper) {
    layout = TiledLayout(area.width(), area.height(), cw, ch, copies);
  } else {
    layout = SingleLayout(rounded(printer.dpiX * p.left, printer.dpiY * p.top, cw, ch),
                          QSizeF(area), copies);
  }
  layout.bleedX = printer.dpiX * b;
  layout.bleedY = printer.dpiY * b;
  return layout;
}

SheetPreview SheetPreviewLayout(QSizeF sheet, const PrintPlacement& p, int panel) {
  SheetPreview preview;
  const double pw = sheet.width(), ph = sheet.height();
  QSize size(panel, panel);
  if (pw > 0 && ph > 0) {
    // The longer side fills the panel: a 3000 x 2400 sheet in a panel of 200 becomes 200 x 160 and
    // starts 20 pixels down.
    if (pw > ph) {
      size.setHeight(roundEven(panel * ph / pw));
    } else {
      size.setWidth(roundEven(panel * pw / ph));
    }
  }
  preview.sheet = QRect(QPoint((panel - size.width()) / 2, (panel - size.height()) / 2), size);
  // A sheet without a size keeps the full square panel and returns before the divisions below.
  if (!(pw > 0) || !(ph > 0)) {
    preview.fit = PrintFit::Empty;
    return preview;
  }
  const double sx = size.width() / pw, sy = size.height() / ph;
  const QPoint origin = preview.sheet.topLeft();
  const double b = std::max(0.0, p.bleed);
  // Copies are measured in page pixels, the unit of `sheet`, and the fit is judged there; only
  // show() scales to the panel, so a small panel does not loosen the tolerance.
  const double cw = (p.width + 2 * b) * kPageDpi, ch = (p.height + 2 * b) * kPageDpi;
  const auto show = [&](const QRectF& r) {
    preview.copies.push_back(
        rounded(r.x() * sx, r.y() * sy, r.width() * sx, r.height() * sy).translated(origin));
  };
  if (p.savePaper) {
    const Cells cells = cellsOf(pw, ph, cw, ch, panel);
    preview.fit = fitOf(cells.at(0, 0, cw, ch), sheet);
    if (preview.fit == PrintFit::Empty) return preview;
    for (int row = 0; row < cells.rows; ++row) {
      for (int column = 0; column < cells.columns; ++column) show(cells.at(column, row, cw, ch));
    }
  } else {
    const QRectF copy(p.left * kPageDpi, p.top * kPageDpi, cw, ch);
    preview.fit = fitOf(copy, sheet);
    if (preview.fit != PrintFit::Empty) show(copy);
  }
  return preview;
}

}  // namespace fotelle
