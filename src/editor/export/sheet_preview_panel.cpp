/*
 * Keeps one reduced copy of the picture and paints it into the cells of whichever layout was last
 * handed over. showPreview only stores the layout and schedules a repaint, so the painting happens
 * later in paintEvent.
 */
#include "editor/export/sheet_preview_panel.h"

#include "imaging/bitmap32.h"
#include "imaging/picture_geometry.h"
#include "imaging/resample.h"
#include "output/sheet_painter.h"

#include <QPainter>

namespace fotelle {

SheetPreviewPanel::SheetPreviewPanel(const QImage& picture, int side, QWidget* parent)
    : QWidget(parent) {
  setFixedSize(side, side);
  // No copy is ever drawn larger than the panel.
  int w = side, h = side;
  FitWithin(picture.width(), picture.height(), w, h);
  if (w > 0 && h > 0) {
    small_ = PrintablePicture(resampled(Bitmap32(picture), w, h).image());
  }
}

void SheetPreviewPanel::showPreview(const std::optional<SheetPreview>& preview) {
  preview_ = preview;
  update();
}

void SheetPreviewPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!preview_) return;
  const QRect sheet = preview_->sheet;
  p.fillRect(sheet, Qt::white);
  p.setClipRect(sheet);
  SheetLayout layout;
  layout.sheets.push_back(preview_->copies);
  PaintSheet(p, small_, layout, 0);
  p.setClipping(false);
  p.setPen(Qt::black);
  // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's size, so a sheet
  // 100 wide is framed from 0 to 99.
  p.drawRect(sheet.adjusted(0, 0, -1, -1));
}

}  // namespace fotelle
