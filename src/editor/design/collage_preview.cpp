/*
 * Reads and lays out the photos of a collage on the document's page and paints them into the
 * canvas before anything is made. start() turns the photos into entries and queues worker tasks;
 * each result comes back through deliver() to a take function on the interface thread, which
 * updates its entry and then lays out again or asks for a repaint. Entries and layout therefore
 * change on that thread alone, and workers touch only what they were handed. The generation
 * counter ties a result to its start, so late ones fall away. The layout and its list of placed
 * entries are built together by computeLayout(), and the drawing functions walk them side by side.
 */
#include "editor/design/collage_preview.h"

#include "browse/thumb_decoder.h"
#include "core/page_settings.h"
#include "imaging/file_io.h"
#include "imaging/parallel.h"
#include "imaging/picture_error.h"
#include "imaging/picture_format.h"
#include "imaging/picture_geometry.h"
#include "imaging/resample.h"

#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <span>

namespace fotelle {

namespace {

// The photos the picture loader reads: a file of another kind would be
// refused when the collage is made, so the preview leaves it out now.
bool loaderReads(const QString& path) {
  // Judges by the name alone, so it can run on the interface thread without opening the file. The
  // suffix is lowered first: IMG.JPG and img.jpg count alike.
  return photoExtensions().contains(QFileInfo(path).suffix().toLower());
}

// Formats whose headers give the picture's size as it shows (with the JPEG's
// EXIF orientation): their shape is known before anything is decoded.
bool sizeInHeader(std::span<const uint8_t> data) {
  // The kind comes from the bytes, not the file's extension. A kind that falls to the default
  // still works: readShape() decodes it to learn its size, which only takes longer.
  switch (pictureKindOfContent(data)) {
    case PictureKind::Jpeg:
    case PictureKind::Heif:
    case PictureKind::Webp:
    case PictureKind::Tiff:
      return true;
    default:
      return false;
  }
}

QImage premultiplied(const Bitmap32& picture) {
  // Converted once on the worker to the format QPainter blends directly, so no repaint has to
  // convert it.
  return picture.image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A frame in view pixels: each edge rounded on its own, so neighbours keep
// the spacing between them at any scale.
QRect viewRectOf(const layout::PixelRect& f, const ViewTransform& v) {
  // At scale 0.5 the frames 0 to 101 and 111 to 212 become 0 to 51 and 56 to 106: widths may
  // differ by a pixel, but the edges stay where the page puts them. The far corner takes 1 off
  // because QRect counts its last pixel as inside.
  const auto x = [&](int page) { return int(std::lround(page * v.scaleX + v.shiftX)); };
  const auto y = [&](int page) { return int(std::lround(page * v.scaleY + v.shiftY)); };
  return QRect(QPoint(x(f.left), y(f.top)), QPoint(x(f.right()) - 1, y(f.bottom()) - 1));
}

}  // namespace

CollagePreview::CollagePreview(Document& document, QObject* parent)
    : QObject(parent), document_(document), seeds_(QRandomGenerator::global()->generate()) {
  // What the command line makes by default: a tenth of an inch between the
  // photos, a fifth round them.
  options_.spacing = 30;
  options_.margin = 60;
  pool_.setMaxThreadCount(WorkerCount());
  // Both callbacks look up layout_ when they are called, so one pointer from viewPreview() serves
  // through every later start, stop and relayout.
  view_.instead = [this](const TNewRotLayer& layer, QImage& target, const QRect& pageRect) {
    return drawInstead(layer, target, pageRect);
  };
  view_.above = [this](QImage& target, const QRect& pageRect) { drawAbove(target, pageRect); };
}

CollagePreview::~CollagePreview() {
  // The tasks hold a bare `this`, so the running ones must end here, before any member is
  // destroyed. Clearing first spares the wait for tasks that have not begun.
  ++*generation_;
  pool_.clear();
  pool_.waitForDone();
}

void CollagePreview::start(const std::vector<CollagePhoto>& photos, int pictureBox) {
  stop();
  // A tiny or zero box would leave no picture worth showing: 0 becomes 16.
  const int box = std::max(pictureBox, 16);
  for (const CollagePhoto& photo : photos) {
    Entry& e = entries_.emplace_back();
    e.photo = photo;
    // Kept apart from the layer pointer, which can turn null later: documentChanged() must still
    // know that this entry was a layer and not a file.
    e.isLayer = photo.layer.get() != nullptr;
  }
  // The results of this start, and of no other.
  const int generation = generation_->load();
  // The shapes first, every one, then the pictures: the pool takes its tasks
  // in order, so the layout shows before the first picture is decoded.
  for (int i = 0; i < int(entries_.size()); ++i) {
    Entry& e = entries_[size_t(i)];
    if (TNewRotLayer* layer = e.photo.layer.get()) {
      // The empty test also guards the division below against a height of 0.
      if (layer->Bitmap.empty() || layer->Locked) {
        e.gone = true;
      } else {
        // A layer's shape is known at once and needs no worker: 300 by 200 gives 1.5.
        e.aspect = double(layer->Bitmap.width()) / layer->Bitmap.height();
      }
      continue;
    }
    if (!loaderReads(e.photo.path)) {
      e.unreadable = true;
      continue;
    }
    // The task gets its own copy of the path, since stop() may empty entries_ while it runs.
    const QString path = e.photo.path;
    pool_.start([this, generation, i, path, box] { readShape(generation, i, path, box); });
  }
  for (int i = 0; i < int(entries_.size()); ++i) {
    const Entry& e = entries_[size_t(i)];
    if (e.gone || e.unreadable) continue;
    if (TNewRotLayer* layer = e.photo.layer.get()) {
      // A copy shares the layer's pixels; the worker only reads them.
      const Bitmap32 picture = layer->Bitmap;
      pool_.start(
          [this, generation, i, picture, box] { shrinkLayerPicture(generation, i, picture, box); });
    } else {
      const QString path = e.photo.path;
      pool_.start([this, generation, i, path, box] { readPicture(generation, i, path, box); });
    }
  }
  // With nothing but layers this already gives the layout. While files are still unread it only
  // announces that there is none yet.
  relayout();
}

void CollagePreview::stop() {
  // Raised before the queue is cleared: a task already running cannot be recalled, but its result
  // carries the old number and deliver() drops it.
  ++*generation_;
  pool_.clear();
  entries_.clear();
  placedEntries_.clear();
  layout_.reset();
  problem_ = Problem::None;
  problemText_.clear();
}

// --- the workers ----------------------------------------------------------------------

void CollagePreview::deliver(int generation, std::function<void(CollagePreview&)> result) {
  // A queued call on this object: it is dropped if the preview is gone first.
  const std::shared_ptr<std::atomic<int>> current = generation_;
  QMetaObject::invokeMethod(
      this,
      [this, current, generation, result] {
        // Tested when the call runs, not when it is posted: a result of generation 5 that waits in
        // the event queue while stop() moves on to 6 is dropped too. The shared pointer lets the
        // call read the counter through its own reference.
        if (current->load() == generation) result(*this);
      },
      Qt::QueuedConnection);
}

void CollagePreview::readShape(int generation, int entry, const QString& path, int box) {
  try {
    const FileBytes file(path);
    const QString ext = "." + QFileInfo(path).suffix();
    // readPicture() makes the same test the other way round. The two must agree, or a picture
    // would be decoded twice or not at all.
    if (sizeInHeader(file.bytes())) {
      const QSize upright = uprightSize(readPictureFacts(file.bytes(), ext));
      if (upright.isEmpty()) throw PictureError("no size");
      const double aspect = double(upright.width()) / upright.height();
      // Widened before multiplying: 60000 by 50000 is 3,000,000,000, more than a 32-bit int holds.
      const int64_t pixels = int64_t(upright.width()) * upright.height();
      deliver(generation, [entry, aspect, pixels](CollagePreview& p) {
        p.takeShape(entry, aspect, pixels, QImage());
      });
      return;
    }
    // Another format shows its size only when decoded: the picture comes at once.
    const DecodedThumb decoded = decodeThumbnail(file.bytes(), ext, box, false);
    const QSize upright = uprightSize(decoded.facts);
    if (upright.isEmpty() || decoded.thumb.empty()) throw PictureError("no picture");
    // Taken from the full size, because the thumbnail's sides are whole pixels: 1000 by 667 is
    // 1.499, but reduced to 100 by 67 it would give 1.493.
    const double aspect = double(upright.width()) / upright.height();
    const int64_t pixels = int64_t(upright.width()) * upright.height();
    const QImage picture = premultiplied(decoded.thumb);
    deliver(generation, [entry, aspect, pixels, picture](CollagePreview& p) {
      p.takeShape(entry, aspect, pixels, picture);
    });
  } catch (const PictureError&) {
    deliver(generation, [entry](CollagePreview& p) { p.takeUnreadable(entry); });
  }
}

void CollagePreview::readPicture(int generation, int entry, const QString& path, int box) {
  try {
    const FileBytes file(path);
    if (!sizeInHeader(file.bytes())) return;  // its shape's read brought it
    const DecodedThumb decoded =
        decodeThumbnail(file.bytes(), "." + QFileInfo(path).suffix(), box, false);
    const QImage picture = premultiplied(decoded.thumb);
    deliver(generation, [entry, picture](CollagePreview& p) { p.takePicture(entry, picture); });
  } catch (const PictureError&) {
    // The header was sound, the picture is not: the collage could not place it.
    deliver(generation, [entry](CollagePreview& p) { p.takeUnreadable(entry); });
  }
}

void CollagePreview::shrinkLayerPicture(int generation, int entry, const Bitmap32& picture,
                                        int box) {
  int w = box, h = box;
  // The box goes in as w and h, and the fitted size comes back in them. A picture already within
  // the box is converted without resampling, and the lower limit of 1 keeps a very thin one from
  // losing a side.
  FitWithin(picture.width(), picture.height(), w, h);
  const bool smaller = w < picture.width() || h < picture.height();
  const QImage shrunk =
      premultiplied(smaller ? resampled(picture, std::max(w, 1), std::max(h, 1)) : picture);
  deliver(generation, [entry, shrunk](CollagePreview& p) { p.takePicture(entry, shrunk); });
}

// --- results ---------------------------------------------------------------------------

void CollagePreview::takeShape(int entry, double aspect, int64_t pixels, const QImage& picture) {
  if (entry < 0 || entry >= int(entries_.size())) return;
  Entry& e = entries_[size_t(entry)];
  e.aspect = aspect;
  e.pixels = pixels;
  // A null picture means that only the header was read. It must not overwrite, since with several
  // workers the decoded picture can arrive before the shape.
  if (!picture.isNull()) e.picture = picture;
  relayout();
}

void CollagePreview::takePicture(int entry, const QImage& picture) {
  if (entry < 0 || entry >= int(entries_.size())) return;
  Entry& e = entries_[size_t(entry)];
  e.picture = picture;
  // The scaled copy belongs to the old picture; drawEntry() makes it anew. The shape is unchanged,
  // so a repaint is enough and no layout is computed.
  e.shown = QImage();
  emit changed();
}

void CollagePreview::takeUnreadable(int entry) {
  if (entry < 0 || entry >= int(entries_.size())) return;
  Entry& e = entries_[size_t(entry)];
  // The shape's read and the picture's read can both fail for one file; the second report changes
  // nothing.
  if (e.unreadable) return;
  e.unreadable = true;
  // The photos left close up, and if this was the last shape awaited, the first layout appears
  // now.
  relayout();
}

// --- the layout --------------------------------------------------------------------------

bool CollagePreview::shapesKnown() const {
  // An empty list counts as known here, so computeLayout() tests for that separately.
  return std::all_of(entries_.begin(), entries_.end(),
                     [](const Entry& e) { return e.aspect > 0 || e.unreadable || e.gone; });
}

// Keeps layout_ and placedEntries_ in step: placement k belongs to entries_[placedEntries_[k]].
// With entries 0, 1 and 2 and the second unreadable, placedEntries_ is {0, 2} and placement 1 is
// entry 2. Either both are filled or both are empty.
void CollagePreview::computeLayout() {
  layout_.reset();
  placedEntries_.clear();
  problem_ = Problem::None;
  problemText_.clear();
  // Noted before the early return, so documentChanged() compares with the page last looked at even
  // while shapes are being read.
  laidOutPage_ = pageSize(document_.Settings);
  // Waiting for shapes is no problem to report: problem_ stays None and there is simply no layout.
  if (entries_.empty() || !shapesKnown()) return;
  std::vector<layout::PhotoShape> shapes;
  for (int i = 0; i < int(entries_.size()); ++i) {
    const Entry& e = entries_[size_t(i)];
    if (!e.placed()) continue;
    shapes.push_back({e.aspect, e.photo.weight});
    placedEntries_.push_back(i);
  }
  if (shapes.empty()) {
    problem_ = Problem::NoPhotos;
    problemText_ = "There are no photos to lay out.";
    placedEntries_.clear();
    return;
  }
  try {
    layout_ = layout::ComputeLayout(laidOutPage_.width(), laidOutPage_.height(), shapes, options_);
  } catch (const layout::PageTooSmallError& e) {
    problem_ = Problem::PageTooSmall;
    problemText_ = QString::fromStdString(e.what());
  } catch (const layout::LayoutError& e) {
    problem_ = Problem::Other;
    problemText_ = QString::fromStdString(e.what());
  }
  // After a failure the indices would point at placements that do not exist, and photos() and the
  // counts would report photos that are not laid out.
  if (!layout_) placedEntries_.clear();
}

void CollagePreview::relayout() {
  computeLayout();
  emit changed();
}

void CollagePreview::setMode(layout::Mode mode) {
  if (options_.mode == mode) return;
  options_.mode = mode;
  relayout();
}

void CollagePreview::setSpacing(int pixels) {
  if (options_.spacing == pixels) return;
  options_.spacing = pixels;
  relayout();
}

void CollagePreview::setMargin(int pixels) {
  if (options_.margin == pixels) return;
  options_.margin = pixels;
  relayout();
}

void CollagePreview::shuffle() {
  const std::optional<layout::Layout> before = layout_;
  // Two photos of one shape in a grid have one other order that looks the
  // same: a few seeds find one that shows a change, where there is one.
  for (int attempt = 0; attempt < 8; ++attempt) {
    // The first try keeps its seed when no layout showed before or none can be made now. If all
    // eight give the same layout, the last one stands.
    options_.seed = seeds_.generate64();
    computeLayout();
    if (!before || !layout_ || *layout_ != *before) break;
  }
  // The tries call computeLayout() and not relayout(), so the canvas hears of one change rather
  // than up to eight.
  emit changed();
}

void CollagePreview::documentChanged() {
  // Without photos laidOutPage_ may be left from an earlier start, so it counts only while active.
  bool differs = active() && pageSize(document_.Settings) != laidOutPage_;
  for (Entry& e : entries_) {
    if (!e.isLayer || e.gone) continue;
    const TNewRotLayer* layer = e.photo.layer.get();
    if (layer == nullptr || layer->Locked) {
      // This is final for the entry: unlocking the layer does not bring it back, only a new
      // start() does.
      e.gone = true;
      differs = true;
    }
  }
  if (differs) relayout();
}

QStringList CollagePreview::unreadable() const {
  QStringList files;
  for (const Entry& e : entries_)
    if (e.unreadable) files << e.photo.path;
  return files;
}

std::vector<CollagePhoto> CollagePreview::photos() const {
  std::vector<CollagePhoto> placed;
  for (int i : placedEntries_) placed.push_back(entries_[size_t(i)].photo);
  return placed;
}

int CollagePreview::movedCount() const {
  return int(std::count_if(placedEntries_.begin(), placedEntries_.end(),
                           [this](int i) { return entries_[size_t(i)].isLayer; }));
}

int CollagePreview::picturesReady() const {
  return int(std::count_if(placedEntries_.begin(), placedEntries_.end(),
                           [this](int i) { return !entries_[size_t(i)].picture.isNull(); }));
}

int64_t CollagePreview::fullSizeBytes() const {
  int64_t bytes = 0;
  for (int i : placedEntries_) {
    const Entry& e = entries_[size_t(i)];
    // Four bytes a pixel: a photo of 6000 by 4000 adds 96,000,000.
    if (!e.isLayer) bytes += e.pixels * 4;
  }
  return bytes;
}

// --- drawing -----------------------------------------------------------------------------

bool CollagePreview::drawInstead(const TNewRotLayer& layer, QImage& target, const QRect& pageRect) {
  if (!layout_) return false;
  for (size_t k = 0; k < placedEntries_.size(); ++k) {
    Entry& e = entries_[size_t(placedEntries_[k])];
    if (e.photo.layer.get() != &layer) continue;
    drawEntry(e, layout_->photos[k], target, pageRect);
    return true;
  }
  return false;
}

void CollagePreview::drawAbove(QImage& target, const QRect& pageRect) {
  if (!layout_) return;
  for (size_t k = 0; k < placedEntries_.size(); ++k) {
    Entry& e = entries_[size_t(placedEntries_[k])];
    if (!e.isLayer) drawEntry(e, layout_->photos[k], target, pageRect);
  }
}

void CollagePreview::drawEntry(Entry& e, const layout::Placement& placement, QImage& target,
                               const QRect& pageRect) {
  const QRect frame = viewRectOf(placement.frame, document_.Layers.view());
  // At a small scale both edges of a narrow frame can round to the same pixel, which leaves
  // nothing to draw.
  if (frame.isEmpty() || !frame.intersects(target.rect())) return;
  QPainter p(&target);
  p.setClipRect(pageRect);
  if (e.picture.isNull()) {
    // Its place, until the picture is decoded.
    p.fillRect(frame, QColor(0xC9, 0xCF, 0xD6));
    return;
  }
  // Scaled once for each size and crop its frame shows it at.
  if (e.shown.isNull() || e.shownSize != frame.size() || e.shownCrop != placement.crop) {
    const layout::CropBox& c = placement.crop;
    // The crop is in fractions of the picture, so it fits the reduced picture as well as the full
    // one. It is widened to whole pixels, 33.3 to 199.8 becoming 33 to 200, and then held inside
    // the picture, since copy() would fill anything beyond with transparent pixels.
    const QRect part = QRectF(c.left * e.picture.width(), c.top * e.picture.height(),
                              c.width * e.picture.width(), c.height * e.picture.height())
                           .toAlignedRect()
                           .intersected(e.picture.rect());
    e.shown =
        e.picture.copy(part).scaled(frame.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    e.shownSize = frame.size();
    e.shownCrop = placement.crop;
  }
  p.drawImage(frame.topLeft(), e.shown);
}

}  // namespace fotelle
