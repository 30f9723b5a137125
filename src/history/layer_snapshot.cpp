/*
 * Copies a layer's state into a snapshot and writes it back onto a layer, field by field in both
 * directions. A field added to LayerSnapshot needs a line in both functions, or it is dropped
 * without a compile error. Index is only recorded: restoring does not move the layer in its
 * collection.
 */
#include "history/layer_snapshot.h"

namespace fotelle {

LayerSnapshot SnapshotLayer(const TNewRotLayer& layer, int index) {
  LayerSnapshot s;
  s.Index = index;
  s.Location = layer.Location;
  s.Scaled = layer.Scaled;
  s.Bitmap = layer.Bitmap;
  s.SubFrameBitmap = layer.SubFrameBitmap;
  s.SubFrameMask = layer.SubFrameMask;
  s.MaskBitmap = layer.MaskBitmap;
  s.SubFrameName = layer.SubFrameName;
  s.MaskName = layer.MaskName;
  s.ShadowOn = layer.ShadowOn;
  s.ShadowOffsetX = layer.ShadowOffsetX;
  s.ShadowOffsetY = layer.ShadowOffsetY;
  s.ShadowOpacity = layer.ShadowOpacity;
  s.ShadowSoftness = layer.ShadowSoftness;
  s.ShadowColor = layer.ShadowColor;
  s.CropRect = layer.CropRect;
  s.Kind = layer.Kind;
  s.Text = layer.Text;
  s.HintLine1 = layer.HintLine1;
  s.HintLine2 = layer.HintLine2;
  s.SourceName = layer.SourceName;
  s.OriginalName = layer.OriginalName;
  s.Angle = layer.Angle;
  s.Font = layer.Font;
  s.AntialiasLevel = layer.AntialiasLevel;
  s.TextStyle = layer.TextStyle;
  s.TextTranslations = layer.TextTranslations;
  return s;
}

void RestoreLayer(const LayerSnapshot& s, TNewRotLayer& layer) {
  // Stays open until endUpdate at the bottom, so an early return added in between would leave the
  // update unfinished.
  layer.beginUpdate();
  if (!s.Bitmap.empty()) {
    layer.Bitmap = s.Bitmap;
    // Assigning the copy also brings the draw mode it was taken with, so blending is set after it.
    layer.Bitmap.drawMode = DrawMode::dmBlend;
    layer.Bitmap.resampler = Resampler::rfLinear;
    // Halved as reals: a picture 301 pixels wide centres at 150.5, not 150.
    layer.BitmapCenter = QPointF(s.Bitmap.width() / 2.0, s.Bitmap.height() / 2.0);
    layer.AlphaHit = true;
  } else {
    layer.Bitmap = Bitmap32();
  }
  layer.Kind = s.Kind;
  layer.SetLocation(s.Location);
  layer.Scaled = s.Scaled;
  layer.SetCropRect(s.CropRect);
  layer.Text = s.Text;
  layer.HintLine1 = s.HintLine1;
  layer.HintLine2 = s.HintLine2;
  layer.SourceName = s.SourceName;
  layer.OriginalName = s.OriginalName;
  layer.Angle = s.Angle;
  if (s.Font) {
    layer.Font = s.Font;
    layer.AntialiasLevel = s.AntialiasLevel;
  }
  // An empty sub-frame skips this block and leaves the layer's own in place; the mask and the font
  // work the same way.
  if (!s.SubFrameBitmap.empty()) {
    layer.SetSubFrame(s.SubFrameBitmap, s.SubFrameMask);
    layer.SubFrameName = s.SubFrameName;
  }
  if (!s.MaskBitmap.empty()) {
    layer.SetMask(s.MaskBitmap);
    layer.MaskName = s.MaskName;
  }
  layer.ShadowOffsetX = s.ShadowOffsetX;
  layer.ShadowOffsetY = s.ShadowOffsetY;
  layer.ShadowOpacity = s.ShadowOpacity;
  layer.ShadowSoftness = s.ShadowSoftness;
  layer.ShadowColor = s.ShadowColor;
  // Comes after the offsets, opacity, softness and colour, so that SetShadow finds the restored
  // values.
  layer.SetShadow(s.ShadowOn);
  layer.TextStyle = s.TextStyle;
  layer.TextTranslations = s.TextTranslations;
  layer.Refresh();
  layer.endUpdate();
}

}  // namespace fotelle
