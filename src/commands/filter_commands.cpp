#include "commands/filter_commands.h"

#include "imaging/picture_error.h"
#include "imaging/picture_geometry.h"
#include "imaging/resample.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <new>
#include <utility>

namespace fotelle {

namespace {

// Runs the filter on a copy, so a failure leaves the picture it was given as
// it was; false (and the reason in `why`) when the filter failed.
bool runFilter(const FilterInfo& filter, const FilterParams& params, Bitmap32& picture,
               QString& why, Bitmap32 workCopy = {}) {
  const bool copyFits = workCopy.width() == picture.width() &&
                        workCopy.height() == picture.height() &&
                        !workCopy.sharesPixelsWith(picture);
  // Moved, not copied: a second holder would make the filter copy it again.
  Bitmap32 work = copyFits ? std::move(workCopy) : picture;
  work.drawMode = picture.drawMode;
  work.masterAlpha = picture.masterAlpha;
  work.resampler = picture.resampler;
  try {
    filter.apply(work, params);
  } catch (const PictureError& e) {
    why = QString::fromStdString(e.what());
    return false;
  } catch (const std::bad_alloc&) {
    why = QStringLiteral("Not enough memory to apply the filter.");
    return false;
  }
  picture = work;
  return true;
}

}  // namespace

TNewRotLayer* ApplyFilter(EditContext& c, const FilterInfo& filter, const FilterParams& params,
                          Bitmap32 workCopy) {
  Document& d = c.document;
  TNewRotLayer* layer = d.SelectedLayer(lkPhoto);
  if (layer == nullptr || layer->Locked || layer->Bitmap.empty()) return nullptr;

  CanvasUpdate update(d);
  const Bitmap32 before = layer->Bitmap;  // shares the pixels the filter replaces
  Bitmap32 filtered = layer->Bitmap;
  QString why;
  if (!runFilter(filter, params, filtered, why, std::move(workCopy))) {
    c.prompter.error(why);
    return nullptr;
  }
  layer->Bitmap = filtered;
  layer->Refresh();

  PictureNode node;
  node.Index = layer->index();
  node.Before.SourceName = layer->SourceName;
  node.Before.OriginalName = node.After.OriginalName = layer->OriginalName;
  // Kept even when the layer names its file: undo then gives back this very
  // picture without depending on the file.
  node.Before.Bitmap = before;
  node.Before.CropRect = layer->CropRect;
  node.Before.Kind = layer->Kind;
  node.After.SourceName = QString();
  node.After.Bitmap = layer->Bitmap;
  node.After.CropRect = layer->CropRect;
  node.After.Kind = layer->Kind;
  c.record(ukPicture).append(node);

  // The picture no longer matches any file: saving must store it itself.
  layer->SourceName.clear();
  c.hooks.SetModified(true);
  return layer;
}

FilterWorkCopy::~FilterWorkCopy() {
  clear();
}

void FilterWorkCopy::prepare(const Bitmap32& picture) {
  const qint64 key = picture.image().cacheKey();
  if (picture.empty() || (copy_.valid() && key == key_)) return;
  clear();
  key_ = key;
  copy_ = std::async(std::launch::async, [picture] {
    Bitmap32 copy(picture.width(), picture.height());
    std::memcpy(copy.bits(), picture.constBits(), size_t(picture.pixelCount()) * 4);
    return copy;
  });
}

Bitmap32 FilterWorkCopy::take(const Bitmap32& picture) {
  if (!copy_.valid() || picture.empty() || picture.image().cacheKey() != key_) return {};
  try {
    return copy_.get();
  } catch (const std::exception&) {
    return {};  // no memory for it: Apply copies as it would anyway
  }
}

void FilterWorkCopy::clear() {
  if (copy_.valid()) copy_.wait();
  copy_ = {};
  key_ = 0;
}

bool FilterAppliesAtOnce(const FilterInfo& filter) {
  const auto apply = filter.apply;
  return apply == FilterGray || apply == FilterCarve || apply == FilterRelievo ||
         apply == FilterLine || apply == FilterInverse || apply == FilterEqualization;
}

FilterPageSetup ParameterPageSetup(const FilterInfo& filter) {
  struct Row {
    FilterFunction apply;
    FilterPageSetup setup;
  };
  static const Row kRows[] = {
      {FilterBrightnessContrast,
       {0, false, {FilterTrack{"Brightness", -255, 255, 0}, FilterTrack{"Contrast", 1, 100, 1}}}},
      {FilterCanvas, {1, false, {FilterTrack{"Range", 1, 50, 1}}}},
      {FilterMosaic, {2, false, {FilterTrack{"Range", 1, 100, 1}}}},
      {FilterSketch, {3, true, {}}},
      {FilterBlur, {4, false, {FilterTrack{"Radius", 1, 30, 2}}}},
      {FilterSaturation, {5, false, {FilterTrack{"Saturation", 0, 1555, 100}}}},
      {FilterColorMatrix,
       {6,
        false,
        {FilterTrack{"Red", 0, 255, 255}, FilterTrack{"Green", 0, 255, 255},
         FilterTrack{"Blue", 0, 255, 255}}}},
  };
  for (const Row& row : kRows) {
    if (row.apply == filter.apply) return row.setup;
  }
  return {};
}

FilterParams ParameterPageParams(int number, const std::array<int, 3>& positions, bool checked) {
  if (number == 3) return SketchFilterParams(checked);
  return PageFilterParams(positions[0], positions[1], positions[2]);
}

FilterParams ViewScaledParams(const FilterInfo& filter, const FilterParams& params,
                              double viewScale) {
  if (params[0] == 0.0f || !(viewScale > 0.0)) return params;
  FilterParams scaled = params;
  const auto shrink = [&](int least) {
    scaled[1] = float(std::max<double>(least, std::nearbyint(double(params[1]) * viewScale)));
  };
  if (filter.apply == FilterCanvas) shrink(0);
  if (filter.apply == FilterMosaic) shrink(1);
  if (filter.apply == FilterBlur) {
    // One pass per offset a = r .. 1 spreads a pixel by about the root of
    // 1² + ... + r², not by r: the view's radius is the one whose spread is
    // the full picture's spread times the scale.
    const auto spread = [](double r) { return r * (r + 1) * (2 * r + 1) / 6; };
    const double fullRadius = std::max(0.0, std::nearbyint(double(params[1])));
    const double wanted = viewScale * viewScale * spread(fullRadius);
    int radius = 0;
    while (radius < (1 << 16) && spread(radius + 1) <= wanted) ++radius;
    if (spread(radius + 1) - wanted < wanted - spread(radius)) ++radius;
    scaled[1] = float(radius);
  }
  return scaled;
}

FilterParams PageFilterParams(int position1, int position2, int position3) {
  return {-1.0f, float(position1), float(position2), float(position3)};
}

FilterParams SketchFilterParams(bool colorized) {
  return {-1.0f, colorized ? 0.0f : 1.0f, 0.0f, 0.0f};
}

Bitmap32 FilterPreviewSource(const Bitmap32& picture, QSize box) {
  if (picture.empty()) return {};
  int width = box.width(), height = box.height();
  FitWithin(picture.width(), picture.height(), width, height);
  if (width <= 0 || height <= 0) return {};
  // Nothing to shrink: the copy shares the pixels until a filter writes to it.
  if (width == picture.width() && height == picture.height()) return picture;
  return resampled(picture, width, height);
}

Bitmap32 FilteredPreview(const Bitmap32& source, const FilterInfo& filter,
                         const FilterParams& params) {
  Bitmap32 preview = source;
  QString why;
  runFilter(filter, params, preview, why);
  return preview;
}

}  // namespace fotelle
