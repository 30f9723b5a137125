#pragma once

#include "output/print_geometry.h"

#include <QImage>

class QPainter;
class QRectF;
class QPaintDevice;

namespace fotelle {

struct SheetMarks {
  bool cropMarks = false;  // marks at the trim (inside the bleed) around each copy
  double dpiX = 300, dpiY = 300;
};

// Crop marks around a copy (with its bleed): hairlines of 1/8 inch, 1/16 inch
// away from the copy's edge, on the lines of the trim.
void PaintCropMarks(QPainter& painter, const QRectF& copy, double bleedX, double bleedY,
                    const SheetMarks& marks);

// Draws one copy: the picture fills the trim (`copy` less the bleed on each
// side) at one scale for both axes, so a trim of the picture's shape shows it
// whole at exactly the trim's size; the bleed around it continues the picture
// by mirroring its edges outward.
void PaintCopy(QPainter& painter, const QImage& picture, const QRectF& copy, double bleedX,
               double bleedY);

// Draws one sheet of `layout`: each copy as PaintCopy draws it, in device
// pixels from the painter's origin (a printer's painter starts at the
// printable area's top-left). The printer, the PDF file, the dialog's preview
// and the tests all paint through this.
void PaintSheet(QPainter& painter, const QImage& picture, const SheetLayout& layout, int sheet,
                const SheetMarks& marks = {});

// Paints every sheet of `layout` on `device` (a printer or a PDF writer),
// starting a new page between sheets; false when the device cannot be painted
// on (its file cannot be written).
bool PaintSheets(QPaintDevice& device, const QImage& picture, const SheetLayout& layout,
                 const SheetMarks& marks = {});

// The picture as it goes to paper: without alpha, transparent parts on white.
QImage PrintablePicture(const QImage& picture);

}  // namespace fotelle
