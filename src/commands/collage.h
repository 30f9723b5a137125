#pragma once

#include "commands/edit_context.h"
#include "layout/collage_layout.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace fotelle {

class TNewRotLayer;

// The message naming the photos a collage left out (each with the reason,
// in the detail).
inline constexpr const char* kCollageSkippedText =
    "These photos could not be read and were left out of the collage:";

// A photo for a collage: its file and its share of the page (1, more for a
// "hero").
struct CollagePhoto {
  QString path;
  double weight = 1.0;
};

struct CollageResult {
  std::vector<TNewRotLayer*> layers;  // the new layers, in the order of the photos
  QStringList skipped;                // the photos that could not be read
};

// Lays the photos out on the page (layout::ComputeLayout over their upright
// shapes, so the EXIF orientation counts) and puts each on it as an ordinary
// photo layer, as a photo placed from the browser is: its file's full path as
// its source name, its file name as the photo's name, its whole picture
// cropped to its frame as the layout says, the crop moved onto the photo's
// faces or salient region when the context frames photos. The new layers go above the
// others (below the page frame when that is the top layer), selected
// together, and are one undo step: one Undo removes them all.
//
// Photos are decoded on the worker threads, within the memory one open
// project may take. A photo that cannot be read is left out, and all such
// photos are named in one message (kCollageSkippedText) with their reasons.
// No readable photo, or a layout that cannot be made (a page too small for
// the spacing), is reported and changes nothing.
CollageResult MakeCollage(EditContext& context, const std::vector<CollagePhoto>& photos,
                          const layout::Options& options);

}  // namespace fotelle
