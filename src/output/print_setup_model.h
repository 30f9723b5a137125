#pragma once

#include "core/print_settings.h"
#include "output/print_geometry.h"

#include <QSize>
#include <QSizeF>
#include <QString>

#include <optional>
#include <variant>

namespace fotelle {

// The number boxes of the Print Setup dialog.
enum class PrintField { Top, Left, Scale, Height, Width, Bleed };

// What the dialog's boxes, unit lists and check boxes show.
struct PrintSetupBoxes {
  QString top, left, scale, height, width, bleed;
  int topUnit = 0, leftUnit = 0, heightUnit = 0, widthUnit = 0, bleedUnit = 0;
  bool center = true, fitPage = false, borderBox = true, savePaper = true, cropMarks = false;
};

// A message for the error box (the English text, translated by the dialog)
// and the box that takes the focus.
struct PrintSetupMessage {
  QString text;
  std::optional<PrintField> focus;
};

// The Print Setup dialog without its widgets: each handler of the dialog is a
// method here that changes the boxes the way the dialog shows them, so the
// dialog only copies boxes to widgets and tests need no window. Sizes are
// kept in inches; the boxes show them in their units.
class PrintSetupModel {
 public:
  // The main window's print settings, the flattened picture's pixel size and
  // the sheet (the printable area) in page pixels, 300 per inch.
  PrintSetupModel(const PrintSettings& settings, QSize picture, QSizeF sheet);

  const PrintSetupBoxes& boxes() const { return boxes_; }
  QSize picture() const { return picture_; }
  QSizeF sheet() const { return sheet_; }

  // Top, Left and their unit lists: only without Saving Paper Mode and
  // without Center.
  bool positionEnabled() const { return !boxes_.savePaper && !boxes_.center; }
  bool centerEnabled() const { return !boxes_.savePaper && !boxes_.fitPage; }
  // Scale, Height, Width and their unit lists: only without Fit.
  bool sizeEnabled() const { return !boxes_.fitPage; }

  void centerClicked(bool on);
  void fitPageClicked(bool on);
  void savePaperClicked(bool on);
  void borderBoxClicked(bool on) { boxes_.borderBox = on; }
  void cropMarksClicked(bool on) { boxes_.cropMarks = on; }
  // The user typed `text` into a box; the box keeps it as typed.
  std::optional<PrintSetupMessage> edited(PrintField field, const QString& text);
  // The unit list of a box changed to `unit`; on a message the list goes
  // back to its unit (still in `boxes()`).
  std::optional<PrintSetupMessage> unitChanged(PrintField field, int unit);
  // The page setup chose another paper: the sheet in page pixels.
  void sheetChanged(QSizeF sheet);

  // The boxes in inches, or the message that one is not a number.
  std::variant<PrintPlacement, PrintSetupMessage> placement() const;
  // The sheet preview in a panel of `panel` pixels; none while a box is not
  // a number.
  std::optional<SheetPreview> preview(int panel = 265) const;

  // Reads the boxes into the settings ("Save" and "Print..."); the message of
  // the first box that does not hold a valid value otherwise.
  std::optional<PrintSetupMessage> commit();
  // The settings as last committed (the opening ones before that).
  const PrintSettings& settings() const { return settings_; }

 private:
  QString& box(PrintField field);
  int& unit(PrintField field);
  void showSize();
  void recenter();

  PrintSettings settings_;
  QSize picture_;
  QSizeF sheet_;
  PrintSetupBoxes boxes_;
  // The print size as last typed (not fitted), inches.
  double width_ = 0, height_ = 0;
};

// The text a print layout's fit gives the user; empty when it fits.
QString PrintFitMessage(PrintFit fit);

}  // namespace fotelle
