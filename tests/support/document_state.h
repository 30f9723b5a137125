#pragma once

// What a document shows, as a value tests compare: every content layer in stack
// order with its geometry, names, pictures (as hashes of their pixels) and
// settings. Opacity, flips and the lock are kept apart, because a layer made
// again from an undo snapshot is opaque, unflipped and unlocked by design.

#include "core/document.h"

#include <QHashFunctions>
#include <QString>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace fotelle::test {

// The size and a 128-bit hash of the pixels. Qt's hash of bytes, not a
// cryptographic one: it tells pictures apart as surely for a test and runs at
// memory speed over the tens of megabytes of a page.
inline QByteArray pixelHash(const Bitmap32& bitmap) {
  if (bitmap.empty()) return "none";
  const auto* bytes = bitmap.constBits();
  const size_t size = size_t(bitmap.width()) * size_t(bitmap.height()) * 4;
  return QByteArray::number(bitmap.width()) + "x" + QByteArray::number(bitmap.height()) + ":" +
         QByteArray::number(quint64(qHashBits(bytes, size, 0x243F6A88)), 16) + "." +
         QByteArray::number(quint64(qHashBits(bytes, size, 0x85A308D3)), 16);
}

struct LayerState {
  uint8_t kind = 0;
  FloatRect location;
  float angle = 0;
  IntRect crop;
  QString sourceName, maskName, subFrameName, text, hint1, hint2;
  QByteArray picture, mask, subFrame, subFrameMask, shown;
  QByteArray shadow;  // the shadow picture drawn, "none" while the shadow is off
  bool shadowOn = false;
  int shadowX = 0, shadowY = 0, shadowOpacity = 0, shadowSoftness = 0;
  uint32_t shadowColor = 0;
  std::optional<LayerFont> font;
  std::optional<TextStyleRecord> style;
  bool operator==(const LayerState&) const = default;
};

struct DocumentState {
  std::vector<LayerState> layers;  // bottom first
  QString pageFrame;               // the page frame's name, empty without one
  bool operator==(const DocumentState&) const = default;
};

inline DocumentState stateOf(const Document& d) {
  DocumentState s;
  for (int i = 0; i < d.Layers.count(); ++i) {
    const TNewRotLayer* l = d.Layers.contentAt(i);
    if (l == nullptr) continue;
    LayerState ls;
    ls.kind = l->Kind;
    ls.location = l->Location;
    ls.angle = l->Angle;
    ls.crop = l->CropRect;
    ls.sourceName = l->SourceName;
    ls.maskName = l->MaskName;
    ls.subFrameName = l->SubFrameName;
    ls.text = l->Text;
    ls.hint1 = l->HintLine1;
    ls.hint2 = l->HintLine2;
    ls.picture = pixelHash(l->Bitmap);
    ls.mask = pixelHash(l->MaskBitmap);
    ls.subFrame = pixelHash(l->SubFrameBitmap);
    ls.subFrameMask = pixelHash(l->SubFrameMask);
    ls.shown = pixelHash(l->ComposedBitmap);
    ls.shadowOn = l->ShadowOn;
    ls.shadow = l->ShadowOn ? pixelHash(l->ShadowBitmap) : QByteArray("none");
    ls.shadowX = l->ShadowOffsetX;
    ls.shadowY = l->ShadowOffsetY;
    ls.shadowOpacity = l->ShadowOpacity;
    ls.shadowSoftness = l->ShadowSoftness;
    ls.shadowColor = l->ShadowColor;
    ls.font = l->Font;
    ls.style = l->TextStyle;
    s.layers.push_back(ls);
  }
  if (d.FrameLayer) s.pageFrame = d.FrameLayer->SourceName;
  return s;
}

inline std::ostream& operator<<(std::ostream& out, const LayerState& l) {
  return out << "{kind " << int(l.kind) << " at " << l.location.Left << "," << l.location.Top << ","
             << l.location.Right << "," << l.location.Bottom << " angle " << l.angle << " crop "
             << l.crop.Left << "," << l.crop.Top << "," << l.crop.Right << "," << l.crop.Bottom
             << " src '" << l.sourceName.toStdString() << "' mask '" << l.maskName.toStdString()
             << "' sub '" << l.subFrameName.toStdString() << "' picture " << l.picture.toStdString()
             << " shown " << l.shown.toStdString() << " shadow " << l.shadowOn << "}";
}

inline std::ostream& operator<<(std::ostream& out, const DocumentState& s) {
  out << "frame '" << s.pageFrame.toStdString() << "', " << s.layers.size() << " layers:";
  for (const LayerState& l : s.layers) out << "\n  " << l;
  return out;
}

// The first difference between two states, for failure messages.
inline std::string firstDifference(const DocumentState& a, const DocumentState& b) {
  if (a.pageFrame != b.pageFrame) return "page frame";
  if (a.layers.size() != b.layers.size()) return "layer count";
  for (size_t i = 0; i < a.layers.size(); ++i) {
    const LayerState &x = a.layers[i], &y = b.layers[i];
    const std::string at = "layer " + std::to_string(i) + ": ";
    if (x.kind != y.kind) return at + "kind";
    if (x.location != y.location) return at + "location";
    if (x.angle != y.angle) return at + "angle";
    if (x.crop != y.crop) return at + "crop";
    if (x.sourceName != y.sourceName || x.text != y.text || x.hint1 != y.hint1 ||
        x.hint2 != y.hint2)
      return at + "names or texts";
    if (x.maskName != y.maskName || x.mask != y.mask) return at + "mask";
    if (x.subFrameName != y.subFrameName || x.subFrame != y.subFrame ||
        x.subFrameMask != y.subFrameMask)
      return at + "sub-frame";
    if (x.picture != y.picture) return at + "picture";
    if (x.shown != y.shown) return at + "shown pixels";
    if (x.shadowOn != y.shadowOn || x.shadowX != y.shadowX || x.shadowY != y.shadowY ||
        x.shadowOpacity != y.shadowOpacity || x.shadowSoftness != y.shadowSoftness ||
        x.shadowColor != y.shadowColor)
      return at + "shadow";
    if (x.shadow != y.shadow) return at + "shadow pixels";
    if (x.font != y.font) return at + "font";
    if (x.style != y.style) return at + "text style";
  }
  return "none";
}

}  // namespace fotelle::test
