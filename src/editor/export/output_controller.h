#pragma once

#include "editor/controller.h"
#include "output/print_geometry.h"
#include "output/print_pdf.h"

#include <QImage>

#include <functional>
#include <memory>

class QPrinter;

namespace fotelle {

// Printing and PDF: Paper Settings, the Print Setup dialog (from the menu
// "Print Preview...", from the buttons "Print Setup"), direct Print and Save
// as PDF (Save as Wallpaper has a controller of its own). It keeps the printer, whose
// paper and orientation the page setup changes for every later layout.
class OutputController : public Controller {
  Q_OBJECT

 public:
  OutputController(EditorState& state, ActionSet& actions, EditorSurface& surface,
                   QObject* parent = nullptr);
  ~OutputController() override;

  // `suiButtonPaperSetClick`: the system page setup dialog.
  void paperSettings();
  // `suiButtonPrintPreviewClick`: the Print Setup dialog titled `titleKey`'s
  // text; "Save" keeps its settings.
  void printSetup(const QString& titleKey);
  // `suiButtonPrintClick`: the system print dialog, then the page with the
  // stored settings.
  void print();
  void saveAsPdf();

  QPrinter& printer() { return *printer_; }
  // Whether the system has a printer; replaced by tests.
  std::function<bool()> hasPrinter;

 private:
  QImage flattened();
  QString jobTitle() const;
  // Whether a layout of this fit goes out: refused when it would print
  // nothing, asked when it cuts part of the picture off.
  bool printable(PrintFit fit);
  void printToPdf(const QImage& picture, const PrintSettings& settings);

  std::unique_ptr<QPrinter> printer_;
  // What the last PDF for print carried, offered again until the program ends.
  PrintPdfOptions pdfOptions_;
};

}  // namespace fotelle
