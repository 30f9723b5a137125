#include "commands/template_texts.h"

#include "commands/text_commands.h"
#include "commands/text_render.h"
#include "imaging/picture_error.h"

#include <algorithm>
#include <cmath>

namespace fotelle {

namespace {

// The picture of a text, drawn as text layers are; empty (and told) when the
// text would make a picture beyond the limits.
Bitmap32 renderLayerText(EditContext& c, const TextRenderInput& input) {
  try {
    Bitmap32 picture = RenderText(input);
    picture.drawMode = DrawMode::dmBlend;
    picture.resampler = Resampler::rfLinear;
    return picture;
  } catch (const PictureError& e) {
    c.prompter.error(QString::fromStdString(e.what()));
    return {};
  }
}

}  // namespace

QString TextForLocale(const QMap<QString, QString>& translations, const QString& locale) {
  const QString wanted = locale.isEmpty() ? QStringLiteral("en") : locale;
  if (translations.contains(wanted)) return translations.value(wanted);
  const QString language = wanted.section('_', 0, 0);
  if (translations.contains(language)) return translations.value(language);
  return {};
}

int TranslateTemplateTexts(EditContext& c, const QString& locale) {
  Document& d = c.document;
  // A title keeps a margin of 3 % of the page on either side.
  const float widest = d.Page.width() * 0.94f;
  int changed = 0;
  CanvasUpdate update(d);
  for (int i = 0; i < d.Layers.count(); ++i) {
    TNewRotLayer* layer = d.Layers.contentAt(i);
    if (layer == nullptr || layer->Kind != lkText || !layer->Font || !layer->TextStyle) continue;
    if (!layer->TextTranslations.values().contains(layer->Text)) continue;
    const QString text = TextForLocale(layer->TextTranslations, locale);
    if (text.isEmpty() || text == layer->Text || layer->Bitmap.empty()) continue;
    const FloatRect old = layer->Location;
    // The scale the layer is drawn at stays: the same letters, other words.
    const float scaleX = old.width() / float(layer->Bitmap.width());
    const float scaleY = old.height() / float(layer->Bitmap.height());
    TextPageState page = TextPageOf(*layer);
    page.text = text;
    int size = layer->Font->size;
    Bitmap32 picture;
    for (int attempt = 0; attempt < 4; ++attempt) {
      picture = renderLayerText(
          c, RerenderInput(page, layer->Font->name, layer->Font->style, size,
                           layer->TextStyle->ParaAlign, layer->FlipH, layer->FlipV));
      if (picture.empty()) break;
      const float w = picture.width() * scaleX;
      if (w <= widest || size <= 1) break;
      size = std::max(1, int(std::floor(size * widest / w)));
    }
    if (picture.empty()) continue;
    const float w = picture.width() * scaleX, h = picture.height() * scaleY;
    const float cy = (old.Top + old.Bottom) / 2;
    float left = (old.Left + old.Right) / 2 - w / 2;
    if (layer->TextStyle->HAlign == 0) left = old.Left;
    if (layer->TextStyle->HAlign == 2) left = old.Right - w;
    // A longer title is moved back inside the page's margins, no further in
    // than the old one stood.
    const float margin = (d.Page.width() - widest) / 2;
    const float lowest = std::min(margin, old.Left);
    const float highest = std::max(d.Page.width() - margin - w, old.Right - w);
    if (lowest <= highest) left = std::clamp(left, lowest, highest);
    layer->Text = text;
    layer->Font->size = size;
    layer->Bitmap = picture;
    layer->BitmapCenter = QPointF(picture.width() / 2.0, picture.height() / 2.0);
    layer->SetCropRect({0, 0, picture.width(), picture.height()});
    layer->SetLocation({left, cy - h / 2, left + w, cy + h / 2});
    layer->Refresh();
    ++changed;
  }
  return changed;
}

}  // namespace fotelle
