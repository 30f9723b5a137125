/*
 * Message boxes and file dialogs are built here, handed to runner_, and read for their answer once
 * it returns. The messages and questions all end in ask, the choosers in runFileDialog. Each
 * chooser gets its starting folder from startIn and gives its choice to remember, so they share
 * one last folder: the caller's string if the constructor got one, else ownLastFolder_. Titles and
 * filter names are translated on the way in, and filters are brought into Qt's form.
 */
#include "editor/dialog_prompter.h"

#include "editor/language/captions.h"
#include "persistence/settings_file.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

namespace fotelle {

namespace {

// A detail of more lines than this (each photo a collage of hundreds left
// out) would make a box taller than the screen, its buttons out of reach: its
// first lines show, and all of them behind the box's own Show Details.
constexpr int kDetailLinesShown = 12;

}  // namespace

QString DialogPrompter::message(const QString& text, const QString& detail) const {
  // Lines joined by a carriage return, as the texts of old were, show as lines.
  QString shown = texts_.text(text);
  // The pair goes first: replacing single carriage returns before it would turn each "\r\n" into
  // two line breaks.
  shown.replace("\r\n", "\n").replace('\r', '\n');
  return detail.isEmpty() ? shown : shown + "\n" + detail;
}

QMessageBox::StandardButton DialogPrompter::ask(QMessageBox::Icon icon, const QString& title,
                                                const QString& text, const QString& detail,
                                                QMessageBox::StandardButtons buttons) {
  // An empty detail splits into one empty string, so it counts as one line and is never long.
  const QStringList lines = detail.split('\n');
  const bool long_ = lines.size() > kDetailLinesShown;
  // The dots take the last of the 12 lines: a detail of 13 lines shows its first 11 and "...",
  // while one of 12 shows whole.
  const QString shown = long_ ? lines.mid(0, kDetailLinesShown - 1).join('\n') + "\n..." : detail;
  QMessageBox box(icon, title, message(text, shown), buttons, parent_);
  if (long_) box.setDetailedText(detail);
  runner_.run(box);
  // The answer is read from the box, not from the runner's result. With no button clicked this is
  // NoButton, which askYesNo takes as no and askYesNoCancelTitled as Cancel.
  return box.standardButton(box.clickedButton());
}

void DialogPrompter::error(const QString& text, const QString& detail) {
  ask(QMessageBox::Critical, texts_.text("Error"), text, detail, QMessageBox::Ok);
}

void DialogPrompter::information(const QString& text, const QString& detail) {
  ask(QMessageBox::Information, texts_.text("Information"), text, detail, QMessageBox::Ok);
}

bool DialogPrompter::askYesNo(const QString& text, const QString& detail) {
  return ask(QMessageBox::Question, texts_.text("Confirm"), text, detail,
             QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

Prompter::Answer DialogPrompter::askYesNoCancel(const QString& text, const QString& detail) {
  return askYesNoCancelTitled(texts_.text("Confirm"), text, detail);
}

Prompter::Answer DialogPrompter::askYesNoCancelTitled(const QString& title, const QString& text,
                                                      const QString& detail) {
  switch (ask(QMessageBox::Question, title, text, detail,
              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
      return Answer::Yes;
    case QMessageBox::No:
      return Answer::No;
    default:
      return Answer::Cancel;
  }
}

QString DialogPrompter::startIn(const QString& folder) const {
  // A folder the caller names is taken as it is, even inside the program folder; only the
  // remembered one is tested.
  if (!folder.isEmpty()) return folder;
  const QString last = lastFolder_ != nullptr ? *lastFolder_ : ownLastFolder_;
  // A folder of the program kept by an older version is no place to start.
  return dialogStartFolder(inProgramFolder(last) ? QString() : last);
}

bool DialogPrompter::inProgramFolder(const QString& path) const {
  if (programFolder_.isEmpty() || path.isEmpty()) return false;
  const QString program = QDir::cleanPath(QFileInfo(programFolder_).absoluteFilePath());
  const QString at = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  // The added slash keeps siblings apart: with the program in /opt/app, /opt/app/art is inside but
  // /opt/app2 is not. Both paths were made absolute and cleaned first, so relative parts and ".."
  // don't spoil the comparison.
  return at == program || at.startsWith(program + "/");
}

// An empty choice (a cancelled dialog) or one in the program folder leaves the remembered folder
// alone. A file /photos/trip/a.jpg leaves /photos/trip; with isFolder set, the chosen path itself
// is kept.
void DialogPrompter::remember(const QString& chosen, bool isFolder) {
  if (chosen.isEmpty()) return;
  const QFileInfo info(chosen);
  if (inProgramFolder(chosen)) return;
  (lastFolder_ != nullptr ? *lastFolder_ : ownLastFolder_) =
      isFolder ? info.absoluteFilePath() : info.absolutePath();
}

// `selectedFilter` works both ways: its text is preselected when not empty, and the user's choice
// is written back only on acceptance. After a cancel the list is empty, and the choosers' value(0)
// turns that into an empty string.
QStringList DialogPrompter::runFileDialog(QFileDialog& dialog, QString* selectedFilter) {
  if (selectedFilter != nullptr && !selectedFilter->isEmpty())
    dialog.selectNameFilter(*selectedFilter);
  if (runner_.run(dialog) != QDialog::Accepted) return {};
  if (selectedFilter != nullptr) *selectedFilter = dialog.selectedNameFilter();
  QStringList files;
  for (const QUrl& url : dialog.selectedUrls()) files << url.toLocalFile();
  return files;
}

QString DialogPrompter::chooseOpenFile(const QString& title, const QString& filter,
                                       const QString& folder) {
  QFileDialog dialog(parent_, dialogTitle(title), startIn(folder), shownFilter(filter));
  dialog.setFileMode(QFileDialog::ExistingFile);
  const QString file = runFileDialog(dialog).value(0);
  remember(file);
  return file;
}

QStringList DialogPrompter::chooseOpenFiles(const QString& title, const QString& filter,
                                            const QString& folder) {
  QFileDialog dialog(parent_, dialogTitle(title), startIn(folder), shownFilter(filter));
  dialog.setFileMode(QFileDialog::ExistingFiles);
  const QStringList files = runFileDialog(dialog);
  remember(files.value(0));
  return files;
}

QString DialogPrompter::chooseFolder(const QString& title, const QString& folder) {
  QFileDialog dialog(parent_, dialogTitle(title), startIn(folder));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  const QString chosen = runFileDialog(dialog).value(0);
  remember(chosen, true);
  return chosen;
}

QString DialogPrompter::chooseSaveFile(const QString& title, const QString& filter,
                                       const QString& suggestedPath) {
  // The first filter entry is preselected, and the number of the entry the user picks is dropped.
  int entry = 1;
  return chooseSaveFileEntry(title, filter, suggestedPath, entry);
}

QString DialogPrompter::chooseSaveFileEntry(const QString& title, const QString& filter,
                                            const QString& suggestedPath, int& entry) {
  // Entries count from 1. For "JPEG|*.jpg|PNG|*.png" and entry 2, `selected` starts as "PNG
  // (*.png)"; picking the JPEG entry gives index 0 and so entry 1. A number out of range gives an
  // empty text, and no filter is preselected.
  const QStringList entries = shownFilter(filter).split(";;");
  QString selected = entries.value(entry - 1);
  QFileDialog dialog(parent_, dialogTitle(title), startIn(suggestedPath), entries.join(";;"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  const QString file = runFileDialog(dialog, &selected).value(0);
  const int chosen = int(entries.indexOf(selected));
  // A filter text that is not among the entries gives -1, and the caller's number stays as it was.
  if (chosen >= 0) entry = chosen + 1;
  remember(file);
  return file;
}

// Titles and filter names come as English keys or already translated; a
// translated text is no key, so looking it up again leaves it as it is.
QString DialogPrompter::dialogTitle(const QString& title) const {
  return accessibleCaption(texts_.text(title, title));
}

QString DialogPrompter::shownFilter(const QString& filter) const {
  if (!filter.contains('|')) return qtFilter(filter);
  QStringList parts = filter.split('|');
  // Names sit at the even places and patterns at the odd ones, so only names are translated. This
  // comes before qtFilter cuts off a name's bracket, so the key looked up is the whole name.
  for (int i = 0; i < parts.size(); i += 2) parts[i] = texts_.text(parts[i], parts[i]);
  return qtFilter(parts.join('|'));
}

QString DialogPrompter::qtFilter(const QString& filter) {
  if (!filter.contains('|')) return filter;
  const QStringList parts = filter.split('|');
  QStringList entries;
  // Parts are taken in pairs, and a last name without a pattern is dropped. "Photos
  // (*.jpg)|*.jpg;*.jpeg" becomes "Photos (*.jpg *.jpeg)": the name's own bracket goes, so the
  // patterns are not listed twice.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString name = parts[i];
    const int bracket = name.indexOf('(');
    if (bracket >= 0) name = name.left(bracket).trimmed();
    // Both values go into one arg call, so a "%2" inside a name is not taken for the place of the
    // patterns.
    entries << QString("%1 (%2)").arg(name, QString(parts[i + 1]).replace(';', ' '));
  }
  return entries.join(";;");
}

}  // namespace fotelle
