/*
 * Keeps the state behind the print setup dialog. The boxes hold text as typed, while the last size
 * entered is also kept unrounded in inches as width_ and height_. An edit or a click recomputes
 * the boxes that depend on it and, where centring is on, the position. The methods placement,
 * preview and commit parse the box texts, so what counts is what the boxes show. After
 * construction only commit changes the settings, and bad input comes back as a message rather than
 * an exception.
 */
#include "output/print_setup_model.h"

#include "core/geometry.h"
#include "core/page_settings.h"
#include "core/units.h"

#include <algorithm>

namespace fotelle {

namespace {

// The boxes' three number forms: as stored ("20"), and with three or two
// decimals; always with a point, as the boxes read them.
QString plain(double v) {
  return QString::number(v, 'g', 10);
}
QString decimals3(double v) {
  return QString::number(v, 'f', 3);
}
QString decimals2(double v) {
  return QString::number(v, 'f', 2);
}

const char* notANumber(PrintField field) {
  switch (field) {
    case PrintField::Top:
      return "Top value requires a number.";
    case PrintField::Left:
      return "Left value requires a number.";
    case PrintField::Scale:
      return "Scale value requires a number.";
    case PrintField::Height:
      return "Height value requires a number.";
    case PrintField::Width:
      return "Width value requires a number.";
    case PrintField::Bleed:
      return "Bleed value requires a number.";
  }
  return "Value requires a number.";
}

// Null means there is no such message, and commit takes it as leave to be negative: a copy may
// start above or left of the printable area. Scale has its own check in edited.
const char* negative(PrintField field) {
  switch (field) {
    case PrintField::Height:
      return "Height can not be less than 0";
    case PrintField::Width:
      return "Width can not be less than 0";
    case PrintField::Bleed:
      return "Bleed must great than 0.";
    default:
      return nullptr;
  }
}

PrintSetupMessage message(const char* text, PrintField field) {
  return {QString::fromLatin1(text), field};
}

}  // namespace

PrintSetupModel::PrintSetupModel(const PrintSettings& settings, QSize picture, QSizeF sheet)
    : settings_(settings), picture_(picture), sheet_(sheet) {
  // A page has at least 10 pixels a side; a zero would only divide by zero.
  picture_ = picture.expandedTo(QSize(1, 1));
  PrintSettings& s = settings_;
  // Done before the boxes are filled, so a stored size of 0 shows as the picture's natural size.
  FillNaturalSize(s, picture_);
  boxes_.top = plain(s.Top);
  boxes_.left = plain(s.Left);
  boxes_.scale = plain(s.Scale);
  boxes_.height = plain(s.Height);
  boxes_.width = plain(s.Width);
  boxes_.bleed = plain(s.Bleed);
  boxes_.topUnit = s.TopUnit;
  boxes_.leftUnit = s.LeftUnit;
  boxes_.heightUnit = s.HeightUnit;
  boxes_.widthUnit = s.WidthUnit;
  boxes_.bleedUnit = s.BleedUnit;
  boxes_.cropMarks = s.CropMarks;
  // Needed before fitPageClicked, which writes the size boxes from these two when fitting is off.
  height_ = UnitToInches(s.HeightUnit, s.Height);
  width_ = UnitToInches(s.WidthUnit, s.Width);
  fitPageClicked(s.FitPage);
  // A fitted page is centred even if the stored Center is off; without the second operand this
  // call would undo what fitPageClicked set.
  centerClicked(s.Center || s.FitPage);
  boxes_.borderBox = s.BorderBox;
  savePaperClicked(s.SavePaper);
}

QString& PrintSetupModel::box(PrintField field) {
  switch (field) {
    case PrintField::Top:
      return boxes_.top;
    case PrintField::Left:
      return boxes_.left;
    case PrintField::Scale:
      return boxes_.scale;
    case PrintField::Height:
      return boxes_.height;
    case PrintField::Width:
      return boxes_.width;
    case PrintField::Bleed:
      break;
  }
  return boxes_.bleed;
}

// Scale has no unit and would get the bleed's here, so callers must keep it out, as unitChanged
// does.
int& PrintSetupModel::unit(PrintField field) {
  switch (field) {
    case PrintField::Top:
      return boxes_.topUnit;
    case PrintField::Left:
      return boxes_.leftUnit;
    case PrintField::Height:
      return boxes_.heightUnit;
    case PrintField::Width:
      return boxes_.widthUnit;
    default:
      return boxes_.bleedUnit;
  }
}

// While a number is half typed and unreadable, the old position stays. On a sheet of 2400 x 3000
// page pixels, a copy of 4 x 6 inches with a bleed of 0.125 takes 1275 x 1875 pixels, so Left and
// Top both become 1.875 inches, the corner of the bleed and not of the trim. A copy larger than
// the sheet gets a negative position.
void PrintSetupModel::recenter() {
  if (!boxes_.center) return;
  const auto b = readSizeNumber(boxes_.bleed);
  const auto w = readSizeNumber(boxes_.width);
  const auto h = readSizeNumber(boxes_.height);
  if (!b || !w || !h) return;
  const double bleed = UnitToInches(boxes_.bleedUnit, *b);
  const double copyW = UnitToInches(boxes_.widthUnit, *w) + 2 * bleed;
  const double copyH = UnitToInches(boxes_.heightUnit, *h) + 2 * bleed;
  // The copy with its bleed is centred, to whole page pixels.
  const double left = (sheet_.width() - roundEven(copyW * kPageDpi)) / 2 / kPageDpi;
  const double top = (sheet_.height() - roundEven(copyH * kPageDpi)) / 2 / kPageDpi;
  boxes_.left = decimals3(InchesToUnit(boxes_.leftUnit, left));
  boxes_.top = decimals3(InchesToUnit(boxes_.topUnit, top));
}

void PrintSetupModel::centerClicked(bool on) {
  boxes_.center = on;
  recenter();
}

void PrintSetupModel::showSize() {
  boxes_.width = decimals3(InchesToUnit(boxes_.widthUnit, width_));
  boxes_.height = decimals3(InchesToUnit(boxes_.heightUnit, height_));
}

// A picture of 1500 x 1500 pixels on a sheet of 2400 x 3000 with a bleed of 0.25 inch: the width
// allows 7.5 inches and the height 9.5, so both sides become 7.5 inches and Scale 150.00. A sheet
// smaller than two bleeds gives a size of 0, not a negative one.
void PrintSetupModel::fitPageClicked(bool on) {
  boxes_.fitPage = on;
  const double iw = picture_.width(), ih = picture_.height();
  if (on) {
    const auto typedBleed = readSizeNumber(boxes_.bleed);
    const double bleed =
        std::max(0.0, typedBleed ? UnitToInches(boxes_.bleedUnit, *typedBleed)
                                 : UnitToInches(settings_.BleedUnit, settings_.Bleed));
    // The largest size whose copy, bleed included, fits the sheet; the
    // picture keeps its shape.
    const double scale = std::max(0.0, std::min((sheet_.width() / kPageDpi - 2 * bleed) / iw,
                                                (sheet_.height() / kPageDpi - 2 * bleed) / ih) *
                                           kPageDpi);
    const double w = iw * scale / kPageDpi, h = ih * scale / kPageDpi;
    // Only the boxes change here; width_ and height_ keep the last entered size, which comes back
    // when fitting is switched off.
    boxes_.width = decimals3(InchesToUnit(boxes_.widthUnit, w));
    boxes_.height = decimals3(InchesToUnit(boxes_.heightUnit, h));
    boxes_.scale = decimals2(kPageDpi * h * 100 / ih);
    boxes_.center = true;
  } else {
    showSize();
    boxes_.scale = decimals2(width_ * kPageDpi * 100 / iw);
  }
  recenter();
}

void PrintSetupModel::savePaperClicked(bool on) {
  boxes_.savePaper = on;
  if (!on) recenter();
}

std::optional<PrintSetupMessage> PrintSetupModel::edited(PrintField field, const QString& text) {
  box(field) = text;
  const std::optional<double> value = readSizeNumber(text);
  if (!value) return message(notANumber(field), field);
  const double iw = picture_.width(), ih = picture_.height();
  switch (field) {
    case PrintField::Top:
    case PrintField::Left:
      // Returns without centring, which would overwrite the position just typed.
      return std::nullopt;
    case PrintField::Scale:
      if (*value <= 0) return message("Scale value must be greater than 0.", field);
      // 50 percent of 3000 x 2400 pixels gives 4 inches of height and 5 of width.
      height_ = *value * ih / 100 / kPageDpi;
      width_ = *value * iw / 100 / kPageDpi;
      showSize();
      break;
    case PrintField::Height:
      if (*value < 0) return message(negative(field), field);
      // The other side follows the picture's shape and the typed box keeps its text: a height of 8
      // inches for 3000 x 2400 pixels gives a width of 10 and a scale of 100.000.
      height_ = UnitToInches(boxes_.heightUnit, *value);
      width_ = height_ * iw / ih;
      boxes_.width = decimals3(InchesToUnit(boxes_.widthUnit, width_));
      boxes_.scale = decimals3(kPageDpi * width_ * 100 / iw);
      break;
    case PrintField::Width:
      if (*value < 0) return message(negative(field), field);
      width_ = UnitToInches(boxes_.widthUnit, *value);
      height_ = width_ * ih / iw;
      boxes_.height = decimals3(InchesToUnit(boxes_.heightUnit, height_));
      boxes_.scale = decimals3(kPageDpi * height_ * 100 / ih);
      break;
    case PrintField::Bleed:
      if (*value < 0) return message(negative(field), field);
      // A fitted size depends on the bleed.
      if (boxes_.fitPage) fitPageClicked(true);
      break;
  }
  recenter();
  return std::nullopt;
}

std::optional<PrintSetupMessage> PrintSetupModel::unitChanged(PrintField field, int newUnit) {
  if (field == PrintField::Scale) return std::nullopt;
  // A reference to the old unit, replaced only after the text has been converted. Unreadable text
  // returns before that, so number and unit still belong together.
  int& current = unit(field);
  if (current == newUnit) return std::nullopt;
  QString& text = box(field);
  const std::optional<double> value = readSizeNumber(text);
  if (!value) return message(notANumber(field), field);
  if (field == PrintField::Bleed) {
    // Straight through inches, since whole pixels are too coarse for a bleed: 3 mm is 35.43 page
    // pixels.
    text = plain(InchesToUnit(newUnit, UnitToInches(current, *value)));
  } else {
    // Through whole page pixels, as the page size boxes convert.
    text = plain(PixelsToUnit(UnitToPixels(current, *value), newUnit));
  }
  current = newUnit;
  return std::nullopt;
}

void PrintSetupModel::sheetChanged(QSizeF sheet) {
  sheet_ = sheet;
  // Called with the current state: a fitted size is worked out for the new sheet, any other is
  // written again from the inches.
  fitPageClicked(boxes_.fitPage);
  recenter();
}

// Scale isn't read, as Width and Height already carry it. Signs aren't checked here, unlike in
// commit.
std::variant<PrintPlacement, PrintSetupMessage> PrintSetupModel::placement() const {
  const auto b = readSizeNumber(boxes_.bleed);
  const auto t = readSizeNumber(boxes_.top);
  const auto l = readSizeNumber(boxes_.left);
  const auto h = readSizeNumber(boxes_.height);
  const auto w = readSizeNumber(boxes_.width);
  if (!b || !t || !l || !h || !w) return PrintSetupMessage{"Value requires a number.", {}};
  PrintPlacement p;
  p.bleed = UnitToInches(boxes_.bleedUnit, *b);
  p.top = UnitToInches(boxes_.topUnit, *t);
  p.left = UnitToInches(boxes_.leftUnit, *l);
  p.height = UnitToInches(boxes_.heightUnit, *h);
  p.width = UnitToInches(boxes_.widthUnit, *w);
  p.savePaper = boxes_.savePaper;
  return p;
}

std::optional<SheetPreview> PrintSetupModel::preview(int panel) const {
  const auto p = placement();
  if (!std::holds_alternative<PrintPlacement>(p)) return std::nullopt;
  return SheetPreviewLayout(sheet_, std::get<PrintPlacement>(p), panel);
}

std::optional<PrintSetupMessage> PrintSetupModel::commit() {
  double values[5] = {};
  const PrintField fields[5] = {PrintField::Top, PrintField::Left, PrintField::Height,
                                PrintField::Width, PrintField::Bleed};
  // All five boxes are checked before the first setting is written, so a refused commit leaves the
  // settings as they were. The order of the fields sets the index used for the values below.
  for (int i = 0; i < 5; ++i) {
    const std::optional<double> v = readSizeNumber(box(fields[i]));
    if (!v) return message(notANumber(fields[i]), fields[i]);
    if (*v < 0 && negative(fields[i]) != nullptr) return message(negative(fields[i]), fields[i]);
    values[i] = *v;
  }
  PrintSettings& s = settings_;
  s.Top = values[0];
  s.Left = values[1];
  s.Height = values[2];
  s.Width = values[3];
  s.Bleed = values[4];
  s.TopUnit = boxes_.topUnit;
  s.LeftUnit = boxes_.leftUnit;
  s.HeightUnit = boxes_.heightUnit;
  s.WidthUnit = boxes_.widthUnit;
  s.BleedUnit = boxes_.bleedUnit;
  // An unreadable or non-positive scale doesn't stop the commit; the old one stays.
  if (const auto scale = readSizeNumber(boxes_.scale); scale && *scale > 0) s.Scale = *scale;
  s.Center = boxes_.center;
  s.FitPage = boxes_.fitPage;
  s.BorderBox = boxes_.borderBox;
  s.SavePaper = boxes_.savePaper;
  s.CropMarks = boxes_.cropMarks;
  return std::nullopt;
}

// An empty text means there is nothing to warn about.
QString PrintFitMessage(PrintFit fit) {
  switch (fit) {
    case PrintFit::Fits:
      return {};
    case PrintFit::Empty:
      return QStringLiteral("The print size is 0, so nothing would be printed.");
    case PrintFit::Cut:
      return QStringLiteral(
          "Part of the picture lies outside the printable area and will be cut off.");
    case PrintFit::Outside:
      return QStringLiteral(
          "The picture lies outside the printable area, so the sheet would stay blank.");
  }
  return {};
}

}  // namespace fotelle
