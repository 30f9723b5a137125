/*
 * Adds the output commands to the action set and runs them: paper settings, print preview and
 * setup, printing, and PDF export. The dialogs and the print job share one QPrinter, so paper or
 * printer choices made in one command hold for the next. Preview and print each flatten the page
 * anew and work on that picture, while PDF export is handed the document itself. Print settings
 * live in the editor's settings, which connects the setup form with a later direct print.
 */
#include "editor/output_controller.h"

#include "editor/captions.h"
#include "editor/print_preview_form.h"
#include "imaging/picture_error.h"
#include "output/flatten.h"
#include "output/pdf_export.h"
#include "output/print/printer_job.h"

#include <QAction>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace fotelle {

OutputController::OutputController(EditorState& state, ActionSet& actions, EditorSurface& surface,
                                   QObject* parent)
    : Controller(state, actions, surface, parent),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  printer_->setDocName(QString::fromLatin1(kPrintJobTitle));
  actions_.add(
      "SaveAsPdf", "Save as &PDF...", {}, [this] { saveAsPdf(); }, "Save as PDF...");
  // The File menu shows the "Print" page's captions followed by "...".
  const auto withDots = [this](const QString& name, const QString& key, const QString& design,
                               const std::function<void()>& run) {
    QAction* a = actions_.add(name, design, {}, run);
    // The caption is composed in a callback so that it can be made again in another language. For
    // "Print" the design text "&Print..." loses its dots to serve as the fallback, and the dots
    // are added back to whichever text is found. Key and design are captured as copies, because
    // the callback outlives this constructor's locals.
    actions_.captions().addCustom(a, [this, a, key, design] {
      a->setText(state_.texts().text(key, QString(design).remove("...")) + "...");
    });
  };
  withDots("PaperSettings", "Paper Settings", "Paper &Settings...", [this] { paperSettings(); });
  // Preview and setup open the same form and differ only in the title.
  withDots("PrintPreview", "Print Preview", "Print Pre&view...",
           [this] { printSetup("Print Preview"); });
  withDots("Print", "Print", "&Print...", [this] { print(); });
  actions_.add(
      "PrintSetup", "Print Setup", {}, [this] { printSetup("Print Setup"); }, "Print Setup");
}

// Defined here, where QPrinter is a complete type, as destroying the unique_ptr requires.
OutputController::~OutputController() = default;

QImage OutputController::flattened() {
  Bitmap32 page;
  FlattenPage(document(), page);
  return page.image();
}

void OutputController::paperSettings() {
  // The dialog works directly on the shared printer, so there is nothing to copy back afterwards.
  QPageSetupDialog dialog(printer_.get(), surface_.dialogParent());
  state_.dialogs().run(dialog);
}

void OutputController::printSetup(const QString& titleKey) {
  // A copy, so changes made in the form are dropped unless it reports them as saved.
  PrintSettings settings = state_.settings().Print;
  settings.FitPage = false;  // every opening starts without it
  TPrintPreviewForm form(settings, flattened(), *printer_, state_.texts(), state_.prompter(),
                         state_.dialogs(), accessibleCaption(state_.text(titleKey)),
                         surface_.dialogParent());
  state_.dialogs().run(form);
  if (form.saved()) state_.settings().Print = form.settings();
}

void OutputController::print() {
  QPrintDialog dialog(printer_.get(), surface_.dialogParent());
  // setOptions replaces the dialog's default set, so options not named here are off.
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                    QAbstractPrintDialog::PrintSelection);
  // The page is flattened only after this, so cancelling costs no rendering.
  if (state_.dialogs().run(dialog) != QDialog::Accepted) return;
  const QImage picture = flattened();
  // A reference, unlike the copy in printSetup, so the size filled in below lands in the editor's
  // settings.
  PrintSettings& settings = state_.settings().Print;
  // The natural size, once put in, stays until the program ends.
  FillNaturalSize(settings, picture.size());
  // The geometry is read after the dialog has closed, since the user may have changed printer or
  // paper there.
  const SheetLayout layout = DirectPrintLayout(ReadPrinterGeometry(*printer_), settings,
                                               picture.size(), printer_->copyCount());
  // A layout with either result is refused before a print job is started.
  if (layout.fit == PrintFit::Empty || layout.fit == PrintFit::Outside) {
    state_.prompter().error(PrintFitMessage(layout.fit));
    return;
  }
  if (!PrintSheets(*printer_, picture, layout, settings.CropMarks)) {
    state_.prompter().error("The printer could not start the print job.");
    return;
  }
  // An output file name is set when printing goes to a file; it is then shown in place of the
  // printer's name.
  state_.ShowStatus("Sent to the printer: %1", printer_->outputFileName().isEmpty()
                                                   ? printer_->printerName()
                                                   : printer_->outputFileName());
}

void OutputController::saveAsPdf() {
  QString file = state_.prompter().chooseSaveFile(accessibleCaption(state_.text("Save as PDF...")),
                                                  state_.text("PDF File") + "|*.pdf", {});
  if (file.isEmpty()) return;
  // "album" becomes "album.pdf"; a suffix the user typed is kept.
  if (QFileInfo(file).suffix().isEmpty()) file += ".pdf";
  try {
    SaveAsPdf(document(), file);
    // Reached only if the export did not throw, so the status line does not report a failed file
    // as saved.
    state_.ShowStatus("Picture saved: %1", QFileInfo(file).fileName());
  } catch (const PictureError& e) {
    state_.prompter().error(QString::fromStdString(e.what()));
  }
}

}  // namespace fotelle
