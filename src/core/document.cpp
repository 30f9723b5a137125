/*
 * Builds the page picture from the settings, keeps the layer stack in order, answers which layer
 * lies under a view point, and paints the canvas. RebuildPage makes a fresh Page, fills its
 * background and may go on to FitView, which sets the view transform before it refreshes the
 * layers at that scale. Painting runs bottom to top: background stage, scaled page picture, then
 * the stack. The view transform inside Layers is shared by fitting and painting, so a scale set
 * through setViewScale alone still needs a refresh of the layers.
 */
#include "core/document.h"

#include "core/rot_rubberband_layer.h"
#include "imaging/parallel.h"
#include "imaging/picture_error.h"
#include "imaging/picture_file.h"
#include "imaging/resample.h"

#include <QPainter>

#include <algorithm>
#include <cstring>

namespace fotelle {

Document::Document() {
  const QSize size = pageSize(Settings);
  Page = Bitmap32(size.width(), size.height(), 0xFFFFFFFFu);
  Page.drawMode = DrawMode::dmBlend;
}

// Page is replaced by a new picture, not redrawn, so pageViewPicture sees that its cached copy is
// stale. When the background picture fails, the size label is still filled in, but the view scale
// and the layers stay as they were.
Document::PageBuild Document::RebuildPage(bool fit, QSize scrollBox, Prompter& prompter,
                                          const QString& sizeWord) {
  const QSize size = pageSize(Settings);
  Page = Bitmap32(size.width(), size.height(), 0xFFFFFFFFu);
  Page.drawMode = DrawMode::dmBlend;
  PageBuild build;
  build.sizeLabel = pageSizeLabel(size, sizeWord);
  bool pictureLoaded = true;
  fillBackground(prompter, pictureLoaded);
  Layers.notifyChanged(LayerChange::Page);
  if (!pictureLoaded) return build;  // a white page and no fit
  if (fit) build.fitPercent = FitView(scrollBox);
  return build;
}

int Document::FitView(QSize scrollBox) {
  // The 20 pixels taken off each side leave a margin around the page. setViewScale gets the full
  // box, so the page is centred in the real view.
  const int percent = fitScalePercent(pageSize(Settings), scrollBox - QSize(20, 20));
  setViewScale(percent / 100.0f, scrollBox);
  RefreshAllLayers();
  return percent;
}

namespace {

// The tiles of a background, laid out as a page-sized picture to blend once: a
// tiny tile drawn tile by tile would cost millions of draws. Tiles start at
// every multiple of the tile size below the last row and column (which a tile
// thus never starts on); pixels no tile covers stay transparent.
Bitmap32 tiledPicture(const Bitmap32& tile, int pw, int ph) {
  // The tile must have a width and height of at least 1, as both are divisors here; fillBackground
  // turns empty pictures away first. Example for cover: a page of 100 with tiles of 33 gives (98 /
  // 33 + 1) * 33 = 99, so the last column stays transparent; with tiles of 30 it gives 120, cut to
  // 100.
  const int w = tile.width(), h = tile.height();
  const auto cover = [](int page, int size) {
    return page <= 1 ? 0 : int(std::min<int64_t>(page, int64_t((page - 2) / size + 1) * size));
  };
  const int cw = cover(pw, w), ch = cover(ph, h);
  Bitmap32 tiled(pw, ph, 0x00000000u);
  for (int y = 0; y < ch; ++y) {
    const uint32_t* from = tile.row(y % h);
    uint32_t* to = tiled.row(y);
    // The last tile of a row is cut to the columns left, so the copy never runs past the covered
    // width.
    for (int x = 0; x < cw; x += w) std::memcpy(to + x, from, size_t(std::min(w, cw - x)) * 4);
  }
  return tiled;
}

}  // namespace

// pictureLoaded is written only for a picture background; for the other types the caller's true
// stands.
void Document::fillBackground(Prompter& prompter, bool& pictureLoaded) {
  switch (Settings.BKType) {
    case 0:
      // Alpha 0 lets the checkerboard from paintBackground show through.
      Page.clear(0x00FFFFFFu);  // white, fully transparent
      return;
    case 1:
      Page.clear(ToPixel(Settings.BKColor));
      return;
    default:
      break;
  }
  Bitmap32 picture;
  try {
    pictureLoaded = LoadPictureFile(Settings.BKImageFile, picture, prompter);
  } catch (const PictureError& e) {
    // A decoding error ends here as a message and a false flag, so RebuildPage still returns with
    // its white page.
    prompter.error(QString::fromStdString(e.what()));
    pictureLoaded = false;
  }
  if (!pictureLoaded || picture.empty()) {
    pictureLoaded = false;
    return;
  }
  const int pw = Page.width(), ph = Page.height();
  const int w = picture.width(), h = picture.height();
  switch (Settings.BKImageFillType) {
    case 0:  // tile
      // All three fill types blend over the opaque white set by RebuildPage, so transparent parts
      // of the picture come out white.
      drawBlend(Page, tiledPicture(picture, pw, ph), QTransform(), 255, QRect(0, 0, pw, ph));
      break;
    case 1:  // centre
      // A picture larger than the page gets a negative offset and loses its edges evenly: 4000
      // pixels on a page of 3000 start at -500.
      drawBlend(Page, picture, QTransform::fromTranslate((pw - w) / 2, (ph - h) / 2), 255,
                QRect(0, 0, pw, ph));
      break;
    default:  // stretch
      drawBlend(Page, resampled(picture, pw, ph), QTransform(), 255, QRect(0, 0, pw, ph));
      break;
  }
}

void Document::setViewScale(float scale, QSize viewSize) {
  ViewTransform view;
  view.scaleX = view.scaleY = scale;
  const float pw = Page.width() * scale, ph = Page.height() * scale;
  // Each axis is handled alone, so a page may be centred across and start at the top. A 3000-pixel
  // page at scale 0.25 is 750 wide; in a view of 1000 it is shifted by 125. Rounding keeps the
  // shift on whole pixels.
  view.shiftX = pw < viewSize.width() ? std::round((viewSize.width() - pw) / 2) : 0;
  view.shiftY = ph < viewSize.height() ? std::round((viewSize.height() - ph) / 2) : 0;
  Layers.setView(view);
}

// The collection owns the new layer; the returned pointer is only a reference to it. A layer of
// kind lkFrame also becomes FrameLayer, taking the place of any earlier one there. The stack is
// not reordered here, so KeepFrameOnTop is a separate step.
TNewRotLayer* Document::addContentLayer(const Bitmap32& picture, uint8_t kind,
                                        const FloatRect& location, const QString& sourceName,
                                        bool refresh) {
  auto owned = std::make_unique<TNewRotLayer>();
  TNewRotLayer* layer = Layers.add(std::move(owned));
  layer->Bitmap = picture;
  layer->Bitmap.drawMode = DrawMode::dmBlend;
  layer->Bitmap.resampler = Resampler::rfLinear;
  layer->Kind = kind;
  layer->SourceName = sourceName;
  layer->SetLocation(location);
  layer->BitmapCenter = QPointF(picture.width() / 2.0, picture.height() / 2.0);
  layer->Scaled = true;
  layer->AlphaHit = true;
  // The crop is set as a value: Refresh builds the composed picture right after
  // (SetCropRect would compose it once more from the full-size source).
  layer->CropRect = {0, 0, picture.width(), picture.height()};
  if (refresh) layer->Refresh();
  if (kind == lkFrame) FrameLayer = layer;
  return layer;
}

void Document::FitPageFrame() {
  if (FrameLayer == nullptr) return;
  FrameLayer->SetLocation({0, 0, float(Page.width()), float(Page.height())});
  FrameLayer->Refresh();
}

void Document::KeepFrameOnTop() {
  if (FrameLayer == nullptr) return;
  // contentAt gives null for a selection frame and past the end, and either one stops the climb.
  // In the order A, page frame, B, selection, C the page frame passes B and stays below C.
  for (int i = FrameLayer->index(); Layers.contentAt(i + 1) != nullptr; ++i) {
    Layers.move(FrameLayer, i + 1);
  }
  // Selection frames must be drawn over the page frame, so it sinks below those directly under it:
  // A, selection, page frame becomes A, page frame, selection.
  for (int i = FrameLayer->index(); Layers.frameAt(i - 1) != nullptr; --i) {
    Layers.move(FrameLayer, i - 1);
  }
}

CanvasLayer* Document::FindLayerAt(QPointF viewPoint, bool needsMouse) const {
  for (int i = Layers.count() - 1; i >= 0; --i) {
    CanvasLayer* layer = Layers.at(i);
    if (needsMouse && !layer->receivesMouse) continue;
    if (layer->hitTest(viewPoint)) return layer;
  }
  return nullptr;
}

// Only the topmost hit counts: when its kind does not match, the result is null even if a matching
// layer lies underneath.
TNewRotLayer* Document::PickLayerAt(QPointF viewPoint, int kind) const {
  CanvasLayer* found = FindLayerAt(viewPoint, true);
  if (found == nullptr) return nullptr;
  TNewRotLayer* layer = found->layerClass() == CanvasLayer::Class::SelectionFrame
                            ? static_cast<TRotRubberbandLayer*>(found)->ChildLayer
                            : static_cast<TNewRotLayer*>(found);
  if (layer == nullptr || (kind != -1 && layer->Kind != kind)) return nullptr;
  return layer;
}

// Unlike PickLayerAt, this search goes on downwards past frames whose layer is of another kind.
TNewRotLayer* Document::SelectedLayer(int kind) const {
  for (int i = Layers.count() - 1; i >= 0; --i) {
    const TRotRubberbandLayer* frame = Layers.frameAt(i);
    if (frame == nullptr || frame->ChildLayer == nullptr) continue;
    if (kind == -1 || frame->ChildLayer->Kind == kind) return frame->ChildLayer;
  }
  return nullptr;
}

void Document::RefreshAllLayers(const std::function<void(int, int)>& progress) {
  const int total = Layers.count();
  // Each layer's view pictures come from its own pictures alone, so layers
  // are refreshed on several threads; listeners hear of it once, here, on
  // this thread.
  Layers.beginUpdate();
  try {
    // Selection frames count towards the total but have nothing to refresh here.
    ParallelFor(
        total,
        [this](int i) {
          if (TNewRotLayer* layer = Layers.contentAt(i)) {
            layer->Refresh();
            layer->ZoomPreview = false;
          }
        },
        [&](int done) {
          if (progress) progress(done, total);
        });
  } catch (...) {
    // The update must be closed on failure too, or the counter would stay raised and later changes
    // would remain pending.
    Layers.endUpdate();
    throw;
  }
  if (progress) progress(total, total);
  // Notified while the update is still open, so this merges with what the layers reported and goes
  // out as one call.
  Layers.notifyChanged();
  Layers.endUpdate();
}

QRect Document::pageViewRect() const {
  const ViewTransform& v = Layers.view();
  // The rectangle lies one pixel outside the page to hold the outline. With shift 125 and a page
  // 750 wide in the view, left is 124 and right is 876.
  const int left = roundEven(v.shiftX - 1.0), top = roundEven(v.shiftY - 1.0);
  const int right = roundEven(v.shiftX + Page.width() * double(v.scaleX) + 1);
  const int bottom = roundEven(v.shiftY + Page.height() * double(v.scaleY) + 1);
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

void Document::paintBackground(QImage& target) const {
  target.fill(QColor(128, 128, 128));
  const QRect r = pageViewRect();
  QPainter p(&target);
  if (Settings.BKType == 0) {
    // A checkerboard of 13-pixel cells behind a transparent page; the cell at
    // the page's top-left corner is light grey.
    const int columns = (r.right() - r.left() - 2) / 13 + 1;
    const int rows = (r.bottom() - r.top() - 2) / 13 + 1;
    p.setClipRect(QRect(r.topLeft(), r.bottomRight() + QPoint(1, 1)).intersected(target.rect()));
    for (int row = 0; row < rows; ++row) {
      for (int column = 0; column < columns; ++column) {
        const bool light = (row % 2) == (column % 2);
        p.fillRect(QRect(r.left() + column * 13, r.top() + row * 13, 13, 13),
                   light ? QColor(176, 176, 176) : QColor(255, 255, 255));
      }
    }
    p.setClipping(false);
  }
  p.setPen(QColor(0, 0, 255));
  // drawRect puts its right and bottom lines one pixel beyond the rectangle it is given, so taking
  // one off lands them on r's own edges.
  p.drawRect(QRect(r.topLeft(), r.bottomRight()).adjusted(0, 0, -1, -1));
}

const QImage& Document::pageViewPicture() {
  const ViewTransform& v = Layers.view();
  // The cached picture holds as long as Page shares its pixels with the copy kept at the last
  // build and the scale is the same. A changed shift does not matter, since paintView applies it
  // when drawing.
  if (pageView_.isNull() || !Page.sharesPixelsWith(pageViewSource_) ||
      v.scaleX != pageViewScale_.scaleX || v.scaleY != pageViewScale_.scaleY) {
    // At least one pixel a side, even for a tiny scale.
    const int w = std::max(1, roundEven(Page.width() * double(v.scaleX)));
    const int h = std::max(1, roundEven(Page.height() * double(v.scaleY)));
    pageView_ = resampled(Page, w, h).image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    pageViewSource_ = Page;
    pageViewScale_ = v;
  }
  return pageView_;
}

void Document::paintView(QImage& target, const ViewPreview* preview) {
  paintBackground(target);
  if (!Page.empty()) {
    const QImage& page = pageViewPicture();
    QPainter p(&target);
    const ViewTransform& v = Layers.view();
    p.drawImage(QPointF(v.shiftX, v.shiftY), page);
  }
  // Takes off the outline's pixel again, so layers do not paint over it.
  const QRect pageRect = pageViewRect().adjusted(1, 1, -1, -1);
  // A preview's additions go where new layers go: above the content, below a
  // page frame on top of it.
  int addAt = Layers.count();
  if (preview != nullptr) {
    // With A, page frame, selection, addAt is 1, just before the page frame; with only A and B it
    // is 2, past the last entry.
    for (int i = Layers.count() - 1; i >= 0; --i) {
      if (TNewRotLayer* top = Layers.contentAt(i)) {
        addAt = top == FrameLayer ? i : i + 1;
        break;
      }
    }
  }
  for (int i = 0; i < Layers.count(); ++i) {
    if (preview != nullptr && i == addAt && preview->above) preview->above(target, pageRect);
    if (TNewRotLayer* layer = Layers.contentAt(i)) {
      if (preview == nullptr || !preview->instead || !preview->instead(*layer, target, pageRect)) {
        layer->Paint(target, pageRect);
      }
    } else if (TRotRubberbandLayer* frame = Layers.frameAt(i); frame && preview == nullptr) {
      frame->Paint(target);
    }
  }
  // The loop never reaches an addAt equal to the count, which is also the case for an empty stack,
  // so the additions are drawn here.
  if (preview != nullptr && addAt == Layers.count() && preview->above) {
    preview->above(target, pageRect);
  }
}

}  // namespace fotelle
