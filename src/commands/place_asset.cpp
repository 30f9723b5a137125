/*
 * Turns an asset's kind and the way it arrived, by drop or double-click, into one command call,
 * and folds that command's layer or bool result into a PlacedAsset.
 */
#include "commands/place_asset.h"

namespace fotelle {

namespace {

// Doubles as the folder name under Cliparts and as the name isCustomize matches to give the layer
// its lkCustomClipart kind.
constexpr const char* kCustomizeCategory = "Customize";

}  // namespace

PlacedAsset PlaceAsset(EditContext& context, const Asset& asset, const AssetPlacement& where) {
  // Custom clip art lives in the Customize category, whether the asset names it or not.
  const QString category = asset.kind == AssetKind::CustomClipart && asset.category.isEmpty()
                               ? QString(kCustomizeCategory)
                               : asset.category;
  const QString& file = asset.fileName;
  // The drop commands take the target by reference and clear it; the caller's
  // own copy is its business.
  TNewRotLayer* target = where.target;
  PlacedAsset placed;
  switch (asset.kind) {
    case AssetKind::Photo:
      // `where.at` is in view pixels for a drop, which DropPhoto converts, but already in page
      // pixels for AddPhoto.
      placed.layer = where.dropped ? DropPhoto(context, asset.path, where.at, target)
                                   : AddPhoto(context, asset.path, where.at);
      // After a drop into a target this is that same layer refilled, so non-null means changed,
      // not added.
      placed.changed = placed.layer != nullptr;
      break;
    case AssetKind::Clipart:
    case AssetKind::CustomClipart:
      placed.layer = where.dropped ? DropClipart(context, category, file, where.at, target)
                                   : AddClipart(context, category, file, where.at);
      placed.changed = placed.layer != nullptr;
      break;
    case AssetKind::Mask:
      // A drop with a null target gives false before the file is read, so no message appears.
      placed.changed = where.dropped ? DropMask(context, category, file, target)
                                     : GiveMaskToSelection(context, category, file);
      break;
    case AssetKind::SubFrame:
      placed.changed = where.dropped ? DropSubFrame(context, category, file, target)
                                     : GiveSubFrameToSelection(context, category, file);
      break;
    case AssetKind::Frame:
      // The point plays no part here, and `layer` stays null even on success: only `changed`
      // tells.
      placed.changed = where.dropped ? DropPageFrame(context, category, file, target)
                                     : SetPageFrame(context, category, file);
      break;
    case AssetKind::Text:
    case AssetKind::None:
      break;
  }
  return placed;
}

}  // namespace fotelle
