#pragma once

#include "output/print_pdf.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QSpinBox;

namespace fotelle {

class Translator;

// "Save as PDF...": what the PDF for print carries, asked before the file is
// chosen. The bleed (none, 3 mm, 1/8 inch or a custom size in millimetres),
// crop marks, and the pictures as JPEG at a quality or without loss.
class PdfOptionsDialog : public QDialog {
  Q_OBJECT

 public:
  PdfOptionsDialog(const PrintPdfOptions& options, const Translator& texts,
                   QWidget* parent = nullptr);

  // The options as the controls show them.
  PrintPdfOptions options() const;

  QComboBox* bleedList() const { return bleed_; }
  QDoubleSpinBox* customBleedBox() const { return customBleed_; }
  QCheckBox* cropMarksBox() const { return cropMarks_; }
  QComboBox* picturesList() const { return pictures_; }
  QSpinBox* qualityBox() const { return quality_; }
  QPushButton* okButton() const { return ok_; }

 private:
  void enableControls();

  PrintPdfOptions options_;
  QComboBox* bleed_ = nullptr;
  QDoubleSpinBox* customBleed_ = nullptr;
  QCheckBox* cropMarks_ = nullptr;
  QComboBox* pictures_ = nullptr;
  QSpinBox* quality_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace fotelle
