#pragma once

#include "imaging/bitmap32.h"

#include <QStringView>

#include <array>

namespace fotelle {

// [given, p1, p2, p3]: when `given` is 0 a filter uses its defaults, otherwise it
// reads p1..p3 (the filter panel passes -1 as `given`).
using FilterParams = std::array<float, 4>;

// The thirteen photo filters. Each changes the bitmap in place; a bitmap with a
// zero side is left as it is.
void FilterGray(Bitmap32& bitmap, const FilterParams& params);
void FilterBrightnessContrast(Bitmap32& bitmap, const FilterParams& params);
void FilterCarve(Bitmap32& bitmap, const FilterParams& params);
void FilterRelievo(Bitmap32& bitmap, const FilterParams& params);
void FilterCanvas(Bitmap32& bitmap, const FilterParams& params);
void FilterEqualization(Bitmap32& bitmap, const FilterParams& params);
void FilterMosaic(Bitmap32& bitmap, const FilterParams& params);
void FilterLine(Bitmap32& bitmap, const FilterParams& params);
void FilterSketch(Bitmap32& bitmap, const FilterParams& params);
void FilterInverse(Bitmap32& bitmap, const FilterParams& params);
void FilterBlur(Bitmap32& bitmap, const FilterParams& params);
void FilterSaturation(Bitmap32& bitmap, const FilterParams& params);
void FilterColorMatrix(Bitmap32& bitmap, const FilterParams& params);

// Helpers of the filters above, not offered to the user.
void BlurPass(Bitmap32& bitmap, int offset);
void ColorDodge(Bitmap32& base, const Bitmap32& blend);

using FilterFunction = void (*)(Bitmap32&, const FilterParams&);

struct FilterInfo {
  const char* name;  // the user-visible English name, also the language key
  FilterFunction apply;
};

// The filters in the order the filter panel lists them.
const std::array<FilterInfo, 13>& filterTable();
// The filter with this English name, compared without case; null when none.
const FilterInfo* findFilter(QStringView name);

}  // namespace fotelle
