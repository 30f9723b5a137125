#pragma once

#include "commands/edit_context.h"

#include <QPointF>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace fotelle {

class TNewRotLayer;

// --- shadow ---------------------------------------------------------------------------

// The Shadow dialog's effect on the document while it is open. Opening gives
// every selected layer the reference (topmost selected) layer's shadow
// settings at once; each control then changes that one field on every
// selected layer live. Apply records one undo step; Cancel, or closing the
// dialog without Apply (destroying the session), gives every layer its own
// settings back.
class ShadowDialogSession {
 public:
  // What the dialog's controls show.
  struct Values {
    int offsetX = 35, offsetY = 35, opacity = 62, softness = 3;
    uint32_t color = 0xFF000000u;  // a layer pixel, opaque
    bool on = false;               // the "Set Shadow" check box
  };

  // Null when no layer is selected (the dialog is not shown).
  static std::unique_ptr<ShadowDialogSession> open(EditContext& context);
  ~ShadowDialogSession();
  ShadowDialogSession(const ShadowDialogSession&) = delete;
  ShadowDialogSession& operator=(const ShadowDialogSession&) = delete;

  const Values& values() const { return values_; }
  // The parameter controls are usable only while "Set Shadow" is checked.
  bool parametersEnabled() const { return values_.on; }

  void setOffsetX(int value);
  void setOffsetY(int value);
  void setOpacity(int value);
  void setSoftness(int value);
  void setColor(uint32_t pixel);
  void setShadowOn(bool on);

  // Records the step and ends the session.
  void apply();
  // Gives every remembered layer its settings back and ends the session.
  void cancel();
  bool finished() const { return finished_; }

 private:
  struct Remembered {
    int index = 0;
    TNewRotLayer* layer = nullptr;
    ShadowState state;
    uint32_t color = 0;  // the layer's pixel, exactly as it was
  };

  explicit ShadowDialogSession(EditContext& context) : c_(context) {}
  template <typename Change>
  void changeAll(Change change);

  EditContext& c_;
  Values values_;
  std::vector<Remembered> remembered_;
  bool finished_ = false;
};

// --- transparency ---------------------------------------------------------------------

// The transparency percentage shown for an opacity (0..255), and back.
int TransparencyOfOpacity(int opacity);
int OpacityOfTransparency(int transparency);

// The transparency pop-up's effect on the document. It lives as long as the
// window; a slider drag from press to release records one undo step when the
// slider ends elsewhere than it started, edits of the number record none.
class TransparencySession {
 public:
  explicit TransparencySession(EditContext& context) : c_(context) {}

  // What the pop-up shows for the selected layer, none without one.
  std::optional<int> shownTransparency() const;
  // The slider or the number moved to `transparency` (0..100): every selected
  // layer takes the opacity at once.
  void change(int transparency);
  void sliderPressed(int position);
  void sliderReleased(int position);

 private:
  EditContext& c_;
  std::vector<OpacityNode> remembered_;  // Before holds the opacity at the press
  std::optional<int> pressedAt_;
};

// --- crop -----------------------------------------------------------------------------

// The layer the Crop dialog opens for: the layer under the pop-up menu's point
// when it was opened from there and there is one, else the selected layer.
TNewRotLayer* CropTarget(const Document& document, std::optional<QPointF> popupPoint = {});
// The first zoom (percent) of the Crop dialog: the picture fitted into the view
// less 20 pixels each way, never enlarged; within the zoom slider's 3..200.
int CropInitialZoom(QSize picture, QSize view);
// The size of the Crop dialog's picture control at `zoom` percent.
QSize CropViewControlSize(QSize scrollBox, QSize picture, int zoom);
// The clear part of the Crop dialog's overlay for a crop frame (picture
// pixels): the frame rounded, its right and bottom edge one pixel inside,
// clipped to the picture. Empty when they do not meet.
QRect CropOverlayHole(const FloatRect& cropFrame, QSize picture);
// The crop a frame gives: rounded, not clipped (outside the picture is drawn
// transparent).
IntRect CropResultOf(const FloatRect& cropFrame);
// Gives a layer a new crop, which fills its unchanged Location. A crop
// without width or height is refused (false).
bool ApplyCrop(EditContext& context, TNewRotLayer& layer, const IntRect& crop);

}  // namespace fotelle
