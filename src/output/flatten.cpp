#include "output/flatten.h"

#include "core/new_rot_layer.h"
#include "imaging/parallel.h"

#include <QImage>

#include <algorithm>
#include <exception>
#include <thread>
#include <utility>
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

}  // namespace

PageFlattener::PageFlattener(const Bitmap32& page)
    // Layers draw through QPainter, which blends premultiplied pixels; the
    // page goes over once and comes back once.
    : page_(page.image().convertToFormat(QImage::Format_ARGB32_Premultiplied)),
      pixels_(page_.bits()),  // detached here, written in place by every band
      bands_(std::clamp(page_.height() / kMinBandRows, 1, WorkerCount())) {}

void PageFlattener::draw(TNewRotLayer& layer, const TNewRotLayer::PagePaint& paint) {
  if (bands_ == 1 || !drawsInBands(paint)) {
    layer.DrawPagePaint(paint, page_, page_.rect());
    return;
  }
  // Each band draws over the whole page's coordinates, clipped to its rows,
  // through its own QImage over the same pixels.
  ParallelFor(bands_, [&](int band) {
    QImage whole(pixels_, page_.width(), page_.height(), page_.bytesPerLine(), page_.format());
    const int top = int(int64_t(page_.height()) * band / bands_);
    const int bottom = int(int64_t(page_.height()) * (band + 1) / bands_);
    layer.DrawPagePaint(paint, whole, QRect(0, top, page_.width(), bottom - top));
  });
}

Bitmap32 PageFlattener::finish() {
  page_.convertTo(QImage::Format_ARGB32);  // in place: no second page of memory
  return Bitmap32(std::exchange(page_, QImage()));
}

void FlattenPage(Document& document, Bitmap32& target) {
  PageFlattener flattener(document.Page);
  std::vector<TNewRotLayer*> layers;
  for (int i = 0; i < document.Layers.count(); ++i) {
    if (TNewRotLayer* layer = document.Layers.contentAt(i)) layers.push_back(layer);
  }
  if (layers.empty()) {
    target = flattener.finish();
    return;
  }
  // While a layer is drawn the next one is prepared on another thread: a
  // layer's preparation reads and writes that layer alone.
  const bool ahead = WorkerCount() > 1;
  TNewRotLayer::PagePaint current = layers.front()->PreparePagePaint();
  for (size_t i = 0; i < layers.size(); ++i) {
    TNewRotLayer::PagePaint next;
    std::exception_ptr failed;
    std::jthread preparing;
    const bool last = i + 1 == layers.size();
    if (ahead && !last) {
      preparing = std::jthread([&] {
        try {
          next = layers[i + 1]->PreparePagePaint();
        } catch (...) {
          failed = std::current_exception();
        }
      });
    }
    flattener.draw(*layers[i], current);
    if (ahead && !last) {
      preparing.join();
      if (failed) std::rethrow_exception(failed);
    } else if (!last) {
      next = layers[i + 1]->PreparePagePaint();
    }
    current = std::move(next);
  }
  target = flattener.finish();
}

}  // namespace fotelle
