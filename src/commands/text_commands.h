#pragma once

#include "commands/edit_context.h"
#include "commands/text_render.h"

namespace fotelle {

// Where the window puts the keyboard focus after a text command.
enum class TextFocus { Unchanged, SizeBox, AntialiasList, Canvas, TextBox };

struct TextOutcome {
  TNewRotLayer* layer = nullptr;  // the layer made or changed, when there is one
  TextFocus focus = TextFocus::Unchanged;
  bool authoringUnlocked = false;  // the text was the template-authoring access text
  int layerScale = -1;             // for the "Image:" box, -1 when it keeps its value
};

// Insert Text: a new text layer from the Text page, placed by the page
// alignments. `accessText` is the setting that, typed as the whole text, shows
// the template-authoring menu items. Typing has usually made the layer
// already (see TextTyped): with that layer selected and its text in the box,
// Insert Text finishes it instead (deselects it and empties the box, for the
// next text to be typed), so no text is ever inserted twice.
TextOutcome InsertText(EditContext& context, TextPageState& page, const QString& accessText);

// Modify Text: the selected text layer takes the Text page (an empty text
// deletes it). Nothing happens while the page is not live.
TextOutcome ModifyText(EditContext& context, const TextPageState& page);

// What typing in the text box does: Modify Text when a text layer is selected,
// else Insert Text, while the page is live, a font is chosen and a size typed.
TextOutcome TextTyped(EditContext& context, TextPageState& page, const QString& accessText);

// Groups the Text page's continuous edits into undo gestures, so typing a
// title or dragging the outline slider is one step: a change of the same
// control within kPause of its last change goes on with the gesture; another
// control, a pause or a one-off change (a style button, a colour, Insert
// Text) ends it.
class TextEditBursts {
 public:
  static constexpr int64_t kPause = 2000;  // milliseconds
  // The page's continuous controls.
  enum Control { TextBox, SizeBox, OutlineWidth };

  explicit TextEditBursts(TUnReDo& history) : history_(history) {}
  // Before a change of `control` at `nowMs` (any monotonic clock).
  void continuous(Control control, int64_t nowMs);
  // Before a one-off change.
  void discrete();

 private:
  TUnReDo& history_;
  std::optional<Control> control_;
  int64_t lastMs_ = 0;
};

// Re-renders a text layer whose Location was resized (by the selection frame,
// the layer scale slider or a zoom step) from `oldLocation` to
// `newLocation`: the font size follows the height ratio, the picture is drawn
// again in the layer's own look, and TextScaleX follows the new width.
// Nothing happens when the size did not change or the layer has no text
// style. The Location itself is the caller's.
void RerenderAfterResize(EditContext& context, TNewRotLayer& layer, const FloatRect& oldLocation,
                         const FloatRect& newLocation);

// The page alignment lists: places the selected text layer on the page
// (0 left/top, 1 centre/middle, 2 right/bottom, 3 custom keeps it).
void AlignTextOnPage(EditContext& context, bool horizontal, uint8_t alignment);

// Unchecking the Text page's Shadow box: the shadow of every selected unlocked
// layer goes off, its settings stay. (Checking it opens the shadow dialog.)
void SwitchTextShadowOff(EditContext& context);

// The Text page as a selected text layer shows it. The page is not live
// afterwards; the window sets it live once its controls show the values.
void LoadTextPage(const TNewRotLayer& layer, TextPageState& page);

// The look a text layer keeps (font, colour, outline, texture, paragraph
// alignment), as a Text page state.
TextPageState TextPageOf(const TNewRotLayer& layer);

}  // namespace fotelle
