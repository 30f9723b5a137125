/*
 * Turns page settings into a pixel size and a label, and works out how large the page and its
 * canvas appear in a box.
 */
#include "core/page_settings.h"

#include "core/geometry.h"

#include <algorithm>

namespace fotelle {

QSize pageSize(const PageSettings& s) {
  const int longer = std::max(s.Width, s.Height), shorter = std::min(s.Width, s.Height);
  return s.Orientation == 1 ? QSize(shorter, longer) : QSize(longer, shorter);
}

namespace {

QString inches(int pixels) {
  // Whole inches show no decimals: 3000 gives 10, 2550 gives 8.50.
  if (pixels % kPageDpi == 0) return QString::number(pixels / kPageDpi);
  return QString::number(double(pixels) / kPageDpi, 'f', 2);
}

}  // namespace

QString pageSizeLabel(QSize page, const QString& sizeWord) {
  return QString("%1: %2\" X %3\" / 300dpi")
      .arg(sizeWord, inches(page.width()), inches(page.height()));
}

int fitScalePercent(QSize page, QSize box) {
  const int pw = page.width(), ph = page.height();
  if (pw <= 0 || ph <= 0 || box.width() <= 0 || box.height() <= 0) return 100;
  int w = pw, h = ph;
  // The tighter side decides: 3000 x 2400 in 800 x 600 has ratios 3.75 and 4, so the height leads,
  // giving 750 x 600 and 25 percent.
  if (double(ph) / box.height() >= double(pw) / box.width()) {
    if (box.height() < ph) {
      w = int(int64_t(pw) * box.height() / ph);
      h = box.height();
    }
  } else if (box.width() < pw) {
    h = int(int64_t(ph) * box.width() / pw);
    w = box.width();
  }
  // A very long, thin page can truncate to a zero side; 1 percent avoids dividing by it.
  if (w <= 0 || h <= 0) return 1;
  if (double(ph) / h >= double(pw) / w) return roundEven(h * 100.0 / ph);
  return roundEven(w * 100.0 / pw);
}

QSize viewControlSize(QSize scrollBox, QSize page, float scale) {
  const auto side = [scale](int box, int pageSide) {
    const double scaled = double(pageSide) * scale;
    return box - 8 >= scaled ? box - 8 : roundEven(scaled);
  };
  return QSize(side(scrollBox.width(), page.width()), side(scrollBox.height(), page.height()));
}

}  // namespace fotelle
