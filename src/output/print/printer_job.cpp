#include "output/print/printer_job.h"

#include "output/pdf_export.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace fotelle {

PrinterGeometry ReadPrinterGeometry(const QPrinter& printer) {
  return GeometryOfPageLayout(printer.pageLayout(), printer.resolution());
}

bool HasPrinter() {
  return !QPrinterInfo::availablePrinterNames().isEmpty();
}

bool PrintSheets(QPrinter& printer, const QImage& picture, const SheetLayout& layout,
                 bool cropMarks) {
  const int dialogCopies = printer.copyCount();
  printer.setDocName(QString::fromLatin1(kPrintJobTitle));
  printer.setCopyCount(layout.printerCopies);
  SheetMarks marks;
  marks.cropMarks = cropMarks;
  marks.dpiX = marks.dpiY = printer.resolution();
  const bool printed = PaintSheets(printer, PrintablePicture(picture), layout, marks);
  printer.setCopyCount(dialogCopies);
  return printed;
}

}  // namespace fotelle
