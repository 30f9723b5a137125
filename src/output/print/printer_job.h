#pragma once

#include "output/print_geometry.h"
#include "output/sheet_painter.h"

#include <QImage>
#include <QString>

class QPrinter;

namespace fotelle {

// The title of a print job: the project's name, so print queues (and the
// files a PDF printer writes) tell jobs apart; `untitled` for a page never
// saved.
QString PrintJobTitle(const QString& projectPath, const QString& untitled);

// The printer's resolution, sheet and printable area as of now (its paper
// and orientation may have changed in the page setup dialog).
PrinterGeometry ReadPrinterGeometry(const QPrinter& printer);

// Whether the system knows any printer.
bool HasPrinter();

// Prints the sheets of `layout` as the job `title`. The printer prints each
// sheet `layout.printerCopies` times: Saving Paper Mode places its copies
// itself and asks for 1. The printer's copy count as the print dialog left it
// is given back afterwards. False when the printer cannot start the job.
bool PrintSheets(QPrinter& printer, const QImage& picture, const SheetLayout& layout,
                 bool cropMarks, const QString& title);

}  // namespace fotelle
