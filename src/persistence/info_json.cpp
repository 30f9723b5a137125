/*
 * Turns the records of an information file into a JSON object for display, one way only. Values go
 * in under their field names without range checks, and optional names appear under the same flag
 * values that put them in the byte stream. Texts stored protected pass through unprotected(), the
 * others through plain().
 */
#include "persistence/info_json.h"

#include "persistence/protected_text.h"

#include <QJsonArray>

namespace fotelle {

namespace {

// Bytes that are not valid UTF-8 become replacement characters instead of an error, so the text
// shown may differ from what is stored.
QString plain(const QByteArray& stored) {
  return QString::fromUtf8(stored);
}

// Reading the file does not check that protected texts can be unprotected, so a bad one turns up
// here first. It is caught for each text separately, and the other fields are still shown.
QString unprotected(const QByteArray& stored) {
  try {
    return QString::fromUtf8(DecryptFromHex(stored, kProjectKey));
  } catch (const ProtectedTextError&) {
    return plain(stored);
  }
}

// The scales are widened from float to double, so 0.1f appears as about 0.10000000149.
QJsonObject textJson(const TTextFileHead& t) {
  return {{"Text", plain(t.Text)},
          {"FontName", plain(t.FontName)},
          {"FontSize", t.FontSize},
          {"FontStyle", plain(t.FontStyle)},
          {"FontColor", t.FontColor},
          {"AntialiasLevel", t.AntialiasLevel},
          {"HasTextStyle", t.HasTextStyle},
          {"OutlineOn", t.OutlineOn},
          {"OutlineColor", t.OutlineColor},
          {"OutlineWidth", t.OutlineWidth},
          {"TextureFile", plain(t.TextureFile)},
          {"TextScaleX", double(t.TextScaleX)},
          {"TextScaleY", double(t.TextScaleY)},
          {"HAlign", t.HAlign},
          {"VAlign", t.VAlign},
          {"ParaAlign", t.ParaAlign}};
}

}  // namespace

QJsonObject infoFileJson(const InfoFile& info) {
  const TFileHead& h = info.Head;
  const QJsonObject header{{"IsTemplate", h.IsTemplate},
                           {"Version", unprotected(h.Version)},
                           {"Ident1", unprotected(h.Ident1)},
                           {"Ident2", unprotected(h.Ident2)}};
  const TMainPhotoHead& p = info.Page;
  QJsonObject page{{"CollageSizeType", p.CollageSizeType},
                   {"WidthUnit", p.WidthUnit},
                   {"HeightUnit", p.HeightUnit},
                   {"Width", p.Width},
                   {"Height", p.Height},
                   {"BKType", p.BKType},
                   {"PredifineType", p.PredifineType},
                   {"Orientation", p.Orientation},
                   {"BKImageFillType", p.BKImageFillType},
                   {"BKColor", p.BKColor}};
  // For other background kinds the key is absent, not empty.
  if (p.BKType == 2) page["BKImageName"] = unprotected(p.BKImageName);
  QJsonArray layers;
  for (const TLayerFileHead& l : info.Layers) {
    QJsonObject o{{"Kind", l.Kind},
                  {"FlipH", l.FlipH},
                  {"FlipV", l.FlipV},
                  {"Angle", double(l.Angle)},
                  {"Left", l.Left},
                  {"Top", l.Top},
                  {"Opacity", l.Opacity},
                  {"HasSubFrame", l.HasSubFrame},
                  {"Bottom", l.Bottom},
                  {"Right", l.Right},
                  {"HasMask", l.HasMask},
                  {"CropRight", l.CropRight},
                  {"CropBottom", l.CropBottom},
                  {"ShadowOffsetX", l.ShadowOffsetX},
                  {"Locked", l.Locked},
                  {"ShadowOffsetY", l.ShadowOffsetY},
                  {"CropLeft", l.CropLeft},
                  {"CropTop", l.CropTop},
                  {"ShadowOn", l.ShadowOn},
                  {"ShadowOpacity", l.ShadowOpacity},
                  {"ShadowSoftness", l.ShadowSoftness},
                  {"ShadowColor", l.ShadowColor},
                  {"SourceName", unprotected(l.SourceName)}};
    // These two names are stored unprotected. With HasMask 2, for example, the number is shown but
    // there is no MaskName, whereas SourceName is a key of every layer.
    if (l.HasSubFrame == 1) o["SubFrameName"] = plain(l.SubFrameName);
    if (l.HasMask == 1) o["MaskName"] = plain(l.MaskName);
    // Follows the presence of the block, not Kind; readInfoFile sets it for Kind 2 only.
    if (l.TextBlock) o["text"] = textJson(*l.TextBlock);
    // Appending stores the object as it is now, so every key must be set before this. The array
    // keeps the order of the records.
    layers.append(o);
  }
  return {{"header", header}, {"page", page}, {"layers", layers}};
}

}  // namespace fotelle
