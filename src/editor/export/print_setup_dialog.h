#pragma once

#include "core/print_settings.h"
#include "editor/language/captions.h"
#include "output/print_setup_model.h"

#include <QDialog>
#include <QImage>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;

namespace fotelle {

class DialogRunner;
class Prompter;
class SheetPreviewPanel;
class Translator;

// The Print Setup dialog: the sheet preview, the print
// position, size, bleed and Saving Paper Mode. Its handlers run on the
// `PrintSetupModel`; the dialog copies the model's boxes into its widgets.
// "Save" keeps the settings (`saved()`, `settings()`); "Print..." prints on
// the printer, or into a PDF file when the system has no printer.
class PrintSetupDialog : public QDialog {
  Q_OBJECT

 public:
  PrintSetupDialog(const PrintSettings& settings, const QImage& picture, QPrinter& printer,
                   const Translator& texts, Prompter& prompter, DialogRunner& dialogs,
                   const QString& title, QWidget* parent = nullptr);
  ~PrintSetupDialog() override;

  bool saved() const { return saved_; }
  const PrintSettings& settings() const { return model_.settings(); }
  const PrintSetupModel& model() const { return model_; }

  // The platform's dialogs (run by the form's runner) and printers, replaced
  // by tests.
  std::function<bool(QPrinter&)> runPrintDialog;
  std::function<bool(QPrinter&)> runPageSetup;
  std::function<bool()> hasPrinter;
  // The name print queues show for the job.
  QString jobTitle;

  QLineEdit* edit(PrintField field) const { return edits_[int(field)]; }
  QComboBox* unitList(PrintField field) const { return units_[int(field)]; }
  QCheckBox* savePaperBox() const { return savePaper_; }
  QCheckBox* centerBox() const { return center_; }
  QCheckBox* fitPageBox() const { return fitPage_; }
  QCheckBox* cropMarksBox() const { return cropMarks_; }
  QPushButton* printButton() const { return print_; }
  QPushButton* saveButton() const { return save_; }
  QPushButton* cancelButton() const { return cancel_; }
  QPushButton* pageSetButton() const { return pageSet_; }
  SheetPreviewPanel* previewPanel() const { return preview_; }
  // The line under the preview that says what will not print as shown.
  QLabel* fitLabel() const { return fitLabel_; }

 private:
  void build();
  // Moves the boxes and buttons aside where the language's captions are
  // longer than the English ones, so no caption is cut.
  void fitCaptions(QWidget* position, QWidget* size);
  void showModel();
  void showMessage(const std::optional<PrintSetupMessage>& message);
  void edited(PrintField field, const QString& text);
  void unitChosen(PrintField field, int unit);
  void ButtonPrintClick();
  void ButtonOKClick();
  void ButtonPageSetClick();
  void printToPdf();

  PrintSetupModel model_;
  QImage picture_;
  QPrinter& printer_;
  const Translator& texts_;
  Prompter& prompter_;
  Captions captions_;
  bool saved_ = false;

  QLineEdit* edits_[6] = {};
  QComboBox* units_[6] = {};
  QCheckBox* savePaper_ = nullptr;
  QCheckBox* center_ = nullptr;
  QCheckBox* fitPage_ = nullptr;
  QCheckBox* borderBox_ = nullptr;
  QCheckBox* cropMarks_ = nullptr;
  QPushButton* print_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* pageSet_ = nullptr;
  SheetPreviewPanel* preview_ = nullptr;
  QLabel* fitLabel_ = nullptr;
};

}  // namespace fotelle
