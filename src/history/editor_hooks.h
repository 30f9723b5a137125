#pragma once

#include <QString>

#include <cstdint>

namespace fotelle {

class TNewRotLayer;

// What commands and undo steps tell the window besides the document: the
// state of the Undo and Redo controls, the saved state, and controls that show
// a layer's values. The editor implements it; every method does nothing by
// default, so tests and the command-line tool override only what they watch.
class EditorHooks {
 public:
  virtual ~EditorHooks() = default;
  virtual void EnableUndo(bool /*enabled*/) {}
  virtual void EnableRedo(bool /*enabled*/) {}
  virtual void SetModified(bool /*modified*/) {}
  // The text placement combos (0..3 each), set without running their handlers.
  virtual void ShowTextPlacement(uint8_t /*hAlign*/, uint8_t /*vAlign*/) {}
  // The text box, set without running its change handler.
  virtual void ShowText(const QString& /*text*/) {}
  // The font size box, set without running its change handler.
  virtual void ShowFontSize(int /*size*/) {}
  // A photo layer's picture was put back: the filter previews follow it.
  virtual void PictureRestored(TNewRotLayer& /*layer*/) {}
  // The page's settings were put back and the page rebuilt: the window fits
  // the new page into the view and shows its size.
  virtual void PageSettingsRestored() {}
  // Undo or redo took away a text layer holding `text`: a Text page that
  // still shows that text empties its box, so typing on starts a new text
  // instead of bringing the removed one back.
  virtual void TextLayerRemoved(const QString& /*text*/) {}
  // A passing message in the status bar: what was just done, or why nothing
  // happened, where a message box would be in the way (a locked layer
  // dragged). `text` is the English text, shown in the language, with "%1"
  // standing for `argument`.
  virtual void ShowStatus(const QString& /*text*/, const QString& /*argument*/ = {}) {}
};

}  // namespace fotelle
