#include "core/units.h"

#include "core/geometry.h"
#include "core/page_settings.h"

#include <QRegularExpression>

#include <climits>
#include <cmath>

namespace fotelle {

namespace {

// Rounds half to even into the int range: a value past either end gives that
// end, and a value that is not a number gives 0.
int roundToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= double(INT_MAX)) return INT_MAX;
  if (value <= double(INT_MIN)) return INT_MIN;
  return roundEven(value);
}

}  // namespace

int UnitToPixels(int unit, double value) {
  switch (unit) {
    case kUnitInch:
      return roundToInt(value * kPageDpi);
    case kUnitMillimetre:
      return roundToInt(value * kPageDpi / kMillimetresPerInch);
    default:
      return 0;
  }
}

double PixelsToUnit(int pixels, int unit) {
  switch (unit) {
    case kUnitInch:
      return double(pixels) / kPageDpi;
    case kUnitMillimetre:
      return double(pixels) * kMillimetresPerInch / kPageDpi;
    default:
      return 0;
  }
}

double UnitToInches(int unit, double value) {
  return unit == kUnitMillimetre ? value / kMillimetresPerInch : value;
}

double InchesToUnit(int unit, double value) {
  return unit == kUnitMillimetre ? value * kMillimetresPerInch : value;
}

std::optional<double> readSizeNumber(const QString& text) {
  // Digits with at most one point, an optional sign and exponent; no group
  // separators, no comma, whatever the system's locale says.
  static const QRegularExpression number(
      QStringLiteral("^[+-]?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?$"));
  const QString trimmed = text.trimmed();
  if (!number.match(trimmed).hasMatch()) return std::nullopt;
  bool ok = false;
  const double value = trimmed.toDouble(&ok);  // QString reads with the C locale
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace fotelle
