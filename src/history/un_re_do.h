#pragma once

#include "core/geometry.h"
#include "core/new_rot_layer.h"
#include "core/page_settings.h"
#include "imaging/bitmap32.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace fotelle {

// The kinds of undo step; the numbers are what a step slot holds.
enum UndoKind : int32_t {
  ukNone = 0,
  ukLayersAdded = 1,
  ukGeometry = 2,
  ukLayersDeleted = 3,
  ukOrderFront = 4,
  ukOrderBack = 5,
  ukPicture = 6,
  ukMask = 7,
  ukSubFrame = 8,
  ukCrop = 9,
  ukFlip = 10,
  ukShadow = 11,
  ukOpacity = 12,
  ukText = 13,
  ukPageFrame = 14,
  ukTextResize = 15,
  ukLock = 16,
  // The page's size, orientation or background, with the layers re-placed
  // for the new size: a PageSettingsNode, then a node per layer.
  ukPageSettings = 17,
};

// Every node names its layer by `Index`: the layer's position in the layer
// collection (selection frames count) when the step was recorded.
//
// Bitmap copies share their pixels with the layer they were taken from until
// one of the two changes them, so a step costs memory only for pixels that
// really changed afterwards.

// A full copy of one layer (steps 1 and 3). Opacity, flips and the lock are
// not part of it: a layer made from a snapshot is opaque and unlocked, and its
// picture copy is already mirrored when the layer was.
struct LayerSnapshot {
  int Index = 0;
  FloatRect Location;
  bool Scaled = true;
  Bitmap32 Bitmap, SubFrameBitmap, SubFrameMask, MaskBitmap;
  QString SubFrameName, MaskName;
  bool ShadowOn = false;
  int ShadowOffsetX = 0, ShadowOffsetY = 0, ShadowOpacity = 0, ShadowSoftness = 0;
  uint32_t ShadowColor = 0xFF000000u;
  IntRect CropRect;
  uint8_t Kind = 0;
  QString Text, HintLine1, HintLine2, SourceName;
  float Angle = 0;
  std::optional<LayerFont> Font;
  int AntialiasLevel = 0;
  std::optional<TextStyleRecord> TextStyle;
};

// The text placement values a geometry step keeps beside the rectangle; layers
// without a text style count as scales 1.0, alignments 3 and paragraph 0.
struct TextPlacement {
  float TextScaleX = 1.0f, TextScaleY = 1.0f;
  uint8_t HAlign = 3, VAlign = 3, ParaAlign = 0;
  static TextPlacement of(const TNewRotLayer& layer);
  friend bool operator==(const TextPlacement&, const TextPlacement&) = default;
};

struct GeometryNode {  // 2
  int Index = 0;
  FloatRect LocationAfter, LocationBefore;
  float AngleAfter = 0, AngleBefore = 0;
  TextPlacement After, Before;  // ParaAlign is recorded, never re-applied
  // A photo's crop follows the proportions of a new size; keeping it makes
  // undoing a resize give back the exact crop instead of a recomputed one.
  std::optional<IntRect> CropAfter, CropBefore;
};

struct OrderNode {      // 4, 5
  int IndexAfter = 0;   // where the layer was moved to
  int IndexBefore = 0;  // where it was
};

struct PictureState {
  QString SourceName;
  Bitmap32 Bitmap;  // kept only when SourceName is empty
  IntRect CropRect;
  uint8_t Kind = 0;
};
struct PictureNode {  // 6
  int Index = 0;
  PictureState Before, After;
};

struct NameChangeNode {  // 7 mask, 8 sub-frame; empty means none
  int Index = 0;
  QString Before, After;
};

struct CropNode {  // 9
  int Index = 0;
  IntRect Before, After;
};

struct FlipNode {  // 10
  int Index = 0;
  uint8_t Direction = 0;  // 0 left-right, 1 top-bottom
};

struct ShadowState {
  int OffsetX = 0, OffsetY = 0, Opacity = 0, Softness = 0;
  int32_t Color = 0;  // 0x00BBGGRR
  bool On = false;
  static ShadowState of(const TNewRotLayer& layer);
};
struct ShadowNode {  // 11
  int Index = 0;
  ShadowState After, Before;
};

struct OpacityNode {  // 12
  int Index = 0;
  int Before = 255, After = 255;
};

struct TextState {
  Bitmap32 Bitmap;
  IntRect CropRect;
  FloatRect Location;
  std::optional<LayerFont> Font;
  int AntialiasLevel = 0;
  QString Text;
  bool OutlineOn = false;
  int32_t OutlineColor = 0;
  int OutlineWidth = 1;
  QString TextureFile;
  uint8_t ParaAlign = 0;
  // The scales and page alignments Modify Text sets as well, so undo gives
  // them back with the picture they belong to.
  std::optional<TextPlacement> Placement;
};
struct TextNode {  // 13
  int Index = 0;
  TextState After, Before;
};

struct PageFrameNode {  // 14: "Category\\file", empty when there was no frame
  QString After, Before;
  // Where the frame lay in the stack (content layers may lie above it): undo
  // and redo put it back there, so the positions later steps name still hold.
  std::optional<int> IndexAfter, IndexBefore;
};

struct TextResizeState {
  Bitmap32 Bitmap;
  FloatRect Location;
  float Angle = 0;
  int FontSize = 0;
  float TextScaleX = 1.0f, TextScaleY = 1.0f;
  uint8_t HAlign = 3, VAlign = 3;
};
struct TextResizeNode {  // 15
  int Index = 0;
  TextResizeState After, Before;
};

struct LockNode {  // 16
  int Index = 0;
  bool After = false, Before = false;
};

struct PageSettingsNode {  // 17
  PageSettings Before, After;
};

using UndoNode = std::variant<LayerSnapshot, GeometryNode, OrderNode, PictureNode, NameChangeNode,
                              CropNode, FlipNode, ShadowNode, OpacityNode, TextNode, PageFrameNode,
                              TextResizeNode, LockNode, PageSettingsNode>;

// One slot of the ring: a step kind and its nodes in recording order.
struct UndoStep {
  int32_t Kind = ukNone;
  std::vector<UndoNode> Nodes;
  // Names the document state this step leads to, for the saved state.
  uint64_t Id = 0;
  template <typename Node>
  Node& append(Node node) {
    Nodes.emplace_back(std::move(node));
    return std::get<Node>(Nodes.back());
  }
};

// The undo history: a ring of 25 slots. The undoable steps are the slots
// after First up to Current, the redoable ones after Current up to Last, so at
// most 24 steps can be undone.
class TUnReDo {
 public:
  static constexpr int kSlots = 25;

  // The slot for a new step (its previous list dropped). Steps that could be
  // redone are gone; a full ring forgets its oldest step.
  UndoStep& Push(int32_t kind);
  // The slot to undo, null when there is none.
  UndoStep* StepBack();
  // The slot to redo, null when there is none.
  UndoStep* StepForward();
  // Forgets every step.
  void Clear();

  int First() const { return first_; }
  int Last() const { return last_; }
  int Current() const { return current_; }
  const UndoStep& entry(int slot) const { return entries_[size_t(slot)]; }
  bool canUndo() const { return current_ != first_; }
  bool canRedo() const { return current_ != last_; }

  // The saved state: marked when the project is saved (or opened), so that
  // undoing or redoing back to it leaves nothing to save. A change no step
  // records (forgetSaved) means no step leads back to the saved state.
  void markSaved() { saved_ = entries_[size_t(current_)].Id; }
  void forgetSaved() { saved_.reset(); }
  bool atSaved() const { return saved_ && *saved_ == entries_[size_t(current_)].Id; }
  // Counts every push, undo, redo and clear, so a caller can tell whether a
  // change came with one.
  uint64_t moves() const { return moves_; }

 private:
  std::array<UndoStep, kSlots> entries_;
  int first_ = 0, last_ = 0, current_ = 0;
  uint64_t nextId_ = 1, moves_ = 0;
  std::optional<uint64_t> saved_ = 0;
};

// Colours of the undo records and dialogs are Windows colour values; layers
// keep pixels.
int32_t PixelToColorValue(uint32_t pixel);

}  // namespace fotelle
