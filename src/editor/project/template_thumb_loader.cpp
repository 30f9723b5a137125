#include "editor/project/template_thumb_loader.h"

#include "imaging/picture_geometry.h"

#include <QImageReader>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace fotelle {

QSize TileThumbSize(QSize picture, bool folderBox) {
  int w = 135, h = 92;
  if (folderBox) {
    w = picture.width() < 131 ? picture.width() : 125;
    h = picture.height() < 101 ? picture.height() : 90;
  }
  FitWithin(picture.width(), picture.height(), w, h);
  return {w, h};
}

QImage ReadTemplateThumb(const QString& file, bool folderBox, qreal pixelRatio) {
  if (file.isEmpty()) return {};
  QImageReader reader(file);
  reader.setDecideFormatFromContent(true);
  const QSize full = reader.size();
  if (full.isEmpty()) return {};
  const QSize shown = TileThumbSize(full, folderBox);
  if (shown.isEmpty()) return {};
  // On a high-density screen a tile has more device pixels than tile pixels:
  // take as many as the picture holds so the tile stays sharp.
  const qreal ratio =
      std::max<qreal>(1.0, std::min({pixelRatio, qreal(full.width()) / shown.width(),
                                     qreal(full.height()) / shown.height()}));
  const QSize device(int(std::lround(shown.width() * ratio)),
                     int(std::lround(shown.height() * ratio)));
  if (device != full) reader.setScaledSize(device);
  QImage image = reader.read();
  if (image.isNull()) return {};
  image.setDevicePixelRatio(qreal(image.width()) / shown.width());
  return image;
}

TemplateThumbLoader::TemplateThumbLoader(QObject* parent) : QObject(parent) {
  pool_.setMaxThreadCount(2);
}

TemplateThumbLoader::~TemplateThumbLoader() {
  ++*batch_;
  pool_.clear();
  pool_.waitForDone();
}

int TemplateThumbLoader::startBatch() {
  pool_.clear();
  return ++*batch_;
}

void TemplateThumbLoader::load(int batch, int tile, const QString& file, bool folderBox,
                               qreal pixelRatio) {
  const QPointer<TemplateThumbLoader> self(this);
  const std::shared_ptr<std::atomic<int>> current = batch_;
  pool_.start([self, current, batch, tile, file, folderBox, pixelRatio] {
    if (current->load() != batch) return;
    const QImage picture = ReadTemplateThumb(file, folderBox, pixelRatio);
    // Delivered on the loader's own thread, and only while its batch is the
    // current one (the call is dropped when the loader is gone).
    QMetaObject::invokeMethod(
        self.data(),
        [self, current, batch, tile, picture] {
          if (self && current->load() == batch) emit self->loaded(tile, picture);
        },
        Qt::QueuedConnection);
  });
}

}  // namespace fotelle
