#include "commands/layer_list.h"

#include "commands/layer_commands.h"
#include "core/new_rot_layer.h"
#include "core/rot_rubberband_layer.h"
#include "core/selection.h"

#include <QColor>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>

namespace fotelle {

namespace {

// What the layer shows: its view picture (crop, sub-frame and masks applied)
// once drawn, else its source.
const Bitmap32& shownPicture(const TNewRotLayer& layer) {
  return layer.ComposedBitmap.empty() ? layer.Bitmap : layer.ComposedBitmap;
}

QString rowName(const TNewRotLayer& layer) {
  if (layer.Kind == lkText) return layer.Text.section(QRegularExpression("[\r\n]"), 0, 0).left(60);
  if (!layer.OriginalName.isEmpty()) return layer.OriginalName;
  QString name = layer.SourceName;
  const qsizetype cut = std::max(name.lastIndexOf('/'), name.lastIndexOf('\\'));
  return cut >= 0 ? name.mid(cut + 1) : name;
}

}  // namespace

std::vector<LayerRow> LayerRows(const Document& document) {
  const LayerCollection& layers = document.Layers;
  std::vector<LayerRow> rows;
  rows.reserve(size_t(layers.count()));
  for (int i = layers.count() - 1; i >= 0; --i) {
    TNewRotLayer* layer = layers.contentAt(i);
    if (layer == nullptr || layer->Kind == lkFrame) continue;
    LayerRow row;
    row.layer = layer;
    row.index = i;
    row.kind = layer->Kind;
    row.name = rowName(*layer);
    row.selected = layer->Rubberband != nullptr;
    row.locked = layer->Locked;
    row.pictureKey = shownPicture(*layer).image().cacheKey();
    rows.push_back(std::move(row));
  }
  return rows;
}

QString LayerKindKey(uint8_t kind) {
  switch (kind) {
    case lkPhoto:
      return "Photo";
    case lkText:
      return "Text";
    case lkPlaceholder:
      return "Placeholder";
    case lkFrame:
      return "Frame";
    default:
      return "Clip Art";  // clip art and the user's own clip art
  }
}

QImage LayerThumbnails::of(const TNewRotLayer& layer, qint64 pictureKey) {
  Entry& entry = cache_[&layer];
  if (entry.key == pictureKey && !entry.picture.isNull()) return entry.picture;
  entry.key = pictureKey;
  const QImage& source = shownPicture(layer).image();
  if (source.isNull()) {
    entry.picture = QImage();
  } else {
    // A large source is first thinned cheaply, so a 12 MP photo without a
    // view picture costs no full smooth pass.
    QImage start = source;
    if (std::max(source.width(), source.height()) > 8 * side_)
      start = source.scaled(8 * side_, 8 * side_, Qt::KeepAspectRatio, Qt::FastTransformation);
    const QImage scaled = start.scaled(side_, side_, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // On a grey square: light text and white placeholders show, and every
    // line's picture takes the same room.
    entry.picture = QImage(side_, side_, QImage::Format_ARGB32_Premultiplied);
    entry.picture.fill(QColor(150, 150, 150));
    QPainter painter(&entry.picture);
    painter.drawImage((side_ - scaled.width()) / 2, (side_ - scaled.height()) / 2, scaled);
  }
  return entry.picture;
}

void LayerThumbnails::keepOnly(const std::vector<LayerRow>& rows) {
  for (auto it = cache_.begin(); it != cache_.end();) {
    const bool listed = std::any_of(rows.begin(), rows.end(),
                                    [&](const LayerRow& r) { return r.layer == it.key(); });
    it = listed ? std::next(it) : cache_.erase(it);
  }
}

void SelectFromList(Document& document, TNewRotLayer* layer, bool adding) {
  if (layer == nullptr || layer->Kind == lkFrame) return;
  CanvasUpdate update(document);
  if (!adding) {
    DeselectAll(document);
    SelectLayer(document, layer);
  } else if (layer->Rubberband != nullptr) {
    RemoveSelectionFrame(document, layer);
  } else {
    SelectLayer(document, layer);
  }
}

void SetLayerLocked(EditContext& c, TNewRotLayer& layer, bool locked) {
  if (layer.Locked == locked) return;
  {
    CanvasUpdate update(c.document);
    c.record(ukLock).append(LockNode{layer.index(), locked, layer.Locked});
    layer.Locked = locked;
    if (layer.Rubberband) layer.Rubberband->SetLocked(locked);
    c.document.Layers.notifyChanged();  // the layers panel shows the lock
  }
  c.hooks.SetModified(true);
}

bool MoveLayerInStack(EditContext& c, TNewRotLayer& layer, int toIndex) {
  Document& d = c.document;
  const int from = layer.index();
  // A locked layer keeps its place in the stack, as with the Layer menu's
  // commands; and only content layers are places: selection frames stay on top.
  if (layer.Locked || from < 0 || d.Layers.contentAt(toIndex) == nullptr || toIndex == from)
    return false;
  {
    CanvasUpdate update(d);
    c.record(toIndex > from ? ukOrderFront : ukOrderBack).append(OrderNode{toIndex, from});
    d.Layers.move(&layer, toIndex);
  }
  c.hooks.SetModified(true);
  return true;
}

}  // namespace fotelle
