#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <memory>

namespace fotelle {

// Where a tile's thumbnail goes: inside the picture box of the tile, shrunk
// (never enlarged) to fit. Folder pictures of the Categories and Products
// views fit a 125 x 90 box; thumbnails keep their size up to 135 x 92.
QSize TileThumbSize(QSize picture, bool folderBox);

// Reads a thumbnail at the size a tile shows it, at `pixelRatio` device
// pixels per tile pixel when the picture has them. A file that cannot be read
// gives a null image: the tile keeps its default picture and no message box
// shows for every tile of a damaged library.
QImage ReadTemplateThumb(const QString& file, bool folderBox, qreal pixelRatio);

// Reads the tiles' thumbnails on worker threads, in the order asked (the
// first screen first), and hands each to the interface thread with
// `loaded`. A new batch drops what is still queued of the old one; results of
// an old batch are never delivered.
class TemplateThumbLoader : public QObject {
  Q_OBJECT

 public:
  explicit TemplateThumbLoader(QObject* parent = nullptr);
  ~TemplateThumbLoader() override;

  // Starts a new batch and returns its number.
  int startBatch();
  void load(int batch, int tile, const QString& file, bool folderBox, qreal pixelRatio);

 signals:
  void loaded(int tile, const QImage& picture);

 private:
  QThreadPool pool_;
  std::shared_ptr<std::atomic<int>> batch_ = std::make_shared<std::atomic<int>>(0);
};

}  // namespace fotelle
