#pragma once

#include "commands/edit_context.h"
#include "core/snapping.h"

#include <QPoint>
#include <QPointF>

#include <cstdint>
#include <functional>
#include <optional>

namespace fotelle {

class TNewRotLayer;
class TRotRubberbandLayer;

// The layer scale the "Image:" control shows for a layer: how many percent of
// its source pixels one page pixel shows. Photos measure against their crop,
// clip art and text against their picture; other kinds (and empty sizes) have
// none.
std::optional<int> LayerScaleOf(const TNewRotLayer& layer);

// A drag of a selection frame: moving a group of selected layers, resizing or
// turning one layer, or panning a photo's content inside its frame. The frame
// reports the pointer; this object applies the result to the layers and
// records the undo step when the pointer is let go.
class FrameDragSession {
 public:
  explicit FrameDragSession(EditContext& context) : c_(context) {}

  // The window's side controls follow the layer whose frame was pressed, and
  // the layer scale follows a resize. Both may stay empty.
  std::function<void(TNewRotLayer& layer)> layerPressed;
  std::function<void(TNewRotLayer& layer)> layerScaleChanged;

  void press(TRotRubberbandLayer& frame, uint8_t state, float x, float y);
  void dragStep(TRotRubberbandLayer& frame, uint8_t state, float x, float y);
  void release(TRotRubberbandLayer& frame, uint8_t state, float x, float y);

  // The frame's new rectangle during a move or a resize, lined up with the
  // page and the layers that do not move with it (see core/snapping.h).
  void constrain(TRotRubberbandLayer& frame, FloatRect& rect, uint8_t state);

  bool active() const { return bool(frame_); }
  TRotRubberbandLayer* draggedFrame() const { return frame_.get(); }

  // Snapping: `enabled` is the user's setting (off until the window gives
  // it), `suspended` a modifier held for this move; the reach is in screen
  // pixels, whatever the view scale.
  struct Snapping {
    bool enabled = false;
    bool suspended = false;
    double reach = 6;
  };
  Snapping snapping;
  // The lines the dragged frame sits on (page pixels), for the canvas to draw.
  const std::vector<SnapGuide>& guides() const { return guides_; }

 private:
  void pan(TRotRubberbandLayer& frame, float x, float y);
  void moveOthers(TRotRubberbandLayer& frame);
  void finishPan(TNewRotLayer& layer);
  void finishMove(TRotRubberbandLayer& frame);
  void finishResize(TRotRubberbandLayer& frame);
  void reportLocks(TRotRubberbandLayer& frame, uint8_t state);

  EditContext& c_;
  LayerHandle<TRotRubberbandLayer> frame_;
  FloatRect pressLocation_;  // the frame's Location at the press
  FloatRect lastLocation_;   // ... and at the last drag step
  QPointF pressPointer_, lastPointer_;
  bool pointerMoved_ = false;
  IntRect pressCrop_;  // the layer's crop at the press
  std::vector<SnapGuide> guides_;
};

// Connects a selection frame's press, drag, constraint and release to a drag
// session.
void ConnectFrame(TRotRubberbandLayer& frame, FrameDragSession& session);
// Makes every selection frame the document creates from now on report to the
// session (the window and the tests wire frames the same way), and then hands
// it to `alsoWith` when given (the window's own wiring). It is the document's
// one frameCreated hook: whatever was there before is replaced.
// The session must outlive the document's frames.
void ConnectFrames(Document& document, FrameDragSession& session,
                   std::function<void(TRotRubberbandLayer& frame)> alsoWith = {});

// The end of a marquee drawn from `a` to `b` (view pixels): selects every
// content layer not selected yet whose unrotated view rectangle touches the
// marquee (sharing an edge is enough). A marquee without width or height
// selects nothing. Returns how many layers were selected.
int SelectInMarquee(Document& document, QPoint a, QPoint b);

// The "Image:" slider acting on the selected layer: press remembers the
// layer, each change resizes it live, release records one undo step. A change
// without a press (a keyboard step of the slider, a scale typed into its edit)
// resizes the selected layer and records nothing.
class LayerScaleSession {
 public:
  explicit LayerScaleSession(EditContext& context) : c_(context) {}
  void press();
  // The slider moved to `percent` (kept within the slider's 3..500).
  void change(int percent);
  void release();
  TNewRotLayer* target() const { return target_.get(); }

 private:
  EditContext& c_;
  LayerHandle<TNewRotLayer> target_;  // the layer pressed on
  IntRect crop_;
  FloatRect location_;
  Bitmap32 bitmap_;
  float angle_ = 0;
  int fontSize_ = 0;
  TextPlacement placement_;
};

// Zoom In and Zoom Out of the selected layer: a photo shows 5 % less or more
// of its picture in the same frame; other layers grow or shrink by 20 page
// pixels in width, keeping their proportions and centre. A layer is never
// shrunk below kMinZoomSize page pixels in either direction, and a photo's crop
// never below 5 pixels. Nothing happens without a selected layer.
inline constexpr int kMinZoomSize = 10;
void ZoomIn(EditContext& context);
void ZoomOut(EditContext& context);

// Which items of the canvas pop-up menu are shown when it opens at
// `popupPoint` (view pixels).
struct CanvasMenuItems {
  bool cut = false, copy = false, paste = false;
  bool setShadow = false, delShadow = false, delMask = false, delSubFrame = false;
  bool crop = false, webcam = false;
  // Reframe (framing_commands.h) of the photo under the pointer.
  bool reframe = false;
  bool rotate90 = false, flipHorizontally = false, flipVertically = false;
  bool deleteLayers = false, layerOrder = false;
  bool lock = false, unlock = false;
  friend bool operator==(const CanvasMenuItems&, const CanvasMenuItems&) = default;
};
CanvasMenuItems CanvasMenuFor(const Document& document, bool clipboardEmpty, QPointF popupPoint);

}  // namespace fotelle
