#pragma once

#include "core/print_settings.h"

#include <QRect>
#include <QSize>
#include <QSizeF>

#include <vector>

namespace fotelle {

// A printer as the layouts see it, read before every layout: resolution in
// device pixels per inch, the whole sheet, the printable area and its offset,
// all in device pixels.
struct PrinterGeometry {
  double dpiX = 300, dpiY = 300;
  double physW = 0, physH = 0;
  double printW = 0, printH = 0;
  double offX = 0, offY = 0;

  // The non-printable margins in inches.
  double leftMargin() const { return offX / dpiX; }
  double topMargin() const { return offY / dpiY; }
  double rightMargin() const { return (physW - printW) / dpiX - leftMargin(); }
  double bottomMargin() const { return (physH - printH) / dpiY - topMargin(); }
  // The printable area in inches (the sheet of every layout; positions are
  // measured from its top-left corner, the printer's drawing origin).
  double sheetWidth() const { return physW / dpiX - leftMargin() - rightMargin(); }
  double sheetHeight() const { return physH / dpiY - topMargin() - bottomMargin(); }
  // The printable area in device pixels.
  QSize deviceSize() const;
  // The printable area in page pixels (300 per inch), as the dialog uses it.
  QSizeF pagePixels() const;
};

// Whether the copies of a layout show what they should.
enum class PrintFit {
  Fits,
  Empty,    // a print size of 0 (or less) would print nothing
  Cut,      // part of a copy lies outside the printable area and is cut off
  Outside,  // the copy lies wholly outside the printable area: a blank sheet
};

// The copies of a print job, sheet by sheet, in device pixels from the
// printable area's top-left corner.
struct SheetLayout {
  int columns = 1, rows = 1;
  // Copies the printer makes of each sheet (Saving Paper Mode places the
  // copies itself and asks for 1).
  int printerCopies = 1;
  std::vector<std::vector<QRect>> sheets;
  // The bleed around each copy, device pixels, for crop marks at the trim.
  double bleedX = 0, bleedY = 0;
  PrintFit fit = PrintFit::Fits;

  int sheetCount() const { return int(sheets.size()); }
};

// Saving Paper Mode: `copies` copies of cw x ch device pixels placed row by
// row, column by column over an area of areaW x areaH device pixels, each
// centred in its cell; as many sheets as the copies need (at least one).
// Columns and rows are at least 1, so a copy larger than the area or a size
// of 0 still gives one copy per sheet (and says so in `fit`).
SheetLayout TiledLayout(double areaW, double areaH, double cw, double ch, int copies);

// One copy at `rect` on one sheet; the printer prints it `copies` times.
SheetLayout SingleLayout(const QRect& rect, QSizeF area, int copies);

// The values the dialog commits, all in inches.
struct PrintPlacement {
  double top = 0, left = 0, width = 0, height = 0, bleed = 0;
  bool savePaper = false;
};

// The print size (inches) of a picture under the stored settings: Width and
// Height when set, else the natural size.
QSizeF PrintSizeInches(const PrintSettings& settings, QSize picture);

// Gives Width and Height the picture's natural size (pixels / 300) in their
// units where they are 0.
void FillNaturalSize(PrintSettings& settings, QSize picture);

// Direct print with the stored settings and `copies` copies. With Saving
// Paper Mode the copies are tiled at Width x Height plus the bleed; without
// it one copy at Scale (or fitted to the sheet), centred or at Top/Left.
SheetLayout DirectPrintLayout(const PrinterGeometry& printer, const PrintSettings& settings,
                              QSize picture, int copies);

// Printing from the Print Setup dialog with its committed values.
SheetLayout DialogPrintLayout(const PrinterGeometry& printer, const PrintPlacement& placement,
                              int copies);

// The dialog's sheet preview inside a square panel of `panel` pixels: the
// sheet's rectangle and every cell of the layout (all of them, whatever copy
// count will be printed), in panel pixels. `sheet` is PW x PH page pixels.
struct SheetPreview {
  QRect sheet;
  std::vector<QRect> copies;
  PrintFit fit = PrintFit::Fits;
};
SheetPreview SheetPreviewLayout(QSizeF sheet, const PrintPlacement& placement, int panel = 265);

}  // namespace fotelle
