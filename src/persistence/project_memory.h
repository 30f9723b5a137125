#pragma once

#include "core/page_settings.h"
#include "imaging/bitmap32.h"
#include "imaging/prompter.h"
#include "persistence/info_file.h"
#include "persistence/picture_prefetch.h"

#include <QSize>
#include <QString>

#include <cstdint>
#include <map>
#include <tuple>

namespace fotelle {

// What one open project may take in pictures and layer caches. Three
// full-size (2^28 pixel) pictures, or some sixty 12-megapixel photos with
// their view caches, fit; a hostile information file asking for more is
// refused before the open document is touched.
constexpr int64_t kProjectMemoryBudget = int64_t(3) << 30;

// The file a layer record's picture is read from (photos and texts from the
// project's UserImage folder, clip art from the library, custom clip art from
// the project); empty for placeholders, frames and names that would leave
// their folder.
QString layerPicturePath(const TLayerFileHead& record, const QString& projectFolder,
                         const QString& programDir);

// What opening a project will take, in bytes, worked out from the records and
// the pictures' declared sizes (headers only, nothing decoded): the page and
// its background, each distinct picture once (layers naming the same file
// share it; a mirrored one is one more), and the view-scale caches every
// layer builds at the scale that fits the page into `scrollBox`.
int64_t EstimateProjectMemory(const InfoFile& info, const PageSettings& page,
                              const QString& projectFolder, const QString& programDir,
                              QSize scrollBox);

// The decoded pictures of one open, so that layers naming the same file (with
// the same mirroring) share one Bitmap32. Copies share pixels until written:
// a layer flipped later in the editor gets its own.
class SharedPictures {
 public:
  // Decodes through `prefetch` when given (the open's pictures decoded ahead
  // on other threads), else here.
  // `share` false: nothing is kept, each load decodes (for an open that lets
  // each layer's pictures go once it is drawn).
  // Decodes made here are charged to `allowance` when given.
  explicit SharedPictures(PicturePrefetch* prefetch = nullptr, bool share = true,
                          DecodeAllowance* allowance = nullptr)
      : prefetch_(prefetch), share_(share), allowance_(allowance) {}
  // The picture at `path` mirrored as asked; decoded once per file, mirrored
  // once per file and mirroring. Throws PictureError; false (a missing file,
  // an unknown extension) after the loader's own message.
  bool load(const QString& path, bool mirrorH, bool mirrorV, Bitmap32& picture, Prompter& prompter);
  // The bytes of the pictures held.
  int64_t bytes() const;

 private:
  PicturePrefetch* prefetch_;
  bool share_;
  DecodeAllowance* allowance_;
  std::map<std::tuple<QString, bool, bool>, Bitmap32> pictures_;
};

}  // namespace fotelle
