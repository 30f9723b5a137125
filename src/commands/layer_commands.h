#pragma once

#include "commands/edit_context.h"
#include "history/un_re_do.h"

#include <vector>

namespace fotelle {

// One copied layer: everything the layer shows (pictures share pixels with the
// layer until either side changes them), with its lock, flips and opacity.
struct LayerCopy {
  LayerSnapshot layer;
  bool Locked = false, FlipH = false, FlipV = false;
  int Opacity = 255;
};

// The copy list of Copy, Cut and Paste, in layer order (bottom first). It
// belongs to the window, not to a project: opening one keeps it.
struct LayerClipboard {
  std::vector<LayerCopy> entries;
  bool empty() const { return entries.empty(); }
  void clear() { entries.clear(); }
};

// The commands on the selected layers. Each changes the document inside one
// canvas update, records its undo step and tells the window.
void DeleteLayers(EditContext& context);
void CopyLayers(const Document& document, LayerClipboard& clipboard);
void CutLayers(EditContext& context, LayerClipboard& clipboard);
void PasteLayers(EditContext& context, const LayerClipboard& clipboard);
void FlipLayers(EditContext& context, bool vertically);
void RotateLayers90(EditContext& context);

enum class StackMove { SendToFront, SendToBack, LayerTop, LayerBottom };
void RestackLayers(EditContext& context, StackMove move);

void LockLayers(EditContext& context, bool lock);
void DeleteMasks(EditContext& context);
void DeleteSubFrames(EditContext& context);
void DeleteShadows(EditContext& context);
// The arrow keys: every selected layer and its frame move by (dx, dy) page
// pixels, repainted once. Not an undo step, and the saved state stays.
void NudgeSelectedLayers(Document& document, int dx, int dy);

}  // namespace fotelle
