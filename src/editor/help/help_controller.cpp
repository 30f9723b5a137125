/*
 * Serves the Help menu through handlers the constructor attaches. The help page and the template
 * page go through the replaceable openOnDesktop, while OpenWebPage, which the Languages menu also
 * uses, calls the desktop directly. When the desktop refuses, the help falls back to a window of
 * its own, kept for later openings; the template download reports the page's address and carries
 * on. That command then installs the chosen pack into the user's template folder and sums up what
 * was added, already there or left out.
 */
#include "editor/help/help_controller.h"

#include "editor/language/captions.h"
#include "editor/project/file_controller.h"
#include "imaging/picture_file.h"
#include "persistence/settings_file.h"
#include "persistence/template_pack.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QUrl>

namespace fotelle {

namespace {

constexpr const char* kChoosePackText = "Choose a Downloaded Template Pack";
constexpr const char* kPackFilterText = "Template Packs";
constexpr const char* kPackAddedOneText = "One template added to MY TEMPLATES.";
constexpr const char* kPackAddedText = "%1 templates added to MY TEMPLATES.";
constexpr const char* kPackNothingNewText =
    "The templates of this pack are already in MY TEMPLATES.";
constexpr const char* kPackAlreadyThereText = "Already in MY TEMPLATES, kept as they are:";
constexpr const char* kPackLeftOutText = "Left out, not complete templates:";
const char* const kAboutText =
    "A photo collage editor: photos, masks, frames, clip art and text on one page at 300 dpi.";

// Where browsers put what they download, when the user has that folder.
QString downloadsFolder() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
  // isDir() is false for an empty path as well as for a missing folder, so both give an empty
  // result.
  return QFileInfo(folder).isDir() ? folder : QString();
}

}  // namespace

void OpenWebPage(EditorState& state, const QUrl& page) {
  if (!QDesktopServices::openUrl(page))
    state.prompter().error("The web page could not be opened.", page.toString());
}

// The handlers read openOnDesktop when they run, so a function put there after construction is the
// one they call. It must not be left empty: calling an empty std::function throws.
HelpController::HelpController(EditorState& state, ActionSet& actions, EditorSurface& surface,
                               QObject* parent)
    : Controller(state, actions, surface, parent),
      openOnDesktop([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {
  attach(ActionId::HelpContents, [this] { helpContents(); });
  attach(ActionId::DownloadTemplates, [this] { downloadTemplates(); });
  // No handler: it stays disabled, and hidden as the window's design has it.
  action(ActionId::CheckUpdates)->setVisible(false);
  attach(ActionId::About, [this] { about(); });
}

void HelpController::helpContents() {
  const QString help = HelpPage(state_.programDir(), state_.texts().locale());
  if (!QFileInfo::exists(help)) {
    state_.prompter().error(kPictureMissingText, help);
    return;
  }
  const QUrl page = QUrl::fromLocalFile(help);
  if (openOnDesktop(page)) return;
  // Without a browser the desktop cannot show it: the program's own window
  // does, following the help's links and handing other pages to the desktop.
  if (helpWindow_ == nullptr) {
    // Made once and reused, as closing it only hides it. A parent would normally show it inside
    // itself; the Qt::Window flag makes it a separate window that the parent still owns.
    helpWindow_ = new QTextBrowser(surface_.dialogParent());
    helpWindow_->setWindowFlag(Qt::Window);
    helpWindow_->setOpenExternalLinks(true);
    helpWindow_->resize(760, 640);
  }
  // Set at each opening, since the language may have changed since the last one.
  helpWindow_->setWindowTitle(accessibleCaption(state_.text("Help Contents")));
  helpWindow_->setAccessibleName(helpWindow_->windowTitle());
  helpWindow_->setSource(page);
  helpWindow_->show();
  helpWindow_->raise();
  helpWindow_->activateWindow();
}

void HelpController::downloadTemplates() {
  const QUrl page = WebPageUrl(state_.settings().TemplatePage, kDefaultTemplatePage);
  // Without a browser (or a network) a pack that came another way is still
  // added from its file.
  if (!openOnDesktop(page))
    state_.prompter().error("The web page could not be opened.", page.toString());
  const QString pack = state_.prompter().chooseOpenFile(
      kChoosePackText, QString(kPackFilterText) + "|" + templatePackPatterns(), downloadsFolder());
  if (pack.isEmpty()) return;
  // Override cursors stack, so this one needs exactly one restore, made before a message box can
  // appear under the wait cursor.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const TemplatePackResult result = InstallTemplatePack(pack, userTemplateFolder());
  QApplication::restoreOverrideCursor();
  if (result.failed()) {
    state_.prompter().error(result.error,
                            QDir::toNativeSeparators(pack) +
                                (result.detail.isEmpty() ? QString() : "\n" + result.detail));
    return;
  }
  // One line for each list that has entries: two added and one already there give two lines, the
  // second opening with its heading.
  QStringList notes;
  if (!result.added.isEmpty()) notes << result.added.join(", ");
  if (!result.alreadyThere.isEmpty())
    notes << state_.text(kPackAlreadyThereText) + " " + result.alreadyThere.join(", ");
  if (!result.leftOut.isEmpty())
    notes << state_.text(kPackLeftOutText) + " " + result.leftOut.join(", ");
  const qsizetype added = result.added.size();
  if (added == 0) {
    state_.prompter().information(kPackNothingNewText, notes.join("\n"));
  } else if (added == 1) {
    state_.prompter().information(kPackAddedOneText, notes.join("\n"));
  } else {
    // The text is looked up with %1 still in it, as that is the key; the number goes into the
    // result.
    state_.prompter().information(state_.text(kPackAddedText).arg(added), notes.join("\n"));
  }
}

void HelpController::about() {
  // The box shows HTML, so the description is escaped: a translation holding "&" or "<" still
  // appears as written.
  QMessageBox box(QMessageBox::Information, state_.text("About"),
                  QString("<b>%1</b><p>%2</p>")
                      .arg(FileController::baseCaption(), state_.text(kAboutText).toHtmlEscaped()),
                  QMessageBox::Ok, surface_.dialogParent());
  box.setIconPixmap(surface_.dialogParent()->windowIcon().pixmap(64));
  state_.dialogs().run(box);
}

}  // namespace fotelle
