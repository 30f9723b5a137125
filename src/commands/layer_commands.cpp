/*
 * Carries out edits on the selected layers of a document, a layer being selected while a selection
 * frame is tied to it. Content layers and selection frames share one stack, so a layer's index
 * counts both kinds. An undoable command gathers its targets, holds back repainting with
 * CanvasUpdate, opens an undo step and appends a node for each change, then reports the document
 * as modified. Nodes name layers by their index at that moment, so the order of recording and
 * changing matters. Copying leaves snapshots in the clipboard, from which pasting builds new
 * layers.
 */
#include "commands/layer_commands.h"

#include "core/rot_rubberband_layer.h"
#include "core/selection.h"
#include "history/layer_snapshot.h"

#include <algorithm>

namespace fotelle {

// Returns a separate list, so that callers can destroy or restack layers while they go through it
// without upsetting an index walk.
std::vector<TRotRubberbandLayer*> SelectionFrames(const Document& d) {
  std::vector<TRotRubberbandLayer*> frames;
  for (int i = 0; i < d.Layers.count(); ++i) {
    if (TRotRubberbandLayer* frame = d.Layers.frameAt(i)) frames.push_back(frame);
  }
  return frames;
}

namespace {

// A step pushed when the command meets its first layer.
class LazyStep {
 public:
  LazyStep(EditContext& c, int32_t kind) : c_(c), kind_(kind) {}
  UndoStep& get() {
    // Records on the first call and hands back the same step afterwards. A command that finds
    // nothing to change therefore never calls record, and leaves the Undo and Redo buttons as they
    // were.
    if (step_ == nullptr) step_ = &c_.record(kind_);
    return *step_;
  }
  bool pushed() const { return step_ != nullptr; }

 private:
  EditContext& c_;
  int32_t kind_;
  UndoStep* step_ = nullptr;
};

// Restacking applies to selected, unlocked layers. The null test lets callers pass contentAt's
// result directly, which is null for a selection frame.
bool isMover(const TNewRotLayer* layer) {
  return layer != nullptr && layer->Rubberband != nullptr && !layer->Locked;
}

// Gives -1 when the stack holds no content layer.
int topmostContentIndex(const Document& d) {
  for (int i = d.Layers.count() - 1; i >= 0; --i) {
    if (d.Layers.contentAt(i) != nullptr) return i;
  }
  return -1;
}

// Puts the frames of `layers` (in their layer order) directly above the
// topmost collage layer, so every selection frame stays above the collage.
void raiseFramesAboveCollage(Document& d, const std::vector<TNewRotLayer*>& layers) {
  std::vector<TRotRubberbandLayer*> frames;
  for (int i = 0; i < d.Layers.count(); ++i) {
    TNewRotLayer* layer = d.Layers.contentAt(i);
    if (layer && layer->Rubberband &&
        std::find(layers.begin(), layers.end(), layer) != layers.end())
      frames.push_back(layer->Rubberband);
  }
  // First every frame goes to the very top, so that none of them lies among the content when the
  // topmost content index is taken. With A, fA, B, fB this gives A, B, fA, fB; the top content
  // index is then 1, and the frames go to 2 and 3.
  for (TRotRubberbandLayer* frame : frames) d.Layers.move(frame, d.Layers.count() - 1);
  const int top = topmostContentIndex(d);
  for (size_t k = 0; k < frames.size(); ++k) d.Layers.move(frames[k], top + 1 + int(k));
}

}  // namespace

void DeleteLayers(EditContext& c) {
  Document& d = c.document;
  const std::vector<TRotRubberbandLayer*> frames = SelectionFrames(d);
  if (frames.empty()) return;
  bool changed = false;
  {
    CanvasUpdate update(d);
    UndoStep& step = c.record(ukLayersDeleted);
    for (TRotRubberbandLayer* frame : frames) {
      TNewRotLayer* layer = frame->ChildLayer;
      if (layer == nullptr || layer->Locked) continue;
      // The snapshot must come first, as the layer is gone after DestroyLayer. The index is the
      // one in the stack as earlier deletions left it: deleting the layers at 0 and 1 records 0
      // twice, so putting them back takes the reverse order.
      step.append(SnapshotLayer(*layer, layer->index()));
      DestroyLayer(d, layer);
      changed = true;
    }
  }
  if (changed) c.hooks.SetModified(true);
}

// Replaces the clipboard's content even when nothing is selected. Locked layers are copied too,
// with their lock.
void CopyLayers(const Document& d, LayerClipboard& clipboard) {
  clipboard.clear();
  for (int i = d.Layers.count() - 1; i >= 0; --i) {
    const TNewRotLayer* layer = d.Layers.contentAt(i);
    if (layer == nullptr || layer->Rubberband == nullptr) continue;
    LayerCopy copy{SnapshotLayer(*layer, i), layer->Locked, layer->FlipH, layer->FlipV,
                   layer->Opacity};
    // The walk runs from the top down, so inserting at the front leaves the entries bottom first,
    // the order in which PasteLayers adds them.
    clipboard.entries.insert(clipboard.entries.begin(), std::move(copy));
  }
}

void CutLayers(EditContext& c, LayerClipboard& clipboard) {
  // Without any layers the clipboard keeps what it holds, which CopyLayers would have cleared.
  if (c.document.Layers.count() == 0) return;
  CopyLayers(c.document, clipboard);
  DeleteLayers(c);
}

void PasteLayers(EditContext& c, const LayerClipboard& clipboard) {
  if (clipboard.empty()) return;
  Document& d = c.document;
  std::vector<TNewRotLayer*> pasted;
  {
    CanvasUpdate update(d);
    DeselectAll(d);
    UndoStep& step = c.record(ukLayersAdded);
    for (const LayerCopy& copy : clipboard.entries) {
      TNewRotLayer* layer = d.Layers.add(std::make_unique<TNewRotLayer>());
      RestoreLayer(copy.layer, *layer);
      // The copied picture is mirrored already: only the flags come along.
      layer->FlipH = copy.FlipH;
      layer->FlipV = copy.FlipV;
      layer->Locked = copy.Locked;
      layer->Opacity = copy.Opacity;
      // A paste lands 5 pixels down and right of the copy while that stays
      // well inside the canvas control; near its edge it lands on the copy.
      const FloatRect& at = copy.layer.Location;
      // Both axes must pass, or the layer moves on neither. On a control 800 wide, a Left of 744
      // gives 749, below 750, and passes; 745 does not. The clipboard is not changed, so pasting
      // again lands on the same place.
      if (at.Left + 5 < c.canvasSize.width() - 50 && at.Top + 5 < c.canvasSize.height() - 50) {
        layer->SetLocation({at.Left + 5, at.Top + 5, at.Right + 5, at.Bottom + 5});
      }
      // Taken after the shift and the flags are set, so the step holds the layer where it really
      // landed.
      step.append(SnapshotLayer(*layer, layer->index()));
      layer->Refresh();
      pasted.push_back(layer);
    }
    // Selecting waits until all layers are in, so no frame of a pasted layer comes between them
    // and alters the indexes just recorded.
    for (TNewRotLayer* layer : pasted) SelectLayer(d, layer);
  }
  c.hooks.SetModified(true);
}

void FlipLayers(EditContext& c, bool vertically) {
  Document& d = c.document;
  const std::vector<TRotRubberbandLayer*> frames = SelectionFrames(d);
  if (frames.empty()) return;
  {
    CanvasUpdate update(d);
    UndoStep& step = c.record(ukFlip);
    for (TRotRubberbandLayer* frame : frames) {
      TNewRotLayer* layer = frame->ChildLayer;
      if (layer == nullptr) continue;
      // The axis is enough to undo this, since mirroring twice about the same axis restores the
      // picture.
      step.append(FlipNode{layer->index(), uint8_t(vertically ? 1 : 0)});
      if (vertically) {
        layer->FlipVertical(!layer->FlipV);
      } else {
        layer->FlipHorizontal(!layer->FlipH);
      }
    }
  }
  c.hooks.SetModified(true);
}

void RotateLayers90(EditContext& c) {
  Document& d = c.document;
  const std::vector<TRotRubberbandLayer*> frames = SelectionFrames(d);
  if (frames.empty()) return;
  bool changed = false;
  {
    CanvasUpdate update(d);
    UndoStep& step = c.record(ukGeometry);
    for (TRotRubberbandLayer* frame : frames) {
      TNewRotLayer* layer = frame->ChildLayer;
      if (layer == nullptr || layer->Locked) continue;
      GeometryNode node;
      node.Index = layer->index();
      node.LocationBefore = node.LocationAfter = layer->Location;
      node.AngleBefore = layer->Angle;
      // The angle is not wrapped here: 30 becomes -60, and -270 becomes -360. The location stays
      // the same, as only the angle turns.
      node.AngleAfter = layer->Angle - 90;
      node.Before = node.After = TextPlacement::of(*layer);
      step.append(node);
      layer->SetAngle(node.AngleAfter);
      // The frame is a layer of its own and has to be brought back in line with the photo.
      frame->SetLocation(layer->Location);
      frame->SetFrameAngle(layer->Angle);
      changed = true;
    }
  }
  if (changed) c.hooks.SetModified(true);
}

void RestackLayers(EditContext& c, StackMove how) {
  Document& d = c.document;
  LayerCollection& layers = d.Layers;
  const int top = topmostContentIndex(d);
  if (top < 0) return;
  const bool upwards = how == StackMove::SendToFront || how == StackMove::LayerTop;
  LazyStep step(c, upwards ? ukOrderFront : ukOrderBack);
  std::vector<TNewRotLayer*> movers;
  // Movers are remembered by pointer because their indexes change below, while the frames are
  // raised only after all moves. The value of top stays valid, since each move stays within 0 to
  // top.
  for (int i = 0; i <= top; ++i) {
    if (isMover(layers.contentAt(i))) movers.push_back(layers.contentAt(i));
  }
  CanvasUpdate update(d);
  const auto moveTo = [&](TNewRotLayer* layer, int from, int to) {
    // The node takes the new index first. Both are positions at the time of this move, so undoing
    // several moves has to run backwards.
    step.get().append(OrderNode{to, from});
    layers.move(layer, to);
    c.hooks.SetModified(true);
  };
  switch (how) {
    case StackMove::SendToBack: {
      // Each mover goes down one place. With movers at 0, 1 and 3, run reaches 2 and only the last
      // one moves, from 3 to 2. Going upwards, a move swaps the mover with a neighbour already
      // visited, so none is met twice.
      int run = 0;  // movers lying in one run from the bottom stay
      for (int i = 0; i <= top; ++i) {
        TNewRotLayer* layer = layers.contentAt(i);
        if (!isMover(layer)) continue;
        if (i == run) {
          ++run;
        } else {
          moveTo(layer, i, i - 1);
        }
      }
      break;
    }
    case StackMove::SendToFront: {
      // The mirror image: going downwards from the top, each mover rises one place unless it
      // belongs to the run already there.
      int run = top;
      for (int i = top; i >= 0; --i) {
        TNewRotLayer* layer = layers.contentAt(i);
        if (!isMover(layer)) continue;
        if (i == run) {
          --run;
        } else {
          moveTo(layer, i, i + 1);
        }
      }
      break;
    }
    case StackMove::LayerBottom: {
      // Movers gather at the bottom in their own order. In a, B, c, D with B and D moving, B goes
      // to 0 and D to 1, giving B, D, a, c. Layers pushed up by a move were already visited.
      int slot = 0;
      for (int i = 0; i <= top; ++i) {
        TNewRotLayer* layer = layers.contentAt(i);
        if (!isMover(layer)) continue;
        if (i != slot) moveTo(layer, i, slot);
        ++slot;
      }
      break;
    }
    case StackMove::LayerTop: {
      // Filled from the top down, which keeps the movers' order: A, B, c, d with A and B moving
      // becomes c, d, A, B.
      int slot = top;
      for (int i = top; i >= 0; --i) {
        TNewRotLayer* layer = layers.contentAt(i);
        if (!isMover(layer)) continue;
        if (i != slot) moveTo(layer, i, slot);
        --slot;
      }
      break;
    }
  }
  // Runs even if no layer changed place. These frame moves are not part of the undo step.
  if (!movers.empty()) raiseFramesAboveCollage(d, movers);
}

void LockLayers(EditContext& c, bool lock) {
  Document& d = c.document;
  LazyStep step(c, ukLock);
  {
    CanvasUpdate update(d);
    for (TRotRubberbandLayer* frame : SelectionFrames(d)) {
      TNewRotLayer* layer = frame->ChildLayer;
      if (layer == nullptr || layer->Locked == lock) continue;
      // Layers already in the wanted state are skipped above, so they add no node. The old state
      // is read here, before it is overwritten.
      step.get().append(LockNode{layer->index(), lock, layer->Locked});
      layer->Locked = lock;
      frame->SetLocked(lock);
      d.Layers.notifyChanged();  // the layers panel shows the lock
    }
  }
  if (step.pushed()) c.hooks.SetModified(true);
}

namespace {

// Delete Mask and Delete Sub-frame: one step as soon as a selection exists,
// one node per layer that had one.
void deleteNamedPictures(EditContext& c, int32_t kind) {
  Document& d = c.document;
  const std::vector<TRotRubberbandLayer*> frames = SelectionFrames(d);
  if (frames.empty()) return;
  bool changed = false;
  {
    CanvasUpdate update(d);
    UndoStep& step = c.record(kind);
    for (TRotRubberbandLayer* frame : frames) {
      TNewRotLayer* layer = frame->ChildLayer;
      if (layer == nullptr) continue;
      if (kind == ukMask && !layer->MaskBitmap.empty()) {
        // The node keeps the mask's name, not its pixels, and an empty name for afterwards. It is
        // filled before ClearMask so that it gets the name still in use.
        step.append(NameChangeNode{layer->index(), layer->MaskName, {}});
        layer->ClearMask();
        changed = true;
      } else if (kind == ukSubFrame && !layer->SubFrameBitmap.empty()) {
        step.append(NameChangeNode{layer->index(), layer->SubFrameName, {}});
        layer->ClearSubFrame();
        changed = true;
      }
    }
  }
  if (changed) c.hooks.SetModified(true);
}

}  // namespace

void DeleteMasks(EditContext& c) {
  deleteNamedPictures(c, ukMask);
}

void DeleteSubFrames(EditContext& c) {
  deleteNamedPictures(c, ukSubFrame);
}

void DeleteShadows(EditContext& c) {
  Document& d = c.document;
  const std::vector<TRotRubberbandLayer*> frames = SelectionFrames(d);
  if (frames.empty()) return;
  {
    CanvasUpdate update(d);
    for (TRotRubberbandLayer* frame : frames) {
      if (frame->ChildLayer) frame->ChildLayer->SetShadow(false);
    }
  }
  c.hooks.SetModified(true);
}

// Shifts each selected layer and its frame by the same amount, keeping the size. It neither
// records an undo step nor reports the document as modified.
void NudgeSelectedLayers(Document& document, int dx, int dy) {
  CanvasUpdate update(document);
  for (TRotRubberbandLayer* frame : SelectionFrames(document)) {
    TNewRotLayer* layer = frame->ChildLayer;
    if (layer == nullptr) continue;
    const FloatRect& r = layer->Location;
    layer->SetLocation({r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy});
    frame->SetLocation(layer->Location);
  }
}

}  // namespace fotelle
