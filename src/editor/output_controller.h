#pragma once

#include "editor/controller.h"

#include <QImage>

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

 private:
  QImage flattened();

  std::unique_ptr<QPrinter> printer_;
};

}  // namespace fotelle
