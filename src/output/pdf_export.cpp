/*
 * Writes sheets of picture copies, or one whole page, as PDF files. Apart from SaveAsPdf, which
 * flattens the document and leaves the rest to WritePrintPdf, the writers here end in writePdf
 * with a layout, a paper and a resolution. A print job calls PdfPrintLayout first and passes the
 * result with the same paper to WritePrintSheetsPdf, because the rectangles are device pixels of
 * that paper at kPrintPdfResolution.
 */
#include "output/pdf_export.h"

#include "core/page_settings.h"
#include "imaging/picture_error.h"
#include "output/flatten.h"

#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>

namespace fotelle {

namespace {

constexpr double kPointsPerInch = 72.0;

[[noreturn]] void cannotWrite(const QString& path, const QString& reason) {
  throw PictureError("Cannot write " + path.toStdString() + ": " + reason.toStdString());
}

void writePdf(const QString& path, const QImage& picture, const SheetLayout& layout,
              const QPageLayout& page, int resolution, const SheetMarks& marks) {
  // Writes to a temporary file that replaces the target only in commit(), so a failure on the way
  // leaves an earlier file at this path as it was.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) cannotWrite(path, file.errorString());
  bool painted = false;
  {
    // The writer has a block of its own so that it is gone before the file it writes to is
    // committed or cancelled.
    QPdfWriter writer(&file);
    writer.setCreator(QStringLiteral("Fotelle"));
    writer.setTitle(QStringLiteral("Fotelle"));
    writer.setResolution(resolution);
    writer.setPageLayout(page);
    painted = PaintSheets(writer, PrintablePicture(picture), layout, marks);
  }
  if (!painted) {
    file.cancelWriting();
    cannotWrite(path, file.errorString());
  }
  if (!file.commit()) cannotWrite(path, file.errorString());
}

}  // namespace

PrinterGeometry GeometryOfPageLayout(const QPageLayout& page, int resolution) {
  PrinterGeometry g;
  g.dpiX = g.dpiY = resolution;
  // Qt gives the paper in points, 72 to the inch: a width of 612 points at 300 pixels per inch is
  // 612 / 72 * 300 = 2550 device pixels.
  const double toDevice = resolution / kPointsPerInch;
  const QRectF full = page.fullRectPoints();
  const QRectF paint = page.paintRectPoints();
  g.physW = full.width() * toDevice;
  g.physH = full.height() * toDevice;
  g.printW = paint.width() * toDevice;
  g.printH = paint.height() * toDevice;
  g.offX = paint.left() * toDevice;
  g.offY = paint.top() * toDevice;
  return g;
}

void WriteSheetsPdf(const QString& path, const QImage& picture, const SheetLayout& layout,
                    const QPageLayout& page, int resolution, const SheetMarks& marks) {
  writePdf(path, picture, layout, page, resolution, marks);
}

SheetLayout PdfPrintLayout(
    const QPageLayout& page, bool fillSheet,
    const std::function<SheetLayout(const PrinterGeometry&, int)>& layoutFor) {
  const PrinterGeometry geometry = GeometryOfPageLayout(page, kPrintPdfResolution);
  if (!fillSheet) return layoutFor(geometry, 1);
  // The first layout, for one copy, only serves to learn the grid; 3 columns and 4 rows then ask
  // for 12 copies, which fill exactly one sheet.
  const SheetLayout cells = layoutFor(geometry, 1);
  return layoutFor(geometry, cells.columns * cells.rows);
}

void WritePrintSheetsPdf(const QString& path, const QImage& picture, const SheetLayout& layout,
                         const QPageLayout& page, bool cropMarks) {
  SheetMarks marks;
  marks.cropMarks = cropMarks;
  marks.dpiX = marks.dpiY = kPrintPdfResolution;
  writePdf(path, picture, layout, page, kPrintPdfResolution, marks);
}

void WritePagePdf(const QString& path, const Bitmap32& page) {
  const QSizeF inches(double(page.width()) / kPageDpi, double(page.height()) / kPageDpi);
  // ExactMatch keeps Qt from taking a standard paper size that is merely close to the page's.
  const QPageSize size(inches, QPageSize::Inch, QString(), QPageSize::ExactMatch);
  const QPageLayout layout(size, QPageLayout::Portrait, QMarginsF());
  // The picture fills the page as the page box was rounded.
  const QRectF full = layout.fullRectPoints();
  // At 300 per inch a page 1001 pixels wide is 240.24 points, held as 240, which maps back to 1000
  // device pixels. The rectangle takes that width and not 1001, so that it ends where the page box
  // does.
  const double toDevice = kPageDpi / kPointsPerInch;
  SheetLayout sheet;
  sheet.sheets.push_back(
      {QRect(0, 0, qRound(full.width() * toDevice), qRound(full.height() * toDevice))});
  writePdf(path, page.image(), sheet, layout, kPageDpi, {});
}

void SaveAsPdf(Document& document, const QString& path, const PrintPdfOptions& options) {
  Bitmap32 page;
  FlattenPage(document, page);
  WritePrintPdf(path, page, options);
}

}  // namespace fotelle
