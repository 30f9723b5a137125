/*
 * Gives layers their selection frames and takes them away again. A layer and its frame point at
 * each other through Rubberband and ChildLayer, and a layer counts as selected while Rubberband is
 * set. State flows from layer to frame, and the deselecting and destroying calls go through
 * RemoveSelectionFrame, which undoes both links.
 */
#include "core/selection.h"

#include "core/document.h"
#include "core/rot_rubberband_layer.h"
#include "imaging/picture_file.h"

#include <QDir>
#include <QFileInfo>

namespace fotelle {

namespace {

Bitmap32 loadMark(const QString& path) {
  Bitmap32 mark;
  if (!QFileInfo::exists(path)) return mark;
  try {
    LoadPngFile(path, mark);
  } catch (const std::exception&) {
    mark = Bitmap32();  // a damaged mark is shown as no mark
  }
  if (!mark.empty()) mark.drawMode = DrawMode::dmBlend;
  return mark;
}

}  // namespace

SelectionMarks SelectionMarks::load(const QString& programDir) {
  const QDir dir(programDir);
  SelectionMarks marks;
  marks.lock = loadMark(dir.filePath("resource/lock.png"));
  marks.warning = loadMark(dir.filePath("resource/warning.png"));
  marks.pan = loadMark(dir.filePath("cursor.png"));
  return marks;
}

TRotRubberbandLayer* SelectLayer(Document& document, TNewRotLayer* layer) {
  if (layer == nullptr || layer->Kind == lkFrame) return nullptr;
  TRotRubberbandLayer* frame = layer->Rubberband;
  const bool created = frame == nullptr;
  if (created) {
    frame = document.Layers.add(std::make_unique<TRotRubberbandLayer>());
    frame->SetChildLayer(layer);
    layer->Rubberband = frame;
  }
  // A layer that already has a frame comes through here too, so selecting it again refreshes the
  // frame's geometry, marks and lock state.
  frame->SetLocation(layer->Location);
  frame->SetFrameAngle(layer->Angle);
  const SelectionMarks& marks = document.Selection.marks;
  if (!marks.lock.empty()) frame->LockMark = marks.lock;
  if (!marks.warning.empty()) frame->WarningMark = marks.warning;
  frame->SetLocked(layer->Locked);
  frame->ShowWarning = true;
  // Clearing just this bit keeps a PanMark bit set earlier: default options of 15 become 7, and 23
  // once a photo frame gains its pan mark.
  frame->SetOptions(frame->Options & ~FrameOptions::Outline);
  frame->SetRotateCursor(kRotateCursorId);
  if (layer->Kind == lkPhoto) SyncRubberband(document, frame);
  // Runs last, so the hook receives a frame already linked, placed and marked.
  if (created && document.Selection.frameCreated) document.Selection.frameCreated(*frame);
  return frame;
}

void DeselectAll(Document& document) {
  LayerCollection& layers = document.Layers;
  // Removing a frame below i shifts this layer to i - 1, where the next pass meets it again and
  // finds no Rubberband.
  for (int i = layers.count() - 1; i >= 0; --i) {
    if (i >= layers.count()) continue;
    TNewRotLayer* layer = layers.contentAt(i);
    if (layer != nullptr) RemoveSelectionFrame(document, layer);
  }
  // A frame that lost its layer has nothing to show either.
  for (int i = layers.count() - 1; i >= 0; --i) {
    if (TRotRubberbandLayer* frame = layers.frameAt(i); frame && frame->ChildLayer == nullptr) {
      layers.remove(frame);
    }
  }
}

bool SyncRubberband(Document& document, TRotRubberbandLayer* frame) {
  if (frame == nullptr || frame->ChildLayer == nullptr || frame->ChildLayer->Kind == lkText) {
    return false;
  }
  // The option bit also records that the mark was copied; while no mark is loaded it stays clear,
  // so a later call tries again.
  if (frame->ChildLayer->Kind == lkPhoto && !(frame->Options & FrameOptions::PanMark)) {
    const Bitmap32& pan = document.Selection.marks.pan;
    if (!pan.empty()) {
      frame->PanMark = pan;
      frame->SetOptions(frame->Options | FrameOptions::PanMark);
    }
  }
  frame->SetLocation(frame->Location);  // repaint
  return true;
}

void SelectAll(Document& document) {
  // SelectLayer adds frames to the collection during this walk, so count() is read afresh on each
  // pass.
  for (int i = 0; i < document.Layers.count(); ++i) {
    TNewRotLayer* layer = document.Layers.contentAt(i);
    if (layer != nullptr && layer->Rubberband == nullptr) SelectLayer(document, layer);
  }
}

void RemoveSelectionFrame(Document& document, TNewRotLayer* layer) {
  if (layer == nullptr || layer->Rubberband == nullptr) return;
  TRotRubberbandLayer* frame = layer->Rubberband;
  // Both links go before the removal, so neither object points at the other once the frame leaves
  // the collection.
  layer->Rubberband = nullptr;
  frame->ChildLayer = nullptr;
  document.Layers.remove(frame);
}

void DestroyLayer(Document& document, TNewRotLayer* layer) {
  if (layer == nullptr) return;
  RemoveSelectionFrame(document, layer);
  if (document.FrameLayer == layer) document.FrameLayer = nullptr;
  document.Layers.remove(layer);
}

void MoveFrameToLayer(TNewRotLayer* layer) {
  if (layer == nullptr || layer->Rubberband == nullptr) return;
  layer->Rubberband->SetLocation(layer->Location);
  layer->Rubberband->SetFrameAngle(layer->Angle);
}

}  // namespace fotelle
