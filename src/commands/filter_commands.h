#pragma once

#include "commands/edit_context.h"
#include "imaging/bitmap32.h"
#include "imaging/bmp_filter.h"

#include <QSize>

#include <array>
#include <future>
#include <optional>

namespace fotelle {

// The box the filter tiles' source picture is shrunk into.
inline constexpr QSize kFilterTileBox{80, 60};

// Runs `filter` with `params` on the full-size picture of the selected photo:
// the layer of the topmost selection frame whose layer is a photo
// (placeholders, clip art, text and frames are never filtered). The layer
// keeps its crop; its SourceName is cleared, so that saving stores the changed
// picture itself. One picture step is recorded (the old picture and name
// before, the filtered picture after). Returns the changed layer; null, with
// nothing changed, when no photo layer is selected, it is locked or its
// picture is empty. A
// filter that fails leaves the layer as it was and says why through the
// prompter.
//
// `workCopy`, when given, is a copy of the layer's picture made beforehand
// (FilterWorkCopy) that nothing else holds: the filter runs on it in place,
// so Apply neither copies the picture nor maps fresh memory for it.
TNewRotLayer* ApplyFilter(EditContext& context, const FilterInfo& filter,
                          const FilterParams& params, Bitmap32 workCopy = {});

// A copy of a photo's picture made ahead of Apply on a worker thread. A fresh
// 12-megapixel picture costs tens of milliseconds of page faults before a
// single pixel is filtered, more than most filters take; made while the user
// looks at the tiles or tries parameters, Apply only runs the filter.
class FilterWorkCopy {
 public:
  FilterWorkCopy() = default;
  FilterWorkCopy(const FilterWorkCopy&) = delete;
  FilterWorkCopy& operator=(const FilterWorkCopy&) = delete;
  // Waits for a copy under way.
  ~FilterWorkCopy();

  // Starts copying `picture` unless a copy of it is ready or under way.
  void prepare(const Bitmap32& picture);
  // Hands over the copy of `picture` (waiting for it when it is under way);
  // empty when none was prepared for this very picture or it failed.
  Bitmap32 take(const Bitmap32& picture);
  // Gives the memory back.
  void clear();

 private:
  qint64 key_ = 0;
  std::future<Bitmap32> copy_;
};

// The filters that run at once with their defaults (a double-click on their
// tile); the others first open the parameter page.
bool FilterAppliesAtOnce(const FilterInfo& filter);

// One track bar of the parameter page: its label's language key, its range
// and where it starts.
struct FilterTrack {
  const char* label;
  int minimum, maximum, start;
};

// How the parameter page opens for a filter: the filter's number on the page
// (-1 for the filters that apply at once), whether it shows the "Colorized"
// check box (ticked at the start) and which of the three track bars it shows.
struct FilterPageSetup {
  int number = -1;
  bool checkBox = false;
  std::array<std::optional<FilterTrack>, 3> tracks;
};
FilterPageSetup ParameterPageSetup(const FilterInfo& filter);

// The page's parameter block for the filter `number` of ParameterPageSetup:
// the track bar positions, or for "Sketch" the check box.
FilterParams ParameterPageParams(int number, const std::array<int, 3>& positions, bool checked);

// The block a filter tried on the canvas runs with on a picture shown at
// `viewScale` (view pixels per source pixel): the sizes in pixels (scatter
// range, mosaic block, and the blur radius by the spread of its passes) follow
// the view, so the canvas looks as the applied filter will look at that scale.
FilterParams ViewScaledParams(const FilterInfo& filter, const FilterParams& params,
                              double viewScale);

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
