#pragma once

#include "commands/page_settings_commands.h"

#include <QDialog>

#include <optional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace fotelle {

class DialogRunner;
class Translator;

// The image settings dialog: the page size (one of the predefined sizes, or a
// custom size typed in inches or the second unit), the orientation and the
// background. It edits a copy of the page settings; OK checks the input and
// gives the new settings, Cancel gives none.
class ImageSettingsDialog : public QDialog {
  Q_OBJECT

 public:
  ImageSettingsDialog(const PageSettings& settings, const QString& programDir, Prompter& prompter,
                      DialogRunner& dialogs, const Translator& texts, QWidget* parent = nullptr);

  // Shows the dialog modally; the accepted settings, none when cancelled.
  static std::optional<PageSettings> run(QWidget* parent, const PageSettings& settings,
                                         const QString& programDir, Prompter& prompter,
                                         DialogRunner& dialogs, const Translator& texts);

  // Set when OK passed every check.
  const std::optional<PageSettings>& acceptedSettings() const { return accepted_; }

  QRadioButton* predefineRadio() const { return predefine_; }
  QRadioButton* customizeRadio() const { return customize_; }
  QComboBox* sizeList() const { return sizeList_; }
  QLineEdit* widthBox() const { return widthBox_; }
  QLineEdit* heightBox() const { return heightBox_; }
  QComboBox* widthUnitList() const { return widthUnit_; }
  QComboBox* heightUnitList() const { return heightUnit_; }
  QRadioButton* landscapeRadio() const { return landscape_; }
  QRadioButton* portraitRadio() const { return portrait_; }
  QRadioButton* transparentRadio() const { return transparent_; }
  QRadioButton* colorRadio() const { return colorRadio_; }
  QRadioButton* imageRadio() const { return imageRadio_; }
  QPushButton* colorButton() const { return colorButton_; }
  QPushButton* loadButton() const { return load_; }
  QLabel* preview() const { return preview_; }
  QRadioButton* tileRadio() const { return tile_; }
  QRadioButton* centerRadio() const { return center_; }
  QRadioButton* stretchRadio() const { return stretch_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }

  // The background colour (0x00BBGGRR), as if chosen in the colour dialog.
  void chooseColor(int32_t color);
  // Asks for a background picture through the prompter and previews it.
  void loadBackground();

 private:
  void fillSizeBoxes();
  void applySizeRule();
  void applyBackgroundRule();
  void unitChosen(bool widthList, int unit);
  void showMessage(const SettingsMessage& message);
  void showPreview();
  void confirm();

  PageSettings settings_;
  QString programDir_;
  Prompter& prompter_;
  DialogRunner& dialogs_;
  QString loadFolder_;
  int32_t color_ = 0xFFFFFF;
  QString imageFile_;
  // The unit each box is shown in, which a unit list change converts from.
  int widthUnitShown_ = kUnitInch, heightUnitShown_ = kUnitInch;
  std::optional<PageSettings> accepted_;

  QRadioButton* predefine_ = nullptr;
  QRadioButton* customize_ = nullptr;
  QComboBox* sizeList_ = nullptr;
  QLineEdit* widthBox_ = nullptr;
  QLineEdit* heightBox_ = nullptr;
  QComboBox* widthUnit_ = nullptr;
  QComboBox* heightUnit_ = nullptr;
  QRadioButton* landscape_ = nullptr;
  QRadioButton* portrait_ = nullptr;
  QRadioButton* transparent_ = nullptr;
  QRadioButton* colorRadio_ = nullptr;
  QRadioButton* imageRadio_ = nullptr;
  QPushButton* colorButton_ = nullptr;
  QPushButton* load_ = nullptr;
  QLabel* preview_ = nullptr;
  QRadioButton* tile_ = nullptr;
  QRadioButton* center_ = nullptr;
  QRadioButton* stretch_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace fotelle
