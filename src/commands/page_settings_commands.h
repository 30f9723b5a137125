#pragma once

#include "commands/edit_context.h"
#include "core/document.h"
#include "core/page_settings.h"
#include "core/units.h"
#include "imaging/prompter.h"

#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <variant>

namespace fotelle {

// The page sizes offered in the size list: the longer and the shorter side in
// pixels; the orientation decides which one lies across.
struct PredefinedPageSize {
  const char* entry;  // the list text, e.g. 3" X 5"
  int width;
  int height;
};
const std::array<PredefinedPageSize, 9>& predefinedPageSizes();

// The predefined size (its list index) whose two sides are the page's, in
// either order; none when the page has a size of its own.
std::optional<int> PredefinedSizeOf(int width, int height);

// The settings the image settings dialog opens on: what the page really is. A
// predefined size whose sides are not the page's (settings or a template that
// name one size and hold another) is shown as a custom size of the page's
// pixels in its units, so OK without a change keeps the page; the size list
// then offers the predefined size of the page's sides when there is one.
PageSettings SettingsAsShown(const PageSettings& settings);

// A unit value as the boxes show it: two decimals, with a point.
QString formatSizeNumber(double value);

// The controls of the image settings dialog a message sends the focus to.
enum class SettingsFocus { None, WidthBox, HeightBox, SizeList };

// A message of the dialog: an error box or an information box.
struct SettingsMessage {
  QString text;  // the English text; the prompter translates it
  bool isError = false;
  SettingsFocus focus = SettingsFocus::None;
  // The size list drops down to show its entries ("Please choose a collage size.").
  bool dropDownSizeList = false;
};

// Shows the message through the prompter as an error or an information box.
void ShowSettingsMessage(Prompter& prompter, const SettingsMessage& message);

// What the dialog's controls hold when OK is pressed.
struct ImageSettingsInput {
  bool customSize = true;  // "Customize" rather than "Predefine"
  QString widthText, heightText;
  int widthUnit = kUnitInch, heightUnit = kUnitInch;  // the unit list indexes
  std::optional<int> predefinedIndex;                 // none when no entry is chosen
  uint8_t orientation = 0;                            // 0 landscape, 1 portrait
  uint8_t backgroundKind = 1;                         // 0 transparent, 1 colour, 2 picture
  int32_t color = 0xFFFFFF;                           // 0x00BBGGRR
  QString imageFile;                                  // the background picture chosen
  uint8_t fillType = 0;                               // 0 tile, 1 centre, 2 stretch
};

// The OK button's checks, in the dialog's order: either the new page settings
// (starting from `current`, so choices the input does not cover are kept), or
// the first message to show, after which the dialog stays open.
std::variant<PageSettings, SettingsMessage> CheckImageSettings(const PageSettings& current,
                                                               const ImageSettingsInput& input);

// The two size boxes of a custom size and the unit each one is shown in.
struct SizeBoxes {
  QString widthText, heightText;
  int widthUnit = kUnitInch, heightUnit = kUnitInch;
  friend bool operator==(const SizeBoxes&, const SizeBoxes&) = default;
};

// The boxes as the dialog fills them for a custom size: each dimension in its
// own unit, with two decimals.
SizeBoxes SizeBoxesOf(const PageSettings& settings);

struct UnitChange {
  SizeBoxes boxes;                         // what the boxes and unit lists show afterwards
  std::optional<SettingsMessage> message;  // an error box to show, when a box held no number
};

// Choosing `newUnit` in the width (or height) unit list: the box is converted
// through page pixels, then the other list takes the same unit and converts
// its box in turn. A box without a number keeps its text and its unit, and the
// first such box gives the message ("Width value requires a number.").
UnitChange ChangeSizeUnit(const SizeBoxes& boxes, bool widthList, int newUnit);

// Takes accepted page settings into the document: the page is rebuilt (fitted
// into `scrollBox`, the canvas scroll area, only when the width, height or
// orientation changed), the layers are re-placed for the new page size and the
// page frame covers the new page. A change is one undo step and marks the
// project modified; settings as they were change nothing. Returns what the
// rebuild worked out for the window.
Document::PageBuild ApplyPageSettings(EditContext& context, const PageSettings& accepted,
                                      QSize scrollBox,
                                      const QString& sizeWord = QStringLiteral("Size"));

// Re-places every content layer for a page that went from oldWidth x oldHeight
// to newWidth x newHeight pixels. Each keeps its shape: its centre follows the
// page by the two ratios, its size scales by the smaller one (so a layer on the
// page stays on it), and a text is drawn again at that size. A page frame
// covers the new page; selection frames follow their layers. The layers' undo
// nodes go into `step` when given. Nothing happens when the size is the same,
// a size is not positive, or there are no layers.
void RescaleLayers(EditContext& context, int oldWidth, int oldHeight, int newWidth, int newHeight,
                   UndoStep* step = nullptr);

}  // namespace fotelle
