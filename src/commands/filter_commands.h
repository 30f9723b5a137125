#pragma once

#include "commands/edit_context.h"
#include "imaging/bitmap32.h"
#include "imaging/bmp_filter.h"

#include <QSize>

namespace fotelle {

// The box the filter tiles' source picture is shrunk into.
inline constexpr QSize kFilterTileBox{80, 60};

// Runs `filter` with `params` on the full-size picture of the selected photo:
// the layer of the topmost selection frame whose layer is a photo
// (placeholders, clip art, text and frames are never filtered). The layer
// keeps its crop; its SourceName is cleared, so that saving stores the changed
// picture itself. One picture step is recorded (the old picture and name
// before, the filtered picture after). Returns the changed layer; null, with
// nothing changed, when no photo layer is selected or its picture is empty. A
// filter that fails leaves the layer as it was and says why through the
// prompter.
TNewRotLayer* ApplyFilter(EditContext& context, const FilterInfo& filter,
                          const FilterParams& params);

// The filters that run at once with their defaults (a double-click on their
// tile); the others first open the parameter page.
bool FilterAppliesAtOnce(const FilterInfo& filter);

// The parameter block of the parameter page: the three track bar positions.
FilterParams PageFilterParams(int position1, int position2 = 0, int position3 = 0);
// "Sketch" on the parameter page: colourised keeps the colours, otherwise grey.
FilterParams SketchFilterParams(bool colorized);

// The picture shrunk (never enlarged) into `box` keeping its proportions, drawn
// with the picture's own resampler: the source the previews are computed from.
// An empty picture or box gives an empty result.
Bitmap32 FilterPreviewSource(const Bitmap32& picture, QSize box);
// The tiles' source: the picture fitted into 80 x 60.
inline Bitmap32 FilterTileSource(const Bitmap32& picture) {
  return FilterPreviewSource(picture, kFilterTileBox);
}

// A filtered copy of a preview source; the source is left as it was, so trying
// parameters never accumulates filters. A filter that fails gives the source
// unchanged.
Bitmap32 FilteredPreview(const Bitmap32& source, const FilterInfo& filter,
                         const FilterParams& params);

}  // namespace fotelle
