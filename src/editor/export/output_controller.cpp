/*
 * Printing flattens the document into one picture, lays it out on the paper of a long-lived
 * QPrinter and sends the sheets to that printer, or to a PDF file when the system has none. Save
 * as PDF passes the document itself on instead of the flattened picture. Paper chosen in the page
 * setup stays in the QPrinter, so it shapes the layouts that follow. The print settings live in
 * the editor state and are shared with the Print Setup dialog, while the PDF options are kept here
 * between runs.
 */
#include "editor/export/output_controller.h"

#include "editor/export/pdf_options_dialog.h"
#include "editor/export/print_setup_dialog.h"
#include "editor/export/printer_dialogs.h"
#include "editor/language/captions.h"
#include "imaging/picture_error.h"
#include "output/flatten.h"
#include "output/pdf_export.h"
#include "output/print/printer_job.h"

#include <QAction>
#include <QFileInfo>
#include <QPrinter>

namespace fotelle {

namespace {
constexpr char kPrintAnywayText[] = "Print it anyway?";
}

OutputController::OutputController(EditorState& state, ActionSet& actions, EditorSurface& surface,
                                   QObject* parent)
    : Controller(state, actions, surface, parent),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  // The query is read when a command runs, so a replacement set after construction still takes
  // effect.
  hasPrinter = &HasPrinter;
  attach(ActionId::SaveAsPdf, [this] { saveAsPdf(); });
  attach(ActionId::PaperSettings, [this] { paperSettings(); });
  attach(ActionId::PrintPreview, [this] { printSetup("Print Preview"); });
  attach(ActionId::Print, [this] { print(); });
  attach(ActionId::PrintSetup, [this] { printSetup("Print Setup"); });
}

// Defined here because the header only forward-declares QPrinter, and unique_ptr needs the
// complete type to delete it.
OutputController::~OutputController() = default;

QImage OutputController::flattened() {
  Bitmap32 page;
  FlattenPage(document(), page);
  return page.image();
}

void OutputController::paperSettings() {
  RunPageSetupDialog(state_.dialogs(), *printer_, surface_.dialogParent());
}

void OutputController::printSetup(const QString& titleKey) {
  // This is a copy, so leaving the dialog without "Save" leaves the stored settings untouched.
  PrintSettings settings = state_.settings().Print;
  settings.FitPage = false;  // every opening starts without it
  PrintSetupDialog form(settings, flattened(), *printer_, state_.texts(), state_.prompter(),
                        state_.dialogs(), accessibleCaption(state_.text(titleKey)),
                        surface_.dialogParent());
  // The dialog's constructor installs its own printer query, so this one has to be handed over
  // before the dialog runs.
  form.hasPrinter = hasPrinter;
  form.jobTitle = jobTitle();
  state_.dialogs().run(form);
  if (form.saved()) state_.settings().Print = form.settings();
}

QString OutputController::jobTitle() const {
  return PrintJobTitle(state_.projectPath(), state_.text("Untitled"));
}

// Empty and Outside end in an error message, Cut depends on the user's answer, and other fits pass
// without a prompt.
bool OutputController::printable(PrintFit fit) {
  if (fit == PrintFit::Empty || fit == PrintFit::Outside) {
    state_.prompter().error(PrintFitMessage(fit));
    return false;
  }
  // Never cut silently: the Print Setup dialog says it under its preview.
  return fit != PrintFit::Cut ||
         state_.prompter().askYesNo(PrintFitMessage(fit), state_.text(kPrintAnywayText));
}

void OutputController::print() {
  const QImage picture = flattened();
  // A reference, so the natural size filled in below lands in the stored settings, even if the
  // print dialog is then cancelled.
  PrintSettings& settings = state_.settings().Print;
  // The natural size, once put in, stays until the program ends.
  FillNaturalSize(settings, picture.size());
  if (!hasPrinter()) {
    state_.prompter().information("Can not find any printer.");
    printToPdf(picture, settings);
    return;
  }
  if (!RunPrintDialog(state_.dialogs(), *printer_, surface_.dialogParent())) return;
  // The geometry and copy count are read after the dialog has closed, because the user may have
  // changed the paper, orientation or copies in it.
  const SheetLayout layout = DirectPrintLayout(ReadPrinterGeometry(*printer_), settings,
                                               picture.size(), printer_->copyCount());
  if (!printable(layout.fit)) return;
  if (!PrintSheets(*printer_, picture, layout, settings.CropMarks, jobTitle())) {
    state_.prompter().error("The printer could not start the print job.");
    return;
  }
  // A printer that prints to a file has an output file name, and the message then names that file
  // instead of the printer.
  state_.ShowStatus("Sent to the printer: %1", printer_->outputFileName().isEmpty()
                                                   ? printer_->printerName()
                                                   : printer_->outputFileName());
}

// Without a printer the sheet goes into a PDF file the user names, on the
// paper of Paper Settings, laid out as the printer would have it.
void OutputController::printToPdf(const QImage& picture, const PrintSettings& settings) {
  const QString path = ChoosePdfPath(state_.prompter(), state_.texts());
  if (path.isEmpty()) return;
  // The same page layout goes to the layout step and to the writer, so the sheets are placed for
  // the paper they are written on.
  const QPageLayout page = printer_->pageLayout();
  const SheetLayout layout =
      PdfPrintLayout(page, settings.SavePaper, [&](const PrinterGeometry& g, int copies) {
        return DirectPrintLayout(g, settings, picture.size(), copies);
      });
  if (!printable(layout.fit)) return;
  try {
    WritePrintSheetsPdf(path, picture, layout, page, settings.CropMarks);
  } catch (const PictureError& e) {
    state_.prompter().error(QString::fromStdString(e.what()));
    return;
  }
  state_.ShowStatus("Picture saved: %1", QFileInfo(path).fileName());
}

void OutputController::saveAsPdf() {
  PdfOptionsDialog options(pdfOptions_, state_.texts(), state_.prompter(), surface_.dialogParent());
  if (state_.dialogs().run(options) != QDialog::Accepted) return;
  // Stored before the file is chosen, so cancelling the file dialog does not lose the options just
  // accepted.
  pdfOptions_ = options.options();
  const QString file = ChoosePdfPath(state_.prompter(), state_.texts());
  if (file.isEmpty()) return;
  try {
    // The title goes into a copy, which keeps this document's name out of the options remembered
    // for the next PDF.
    PrintPdfOptions o = pdfOptions_;
    o.title = jobTitle();
    SaveAsPdf(document(), file, o);
    state_.ShowStatus("Picture saved: %1", QFileInfo(file).fileName());
  } catch (const PictureError& e) {
    state_.prompter().error(QString::fromStdString(e.what()));
  }
}

}  // namespace fotelle
