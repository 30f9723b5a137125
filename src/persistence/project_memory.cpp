/*
 * Works out how much memory a project's pictures will take before any are decoded, and then loads
 * those pictures so that layers naming the same file share pixels. The estimate resolves each
 * layer record to a file path, reads the picture's declared size and adds up bytes with a
 * saturating sum. The loader keeps decoded pictures in a map keyed by path and the two mirror
 * flags. The estimate counts pictures under the same kind of key, so the two must change together
 * if the sharing rule changes.
 */
#include "persistence/project_memory.h"

#include "core/asset_pictures.h"
#include "core/layer_kind.h"
#include "core/layer_memory.h"
#include "imaging/picture_file.h"
#include "imaging/picture_size.h"
#include "persistence/info_file.h"
#include "persistence/protected_text.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <set>
#include <utility>

namespace fotelle {

namespace {

constexpr int64_t kBytesPerPixel = 4;
// Far above any budget, far below overflow.
constexpr int64_t kSaturated = int64_t(1) << 60;

// The width is widened to 64 bits before multiplying, so large declared sizes do not overflow int.
// A 4000 x 3000 picture gives 48,000,000 bytes; a size with a zero or negative side counts as 0.
int64_t pictureBytes(QSize size) {
  if (size.isEmpty()) return 0;
  return int64_t(size.width()) * size.height() * kBytesPerPixel;
}

// Both operands are at most kSaturated, so the inner sum stays within 2^61 and cannot wrap. Once
// the total reaches the cap it stays there and still compares as over budget.
void add(int64_t& total, int64_t bytes) {
  total = std::min(kSaturated, total + std::min(bytes, kSaturated));
}

// Text and custom clip art pictures were saved as shown, already mirrored.
bool loadsMirrored(const TLayerFileHead& r) {
  return r.Kind != lkText && r.Kind != lkCustomClipart && r.Kind != lkPlaceholder;
}

void mirrorHorizontally(Bitmap32& b) {
  const int w = b.width();
  for (int y = 0; y < b.height(); ++y) {
    uint32_t* row = b.row(y);
    std::reverse(row, row + w);
  }
}

// Treats the pixels as one block with exactly `w` per row. With 5 rows it swaps 0 with 4 and 1
// with 3, and leaves row 2 in place.
void mirrorVertically(Bitmap32& b) {
  const int w = b.width(), h = b.height();
  uint32_t* p = b.bits();
  for (int top = 0, bottom = h - 1; top < bottom; ++top, --bottom) {
    std::swap_ranges(p + int64_t(top) * w, p + int64_t(top + 1) * w, p + int64_t(bottom) * w);
  }
}

}  // namespace

QString layerPicturePath(const TLayerFileHead& r, const QString& folder,
                         const QString& programDir) {
  QString name;
  try {
    name = QString::fromUtf8(DecryptFromHex(r.SourceName, kProjectKey));
  } catch (const ProjectFileError&) {
    return {};  // a name that cannot be read names no picture; the open reports it
  }
  // The kind picks the base folder: project pictures resolve under `folder`, library ones under
  // `programDir`. Any other kind yields an empty path.
  switch (r.Kind) {
    case lkPhoto:
    case lkText:
      return confinedPath(folder + "/UserImage", name, folder);
    case lkClipart:
      return confinedPath(QDir(programDir).filePath("Cliparts"), name);
    case lkCustomClipart:
      return confinedPath(folder + "/Clipart/Customize", name, folder);
    case lkFrame:
      return confinedPath(QDir(programDir).filePath("Frames"), name.trimmed());
    default:
      return {};
  }
}

int64_t EstimateProjectMemory(const InfoFile& info, const PageSettings& page, const QString& folder,
                              const QString& programDir, QSize scrollBox) {
  const QSize pageSide = pageSize(page);
  const float scale = float(fitScalePercent(pageSide, scrollBox - QSize(20, 20))) / 100.0f;
  const QSize pageView(int(pageSide.width() * scale), int(pageSide.height() * scale));
  // For a 3000 x 2000 page shown at 25 percent, this starts at 48,000,000 bytes for the two
  // full-size pictures plus 1,500,000 for the 750 x 500 view.
  int64_t total = 0;
  // The page picture, a page-sized work picture while its background is
  // laid out, and the page at view scale.
  add(total, 2 * pictureBytes(pageSide) + pictureBytes(pageView));
  // The background is counted outside the `pictures` set, so a layer using the same file is still
  // counted in full.
  if (page.BKType == 2) add(total, pictureBytes(readPictureSize(page.BKImageFile)));

  std::set<std::tuple<QString, bool, bool>> pictures;
  bool frameCounted = false;
  for (const TLayerFileHead& r : info.Layers) {
    LayerShape shape;
    shape.location = {float(r.Left), float(r.Top), float(r.Right), float(r.Bottom)};
    shape.crop = {r.CropLeft, r.CropTop, r.CropRight, r.CropBottom};
    shape.viewScale = scale;
    shape.fitted = r.HasSubFrame == 1 || r.HasMask == 1;
    shape.shadow = r.ShadowOn == 1;
    shape.shadowSoftness = r.ShadowSoftness;
    if (r.Kind == lkPlaceholder) {
      shape.picture = QSize(10, 10);
      shape.crop = {0, 0, 9, 9};
      add(total, pictureBytes(shape.picture));
    } else if (r.Kind == lkFrame) {
      // One frame layer: a later frame record replaces its picture.
      if (frameCounted) continue;
      frameCounted = true;
      const QString path = layerPicturePath(r, folder, programDir);
      shape.picture = readPictureSize(path);
      // A frame covers the whole page with its whole picture, so the position, crop and shadow
      // taken from its record are overridden.
      shape.location = {0, 0, float(pageSide.width()), float(pageSide.height())};
      shape.crop = {0, 0, shape.picture.width(), shape.picture.height()};
      shape.fitted = shape.shadow = false;
      add(total, pictureBytes(shape.picture));
    } else {
      const QString path = layerPicturePath(r, folder, programDir);
      // Skipping here also leaves out the layer's caches, since no layer will exist to build them.
      if (path.isEmpty() || !QFileInfo(path).isFile()) continue;  // left out when opened
      shape.picture = readPictureSize(path);
      const bool h = loadsMirrored(r) && r.FlipH == 1, v = loadsMirrored(r) && r.FlipV == 1;
      // SharedPictures keeps the file as decoded and each mirroring asked for.
      for (const auto& key : {std::tuple(path, false, false), std::tuple(path, h, v)}) {
        // An unmirrored layer produces the same key twice, and the second insert fails, so its
        // file counts once. A flipped 48,000,000-byte picture adds 96,000,000, and a later layer
        // with the same file and flips adds only its caches.
        if (pictures.insert(key).second) add(total, pictureBytes(shape.picture));
      }
    }
    add(total, estimateLayerCacheBytes(shape));
  }
  return total;
}

namespace {

Bitmap32 mirrored(Bitmap32 picture, bool horizontally, bool vertically) {
  if (horizontally) mirrorHorizontally(picture);
  if (vertically) mirrorVertically(picture);
  return picture;
}

}  // namespace

bool SharedPictures::load(const QString& path, bool mirrorH, bool mirrorV, Bitmap32& picture,
                          Prompter& prompter) {
  const auto key = std::tuple(path, mirrorH, mirrorV);
  // A hit hands out a copy that shares pixels with the stored picture, without touching the loader
  // or the prompter.
  if (const auto found = pictures_.find(key); found != pictures_.end()) {
    picture = found->second;
    return true;
  }
  const auto plainKey = std::tuple(path, false, false);
  auto plain = pictures_.find(plainKey);
  if (plain == pictures_.end()) {
    Bitmap32 decoded;
    const ScopedDecodeAllowance charged(allowance_);
    const bool loaded = prefetch_ != nullptr ? prefetch_->take(path, decoded, prompter)
                                             : LoadPictureFile(path, decoded, prompter);
    // Nothing is stored on failure, so a later request for the same path tries to load it again.
    if (!loaded || decoded.empty()) return false;
    // Without sharing the map stays empty, so the lookups above miss every time and the decoded
    // picture is moved straight to the caller.
    if (!share_) {
      picture = mirrored(std::move(decoded), mirrorH, mirrorV);
      return true;
    }
    plain = pictures_.emplace(plainKey, std::move(decoded)).first;
  }
  // Writing detaches the copy: the plain picture stays as decoded.
  picture = pictures_.emplace(key, mirrored(plain->second, mirrorH, mirrorV)).first->second;
  return true;
}

// Counts only what the map holds. Each entry has its own pixels, because a mirrored one was
// detached from the plain one, so nothing is added twice.
int64_t SharedPictures::bytes() const {
  int64_t total = 0;
  for (const auto& [key, picture] : pictures_) total += int64_t(picture.image().sizeInBytes());
  return total;
}

}  // namespace fotelle
