/*
 * Moves the document one history step back or forward. Undo and Redo take the step from the
 * history, switch on the opposite control and pass the step to apply, which sends its nodes one by
 * one to the StepApplier overload for their type. A node that holds two states gives its before
 * side to undo and its after side to redo. Layers are found by their position in the stack, so the
 * order in which nodes run matters wherever a node shifts other layers.
 */
#include "history/apply_step.h"

#include "core/asset_pictures.h"
#include "core/rot_rubberband_layer.h"
#include "core/selection.h"
#include "history/layer_snapshot.h"
#include "imaging/picture_error.h"
#include "imaging/picture_file.h"

#include <QDir>

#include <algorithm>

namespace fotelle {

namespace {

// Applies the nodes of one step in one direction.
class StepApplier {
 public:
  // The step's kind is needed besides the nodes: a LayerSnapshot does not say whether its layer
  // was added or deleted, nor a NameChangeNode whether it names a mask or a sub-frame.
  StepApplier(HistoryContext& context, int32_t kind, bool undo)
      : c_(context), d_(context.document), kind_(kind), undo_(undo) {}

  // Layers added or deleted: undo walks the nodes from the last to the first,
  // so each index is that of the stack as the node found it.
  void operator()(const LayerSnapshot& node) {
    // Undoing a deletion (true == true) and redoing an addition (false == false) create the layer;
    // the other two pairings remove it.
    const bool creates = (kind_ == ukLayersDeleted) == undo_;
    if (creates) {
      recreate(node, node.Index);
    } else if (TNewRotLayer* layer = d_.Layers.contentAt(node.Index)) {
      // Kind and text are copied first, since the layer is gone by the time the hook needs them.
      const bool text = layer->Kind == lkText;
      const QString gone = layer->Text;
      DestroyLayer(d_, layer);
      if (text) c_.hooks.TextLayerRemoved(gone);
    }
  }

  void operator()(const GeometryNode& node) {
    TNewRotLayer* layer = layerAt(node.Index);
    if (!layer) return;
    const FloatRect& location = undo_ ? node.LocationBefore : node.LocationAfter;
    // Must be worked out before SetLocation, after which both sizes would be the same. A plain
    // move thus skips the Refresh below.
    const bool resized = sizeDiffers(location, layer->Location);
    layer->SetLocation(location);
    if (const auto& crop = undo_ ? node.CropBefore : node.CropAfter;
        crop && *crop != layer->CropRect) {
      // SetLocation drew the shadow from the crop it worked out; the kept crop
      // may differ, and the shadow follows what the layer shows.
      layer->CropRect = *crop;
      if (layer->ShadowOn) layer->SetShadow(true);
    }
    if (resized) layer->Refresh();
    restorePlacement(*layer, undo_ ? node.Before : node.After);
    layer->SetAngle(undo_ ? node.AngleBefore : node.AngleAfter);
    MoveFrameToLayer(layer);
  }

  void operator()(const OrderNode& node) {
    // A layer moved from 2 to 5 is found at 5 by undo and goes back to 2; redo takes it from 2 to
    // 5 again.
    const int from = undo_ ? node.IndexAfter : node.IndexBefore;
    const int to = undo_ ? node.IndexBefore : node.IndexAfter;
    if (TNewRotLayer* layer = layerAt(from)) d_.Layers.move(layer, to);
  }

  void operator()(const PictureNode& node) {
    TNewRotLayer* layer = layerAt(node.Index);
    if (!layer) return;
    const PictureState& state = undo_ ? node.Before : node.After;
    if (state.Kind == lkPlaceholder) {
      layer->Kind = lkPlaceholder;
      layer->Bitmap = Bitmap32(10, 10, 0xFFFFFFFFu);
      layer->Bitmap.drawMode = DrawMode::dmBlend;
      layer->Scaled = true;
    } else {
      // The stored bitmap is the fallback: a source file that can be read replaces it, and with no
      // name or an unreadable file it is used as it is.
      Bitmap32 picture = state.Bitmap;
      const QString name = state.SourceName.trimmed();
      if (!name.isEmpty()) {
        Bitmap32 read;
        if (readPicture(name, read)) {
          // A file holds the picture as the user chose it; the layer shows it
          // mirrored when it is flipped.
          picture = mirrored(read, layer->FlipH, layer->FlipV);
        }
      }
      // A picture that cannot be read again leaves the one the layer has.
      if (!picture.empty()) {
        layer->Bitmap = picture;
        layer->Bitmap.drawMode = DrawMode::dmBlend;
        layer->Bitmap.resampler = Resampler::rfLinear;
      }
      layer->Kind = lkPhoto;
    }
    layer->SetCropRect(state.CropRect);
    // Taken from the bitmap the layer ended up with, which may be the file's and not the stored
    // one: 4000 x 3000 gives (2000, 1500).
    layer->BitmapCenter = QPointF(layer->Bitmap.width() / 2.0, layer->Bitmap.height() / 2.0);
    layer->SourceName = state.SourceName;
    layer->OriginalName = state.OriginalName;
    SyncRubberband(d_, layer->Rubberband);
    layer->Refresh();
    c_.hooks.PictureRestored(*layer);
  }

  void operator()(const NameChangeNode& node) {
    TNewRotLayer* layer = layerAt(node.Index);
    if (!layer) return;
    // Trimming makes a name of blanks count as empty, which removes the mask or sub-frame.
    const QString name = (undo_ ? node.Before : node.After).trimmed();
    try {
      if (kind_ == ukMask) {
        if (name.isEmpty()) {
          layer->ClearMask();
        } else if (Bitmap32 mask; LoadMaskAsset(c_.programDir, name, mask)) {
          layer->SetMask(mask);
          layer->MaskName = name;
        } else {
          reportMissing("Masks", name);
        }
      } else if (name.isEmpty()) {
        layer->ClearSubFrame();
      } else if (Bitmap32 picture, mask; LoadSubFrameAsset(c_.programDir, name, picture, mask)) {
        layer->SubFrameName = name;
        layer->SetSubFrame(picture, mask);
      } else {
        reportMissing("Frames", name);
      }
    } catch (const PictureError& e) {
      // The layer keeps what it had; the other nodes of the step still apply.
      c_.prompter.error(QString::fromStdString(e.what()));
    }
  }

  void operator()(const CropNode& node) {
    TNewRotLayer* layer = layerAt(node.Index);
    if (!layer) return;
    const IntRect& crop = undo_ ? node.Before : node.After;
    // Compared before the new crop is set. A pan from (0, 0) to (50, 0) at 200 x 100 keeps the
    // size and needs no Refresh; a zoom to 100 x 50 does.
    const bool resized =
        crop.width() != layer->CropRect.width() || crop.height() != layer->CropRect.height();
    layer->SetCropRect(crop);
    // The shadow is the silhouette of the shown part: a pan or zoom taken back
    // takes its shadow back too.
    if (layer->ShadowOn) layer->SetShadow(true);
    if (resized) layer->Refresh();
  }

  void operator()(const FlipNode& node) {
    TNewRotLayer* layer = layerAt(node.Index);
    if (!layer) return;
    // A flip is its own inverse, so undo and redo both toggle the flag the layer has now, and the
    // node needs only a direction: 0 is horizontal, any other value vertical.
    if (node.Direction == 0) {
      layer->FlipHorizontal(!layer->FlipH);
    } else {
      layer->FlipVertical(!layer->FlipV);
    }
  }

  void operator()(const ShadowNode& node) {
    TNewRotLayer* layer = layerAt(node.Index);
    if (!layer) return;
    const ShadowState& s = undo_ ? node.Before : node.After;
    layer->ShadowOffsetX = s.OffsetX;
    layer->ShadowOffsetY = s.OffsetY;
    layer->ShadowOpacity = s.Opacity;
    layer->ShadowSoftness = s.Softness;
    layer->ShadowColor = ToPixel(s.Color);
    // Comes last, so that the shadow is made from the values just restored.
    layer->SetShadow(s.On);
  }

  void operator()(const OpacityNode& node) {
    TNewRotLayer* layer = layerAt(node.Index);
    if (!layer) return;
    layer->Opacity = undo_ ? node.Before : node.After;
    d_.Layers.notifyChanged();
  }

  void operator()(const TextNode& node) {
    TNewRotLayer* layer = layerAt(node.Index);
    if (!layer) return;
    const TextState& s = undo_ ? node.Before : node.After;
    // Bitmap, crop, location and style change together between beginUpdate and endUpdate; a return
    // added in between would leave the update open.
    layer->beginUpdate();
    layer->Bitmap = s.Bitmap;
    layer->Bitmap.drawMode = DrawMode::dmBlend;
    layer->SetCropRect(s.CropRect);
    layer->SetLocation(s.Location);
    layer->BitmapCenter = QPointF(s.Bitmap.width() / 2.0, s.Bitmap.height() / 2.0);
    // A state without a font leaves the layer's own font alone, and one without a placement,
    // further down, leaves the scale and alignment alone.
    if (s.Font) {
      LayerFont& font = layer->Font ? *layer->Font : layer->Font.emplace();
      font = *s.Font;
    }
    layer->AntialiasLevel = s.AntialiasLevel;
    layer->Text = s.Text;
    TextStyleRecord& style = layer->TextStyle ? *layer->TextStyle : layer->TextStyle.emplace();
    style.OutlineOn = s.OutlineOn;
    style.OutlineColor = s.OutlineColor;
    style.OutlineWidth = s.OutlineWidth;
    style.TextureFile = s.TextureFile;
    style.ParaAlign = s.ParaAlign;
    if (s.Placement) {
      style.TextScaleX = s.Placement->TextScaleX;
      style.TextScaleY = s.Placement->TextScaleY;
      style.HAlign = s.Placement->HAlign;
      style.VAlign = s.Placement->VAlign;
    }
    layer->Refresh();
    layer->endUpdate();
    MoveFrameToLayer(layer);
    if (undo_) c_.hooks.ShowText(layer->Text);
  }

  void operator()(const PageFrameNode& node) {
    const QString reference = (undo_ ? node.Before : node.After).trimmed();
    if (reference.isEmpty()) {
      // An empty reference means the page had no frame. The pointer is cleared along with the
      // layer so that the document does not keep one to a destroyed layer.
      DestroyLayer(d_, d_.FrameLayer);
      d_.FrameLayer = nullptr;
      return;
    }
    try {
      TNewRotLayer* frame = LoadPageFrame(d_, c_.programDir, reference, c_.prompter);
      const std::optional<int>& index = undo_ ? node.IndexBefore : node.IndexAfter;
      // A recorded stack position wins; without one the frame goes on top. When no frame was
      // loaded, neither branch runs.
      if (frame && index) {
        d_.Layers.move(frame, *index);
      } else if (frame) {
        d_.KeepFrameOnTop();
      }
    } catch (const PictureError& e) {
      c_.prompter.error(QString::fromStdString(e.what()));
    }
  }

  void operator()(const TextResizeNode& node) {
    TNewRotLayer* layer = layerAt(node.Index);
    if (!layer) return;
    const TextResizeState& s = undo_ ? node.Before : node.After;
    const bool resized = sizeDiffers(s.Location, layer->Location);
    layer->Bitmap = s.Bitmap;
    layer->Bitmap.drawMode = DrawMode::dmBlend;
    // The crop covers the whole bitmap: 300 x 80 gives {0, 0, 300, 80} and a centre of (150, 40).
    layer->SetCropRect({0, 0, s.Bitmap.width(), s.Bitmap.height()});
    layer->BitmapCenter = QPointF(s.Bitmap.width() / 2.0, s.Bitmap.height() / 2.0);
    if (layer->Font) layer->Font->size = s.FontSize;
    layer->SetLocation(s.Location);
    layer->SetAngle(s.Angle);
    if (resized) layer->Refresh();
    // Starts from the layer's present placement and overwrites the recorded values, then goes
    // through restorePlacement so that the placement combos follow too.
    TextPlacement placement = TextPlacement::of(*layer);
    placement.TextScaleX = s.TextScaleX;
    placement.TextScaleY = s.TextScaleY;
    placement.HAlign = s.HAlign;
    placement.VAlign = s.VAlign;
    restorePlacement(*layer, placement);
    MoveFrameToLayer(layer);
    c_.hooks.ShowFontSize(s.FontSize);
  }

  void operator()(const PageSettingsNode& node) {
    // The order counts: the page is rebuilt with the restored settings, the frame is then fitted
    // to that page, and the window hears of it last.
    d_.Settings = undo_ ? node.Before : node.After;
    d_.RebuildPage(false, QSize(), c_.prompter);
    d_.FitPageFrame();
    c_.hooks.PageSettingsRestored();
  }

  void operator()(const LockNode& node) {
    TNewRotLayer* layer = layerAt(node.Index);
    if (!layer) return;
    layer->Locked = undo_ ? node.Before : node.After;
    // The rubberband keeps a locked state of its own, which has to follow the layer's.
    if (layer->Rubberband) layer->Rubberband->SetLocked(layer->Locked);
    // A lock changes no picture, but the layers panel shows it.
    d_.Layers.notifyChanged();
  }

 private:
  // May give null when no layer is at that index; callers then pass over the node and the rest of
  // the step still applies.
  TNewRotLayer* layerAt(int index) const { return d_.Layers.contentAt(index); }

  void recreate(const LayerSnapshot& node, int index) {
    TNewRotLayer* layer = d_.Layers.add(std::make_unique<TNewRotLayer>());
    d_.Layers.move(layer, index);
    RestoreLayer(node, *layer);
    // A page frame is registered as the document's FrameLayer and, unlike other layers, is not
    // selected.
    if (layer->Kind == lkFrame) {
      d_.FrameLayer = layer;
      return;
    }
    SelectLayer(d_, layer);
    MoveFrameToLayer(layer);
    if (layer->Kind == lkText && layer->TextStyle) {
      c_.hooks.ShowTextPlacement(layer->TextStyle->HAlign, layer->TextStyle->VAlign);
    }
  }

  // Sets the layer's values and, for a text layer, the combos. A text layer without a style record
  // has nothing to set and shows 3 in both combos; other layers never touch them.
  void restorePlacement(TNewRotLayer& layer, const TextPlacement& p) {
    if (layer.TextStyle) {
      layer.TextStyle->TextScaleX = p.TextScaleX;
      layer.TextStyle->TextScaleY = p.TextScaleY;
      layer.TextStyle->HAlign = p.HAlign;
      layer.TextStyle->VAlign = p.VAlign;
      if (layer.Kind == lkText) c_.hooks.ShowTextPlacement(p.HAlign, p.VAlign);
    } else if (layer.Kind == lkText) {
      c_.hooks.ShowTextPlacement(3, 3);  // "Custom"
    }
  }

  // Turns a PictureError into a message and false, so the caller can go on with the stored bitmap.
  bool readPicture(const QString& path, Bitmap32& picture) {
    try {
      return LoadPictureFile(path, picture, c_.prompter) && !picture.empty();
    } catch (const PictureError& e) {
      c_.prompter.error(QString::fromStdString(e.what()));
      return false;
    }
  }

  static Bitmap32 mirrored(const Bitmap32& picture, bool horizontally, bool vertically) {
    if (!horizontally && !vertically) return picture;
    return Bitmap32(picture.image().mirrored(horizontally, vertically));
  }

  void reportMissing(const char* folder, const QString& name) {
    c_.prompter.error(kPictureMissingText,
                      QDir(c_.programDir).filePath(QString(folder) + "/" + storedToNative(name)));
  }

  HistoryContext& c_;
  Document& d_;
  int32_t kind_;
  bool undo_;
};

void apply(HistoryContext& c, const UndoStep& step, bool undo) {
  Document& d = c.document;
  d.Layers.beginUpdate();
  StepApplier applier(c, step.Kind, undo);
  // Steps whose nodes depend on the ones before them (stack positions) are
  // undone from the last node to the first.
  const bool reversed = undo && (step.Kind == ukOrderFront || step.Kind == ukOrderBack ||
                                 step.Kind == ukLayersAdded || step.Kind == ukLayersDeleted);
  // With layers A B C D, deleting B and then C records index 1 twice. Undone from the last node, C
  // goes in at 1 (A C D), then B at 1 (A B C D); run forwards, the result would be A C B D.
  if (reversed) {
    for (auto it = step.Nodes.rbegin(); it != step.Nodes.rend(); ++it) std::visit(applier, *it);
  } else {
    for (const UndoNode& node : step.Nodes) std::visit(applier, node);
  }
  d.Layers.endUpdate();
  // Back at the saved state there is nothing to save.
  c.hooks.SetModified(!c.history.atSaved());
}

}  // namespace

void Undo(HistoryContext& c) {
  const UndoStep* step = c.history.StepBack();
  if (step == nullptr) {
    c.hooks.EnableUndo(false);
    return;
  }
  c.hooks.EnableRedo(true);
  // The history has already moved when apply runs, so its atSaved() answers for the state being
  // restored.
  apply(c, *step, true);
}

void Redo(HistoryContext& c) {
  const UndoStep* step = c.history.StepForward();
  if (step == nullptr) {
    c.hooks.EnableRedo(false);
    return;
  }
  c.hooks.EnableUndo(true);
  apply(c, *step, false);
}

}  // namespace fotelle
