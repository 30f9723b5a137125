#include "editor/export/printer_dialogs.h"

#include "editor/dialog_runner.h"
#include "editor/language/captions.h"
#include "i18n/language.h"
#include "imaging/prompter.h"

#include <QComboBox>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace fotelle {

namespace {

// Selects the printer's paper in the paper lists of a dialog's page setup.
void showPrinterPaper(QDialog& dialog, const QPageSize& paper) {
  for (QComboBox* list : dialog.findChildren<QComboBox*>(QStringLiteral("pageSizeCombo"))) {
    for (int i = 0; i < list->count(); ++i) {
      if (list->itemData(i).value<QPageSize>().isEquivalentTo(paper)) {
        list->setCurrentIndex(i);
        break;
      }
    }
  }
}

}  // namespace

QString ChoosePdfPath(Prompter& prompter, const Translator& texts) {
  const QString file = prompter.chooseSaveFile(accessibleCaption(texts.text("Save as PDF...")),
                                               texts.text("PDF File") + "|*.pdf", {});
  if (file.isEmpty() || !QFileInfo(file).suffix().isEmpty()) return file;
  return file + ".pdf";
}

bool RunPageSetupDialog(DialogRunner& dialogs, QPrinter& printer, QWidget* parent) {
  QPageSetupDialog dialog(&printer, parent);
  showPrinterPaper(dialog, printer.pageLayout().pageSize());
  return dialogs.run(dialog) == QDialog::Accepted;
}

bool RunPrintDialog(DialogRunner& dialogs, QPrinter& printer, QWidget* parent) {
  QPrintDialog dialog(&printer, parent);
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                    QAbstractPrintDialog::PrintSelection);
  const QPageSize chosen = printer.pageLayout().pageSize();
  if (dialogs.run(dialog) != QDialog::Accepted) return false;
  // The dialog builds its printer properties only as it closes, from the
  // printer's default paper: a paper that became that default was not chosen
  // here, it is the one of Paper Settings that the dialog dropped.
  const QPageSize now = printer.pageLayout().pageSize();
  const QPageSize fallback = QPrinterInfo(printer).defaultPageSize();
  if (!now.isEquivalentTo(chosen) && now.isEquivalentTo(fallback) &&
      printer.outputFormat() == QPrinter::NativeFormat) {
    printer.setPageSize(chosen);
  }
  return true;
}

}  // namespace fotelle
