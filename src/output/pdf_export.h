#pragma once

#include "core/document.h"
#include "imaging/bitmap32.h"
#include "output/print_geometry.h"
#include "output/print_pdf.h"
#include "output/sheet_painter.h"

#include <QImage>
#include <QPageLayout>
#include <QString>

#include <functional>

namespace fotelle {

// The printer geometry of a sheet of `page` (paper and margins) at
// `resolution` device pixels per inch: how a PDF file, or a printer that
// describes its paper so, is laid out.
PrinterGeometry GeometryOfPageLayout(const QPageLayout& page, int resolution);

// Writes the sheets of `layout` as a PDF file, one page of `page` per sheet,
// the copies placed from the margins' top-left at `resolution` device pixels
// per inch (the layout's). The picture is embedded once at its own pixels,
// compressed without loss. The file is replaced whole or not at all: a path
// that cannot be written throws PictureError naming it and leaves nothing.
void WriteSheetsPdf(const QString& path, const QImage& picture, const SheetLayout& layout,
                    const QPageLayout& page, int resolution, const SheetMarks& marks = {});

// Printing without a printer writes the sheets into a PDF file at this
// resolution, on the paper the page setup chose.
inline constexpr int kPrintPdfResolution = 300;

// The sheets such a PDF holds: `layoutFor(geometry, copies)` lays out the
// job on the paper of `page`; with `fillSheet` (Saving Paper Mode) the sheet
// is filled with as many copies as it takes, as the preview shows it.
SheetLayout PdfPrintLayout(
    const QPageLayout& page, bool fillSheet,
    const std::function<SheetLayout(const PrinterGeometry&, int)>& layoutFor);

// Writes the sheets of such a layout into a PDF file on the paper of `page`,
// with crop marks when asked. Throws PictureError as WriteSheetsPdf does.
void WritePrintSheetsPdf(const QString& path, const QImage& picture, const SheetLayout& layout,
                         const QPageLayout& page, bool cropMarks);

// The flattened page as a one-page PDF of its physical size (its pixels at
// 300 per inch, to the nearest 1/72 inch the format's page box holds), the
// picture filling the page at its own pixels. Throws PictureError.
void WritePagePdf(const QString& path, const Bitmap32& page);
// "Save as PDF...": the flattened page as a PDF for print (WritePrintPdf).
void SaveAsPdf(Document& document, const QString& path, const PrintPdfOptions& options = {});

}  // namespace fotelle
