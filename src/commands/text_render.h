#pragma once

#include "imaging/bitmap32.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace fotelle {

// Text style bits, as text layers store them.
inline constexpr uint8_t kTextBold = 1;
inline constexpr uint8_t kTextItalic = 2;
inline constexpr uint8_t kTextUnderline = 4;

// What the Text page shows; its widgets bind to this, and the insert and
// re-render commands read it.
struct TextPageState {
  QString text;                // lines separated by "\r\n" (also accepts "\n")
  QString fontFamily;          // the chosen family, empty = none chosen
  QString sizeText;            // the size box's text, e.g. "200"
  int32_t color = 0x00FFFFFF;  // text colour, 0x00BBGGRR (white)
  uint8_t style = 0;           // kTextBold | kTextItalic | kTextUnderline
  uint8_t paraAlign = 0;       // 0 left, 1 centre, 2 right
  uint8_t hAlign = 1;          // placement on the page: 0 left, 1 centre, 2 right, 3 custom
  uint8_t vAlign = 1;          // 0 top, 1 middle, 2 bottom, 3 custom
  bool outlineOn = false;
  int32_t outlineColor = 0;  // 0x00BBGGRR (black)
  int outlineWidth = 10;     // 1..100 pixels
  bool textureOn = false;
  QString textureFile;  // full path of the chosen tile, empty = none chosen
  bool shadow = false;
  int antialiasIndex = 4;  // -1 = none chosen, 0..4
  bool live = true;

  friend bool operator==(const TextPageState&, const TextPageState&) = default;
};

// Everything the picture of a text layer depends on.
struct TextRenderInput {
  QString text;                // lines split on "\r\n" or "\n"
  QString family;              // an uninstalled family falls back to sans-serif
  uint8_t style = 0;           // kTextBold | kTextItalic | kTextUnderline
  int size = 200;              // em size in pixels
  uint8_t paraAlign = 0;       // each line within the widest: 0 near, 1 centre, 2 far
  int32_t color = 0x00FFFFFF;  // 0x00BBGGRR
  bool outlineOn = false;
  int32_t outlineColor = 0;  // 0x00BBGGRR
  int outlineWidth = 10;     // pen width in pixels; half of it shows outside the letters
  QString textureFile;       // empty, missing or unreadable: plain colour fill
  bool flipH = false;        // mirror the finished picture left-right
  bool flipV = false;        // mirror the finished picture top-bottom

  friend bool operator==(const TextRenderInput&, const TextRenderInput&) = default;
};

// The picture of a text: as wide as the widest line and as tall as all lines
// (200 for a side that measures 0, so an empty text still gives a picture),
// transparent around the letters, non-premultiplied, drawn with blending.
// Sizes below 1 are drawn at 1: refusing a size is the caller's decision.
// Throws PictureError when the text would make a picture beyond the limits.
Bitmap32 RenderText(const TextRenderInput& input);

// The size box's text as a pixel size: surrounding blanks ignored; anything but
// an integer gives nullopt. Zero and negative values come back as they are.
std::optional<int> ParseTextSize(const QString& sizeText);

// The input a new text layer is rendered from: the page's text, font, colours and
// outline at `size`, lines aligned near (the page's paragraph alignment is kept
// by the layer, not drawn), the texture only when it is switched on and chosen.
TextRenderInput InsertionRenderInput(const TextPageState& page, int size);

// The input an existing text layer is re-rendered from: text, colours, outline
// and texture from the page, the font and paragraph alignment the layer keeps,
// and its flips.
TextRenderInput RerenderInput(const TextPageState& page, const QString& family, uint8_t style,
                              int size, uint8_t paraAlign, bool flipH, bool flipV);

}  // namespace fotelle
