// The project's life in the main window: start-up, new, open, save, export,
// the save question and closing.

#include "editor/canvas_view.h"
#include "editor/main_window.h"
#include "editor/new_project_chooser.h"
#include "imaging/picture_error.h"
#include "output/export_image.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QTimer>

namespace fotelle {

namespace {

QString projectFilter(const Translator& texts) {
  // The part before the bar is what the user reads, the part after it the file pattern.
  return texts.text("Project File") + "(*.fcg)|*.fcg";
}

// The suffix decides, whatever its case: "Photo.PNG" gives Png. A missing or unlisted suffix falls
// through to Jpeg.
ExportFormat formatOfName(const QString& file) {
  const QString suffix = QFileInfo(file).suffix().toLower();
  if (suffix == "bmp") return ExportFormat::Bmp;
  if (suffix == "gif") return ExportFormat::Gif;
  if (suffix == "png") return ExportFormat::Png;
  return ExportFormat::Jpeg;
}

}  // namespace

// A file named on the command line is opened at once and no timer is made, so the chooser for a
// new project does not come up over it.
void MainWindow::start(const QStringList& arguments) {
  if (!arguments.isEmpty()) {
    OpenProjectFile(arguments.first());
    return;
  }
  // Kept in a member so that NewProject can stop it.
  startTimer_ = new QTimer(this);
  startTimer_->setSingleShot(true);
  connect(startTimer_, &QTimer::timeout, this, [this] { NewProject(); });
  startTimer_->start(1000);
}

// Gathers what the project commands work on, in the order of ProjectContext's members. The canvas
// must exist, since its viewport size is read here. The two callbacks hold this window's pointer,
// so the context must not outlive the window; callers build a fresh one for each command.
ProjectContext MainWindow::projectContext() {
  ProjectContext c{document_,
                   fileHead_,
                   projectPath_,
                   programDir_,
                   prompter_,
                   texts_,
                   canvas_->viewport()->size()};
  c.setModified = [this](bool modified) { SetModified(modified); };
  c.clearHistory = [this] { history_.Clear(); };
  return c;
}

void MainWindow::NewProject() {
  // If the user asks for a new project within the first second, the pending start-up timer would
  // otherwise open a second chooser.
  if (startTimer_) startTimer_->stop();
  // Cancelling the question, or a save that did not succeed, keeps the current project.
  if (modified_ && !askToSave()) return;
  // Runs again only when a category was chosen but no file in it; the other choices return.
  for (;;) {
    NewProjectChooser chooser(programDir_, texts_, this);
    chooser.exec();
    switch (chooser.choice()) {
      case NewProjectChooser::Closed:
        return;
      case NewProjectChooser::Blank: {
        PageSettings& s = document_.Settings;
        const QString background = QDir(programDir_).filePath("background/3.jpg");
        s.BKColor = 0xFFFFFF;
        // The page gets the background picture if the program folder has it, else it stays plain.
        // The white colour is set in both cases.
        if (QFileInfo::exists(background)) {
          s.BKType = 2;
          s.BKImageFile = background;
          s.BKImageFillType = 2;
        } else {
          s.BKType = 1;
          s.BKImageFile.clear();
          s.BKImageFillType = 1;
        }
        canvas_->resetGestures();
        // The selection is dropped, like the gestures, before the layers are cleared, so neither
        // still refers to layers that have left the document.
        DeselectAll(document_);
        document_.Layers.clear();
        document_.FrameLayer = nullptr;
        rebuildPage(true);
        SetModified(false);
        // With no path, the next Save asks for a file name. The title is updated after this, as it
        // would otherwise be built while the old path is still set.
        projectPath_.clear();
        updateTitle();
        history_.Clear();
        return;
      }
      case NewProjectChooser::Category: {
        // Until the template browser exists: a template file of the category.
        const QString file = prompter_.chooseOpenFile(
            chooser.categoryCaption(), projectFilter(texts_), chooser.categoryPath());
        history_.Clear();
        if (file.isEmpty()) continue;  // back to the chooser
        OpenProjectFile(file, true);
        return;
      }
    }
  }
}

// Loads the file through OpenProject, then brings the window in line with the new document.
// Returns false when loading fails, leaving title and size display alone.
bool MainWindow::OpenProjectFile(const QString& file, bool asTemplate) {
  canvas_->resetGestures();
  ProjectContext c = projectContext();
  if (!OpenProject(c, file, asTemplate)) return false;
  const QSize page(document_.Page.width(), document_.Page.height());
  Document::PageBuild build;
  build.sizeLabel = pageSizeLabel(page, texts_.text("Size"));
  // The scale is a fraction, the display wants whole percent: 0.25 becomes 25.
  build.fitPercent = roundEven(document_.viewScale() * 100.0);
  showPageBuild(build);
  if (asTemplate) {
    // A project begun from a template is shown as untitled instead of under the template's name.
    setWindowTitle(baseCaption() + " - " + texts_.text("Untitled"));
  } else {
    updateTitle();
  }
  repaintCanvas();
  return true;
}

QString MainWindow::chooseProjectFile(bool forSaving) {
  // With a project open, saving proposes its full path, while opening starts in the folder that
  // holds it: "/a/b.fcg" gives "/a".
  const QString folder = projectPath_.isEmpty() ? QDir::homePath() : projectPath_;
  return forSaving
             ? prompter_.chooseSaveFile(texts_.text("Save Project"), projectFilter(texts_), folder)
             : prompter_.chooseOpenFile(texts_.text("Open Project"), projectFilter(texts_),
                                        QFileInfo(folder).absolutePath());
}

bool MainWindow::saveTo(const QString& file) {
  QString target = file;
  if (QFileInfo(target).suffix().isEmpty()) target += ".fcg";
  ProjectContext c = projectContext();
  // The false result travels up through the save commands to askToSave, which then stops the
  // closing or replacing of the project.
  if (!SaveProject(c, target, false)) return false;
  updateTitle();
  return true;
}

bool MainWindow::SaveProjectCommand() {
  // Saves without asking only if the project's file is still there; one that was moved or deleted
  // meanwhile goes to Save As.
  if (!projectPath_.trimmed().isEmpty() && QFileInfo::exists(projectPath_)) {
    return saveTo(projectPath_);
  }
  return SaveProjectAsCommand();
}

bool MainWindow::SaveProjectAsCommand() {
  const QString file = chooseProjectFile(true);
  // A cancelled dialog counts as not saved, and saveTo is not called with an empty name.
  return !file.isEmpty() && saveTo(file);
}

void MainWindow::OpenProjectCommand() {
  if (modified_ && !askToSave()) return;
  const QString file = chooseProjectFile(false);
  if (!file.isEmpty()) OpenProjectFile(file);
}

void MainWindow::SaveAsImageCommand() {
  const QString file = prompter_.chooseSaveFile(
      texts_.text("Save as Image"),
      exportFilter([this](const QString& text) { return texts_.text(text); }), QDir::homePath());
  if (file.isEmpty()) return;
  try {
    // The format follows the suffix in the file name, not the filter picked in the dialog.
    SaveAsImage(document_, file, formatOfName(file));
  } catch (const PictureError& e) {
    prompter_.error(QString::fromStdString(e.what()));
  }
}

// Returns true when the caller may let go of the current project: it was saved, or the user chose
// not to. Cancel and a failed or abandoned save both give false.
bool MainWindow::askToSave() {
  const QString question =
      texts_.text("The project has been modified") + "\r" + texts_.text("do you want to save it?");
  switch (prompter_.askYesNoCancel(question)) {
    case Prompter::Answer::Yes:
      return SaveProjectCommand();
    case Prompter::Answer::No:
      return true;
    default:
      return false;
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (modified_ && !askToSave()) {
    // An ignored close event keeps the window open.
    event->ignore();
    return;
  }
  event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Takes a drag with any kind of URL; whether it is a project file is checked on dropping.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.isEmpty()) return;
  // Only the last file of a drop counts, and only a project file.
  const QString file = urls.last().toLocalFile().left(255);
  if (QFileInfo(file).isFile() && QFileInfo(file).suffix().toLower() == "fcg") {
    event->acceptProposedAction();
    // The save question comes up only for a modified project, and the file is opened only if the
    // answer allows it.
    if (!modified_ || askToSave()) OpenProjectFile(file);
  }
}

}  // namespace fotelle
