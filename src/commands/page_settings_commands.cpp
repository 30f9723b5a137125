#include "commands/page_settings_commands.h"

#include "commands/layer_steps.h"
#include "commands/text_commands.h"
#include "core/layer_kind.h"
#include "core/rot_rubberband_layer.h"
#include "core/selection.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace fotelle {

namespace {

bool inPageRange(int pixels) {
  return pixels >= kMinPageSide && pixels <= kMaxPageSide;
}

SettingsMessage information(const char* text, SettingsFocus focus = SettingsFocus::None) {
  return {QString::fromLatin1(text), false, focus, false};
}

SettingsMessage error(const char* text, SettingsFocus focus) {
  return {QString::fromLatin1(text), true, focus, false};
}

// The pixels of a size box. A box that still shows `current` (the page's side
// as the dialog opened, in the same unit) gives exactly `current`: its two
// decimals would otherwise move a page side that is no whole number of
// hundredths (1234 pixels shows as 4.11 inches, which reads back as 1233).
int boxPixels(const QString& text, double value, int unit, int current, int currentUnit) {
  if (unit == currentUnit && text.trimmed() == formatSizeNumber(PixelsToUnit(current, unit)))
    return current;
  return UnitToPixels(unit, value);
}

// Converts one box to `newUnit` through page pixels; false when the box holds
// no number (the box and its unit stay as they were).
bool convertBox(QString& text, int& unit, int newUnit) {
  if (unit == newUnit) return true;
  const std::optional<double> value = readSizeNumber(text);
  if (!value) return false;
  text = formatSizeNumber(PixelsToUnit(UnitToPixels(unit, *value), newUnit));
  unit = newUnit;
  return true;
}

}  // namespace

const std::array<PredefinedPageSize, 9>& predefinedPageSizes() {
  static const std::array<PredefinedPageSize, 9> sizes = {{
      {"3\" X 5\"", 1500, 900},
      {"4\" X 6\"", 1800, 1200},
      {"5\" X 7\"", 2100, 1500},
      {"6\" X 9\"", 2700, 1800},
      {"8\" X 10\"", 3000, 2400},
      {"9\" X 12\"", 3600, 2700},
      {"11\" X 14\"", 4200, 3300},
      {"12\" X 18\"", 5400, 3600},
      {"16\" X 20\"", 6000, 4800},
  }};
  return sizes;
}

std::optional<int> PredefinedSizeOf(int width, int height) {
  const auto& sizes = predefinedPageSizes();
  const int longer = std::max(width, height), shorter = std::min(width, height);
  for (size_t i = 0; i < sizes.size(); ++i) {
    if (sizes[i].width == longer && sizes[i].height == shorter) return int(i);
  }
  return std::nullopt;
}

PageSettings SettingsAsShown(const PageSettings& settings) {
  PageSettings shown = settings;
  if (settings.CollageSizeType != 0) return shown;
  const std::optional<int> ofPage = PredefinedSizeOf(settings.Width, settings.Height);
  if (ofPage && *ofPage == settings.PredifineType) return shown;
  shown.CollageSizeType = 1;
  if (ofPage) shown.PredifineType = uint8_t(*ofPage);
  return shown;
}

QString formatSizeNumber(double value) {
  return QString::number(value, 'f', 2);
}

void ShowSettingsMessage(Prompter& prompter, const SettingsMessage& message) {
  if (message.isError) {
    prompter.error(message.text);
  } else {
    prompter.information(message.text);
  }
}

std::variant<PageSettings, SettingsMessage> CheckImageSettings(const PageSettings& current,
                                                               const ImageSettingsInput& input) {
  PageSettings s = current;
  if (input.customSize) {
    s.CollageSizeType = 1;
    if (input.widthText.trimmed().isEmpty())
      return information("Please input width value.", SettingsFocus::WidthBox);
    s.WidthUnit = uint8_t(input.widthUnit);
    s.HeightUnit = uint8_t(input.heightUnit);
    const std::optional<double> width = readSizeNumber(input.widthText);
    if (!width) return error("Width is invalid.", SettingsFocus::WidthBox);
    s.Width = boxPixels(input.widthText, *width, input.widthUnit, current.Width, current.WidthUnit);
    if (!inPageRange(s.Width)) return information("Width must be range from 10px to 10000px.");
    if (input.heightText.trimmed().isEmpty())
      return information("Please input height value.", SettingsFocus::HeightBox);
    const std::optional<double> height = readSizeNumber(input.heightText);
    if (!height) return error("Height is invalid.", SettingsFocus::HeightBox);
    s.Height =
        boxPixels(input.heightText, *height, input.heightUnit, current.Height, current.HeightUnit);
    if (!inPageRange(s.Height)) return information("Height must be range from 10px to 10000px.");
  } else {
    s.CollageSizeType = 0;
    const auto& sizes = predefinedPageSizes();
    if (!input.predefinedIndex || *input.predefinedIndex < 0 ||
        *input.predefinedIndex >= int(sizes.size())) {
      SettingsMessage message =
          information("Please choose a collage size.", SettingsFocus::SizeList);
      message.dropDownSizeList = true;
      return message;
    }
    const PredefinedPageSize& size = sizes[size_t(*input.predefinedIndex)];
    s.PredifineType = uint8_t(*input.predefinedIndex);
    s.Width = size.width;
    s.Height = size.height;
  }
  s.Orientation = input.orientation == 0 ? 0 : 1;
  s.BKType = input.backgroundKind <= 2 ? input.backgroundKind : 2;
  s.BKImageFile = input.imageFile;
  // A folder or a vanished file is no picture to draw the page with.
  if (s.BKType == 2 && !QFileInfo(input.imageFile).isFile())
    return information("Please load an image for background.");
  s.BKColor = input.color;
  s.BKImageFillType = input.fillType <= 2 ? input.fillType : 2;
  return s;
}

SizeBoxes SizeBoxesOf(const PageSettings& settings) {
  return {formatSizeNumber(PixelsToUnit(settings.Width, settings.WidthUnit)),
          formatSizeNumber(PixelsToUnit(settings.Height, settings.HeightUnit)), settings.WidthUnit,
          settings.HeightUnit};
}

UnitChange ChangeSizeUnit(const SizeBoxes& boxes, bool widthList, int newUnit) {
  UnitChange result{boxes, std::nullopt};
  SizeBoxes& b = result.boxes;
  // Choosing the unit the box is already shown in changes nothing.
  if ((widthList ? b.widthUnit : b.heightUnit) == newUnit) return result;
  // The chosen list first, then the other one follows it to the same unit.
  const bool firstIsWidth = widthList;
  for (const bool isWidth : {firstIsWidth, !firstIsWidth}) {
    QString& text = isWidth ? b.widthText : b.heightText;
    int& unit = isWidth ? b.widthUnit : b.heightUnit;
    if (!convertBox(text, unit, newUnit)) {
      if (!result.message) {
        result.message =
            error(isWidth ? "Width value requires a number." : "Height value requires a number.",
                  isWidth ? SettingsFocus::WidthBox : SettingsFocus::HeightBox);
      }
      // The chosen list goes back to its unit and the other one is left alone.
      if (isWidth == firstIsWidth) break;
    }
  }
  return result;
}

Document::PageBuild ApplyPageSettings(EditContext& context, const PageSettings& accepted,
                                      QSize scrollBox, const QString& sizeWord) {
  Document& d = context.document;
  const PageSettings before = d.Settings;
  const bool resized = before.Width != accepted.Width || before.Height != accepted.Height ||
                       before.Orientation != accepted.Orientation;
  CanvasUpdate update(d);
  if (accepted == before) return d.RebuildPage(false, scrollBox, context.prompter, sizeWord);

  UndoStep& step = context.record(ukPageSettings);
  step.append(PageSettingsNode{before, accepted});
  const int oldWidth = d.Page.width(), oldHeight = d.Page.height();
  d.Settings = accepted;
  // Only a new page size moves the view; a new background keeps the user's zoom.
  Document::PageBuild build = d.RebuildPage(resized, scrollBox, context.prompter, sizeWord);
  RescaleLayers(context, oldWidth, oldHeight, d.Page.width(), d.Page.height(), &step);
  d.FitPageFrame();
  context.hooks.SetModified(true);
  return build;
}

void RescaleLayers(EditContext& context, int oldWidth, int oldHeight, int newWidth, int newHeight,
                   UndoStep* step) {
  Document& d = context.document;
  if (oldWidth == newWidth && oldHeight == newHeight) return;
  if (d.Layers.count() == 0) return;
  if (oldWidth <= 0 || oldHeight <= 0 || newWidth <= 0 || newHeight <= 0) return;

  CanvasUpdate update(d);
  // Single precision throughout: saved projects hold locations computed so.
  const float sx = float(double(newWidth) / double(oldWidth));
  const float sy = float(double(newHeight) / double(oldHeight));
  // One scale for both sides keeps every layer's shape; the smaller ratio
  // keeps a layer that was on the page on it.
  const float scale = std::min(sx, sy);
  for (int i = 0; i < d.Layers.count(); ++i) {
    TNewRotLayer* layer = d.Layers.contentAt(i);
    if (layer == nullptr) continue;
    const FloatRect old = layer->Location;
    FloatRect placed{0, 0, float(newWidth), float(newHeight)};  // a page frame covers the page
    if (layer->Kind != lkFrame) {
      const float centreX = sx * (old.Left + old.Right) / 2;
      const float centreY = sy * (old.Top + old.Bottom) / 2;
      const float halfWidth = scale * old.width() / 2, halfHeight = scale * old.height() / 2;
      placed = {centreX - halfWidth, centreY - halfHeight, centreX + halfWidth,
                centreY + halfHeight};
    }
    if (layer->Kind == lkText && layer->TextStyle) {
      // The text is drawn again at the new size, its font size following.
      TextResizeNode node;
      node.Index = layer->index();
      node.Before = textResizeStateOf(*layer);
      layer->SetLocation(placed);
      RerenderAfterResize(context, *layer, old, placed);
      layer->Refresh();
      node.After = textResizeStateOf(*layer);
      if (step != nullptr) step->append(std::move(node));
    } else {
      GeometryNode node = geometryBefore(*layer);
      layer->SetLocation(placed);
      layer->Refresh();
      fillGeometryAfter(node, *layer);
      if (step != nullptr) step->append(std::move(node));
    }
    if (layer->Rubberband != nullptr) MoveFrameToLayer(layer);
  }
}

}  // namespace fotelle
