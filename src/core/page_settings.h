#pragma once

#include <QSize>
#include <QString>

#include <cstdint>

namespace fotelle {

// The page resolution, fixed: every page pixel is 1/300 inch.
constexpr int kPageDpi = 300;

// The page sides the image settings dialog accepts, in pixels; the settings
// file is held to the same range.
constexpr int kMinPageSide = 10;
constexpr int kMaxPageSide = 10000;

// The page: its two dimensions at 300 dpi, orientation and background, and the
// choices of the image settings dialog that produced them.
struct PageSettings {
  uint8_t CollageSizeType = 0;
  uint8_t PredifineType = 0;
  int Width = 3000;   // one page dimension in pixels
  int Height = 2400;  // the other
  uint8_t WidthUnit = 0;
  uint8_t HeightUnit = 0;
  uint8_t Orientation = 0;     // 0 landscape, 1 portrait
  uint8_t BKType = 1;          // 0 transparent, 1 solid colour, 2 picture
  int32_t BKColor = 0xFFFFFF;  // 0x00BBGGRR
  QString BKImageFile;
  uint8_t BKImageFillType = 0;  // 0 tile, 1 centre, 2 stretch

  friend bool operator==(const PageSettings&, const PageSettings&) = default;
};

// The page picture's size: landscape puts the longer dimension across.
QSize pageSize(const PageSettings& settings);

// "Size: 10" X 8" / 300dpi" for a 3000 x 2400 page; `sizeWord` is the
// (translated) word for "Size".
QString pageSizeLabel(QSize page, const QString& sizeWord = QStringLiteral("Size"));

// The view scale percentage that fits the page into a box (the scroll box less
// 20 pixels each way), never enlarging it.
int fitScalePercent(QSize page, QSize box);

// The size of the canvas control inside its scroll box: the box less 8 pixels
// where the page at `scale` fits, else the page's size at that scale.
QSize viewControlSize(QSize scrollBox, QSize page, float scale);

}  // namespace fotelle
