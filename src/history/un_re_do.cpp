#include "history/un_re_do.h"

namespace fotelle {

UndoStep& TUnReDo::Push(int32_t kind) {
  const int slot = (current_ + 1) % kSlots;
  last_ = slot;
  if (slot == first_) first_ = (first_ + 1) % kSlots;  // full: the oldest step goes
  UndoStep& step = entries_[size_t(slot)];
  step.Nodes.clear();
  step.Nodes.shrink_to_fit();  // the pictures of the dropped step are freed now
  step.Kind = kind;
  step.Id = nextId_++;
  current_ = slot;
  ++moves_;
  return step;
}

UndoStep* TUnReDo::StepBack() {
  if (current_ == first_) return nullptr;
  UndoStep* step = &entries_[size_t(current_)];
  current_ = current_ == 0 ? kSlots - 1 : current_ - 1;
  ++moves_;
  return step;
}

UndoStep* TUnReDo::StepForward() {
  if (current_ == last_) return nullptr;
  current_ = (current_ + 1) % kSlots;
  ++moves_;
  return &entries_[size_t(current_)];
}

void TUnReDo::Clear() {
  for (UndoStep& step : entries_) {
    step.Nodes.clear();
    step.Nodes.shrink_to_fit();
    step.Kind = ukNone;
    step.Id = 0;
  }
  first_ = last_ = current_ = 0;
  entries_[0].Id = nextId_++;  // a state of its own, saved or not
  saved_.reset();
  ++moves_;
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

int32_t PixelToColorValue(uint32_t pixel) {
  return int32_t(((pixel >> 16) & 0xFFu) | (pixel & 0xFF00u) | ((pixel & 0xFFu) << 16));
}

}  // namespace fotelle
