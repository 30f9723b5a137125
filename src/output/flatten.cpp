#include "output/flatten.h"

#include "core/new_rot_layer.h"
#include "imaging/parallel.h"

#include <QImage>

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace fotelle {

namespace {

// Below this many rows a band costs more to hand out than it saves.
constexpr int kMinBandRows = 64;

// Whether a prepared layer may be drawn in bands. Qt places the edges of a
// turned picture by stepping from the top of the clip, so a band's edge pixels
// could differ from the whole page's; upright pictures have their edges and
// samples computed per row. Text is drawn on the calling thread only.
bool drawsInBands(const TNewRotLayer::PagePaint& paint) {
  const auto upright = [](const QImage& picture, const QTransform& t) {
    return picture.isNull() || t.type() <= QTransform::TxScale;
  };
  return !paint.hint && upright(paint.picture, paint.pictureTransform) &&
         upright(paint.shadow, paint.shadowTransform);
}

void drawLayer(TNewRotLayer& layer, const TNewRotLayer::PagePaint& paint, QImage& page,
               uchar* pixels, int bands) {
  if (bands == 1 || !drawsInBands(paint)) {
    layer.DrawPagePaint(paint, page, page.rect());
    return;
  }
  // Each band draws over the whole page's coordinates, clipped to its rows,
  // through its own QImage over the same pixels.
  ParallelFor(bands, [&](int band) {
    QImage whole(pixels, page.width(), page.height(), page.bytesPerLine(), page.format());
    const int top = int(int64_t(page.height()) * band / bands);
    const int bottom = int(int64_t(page.height()) * (band + 1) / bands);
    layer.DrawPagePaint(paint, whole, QRect(0, top, page.width(), bottom - top));
  });
}

}  // namespace

void FlattenPage(Document& document, Bitmap32& target) {
  // Layers draw through QPainter, which blends premultiplied pixels; the page
  // goes over once and comes back once.
  QImage page = document.Page.image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  uchar* const pixels = page.bits();  // detached here, written in place by every band
  const int workers = WorkerCount();
  const int bands = std::clamp(page.height() / kMinBandRows, 1, workers);
  std::vector<TNewRotLayer*> layers;
  for (int i = 0; i < document.Layers.count(); ++i) {
    if (TNewRotLayer* layer = document.Layers.contentAt(i)) layers.push_back(layer);
  }
  if (layers.empty()) {
    page.convertTo(QImage::Format_ARGB32);
    target = Bitmap32(page);
    return;
  }
  // While a layer is drawn the next one is prepared on another thread: a
  // layer's preparation reads and writes that layer alone.
  TNewRotLayer::PagePaint current = layers.front()->PreparePagePaint();
  for (size_t i = 0; i < layers.size(); ++i) {
    TNewRotLayer::PagePaint next;
    std::exception_ptr failed;
    std::jthread preparing;
    const bool ahead = workers > 1 && i + 1 < layers.size();
    if (ahead) {
      preparing = std::jthread([&] {
        try {
          next = layers[i + 1]->PreparePagePaint();
        } catch (...) {
          failed = std::current_exception();
        }
      });
    }
    drawLayer(*layers[i], current, page, pixels, bands);
    if (ahead) {
      preparing.join();
      if (failed) std::rethrow_exception(failed);
    } else if (i + 1 < layers.size()) {
      next = layers[i + 1]->PreparePagePaint();
    }
    current = std::move(next);
  }
  page.convertTo(QImage::Format_ARGB32);  // in place: no second page of memory
  target = Bitmap32(page);
}

}  // namespace fotelle
