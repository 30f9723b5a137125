#pragma once

#include "core/geometry.h"
#include "core/new_rot_layer.h"
#include "core/page_settings.h"
#include "imaging/bitmap32.h"

#include <QString>

#include <array>
#include <cstdint>
#include <deque>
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
  QString Text, HintLine1, HintLine2, SourceName, OriginalName;
  float Angle = 0;
  std::optional<LayerFont> Font;
  int AntialiasLevel = 0;
  std::optional<TextStyleRecord> TextStyle;
  QMap<QString, QString> TextTranslations;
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
  QString OriginalName;  // the photo's own file name (TNewRotLayer::OriginalName)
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
  // The gesture that recorded the step, 0 for none.
  uint64_t Gesture = 0;
  template <typename Node>
  Node& append(Node node) {
    Nodes.emplace_back(std::move(node));
    return std::get<Node>(Nodes.back());
  }
};

// The undo history: the steps that can be undone, oldest first, then the ones
// that can be redone. It keeps at most kMaxSteps steps and, past the newest
// step, only as many as hold kMaxPictureBytes of pictures between them (a
// picture shared by several steps or with the page counts once); the oldest
// steps go first.
//
// A gesture (a typing burst, a slider drag) may fold its changes into one
// step: while a gesture is open, `Extendable` gives back the newest step when the
// gesture recorded it, so the caller can update its result instead of adding a
// step. Undo, redo and Clear close the gesture.
class TUnReDo {
 public:
  static constexpr int kMaxSteps = 200;
  static constexpr int64_t kMaxPictureBytes = int64_t(1) << 30;

  // `pictureBudget` stands for kMaxPictureBytes in tests.
  explicit TUnReDo(int64_t pictureBudget = kMaxPictureBytes);

  // A new step (an empty node list). Steps that could be redone are gone; the
  // oldest steps go when the history is past its bounds.
  UndoStep& Push(int32_t kind);
  // The step to undo, null when there is none.
  UndoStep* StepBack();
  // The step to redo, null when there is none.
  UndoStep* StepForward();
  // Forgets every step.
  void Clear();

  // Gestures: see above. Ending a gesture that is not open does nothing.
  void beginGesture();
  void endGesture();
  bool gestureOpen() const { return gestureOpen_; }
  // The newest step when the open gesture recorded it with `kind` and nothing
  // can be redone, else null. A caller that then changes the step calls
  // Extended: the step leads to a new state (never the saved one) and the
  // history's bounds apply again.
  UndoStep* Extendable(int32_t kind);
  void Extended();

  int undoDepth() const { return current_; }
  int redoDepth() const { return int(steps_.size()) - 1 - current_; }
  // The step the document stands at: the one Undo undoes, or the start.
  const UndoStep& current() const { return steps_[size_t(current_)]; }
  bool canUndo() const { return current_ > 0; }
  bool canRedo() const { return current_ + 1 < int(steps_.size()); }
  // The bytes of the distinct pictures the steps hold.
  int64_t pictureBytes() const;

  // The saved state: marked when the project is saved (or opened), so that
  // undoing or redoing back to it leaves nothing to save. A change no step
  // records (forgetSaved) means no step leads back to the saved state.
  void markSaved() { saved_ = current().Id; }
  void forgetSaved() { saved_.reset(); }
  bool atSaved() const { return saved_ && *saved_ == current().Id; }
  // Counts every push, undo, redo and clear, so a caller can tell whether a
  // change came with one.
  uint64_t moves() const { return moves_; }

 private:
  // Drops the oldest steps while the history is past its bounds.
  void trim();

  // steps_[0] stands for the oldest state still reachable and holds no nodes.
  std::deque<UndoStep> steps_;
  int current_ = 0;
  uint64_t nextId_ = 1, moves_ = 0;
  std::optional<uint64_t> saved_ = 0;
  uint64_t gesture_ = 0;  // the open gesture's number, 0 for none
  uint64_t nextGesture_ = 1;
  bool gestureOpen_ = false;
  int64_t pictureBudget_;
};

// Colours of the undo records and dialogs are Windows colour values; layers
// keep pixels.
int32_t PixelToColorValue(uint32_t pixel);

}  // namespace fotelle
