#include "commands/filter_commands.h"

#include "imaging/picture_error.h"
#include "imaging/picture_geometry.h"
#include "imaging/resample.h"

#include <new>

namespace fotelle {

namespace {

// Runs the filter on a copy, so a failure leaves the picture it was given as
// it was; false (and the reason in `why`) when the filter failed.
bool runFilter(const FilterInfo& filter, const FilterParams& params, Bitmap32& picture,
               QString& why) {
  Bitmap32 work = picture;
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

TNewRotLayer* ApplyFilter(EditContext& c, const FilterInfo& filter, const FilterParams& params) {
  Document& d = c.document;
  TNewRotLayer* layer = d.SelectedLayer(lkPhoto);
  if (layer == nullptr || layer->Bitmap.empty()) return nullptr;

  CanvasUpdate update(d);
  const Bitmap32 before = layer->Bitmap;  // shares the pixels the filter replaces
  Bitmap32 filtered = layer->Bitmap;
  QString why;
  if (!runFilter(filter, params, filtered, why)) {
    c.prompter.error(why);
    return nullptr;
  }
  layer->Bitmap = filtered;
  layer->Refresh();

  PictureNode node;
  node.Index = layer->index();
  node.Before.SourceName = layer->SourceName;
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

bool FilterAppliesAtOnce(const FilterInfo& filter) {
  const auto apply = filter.apply;
  return apply == FilterGray || apply == FilterCarve || apply == FilterRelievo ||
         apply == FilterLine || apply == FilterInverse || apply == FilterEqualization;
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
