#pragma once

#include "core/canvas_layer.h"
#include "core/geometry.h"
#include "imaging/bitmap32.h"

#include <QImage>
#include <QPointF>
#include <QTransform>

#include <cstdint>
#include <functional>
#include <vector>

namespace fotelle {

class TNewRotLayer;

// Bits of TRotRubberbandLayer::Options.
struct FrameOptions {
  static constexpr uint16_t MoveInside = 1u << 0;     // dragging inside moves the frame
  static constexpr uint16_t SideHandles = 1u << 1;    // the four side handles exist
  static constexpr uint16_t CornerHandles = 1u << 2;  // the four corner handles exist
  static constexpr uint16_t Outline = 1u << 3;        // the stippled outline is drawn
  static constexpr uint16_t PanMark = 1u << 4;        // the pan mark is shown and draggable
  static constexpr uint16_t NoLeftHandle = 1u << 5;
  static constexpr uint16_t NoRightHandle = 1u << 6;
  static constexpr uint16_t NoTopHandle = 1u << 7;
  static constexpr uint16_t NoBottomHandle = 1u << 8;
  static constexpr uint16_t NoTopLeftHandle = 1u << 9;
  static constexpr uint16_t NoTopRightHandle = 1u << 10;
  static constexpr uint16_t NoBottomLeftHandle = 1u << 11;
  static constexpr uint16_t NoBottomRightHandle = 1u << 12;
  static constexpr uint16_t Default = MoveInside | SideHandles | CornerHandles | Outline;
};

// The values of TRotRubberbandLayer::DragState: which part of the frame a
// pointer is over, and so what a drag from there does.
struct FrameDrag {
  static constexpr uint8_t None = 0;
  static constexpr uint8_t Move = 1;  // inside
  static constexpr uint8_t Rotate = 2;
  static constexpr uint8_t Pan = 3;
  static constexpr uint8_t Left = 4;
  static constexpr uint8_t Top = 5;
  static constexpr uint8_t Right = 6;
  static constexpr uint8_t Bottom = 7;
  static constexpr uint8_t TopLeft = 8;
  static constexpr uint8_t TopRight = 9;
  static constexpr uint8_t BottomLeft = 10;
  static constexpr uint8_t BottomRight = 11;

  // Which sides of the frame a drag from state `s` moves.
  static constexpr bool movesLeft(uint8_t s) {
    return s == Left || s == TopLeft || s == BottomLeft;
  }
  static constexpr bool movesRight(uint8_t s) {
    return s == Right || s == TopRight || s == BottomRight;
  }
  static constexpr bool movesTop(uint8_t s) { return s == Top || s == TopLeft || s == TopRight; }
  static constexpr bool movesBottom(uint8_t s) {
    return s == Bottom || s == BottomLeft || s == BottomRight;
  }
};

// The pointer shape the frame asks for; the canvas widget maps it to a QCursor
// (Rotate to the widget's cursor for `RotateCursor`). Unchanged leaves the
// widget's cursor as it is.
enum class FrameCursor {
  Unchanged,
  Default,
  Rotate,
  FourWay,
  SizeHorizontal,
  SizeVertical,
  SizeNESW,
  SizeNWSE
};

// The selection frame of a selected layer: a rotatable outline with resize
// handles, a rotation handle, an optional pan mark, lock marks and a
// low-resolution warning. It turns pointer gestures into a new rectangle and
// angle and reports them; the owner applies them to the layer (and records the
// undo steps), so the frame never changes its layer itself.
//
// `Location` is in page pixels; pointer positions and drawing are in view pixels
// of the collection's view (the identity while the frame is in no collection).
class TRotRubberbandLayer : public CanvasLayer {
 public:
  using FrameEvent = std::function<void(TRotRubberbandLayer& frame)>;
  using PointerEvent =
      std::function<void(TRotRubberbandLayer& frame, uint8_t state, float x, float y)>;
  using ConstrainEvent =
      std::function<void(const FloatRect& oldRect, FloatRect& newRect, uint8_t state)>;

  TRotRubberbandLayer() : CanvasLayer(Class::SelectionFrame) {}

  // --- fields ---------------------------------------------------------------
  FloatRect Location;  // page pixels, before rotation
  std::vector<uint32_t> StipplePattern{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF000000u, 0xFF000000u};
  float StippleStep = 1.0f;
  float StippleCounter = 0.0f;  // where each paint starts in the pattern
  uint32_t HandleFrameColor = 0xFF000000u;
  uint32_t HandleFillColor = 0xFFFFFFFFu;
  uint16_t Options = FrameOptions::Default;
  int HandleSize = 4;           // half the side of a square handle, view pixels
  int RotateHandleOffset = 20;  // rotation handle above the top edge, view pixels
  int RotateHandleRadius = 5;
  int16_t RotateCursor = 0;  // the widget's cursor id for the rotation handle
  int MinWidth = 10;         // page pixels; a maximum counts only when >= its minimum
  int MaxHeight = 0;
  int MinHeight = 10;
  int MaxWidth = 0;
  float FrameAngle = 0;  // degrees, counter-clockwise on screen, 0 <= FrameAngle < 360
  Bitmap32 PanMark;
  QTransform HitTransformation;  // the turn about the view centre, as last drawn
  bool Locked = false;
  Bitmap32 LockMark;
  bool ShowWarning = false;
  Bitmap32 WarningMark;
  bool IsDragging = false;
  uint8_t DragState = FrameDrag::None;
  FloatRect OldLocation;  // Location and FrameAngle when the gesture began
  float OldAngle = 0;
  QPointF MouseShift;  // pointer minus the frame's view top-left when a move began
  TNewRotLayer* ChildLayer = nullptr;

  // --- events (raised with view coordinates) ---------------------------------
  PointerEvent OnPress;
  PointerEvent OnDragStep;
  PointerEvent OnRelease;
  FrameEvent OnDblClick;
  FrameEvent OnUserChange;     // a gesture ended with another rectangle or angle
  ConstrainEvent OnConstrain;  // may change the new rectangle of a move or a resize

  // --- setters ----------------------------------------------------------------
  void SetChildLayer(TNewRotLayer* layer) { ChildLayer = layer; }
  void SetOptions(uint16_t options);
  void SetFrameAngle(float angle);
  void SetLocked(bool locked);
  void SetRotateCursor(int16_t cursor) { RotateCursor = cursor; }
  void SetLocation(const FloatRect& rect);

  // An angle brought into 0 <= a < 360.
  static float normalizeAngle(float angle);

  // --- pointer input (view coordinates) ----------------------------------------
  // `moveOnly`: a press anywhere inside moves the frame, the pan mark
  // included (a press that has just selected the layer goes on as a move).
  void press(float x, float y, bool moveOnly = false);
  void move(float x, float y);
  void release(float x, float y);
  void doubleClick();

  // The part of the frame at a view point (a FrameDrag value, None when none).
  uint8_t dragStateAt(float x, float y) const;
  bool hitTest(QPointF viewPoint) const override;
  // The pointer shape asked for by the last move without a gesture.
  FrameCursor requestedCursor() const { return cursor_; }

  // --- drawing ------------------------------------------------------------------
  // Draws the frame onto a premultiplied view picture.
  void Paint(QImage& target);
  // Whether the child layer shows fewer source pixels than page pixels and the
  // frame is to warn about it.
  bool showsLowResolutionWarning() const;

 private:
  ViewTransform view() const;
  // Location in view pixels with each coordinate rounded.
  IntRect roundedViewRect() const;
  FloatRect resizedLocation(float x, float y) const;

  FrameCursor cursor_ = FrameCursor::Unchanged;
};

}  // namespace fotelle
