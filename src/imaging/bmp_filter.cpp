/*
 * Pairs each filter's English name with the function that applies it in one constant table, which
 * the lookup scans from the top.
 */
#include "imaging/bmp_filter.h"

#include <QLatin1StringView>

namespace fotelle {

const std::array<FilterInfo, 13>& filterTable() {
  // The names double as language keys, so their spelling must not change.
  static const std::array<FilterInfo, 13> table = {{
      {"Gray", FilterGray},
      {"Brightness and Contrast", FilterBrightnessContrast},
      {"Carve", FilterCarve},
      {"Relievo", FilterRelievo},
      {"Canvas", FilterCanvas},
      {"Equalization", FilterEqualization},
      {"Mosaic", FilterMosaic},
      {"Line", FilterLine},
      {"Sketch", FilterSketch},
      {"Inverse", FilterInverse},
      {"Blur", FilterBlur},
      {"Saturation", FilterSaturation},
      {"Color Matrix", FilterColorMatrix},
  }};
  return table;
}

const FilterInfo* findFilter(QStringView name) {
  for (const FilterInfo& info : filterTable()) {
    // The whole name must match: "gray" finds Gray, but "color" does not find Color Matrix.
    if (name.compare(QLatin1StringView(info.name), Qt::CaseInsensitive) == 0) {
      // Points into the static table, so callers may keep it but must not free it.
      return &info;
    }
  }
  return nullptr;
}

}  // namespace fotelle
