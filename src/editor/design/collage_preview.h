#pragma once

#include "commands/collage.h"
#include "core/document.h"
#include "layout/collage_layout.h"

#include <QImage>
#include <QObject>
#include <QRandomGenerator>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace fotelle {

// A collage shown before it is made: its photos (files to place and photo
// layers of the page to re-arrange), their shapes, their pictures at the
// view's scale, the layout options and the layout they give on the
// document's page. It changes nothing of the document: the canvas shows it
// through viewPreview(), and making it is MakeCollage over photos() and
// options(), which lays the same shapes out the same way.
//
// Each file is read twice on worker threads, never on the interface thread:
// first its shape (a JPEG's header, so the first layout shows before any
// picture is decoded), then its picture, decoded once with the thumbnail
// decoder's DCT reduction to what the view shows. A change of the options
// lays the photos out again from their shapes alone.
class CollagePreview : public QObject {
  Q_OBJECT

 public:
  // Why no layout shows.
  enum class Problem { None, NoPhotos, PageTooSmall, Other };

  explicit CollagePreview(Document& document, QObject* parent = nullptr);
  ~CollagePreview() override;

  // Starts over with `photos` in this order, keeping the options; pictures
  // are reduced to at most `pictureBox` pixels on their longer side.
  void start(const std::vector<CollagePhoto>& photos, int pictureBox);
  // Forgets the photos; reads under way are dropped.
  void stop();
  bool active() const { return !entries_.empty(); }

  const layout::Options& options() const { return options_; }
  void setMode(layout::Mode mode);
  void setSpacing(int pixels);
  void setMargin(int pixels);
  // A new seed, so the photos in another order: the layout differs from the
  // one shown whenever the photos allow another.
  void shuffle();

  // Every photo's shape is known (or its file found unreadable).
  bool shapesKnown() const;
  // The layout shown: a placement for each of photos(). None while shapes
  // are read, or when there is a problem.
  const std::optional<layout::Layout>& layout() const { return layout_; }
  Problem problem() const { return problem_; }
  // The layout's own sentence for a problem (in the program's English).
  const QString& problemText() const { return problemText_; }
  // The files that cannot be read: they are left out.
  QStringList unreadable() const;
  // The photos laid out, in the layout's order: what making the collage takes.
  std::vector<CollagePhoto> photos() const;
  // How many of photos() are layers of the page.
  int movedCount() const;
  // How many of photos() have their picture.
  int picturesReady() const;
  // The memory the new photos of photos() take when decoded at full size, as
  // making the collage decodes them (the page's own layers have theirs).
  int64_t fullSizeBytes() const;

  // What the canvas draws while the preview shows: the re-arranged layers
  // where the layout puts them, the new photos above the page's layers.
  const ViewPreview* viewPreview() const { return &view_; }

  // The page or its layers changed under the preview (a re-arranged layer
  // deleted or locked, the page resized): lays the photos out again when that
  // changes what is laid out.
  void documentChanged();

 signals:
  // The layout, a picture or the problem changed: the canvas repaints.
  void changed();

 private:
  struct Entry {
    CollagePhoto photo;
    double aspect = 0;        // upright width / height; 0 until known
    int64_t pixels = 0;       // of the full picture, once known
    bool isLayer = false;     // a layer of the page, re-arranged
    bool unreadable = false;  // its file cannot be read
    bool gone = false;        // its layer was deleted or locked meanwhile
    QImage picture;           // upright, premultiplied; null until decoded
    // The picture cropped and scaled to the size its frame shows at, and
    // what that was made for.
    QImage shown;
    QSize shownSize;
    layout::CropBox shownCrop;
    bool placed() const { return aspect > 0 && !unreadable && !gone; }
  };

  // On a worker: the results of the start numbered `generation`.
  void readShape(int generation, int entry, const QString& path, int box);
  void readPicture(int generation, int entry, const QString& path, int box);
  void shrinkLayerPicture(int generation, int entry, const Bitmap32& picture, int box);
  // Hands a worker's result to the interface thread, where it is dropped
  // when a newer start (or a stop) came meanwhile.
  void deliver(int generation, std::function<void(CollagePreview&)> result);
  void takeShape(int entry, double aspect, int64_t pixels, const QImage& picture);
  void takePicture(int entry, const QImage& picture);
  void takeUnreadable(int entry);
  void relayout();
  void computeLayout();
  bool drawInstead(const TNewRotLayer& layer, QImage& target, const QRect& pageRect);
  void drawAbove(QImage& target, const QRect& pageRect);
  void drawEntry(Entry& entry, const layout::Placement& placement, QImage& target,
                 const QRect& pageRect);

  Document& document_;
  std::vector<Entry> entries_;
  std::vector<int> placedEntries_;  // the entry of each placement of the layout
  layout::Options options_;
  std::optional<layout::Layout> layout_;
  Problem problem_ = Problem::None;
  QString problemText_;
  QSize laidOutPage_;
  ViewPreview view_;
  QRandomGenerator seeds_;
  QThreadPool pool_;
  std::shared_ptr<std::atomic<int>> generation_ = std::make_shared<std::atomic<int>>(0);
};

}  // namespace fotelle
