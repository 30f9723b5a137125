#include "commands/collage.h"

#include "commands/framing_commands.h"
#include "commands/layer_steps.h"
#include "commands/placing.h"
#include "core/layer_kind.h"
#include "core/page_settings.h"
#include "core/selection.h"
#include "framing/crop_chooser.h"
#include "framing/subject_framing.h"
#include "history/layer_snapshot.h"
#include "imaging/parallel.h"
#include "imaging/picture_error.h"
#include "persistence/picture_prefetch.h"
#include "persistence/project_memory.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <map>

namespace fotelle {

namespace {

// What reading a photo told, kept so that every photo left out is named in
// one message instead of one box each.
class ReasonPrompter : public Prompter {
 public:
  void error(const QString& text, const QString& detail) override { add(text, detail); }
  void information(const QString& text, const QString& detail) override { add(text, detail); }
  bool askYesNo(const QString&, const QString&) override { return false; }
  Answer askYesNoCancel(const QString&, const QString&) override { return Answer::Cancel; }
  QString chooseOpenFile(const QString&, const QString&, const QString&) override { return {}; }
  QString chooseSaveFile(const QString&, const QString&, const QString&) override { return {}; }
  QStringList chooseOpenFiles(const QString&, const QString&, const QString&) override {
    return {};
  }
  QString reason;

 private:
  void add(const QString& text, const QString& detail) {
    if (reason.isEmpty()) reason = detail.isEmpty() ? text : text + " " + detail;
  }
};

struct ReadPhoto {
  int index = 0;  // in the caller's list
  Bitmap32 picture;
  TNewRotLayer* layer = nullptr;  // a layer of the page re-arranged
};

// A page layer a collage may move: a photo that is still there, unlocked.
TNewRotLayer* movableLayer(const CollagePhoto& photo) {
  TNewRotLayer* layer = photo.layer.get();
  if (layer == nullptr || layer->Kind != lkPhoto || layer->Locked || layer->Bitmap.empty()) {
    return nullptr;
  }
  return layer;
}

// Reads the photos ahead on the worker threads, each file once; the page's
// own layers give their pictures as they are.
std::vector<ReadPhoto> readPhotos(const std::vector<CollagePhoto>& photos, QStringList& skipped,
                                  QStringList& reasons) {
  std::vector<QString> distinct;
  for (const CollagePhoto& p : photos) {
    if (p.layer.get() != nullptr) continue;
    if (std::find(distinct.begin(), distinct.end(), p.path) == distinct.end()) {
      distinct.push_back(p.path);
    }
  }
  // A collage of many camera photos may take what one open project may.
  DecodeAllowance allowance(kProjectMemoryBudget);
  const ScopedDecodeAllowance charged(&allowance);
  PicturePrefetch prefetch(distinct, WorkerCount(), &allowance);
  std::map<QString, Bitmap32> read;
  std::vector<ReadPhoto> good;
  std::vector<TNewRotLayer*> taken;
  for (size_t i = 0; i < photos.size(); ++i) {
    if (photos[i].layer.get() != nullptr) {
      // One layer is one photo of the collage, however often it is named.
      TNewRotLayer* layer = movableLayer(photos[i]);
      if (layer == nullptr || std::find(taken.begin(), taken.end(), layer) != taken.end()) continue;
      taken.push_back(layer);
      good.push_back({int(i), layer->Bitmap, layer});
      continue;
    }
    const QString& path = photos[i].path;
    auto known = read.find(path);
    if (known == read.end()) {
      ReasonPrompter told;
      Bitmap32 picture;
      bool ok = false;
      try {
        ok = prefetch.take(path, picture, told) && !picture.empty();
      } catch (const PictureError& e) {
        told.reason = QString::fromStdString(e.what());
      }
      if (!ok) {
        skipped << path;
        reasons << (told.reason.isEmpty() ? path : told.reason);
        read.emplace(path, Bitmap32());
        continue;
      }
      known = read.emplace(path, picture).first;
    }
    if (known->second.empty()) {
      skipped << path;  // named once in the message, left out each time
      continue;
    }
    good.push_back({int(i), known->second, nullptr});
  }
  return good;
}

// Whether a photo layer shows the file `file`.
bool showsFile(const TNewRotLayer& layer, const QFileInfo& file) {
  if (layer.SourceName.isEmpty()) return false;
  const QFileInfo source(layer.SourceName);
  if (QDir::cleanPath(source.absoluteFilePath()) == QDir::cleanPath(file.absoluteFilePath())) {
    return true;
  }
  // A save copies the photo into the project's folder, and the copy is its
  // source from then on.
  const QString name = layer.OriginalName.isEmpty() ? source.fileName() : layer.OriginalName;
  return name == file.fileName() && source.isFile() && source.size() == file.size();
}

// The crop a layout gives, in the picture's pixels; never under a pixel.
IntRect cropInPixels(const layout::CropBox& crop, int width, int height) {
  const auto at = [](double fraction, int side) {
    return std::clamp(int(std::lround(fraction * side)), 0, side);
  };
  IntRect r{at(crop.left, width), at(crop.top, height), at(crop.left + crop.width, width),
            at(crop.top + crop.height, height)};
  r.Right = std::max(r.Right, std::min(r.Left + 1, width));
  r.Left = std::min(r.Left, r.Right - 1);
  r.Bottom = std::max(r.Bottom, std::min(r.Top + 1, height));
  r.Top = std::min(r.Top, r.Bottom - 1);
  return r;
}

}  // namespace

std::vector<CollagePhoto> CollagePhotosOf(const Document& document, const QStringList& chosen) {
  std::vector<CollagePhoto> photos;
  std::vector<const TNewRotLayer*> onPage;
  for (int i = 0; i < document.Layers.count(); ++i) {
    TNewRotLayer* layer = document.Layers.contentAt(i);
    if (layer == nullptr || layer->Kind != lkPhoto || layer->Locked || layer->Bitmap.empty()) {
      continue;
    }
    photos.push_back({layer->SourceName, 1.0, layer});
    onPage.push_back(layer);
  }
  for (const QString& file : chosen) {
    const QFileInfo info(file);
    const bool shown = std::any_of(onPage.begin(), onPage.end(),
                                   [&](const TNewRotLayer* l) { return showsFile(*l, info); });
    if (!shown) photos.push_back({file, 1.0});
  }
  return photos;
}

CollageResult MakeCollage(EditContext& c, const std::vector<CollagePhoto>& photos,
                          const layout::Options& options) {
  CollageResult result;
  QStringList reasons;
  const std::vector<ReadPhoto> good = readPhotos(photos, result.skipped, reasons);
  if (!reasons.isEmpty()) c.prompter.error(kCollageSkippedText, reasons.join("\n"));
  if (good.empty()) {
    if (reasons.isEmpty()) c.prompter.error("There are no photos to lay out.");
    return result;
  }

  std::vector<layout::PhotoShape> shapes;
  for (const ReadPhoto& p : good) {
    shapes.push_back(
        {double(p.picture.width()) / p.picture.height(), photos[size_t(p.index)].weight});
  }
  Document& d = c.document;
  const QSize page = pageSize(d.Settings);
  layout::Layout placed;
  try {
    placed = layout::ComputeLayout(page.width(), page.height(), shapes, options);
  } catch (const layout::LayoutError& e) {
    c.prompter.error(QString::fromStdString(e.what()));
    return result;
  }

  // Where each photo's crop sits: on its subject when framing is on. The
  // layout cuts each photo to its frame's proportions about the middle;
  // framing moves that cut, never its size, so the layout stays as computed.
  // A photo shown whole but for a sliver (the mosaic's whole-pixel frames
  // cost a fraction of a page pixel, a few photo pixels) has nothing to move
  // and is not analysed.
  std::vector<IntRect> crops;
  std::vector<int> cut;
  for (size_t i = 0; i < good.size(); ++i) {
    const Bitmap32& picture = good[i].picture;
    crops.push_back(cropInPixels(placed.photos[i].crop, picture.width(), picture.height()));
    if (crops[i].width() < picture.width() * 0.98 || crops[i].height() < picture.height() * 0.98) {
      cut.push_back(int(i));
    }
  }
  framing::SubjectFraming* framer = FramingOf(c);
  if (!cut.empty() && framer != nullptr && framer->available(c.prompter)) {
    ParallelFor(int(cut.size()), [&](int k) {
      const size_t i = size_t(cut[size_t(k)]);
      const Bitmap32& picture = good[i].picture;
      // A layer's picture may be mirrored or turned since it was read: it is
      // looked at as it is, not by its file's analysis.
      const framing::Subjects subjects = framer->subjectsOf(
          picture, good[i].layer != nullptr ? QString() : photos[size_t(good[i].index)].path);
      if (subjects.empty()) return;
      const QPoint at = framing::PlaceCrop(subjects, QSize(picture.width(), picture.height()),
                                           QSize(crops[i].width(), crops[i].height()));
      crops[i] = {at.x(), at.y(), at.x() + crops[i].width(), at.y() + crops[i].height()};
    });
  }

  {
    CanvasUpdate update(d);
    DeselectAll(d);
    // A page frame on top of the page stays on top of the collage. One the
    // user covered with layers of their own stays where it is (moving it
    // over those layers would be a change that undo does not give back).
    bool frameOnTop = false;
    for (int i = d.Layers.count() - 1; i >= 0 && !frameOnTop; --i) {
      if (TNewRotLayer* top = d.Layers.contentAt(i)) {
        frameOnTop = top == d.FrameLayer;
        break;
      }
    }
    // The page's layers are moved first, where they lie in the stack; their
    // positions do not change as new layers go on above them.
    std::vector<GeometryNode> moves;
    std::vector<TNewRotLayer*> added;
    for (size_t i = 0; i < good.size(); ++i) {
      const layout::PixelRect& f = placed.photos[i].frame;
      const FloatRect location{float(f.left), float(f.top), float(f.right()), float(f.bottom())};
      const Bitmap32& picture = good[i].picture;
      const IntRect& crop = crops[i];
      if (TNewRotLayer* layer = good[i].layer) {
        GeometryNode node = geometryBefore(*layer);
        layer->SetLocation(location);
        layer->CropRect = crop;
        if (layer->ShadowOn) layer->SetShadow(true);  // the silhouette of the new crop
        layer->SetAngle(0);
        layer->Refresh();
        fillGeometryAfter(node, *layer);
        moves.push_back(node);
        result.layers.push_back(layer);
      } else {
        TNewRotLayer* made =
            NewPhotoLayer(d, picture, photos[size_t(good[i].index)].path, location, crop);
        added.push_back(made);
        result.layers.push_back(made);
      }
    }
    if (frameOnTop && !added.empty()) d.KeepFrameOnTop();
    // Taken once the page frame is back on top: the positions are where undo
    // finds the layers, lowest first. Undo takes the new layers away before
    // it puts the moved ones back (it walks an added step's nodes from the
    // last).
    UndoStep& step = c.record(added.empty() ? ukGeometry : ukLayersAdded);
    for (GeometryNode& node : moves) step.append(std::move(node));
    for (TNewRotLayer* layer : added) step.append(SnapshotLayer(*layer, layer->index()));
    for (TNewRotLayer* layer : result.layers) SelectLayer(d, layer);
  }
  c.hooks.SetModified(true);
  return result;
}

}  // namespace fotelle
