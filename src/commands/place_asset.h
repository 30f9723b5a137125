#pragma once

#include "commands/edit_context.h"
#include "commands/placing.h"

#include <QPointF>
#include <QString>

namespace fotelle {

class TNewRotLayer;

// An asset as a page offers it and a drag carries it: a photo by its full
// path, every other asset by its category (folder under the library) and file
// name.
struct Asset {
  AssetKind kind = AssetKind::None;
  QString path;      // photos
  QString category;  // clip art, masks, sub-frames, page frames
  QString fileName;
  friend bool operator==(const Asset&, const Asset&) = default;
};

// How an asset reaches the page. The two ways differ only in where it goes;
// what it becomes is the same.
struct AssetPlacement {
  // A double-click on its thumbnail: photos and clip art get a new layer with
  // its top-left corner at `visibleTopLeft` (page pixels, VisibleTopLeft);
  // masks and sub-frames go to the selected layers.
  static AssetPlacement doubleClick(QPointF visibleTopLeft) { return {false, visibleTopLeft, {}}; }
  // A drop on the canvas at `viewPoint` (view pixels): photos go into `target`
  // (the drop target the canvas tracked, or null) or else centred on the
  // point, clip art centred on the point, masks and sub-frames into `target`.
  static AssetPlacement drop(QPointF viewPoint, TNewRotLayer* target) {
    return {true, viewPoint, target};
  }

  bool dropped = false;
  QPointF at;
  TNewRotLayer* target = nullptr;
};

// What placing did.
struct PlacedAsset {
  bool changed = false;  // the page changed (with its one undo step)
  // The layer that shows a placed photo or clip art (the "Image:" box shows
  // its scale); null for masks, sub-frames, page frames and failures.
  TNewRotLayer* layer = nullptr;
};

// Places an asset of any kind: the one place where an asset's kind picks its
// command (AddPhoto/DropPhoto, AddClipart/DropClipart, GiveMaskToSelection/
// DropMask, GiveSubFrameToSelection/DropSubFrame, SetPageFrame/DropPageFrame).
// Custom clip art without a category is the Customize category's. Text and
// None place nothing. A file that cannot be read is reported by the command
// and changes nothing.
PlacedAsset PlaceAsset(EditContext& context, const Asset& asset, const AssetPlacement& where);

}  // namespace fotelle
