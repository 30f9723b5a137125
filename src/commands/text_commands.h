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
