#include "commands/collage.h"

#include "commands/framing_commands.h"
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
};

// Reads the photos ahead on the worker threads, each file once.
std::vector<ReadPhoto> readPhotos(const std::vector<CollagePhoto>& photos, QStringList& skipped,
                                  QStringList& reasons) {
  std::vector<QString> distinct;
  for (const CollagePhoto& p : photos) {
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
  for (size_t i = 0; i < photos.size(); ++i) {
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
    good.push_back({int(i), known->second});
  }
  return good;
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
      const framing::Subjects subjects =
          framer->subjectsOf(picture, photos[size_t(good[i].index)].path);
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
    for (size_t i = 0; i < good.size(); ++i) {
      const layout::PixelRect& f = placed.photos[i].frame;
      result.layers.push_back(NewPhotoLayer(
          d, good[i].picture, photos[size_t(good[i].index)].path,
          {float(f.left), float(f.top), float(f.right()), float(f.bottom())}, crops[i]));
    }
    if (frameOnTop) d.KeepFrameOnTop();
    // Taken once the page frame is back on top: the positions are where undo
    // finds the layers, lowest first.
    UndoStep& step = c.record(ukLayersAdded);
    for (TNewRotLayer* layer : result.layers) step.append(SnapshotLayer(*layer, layer->index()));
    for (TNewRotLayer* layer : result.layers) SelectLayer(d, layer);
  }
  c.hooks.SetModified(true);
  return result;
}

}  // namespace fotelle
