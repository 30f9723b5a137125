#pragma once

#include "imaging/bitmap32.h"
#include "imaging/save_formats.h"
#include "output/print_pdf.h"

#include <QString>

namespace fotelle::cli {

// The picture format a file name's extension names (.jpg/.jpeg, .bmp, .gif,
// .png); false for any other.
bool formatOf(const QString& path, ExportFormat& format);
bool isPdfName(const QString& path);

// Writes a flattened page as `render` writes it: a PDF for print with `pdf`'s
// options when OUT ends in .pdf, else the picture in the format OUT's
// extension names. Either replaces OUT only once it is whole. False after
// saying why on stderr.
bool writePage(const Bitmap32& page, const QString& out, const PrintPdfOptions& pdf);

}  // namespace fotelle::cli
