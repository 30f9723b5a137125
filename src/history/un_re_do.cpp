/*
 * Keeps the undo steps in a row with a cursor, current_. Entry 0 stands for the oldest reachable
 * state, and a later entry holds the nodes that lead from the state before it to its own. Push
 * cuts off what could be redone and appends, StepBack and StepForward move the cursor, and trim
 * drops old entries when there are too many or their pictures take too much memory.
 */
#include "history/un_re_do.h"

#include <type_traits>
#include <unordered_set>

namespace fotelle {

namespace {

// The pictures a node holds.
template <typename Visit>
void forEachPicture(const UndoNode& node, Visit visit) {
  std::visit(
      [&](const auto& n) {
        using Node = std::decay_t<decltype(n)>;
        if constexpr (std::is_same_v<Node, LayerSnapshot>) {
          for (const Bitmap32* b : {&n.Bitmap, &n.SubFrameBitmap, &n.SubFrameMask, &n.MaskBitmap})
            visit(*b);
        } else if constexpr (std::is_same_v<Node, PictureNode> || std::is_same_v<Node, TextNode> ||
                             std::is_same_v<Node, TextResizeNode>) {
          visit(n.Before.Bitmap);
          visit(n.After.Bitmap);
        }
      },
      node);
}

void forget(UndoStep& step) {
  step.Nodes.clear();
  step.Nodes.shrink_to_fit();  // the pictures of the dropped step are freed now
}

}  // namespace

TUnReDo::TUnReDo(int64_t pictureBudget) : pictureBudget_(pictureBudget) {
  // The entry for the starting state keeps steps_ from being empty, so current_ == 0 means nothing
  // to undo.
  steps_.emplace_back();
}

UndoStep& TUnReDo::Push(int32_t kind) {
  steps_.resize(size_t(current_) + 1);  // what could be redone is gone
  UndoStep& step = steps_.emplace_back();
  step.Kind = kind;
  step.Id = nextId_++;
  step.Gesture = gestureOpen_ ? gesture_ : 0;
  current_ = int(steps_.size()) - 1;
  ++moves_;
  trim();
  return steps_.back();
}

// Returns the step being left, whereas StepForward returns the step being entered.
UndoStep* TUnReDo::StepBack() {
  endGesture();
  if (current_ == 0) return nullptr;
  UndoStep* step = &steps_[size_t(current_)];
  --current_;
  ++moves_;
  return step;
}

UndoStep* TUnReDo::StepForward() {
  endGesture();
  if (!canRedo()) return nullptr;
  ++current_;
  ++moves_;
  return &steps_[size_t(current_)];
}

void TUnReDo::Clear() {
  endGesture();
  steps_.clear();
  steps_.emplace_back().Id = nextId_++;  // a state of its own, saved or not
  current_ = 0;
  saved_.reset();
  ++moves_;
}

void TUnReDo::beginGesture() {
  gesture_ = nextGesture_++;
  gestureOpen_ = true;
}

void TUnReDo::endGesture() {
  gestureOpen_ = false;
  gesture_ = 0;
}

// Offers the current step for merging only within the same open gesture, for the same kind, and
// with nothing to redo.
UndoStep* TUnReDo::Extendable(int32_t kind) {
  if (!gestureOpen_ || current_ == 0 || canRedo()) return nullptr;
  UndoStep& step = steps_[size_t(current_)];
  return step.Gesture == gesture_ && step.Kind == kind ? &step : nullptr;
}

void TUnReDo::Extended() {
  // The step now leads to a different state, so it needs a new id.
  steps_[size_t(current_)].Id = nextId_++;
  ++moves_;
  trim();
}

int64_t TUnReDo::pictureBytes() const {
  std::unordered_set<qint64> seen;
  int64_t bytes = 0;
  for (const UndoStep& step : steps_) {
    for (const UndoNode& node : step.Nodes) {
      forEachPicture(node, [&](const Bitmap32& b) {
        // Copies of an image that share pixels have the same cacheKey, so a picture held by
        // several nodes counts once.
        if (!b.empty() && seen.insert(b.image().cacheKey()).second)
          bytes += b.image().sizeInBytes();
      });
    }
  }
  return bytes;
}

void TUnReDo::trim() {
  // With entries 0 to 3 and the cursor at 3, entry 0 goes, entry 1 becomes the base without nodes,
  // and the cursor moves to 2. The loops stop at 1, so the newest step stays undoable even when it
  // alone exceeds the budget.
  const auto dropOldest = [this] {
    steps_.pop_front();
    forget(steps_.front());  // now the oldest state: nothing leads to it any more
    steps_.front().Kind = ukNone;
    --current_;
  };
  while (int(steps_.size()) - 1 > kMaxSteps && current_ > 1) dropOldest();
  while (current_ > 1 && pictureBytes() > pictureBudget_) dropOldest();
}

TextPlacement TextPlacement::of(const TNewRotLayer& layer) {
  TextPlacement p;
  if (layer.TextStyle) {
    p.TextScaleX = layer.TextStyle->TextScaleX;
    p.TextScaleY = layer.TextStyle->TextScaleY;
    p.HAlign = layer.TextStyle->HAlign;
    p.VAlign = layer.TextStyle->VAlign;
    p.ParaAlign = layer.TextStyle->ParaAlign;
  }
  return p;
}

ShadowState ShadowState::of(const TNewRotLayer& layer) {
  return {layer.ShadowOffsetX,
          layer.ShadowOffsetY,
          layer.ShadowOpacity,
          layer.ShadowSoftness,
          PixelToColorValue(layer.ShadowColor),
          layer.ShadowOn};
}

// Swaps the lowest and third bytes and drops the top one: 0x80112233 becomes 0x00332211.
int32_t PixelToColorValue(uint32_t pixel) {
  return int32_t(((pixel >> 16) & 0xFFu) | (pixel & 0xFF00u) | ((pixel & 0xFFu) << 16));
}

}  // namespace fotelle
