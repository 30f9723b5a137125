/*
 * Connects a QPrinter to the sheet layouts: its geometry is read for laying out a job, and the
 * finished sheets are then painted on it. Resolution and paper must stay the same between the two
 * steps, as the layout is in device pixels.
 */
#include "output/print/printer_job.h"

#include "output/pdf_export.h"

#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

namespace fotelle {

PrinterGeometry ReadPrinterGeometry(const QPrinter& printer) {
  return GeometryOfPageLayout(printer.pageLayout(), printer.resolution());
}

QString PrintJobTitle(const QString& projectPath, const QString& untitled) {
  // Drops the folder and the last extension only: "trip.2024.abc" gives "trip.2024".
  return projectPath.isEmpty() ? untitled : QFileInfo(projectPath).completeBaseName();
}

bool HasPrinter() {
  return !QPrinterInfo::availablePrinterNames().isEmpty();
}

bool PrintSheets(QPrinter& printer, const QImage& picture, const SheetLayout& layout,
                 bool cropMarks, const QString& title) {
  const int dialogCopies = printer.copyCount();
  printer.setDocName(title);
  // The layout's count replaces the dialog's: five copies already placed on the sheets would
  // otherwise come out 25 times.
  printer.setCopyCount(layout.printerCopies);
  SheetMarks marks;
  marks.cropMarks = cropMarks;
  marks.dpiX = marks.dpiY = printer.resolution();
  const bool printed = PaintSheets(printer, PrintablePicture(picture), layout, marks);
  printer.setCopyCount(dialogCopies);
  return printed;
}

}  // namespace fotelle
