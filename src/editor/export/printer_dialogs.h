#pragma once

#include <QString>

class QPrinter;
class QWidget;

namespace fotelle {

class DialogRunner;
class Prompter;
class Translator;

// "Save as PDF...": the file the user names, with ".pdf" added when the name
// has no extension; empty when cancelled.
QString ChoosePdfPath(Prompter& prompter, const Translator& texts);

// The system's page setup and print dialogs, mended where the toolkit loses
// the paper: with a CUPS printer both start from the printer's default paper
// instead of the one chosen before, and accepting them sets that default
// back, so a job chosen as A5 went out as A4.

// Paper Settings: the page setup dialog, showing the printer's current paper.
bool RunPageSetupDialog(DialogRunner& dialogs, QPrinter& printer, QWidget* parent);

// The print dialog. The paper chosen in Paper Settings stays, unless the user
// chose another one in the dialog's printer properties.
bool RunPrintDialog(DialogRunner& dialogs, QPrinter& printer, QWidget* parent);

}  // namespace fotelle
