#pragma once

#include <QString>

#include <optional>

namespace fotelle {

// The units a size is typed in (page sizes, print sizes and positions). The
// second one is listed as "Cm" in the image settings and "millimeter" in the
// print settings and converts at 25.4 to the inch either way; files and
// settings keep the index, so its meaning must not change.
enum SizeUnit : int { kUnitInch = 0, kUnitMillimetre = 1 };

inline constexpr double kMillimetresPerInch = 25.4;

// A value in `unit` as page pixels (300 per inch), rounded half to even. An
// unknown unit gives 0. Values beyond the int range (a long number typed in a
// box) give the nearest int, and a value that is not a number gives 0, so the
// range checks refuse them instead of overflowing.
int UnitToPixels(int unit, double value);
// Page pixels as a value in `unit`; 0 for an unknown unit.
double PixelsToUnit(int pixels, int unit);
// A value in `unit` as inches (anything but millimetres is taken as inches).
double UnitToInches(int unit, double value);
double InchesToUnit(int unit, double value);

// Reads a number as the size boxes hold it: surrounding blanks are ignored,
// the decimal separator is always the point (the only one the boxes let the
// user type), whatever the system's number format. Empty, partial or
// non-finite text is not a number.
std::optional<double> readSizeNumber(const QString& text);

}  // namespace fotelle
