/*
 * Snapshots a layer's size and place for undo, once before a change and once after it, as
 * RescaleLayers does around SetLocation.
 */
#include "commands/layer_steps.h"

#include "core/layer_kind.h"

namespace fotelle {

TextResizeState textResizeStateOf(const TNewRotLayer& layer) {
  TextResizeState s;
  s.Bitmap = layer.Bitmap;
  s.Location = layer.Location;
  s.Angle = layer.Angle;
  // A layer without a font records size 0.
  s.FontSize = layer.Font ? layer.Font->size : 0;
  const TextPlacement p = TextPlacement::of(layer);
  s.TextScaleX = p.TextScaleX;
  s.TextScaleY = p.TextScaleY;
  s.HAlign = p.HAlign;
  s.VAlign = p.VAlign;
  return s;
}

GeometryNode geometryBefore(const TNewRotLayer& layer) {
  GeometryNode node;
  node.Index = layer.index();
  // Both sides start equal, so a node never given its after side describes no change.
  node.LocationBefore = node.LocationAfter = layer.Location;
  node.AngleBefore = node.AngleAfter = layer.Angle;
  node.Before = node.After = TextPlacement::of(layer);
  // A photo's crop follows a new size; undo has to give back this exact one.
  if (layer.Kind == lkPhoto) node.CropBefore = node.CropAfter = layer.CropRect;
  return node;
}

// Leaves Index and the before side as geometryBefore took them.
void fillGeometryAfter(GeometryNode& node, const TNewRotLayer& layer) {
  node.LocationAfter = layer.Location;
  node.AngleAfter = layer.Angle;
  node.After = TextPlacement::of(layer);
  // Same kind test as in geometryBefore, so both crops are set or neither is.
  if (layer.Kind == lkPhoto) node.CropAfter = layer.CropRect;
}

}  // namespace fotelle
