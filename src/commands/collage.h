#pragma once

#include "commands/edit_context.h"
#include "core/canvas_layer.h"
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
  // A photo layer of the page that the collage re-arranges: it is moved and
  // cropped where the layout puts it, upright, and keeps all else it has (its
  // mask, sub-frame, shadow, a filter applied), so nothing is read from its
  // file. A layer gone or locked by then is left out.
  LayerHandle<TNewRotLayer> layer = {};
};

struct CollageResult {
  // The collage's layers, in the order of the photos: the page's layers moved
  // and the new ones.
  std::vector<TNewRotLayer*> layers;
  QStringList skipped;  // the photos that could not be read
};

// What a collage on this page lays out: the page's photo layers, bottom
// first (a locked one keeps its place and is left out), then the photos of
// `chosen` the page does not show already. A layer shows a file when its
// source is that file, or, once a save has made the source the project's own
// copy, when it has the file's name and size.
std::vector<CollagePhoto> CollagePhotosOf(const Document& document, const QStringList& chosen);

// Lays the photos out on the page (layout::ComputeLayout over their upright
// shapes, so the EXIF orientation counts) and puts each on it as an ordinary
// photo layer, as a photo placed from the browser is: its file's full path as
// its source name, its file name as the photo's name, its whole picture
// cropped to its frame as the layout says, the crop moved onto the photo's
// faces or salient region when the context frames photos. The new layers go
// above the others (below the page frame when that is the top layer); photos
// that are layers of the page already are moved where the layout says,
// keeping their place in the stack. The collage's layers are selected
// together, and it is one undo step: one Undo removes the new layers and puts
// the moved ones back.
//
// Photos are decoded on the worker threads, within the memory one open
// project may take. A photo that cannot be read is left out, and all such
// photos are named in one message (kCollageSkippedText) with their reasons.
// No readable photo, or a layout that cannot be made (a page too small for
// the spacing), is reported and changes nothing.
CollageResult MakeCollage(EditContext& context, const std::vector<CollagePhoto>& photos,
                          const layout::Options& options);

}  // namespace fotelle
