#pragma once

#include "output/print_geometry.h"

#include <QImage>
#include <QWidget>

#include <optional>

namespace fotelle {

// The Print Setup dialog's sheet preview: the sheet in white with a black
// frame, the picture in every cell of the layout. It draws from a copy of
// the picture made small once, so a change of a field redraws at once.
class SheetPreviewPanel : public QWidget {
  Q_OBJECT

 public:
  SheetPreviewPanel(const QImage& picture, int side, QWidget* parent = nullptr);

  // Shows a layout; none while the boxes do not hold numbers (the sheet stays
  // empty).
  void showPreview(const std::optional<SheetPreview>& preview);
  const std::optional<SheetPreview>& shown() const { return preview_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage small_;
  std::optional<SheetPreview> preview_;
};

}  // namespace fotelle
