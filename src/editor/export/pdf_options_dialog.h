#pragma once

#include "output/print_pdf.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace fotelle {

class Prompter;
class Translator;

// "Save as PDF...": what the PDF for print carries, asked before the file is
// chosen. The bleed (none, 3 mm, 1/8 inch or a custom size in millimetres),
// crop marks, the pictures as JPEG at a quality or without loss, and the
// colours: RGB, or CMYK through a printer profile chosen through the
// prompter and checked when chosen (OK waits for one).
class PdfOptionsDialog : public QDialog {
  Q_OBJECT

 public:
  PdfOptionsDialog(const PrintPdfOptions& options, const Translator& texts, Prompter& prompter,
                   QWidget* parent = nullptr);

  // The options as the controls show them.
  PrintPdfOptions options() const;

  QComboBox* bleedList() const { return bleed_; }
  QDoubleSpinBox* customBleedBox() const { return customBleed_; }
  QCheckBox* cropMarksBox() const { return cropMarks_; }
  QComboBox* picturesList() const { return pictures_; }
  QSpinBox* qualityBox() const { return quality_; }
  QComboBox* coloursList() const { return colours_; }
  QPushButton* profileButton() const { return chooseProfile_; }
  QLabel* profileLabel() const { return profileName_; }
  QPushButton* okButton() const { return ok_; }

 private:
  void enableControls();
  void chooseProfile();
  void showProfile();

  PrintPdfOptions options_;
  QComboBox* bleed_ = nullptr;
  QDoubleSpinBox* customBleed_ = nullptr;
  QCheckBox* cropMarks_ = nullptr;
  QComboBox* pictures_ = nullptr;
  QSpinBox* quality_ = nullptr;
  QComboBox* colours_ = nullptr;
  QLabel* profileName_ = nullptr;
  QPushButton* chooseProfile_ = nullptr;
  QPushButton* ok_ = nullptr;
  const Translator& texts_;
  Prompter& prompter_;
};

}  // namespace fotelle
