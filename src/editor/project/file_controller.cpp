/*
 * Runs the File menu: starting, opening, saving and exporting a project, and the window title. The
 * actions attached in the constructor, the start-up and dropped files lead to a few shared steps:
 * askToSave guards the current work, openProjectFile loads a file, showOpened displays it, and
 * saveTo writes it. openProjectFile and blankProject replace the document without asking, so the
 * save question has to come before them. The title is rebuilt from the project path in the editor
 * state, so it is set after a load or save has finished. A recovery copy, when there is one, is
 * offered before anything else is opened.
 */
#include "editor/project/file_controller.h"

#include "commands/template_commands.h"
#include "commands/template_texts.h"
#include "core/selection.h"
#include "editor/canvas/canvas_view.h"
#include "editor/language/captions.h"
#include "editor/program_info.h"
#include "editor/project/new_project_chooser.h"
#include "editor/project/open_progress.h"
#include "editor/project/template_browser_dialog.h"
#include "imaging/picture_error.h"
#include "output/export_image.h"
#include "persistence/project_xml.h"
#include "persistence/relink.h"
#include "persistence/settings_file.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace fotelle {

namespace {

// A date and time as the language writes them (English without a locale).
QString shownDate(const QDateTime& when, const QString& locale) {
  const QLocale language =
      locale.isEmpty() ? QLocale(QLocale::English, QLocale::UnitedStates) : QLocale(locale);
  return language.toString(when.toLocalTime(), QLocale::LongFormat);
}

constexpr char kOpeningText[] = "Opening %1";
constexpr char kOpenCancelledText[] = "The open was cancelled.";

QString projectFilter(const EditorState& state) {
  return state.text("Project File") + "(*.fcg)|*.fcg";
}

// Adds the file as the detail of a message that names none.
class FileNamingPrompter : public Prompter {
 public:
  // Keeps a reference to the inner prompter but its own copy of the file name, so the inner
  // prompter must outlive this object.
  FileNamingPrompter(Prompter& inner, const QString& file) : inner_(inner), file_(file) {}
  void error(const QString& text, const QString& detail) override {
    // A detail that is already there wins; the file name only fills an empty one.
    inner_.error(text, detail.isEmpty() ? file_ : detail);
  }
  void information(const QString& text, const QString& detail) override {
    inner_.information(text, detail);
  }
  bool askYesNo(const QString& text, const QString& detail) override {
    return inner_.askYesNo(text, detail);
  }
  Answer askYesNoCancel(const QString& text, const QString& detail) override {
    return inner_.askYesNoCancel(text, detail);
  }
  QString chooseOpenFile(const QString& title, const QString& filter,
                         const QString& folder) override {
    return inner_.chooseOpenFile(title, filter, folder);
  }
  QString chooseSaveFile(const QString& title, const QString& filter,
                         const QString& suggestedPath) override {
    return inner_.chooseSaveFile(title, filter, suggestedPath);
  }
  QStringList chooseOpenFiles(const QString& title, const QString& filter,
                              const QString& folder) override {
    return inner_.chooseOpenFiles(title, filter, folder);
  }
  Answer askYesNoCancelTitled(const QString& title, const QString& text,
                              const QString& detail) override {
    return inner_.askYesNoCancelTitled(title, text, detail);
  }
  QString chooseFolder(const QString& title, const QString& folder) override {
    return inner_.chooseFolder(title, folder);
  }
  // The entry is passed on by reference, so the inner prompter's choice reaches the caller.
  QString chooseSaveFileEntry(const QString& title, const QString& filter,
                              const QString& suggestedPath, int& entry) override {
    return inner_.chooseSaveFileEntry(title, filter, suggestedPath, entry);
  }

 private:
  Prompter& inner_;
  QString file_;
};

}  // namespace

// The setTitle call at the end emits titleChanged while nobody outside can be connected yet, so an
// owner reads the first title from title().
FileController::FileController(EditorState& state, ActionSet& actions, EditorSurface& surface,
                               QObject* parent)
    : Controller(state, actions, surface, parent), autosave_(state) {
  attach(ActionId::NewProject, [this] { newProject(); });
  attach(ActionId::OpenProject, [this] { openProject(); });
  attach(ActionId::SaveAsImage, [this] { saveAsImage(); });
  attach(ActionId::SaveProject, [this] { saveProject(); });
  attach(ActionId::SaveProjectAs, [this] { saveProjectAs(); });
  attach(ActionId::SaveAsTemplate, [this] { saveAsTemplate(); });
  // The menu item is shown by the authoring access text.
  action(ActionId::SaveAsTemplate)->setVisible(false);
  attach(ActionId::Exit, [this] { surface_.dialogParent()->close(); });

  // After a language change an untitled project is called "Untitled".
  connect(&state_, &EditorState::languageChanged, this, [this] {
    // Only the flag is set here; with a project path the flag stays as it was, and refreshTitle
    // would prefer the path anyway.
    if (state_.projectPath().isEmpty()) untitledShown_ = true;
    refreshTitle();
  });
  setTitle(false);
}

QString FileController::baseCaption() {
  return QString("%1 %2").arg(QString::fromUtf8(ProgramTitle), QString::fromUtf8(VersionText));
}

void FileController::setTitle(bool untitledShown) {
  untitledShown_ = untitledShown;
  refreshTitle();
}

// The project path comes first, and "Untitled" appears only when there is no path and
// untitledShown_ is set. With neither, the base caption stands alone, as after blankProject.
void FileController::refreshTitle() {
  QString title = baseCaption();
  if (!state_.projectPath().isEmpty()) {
    title += " - " + state_.projectPath();
  } else if (untitledShown_) {
    title += " - " + state_.text("Untitled");
  }
  // Callers may refresh as often as they like: the signal goes out only when the text really
  // differs.
  if (title == title_) return;
  title_ = title;
  emit titleChanged(title_);
}

// The three ways to start exclude each other. A restored session returns at once, so a file named
// on the command line is then not opened. With an argument the new project is not offered, even if
// that file fails to open.
void FileController::start(const QStringList& arguments) {
  if (offerRecovery()) return;
  if (!arguments.isEmpty()) {
    openProjectFile(arguments.first());
    return;
  }
  // newProject stops this timer first, so a user who picks New Project within the second does not
  // get the chooser twice.
  startTimer_ = new QTimer(this);
  startTimer_->setSingleShot(true);
  connect(startTimer_, &QTimer::timeout, this, [this] { newProject(); });
  startTimer_->start(1000);
}

// The result is -1 before start() has made the timer, and again once it has fired or been stopped.
int FileController::newProjectOfferedIn() const {
  return startTimer_ != nullptr && startTimer_->isActive() ? startTimer_->remainingTime() : -1;
}

// False means that the start-up goes on: no copy was found, the user declined it, or it could not
// be restored. Only a declined copy is discarded here; one that fails to restore is not.
bool FileController::offerRecovery() {
  const std::optional<AutosaveRecovery> recovery = autosave_.pendingRecovery();
  if (!recovery) return false;
  const QString detail =
      recovery->projectPath.isEmpty() ? state_.text("Untitled") : recovery->projectPath;
  Prompter& p = state_.prompter();
  if (!p.askYesNo("The work of a session that ended unexpectedly was kept. Restore it?",
                  detail + "\n" + shownDate(recovery->savedAt, state_.texts().locale()))) {
    autosave_.discardRecovery(*recovery);
    return false;
  }
  ProjectContext c = state_.projectContext(surface_.canvas().viewport()->size());
  if (!autosave_.restore(c, *recovery)) return false;
  showOpened(false);
  return true;
}

// Asks nothing and drops the recovery copy, so it belongs after mayClose() has agreed.
void FileController::closing() {
  autosave_.discard();
}

void FileController::newProject() {
  if (startTimer_) startTimer_->stop();
  // Asked once, ahead of the loop, so going back to the chooser does not repeat the question.
  if (state_.isModified() && !askToSave()) return;
  for (;;) {
    // Built anew on each pass, so a return to the chooser lists the template folders and recent
    // projects as they are by then.
    NewProjectChooser chooser(state_.programDir(), state_.texts(), state_.settings().RecentProjects,
                              surface_.dialogParent());
    state_.dialogs().run(chooser);
    switch (chooser.choice()) {
      case NewProjectChooser::Closed:
        return;
      case NewProjectChooser::Blank:
        blankProject();
        return;
      case NewProjectChooser::Recent:
        // Asked to save already; a project that does not open leads back.
        if (openRecent(chooser.recentPath(), false)) return;
        // Inside the switch, continue applies to the for loop and shows the chooser again.
        continue;
      // The browser opens the template itself through this callback while its dialog is still
      // running; the returned bool tells it whether the open succeeded.
      case NewProjectChooser::Category: {
        TemplateBrowserDialog browser(
            chooser.categoryPath(), chooser.categoryCaption(), state_.texts(), state_.prompter(),
            [this](const QString& file) { return openProjectFile(file, true); },
            surface_.dialogParent());
        state_.dialogs().run(browser);
        // An opened template cleared the history itself; a cancelled browser
        // leaves the project and its undo steps as they were.
        if (!browser.BackToChooser()) continue;
        return;
      }
    }
  }
}

// Discards the current document without a question. The cancelled branch of openProjectFile relies
// on this too, to replace whatever a stopped load left behind.
void FileController::blankProject() {
  PageSettings& s = document().Settings;
  const QString background = QDir(state_.programDir()).filePath("background/3.jpg");
  s.BKColor = 0xFFFFFF;
  if (QFileInfo::exists(background)) {
    s.BKType = 2;
    s.BKImageFile = background;
    s.BKImageFillType = 2;
  } else {
    // Without the picture file the name is cleared as well, so the previous project's background
    // does not linger in the settings.
    s.BKType = 1;
    s.BKImageFile.clear();
    s.BKImageFillType = 1;
  }
  // Gestures and the selection may refer to layers, so both are dropped before the layers go.
  // FrameLayer is reset with them, since it would otherwise still point to a layer of the old
  // page.
  surface_.canvas().resetGestures();
  DeselectAll(document());
  document().Layers.clear();
  document().FrameLayer = nullptr;
  surface_.rebuildPage(true);
  // Comes after the rebuild, so the new page ends up unmodified whatever the steps above did. A
  // modifiedChanged(false) signal also makes the autosave keeper discard its copy.
  state_.SetModified(false);
  state_.setProjectPath({});
  setTitle(false);
  state_.clearHistory();
}

// Does not ask about unsaved changes; callers do that first. False covers both a failed and a
// cancelled open, and newProject uses it to show the chooser again.
bool FileController::openProjectFile(const QString& file, bool asTemplate) {
  CanvasView& canvas = surface_.canvas();
  canvas.resetGestures();
  // The error boxes of an open name the file: from the template browser the
  // user cannot otherwise tell which template failed.
  FileNamingPrompter naming(state_.prompter(), file);
  ProjectContext c = state_.projectContext(canvas.viewport()->size(), &naming);
  OpenProgress progress(surface_.dialogParent(),
                        state_.text(kOpeningText).arg(QFileInfo(file).fileName()),
                        state_.text("Cancel"));
  // The capture copies the context's own progress handler before the assignment replaces it, so
  // both that handler and the progress window hear of each step.
  c.progress = [&progress, shown = c.progress](int done, int total) {
    shown(done, total);
    progress.step(done, total);
  };
  c.cancelled = [&progress] { return progress.cancelled(); };
  // Held until the function returns, relinking included. AutosaveKeeper::saveNow refuses while the
  // state is busy, so no recovery copy is taken of a half-loaded document; its timer tries again
  // later.
  const EditorState::BusyScope busy(state_);
  if (!OpenProject(c, file, asTemplate)) {
    // A cancelled open ends in a blank project, not in the one that was open before. Other
    // failures leave the document as OpenProject left it.
    if (progress.cancelled()) {
      blankProject();
      state_.ShowStatus(kOpenCancelledText);
    }
    return false;
  }
  // Done before showOpened, so the page is first shown with the translated texts.
  if (asTemplate) TranslateTemplateTexts(context(), state_.texts().locale());
  showOpened(asTemplate);
  // A template is a starting point and does not enter the recent projects.
  if (!asTemplate) remember(file);
  if (!c.missingPictures.empty()) offerRelink(c.missingPictures, file, asTemplate);
  return true;
}

void FileController::offerRelink(const std::vector<MissingPicture>& missing, const QString& file,
                                 bool asTemplate) {
  Prompter& p = state_.prompter();
  // A box stays readable however many pictures are gone.
  constexpr int kNamesShown = 20;
  QStringList names = MissingPictureNames(missing);
  // Counted before the list is shortened, so the closing report covers all names. With 25 missing,
  // the box shows 20 and "...", and the report still counts out of 25.
  const int total = int(names.size());
  if (names.size() > kNamesShown) {
    names = names.mid(0, kNamesShown);
    names.append("...");
  }
  // One picture with inProject set is enough to offer the search; with none, the box only informs.
  const bool findable = std::any_of(missing.begin(), missing.end(),
                                    [](const MissingPicture& m) { return m.inProject; });
  if (!findable) {
    p.information(kMissingPicturesText, names.join("\n"));
    return;
  }
  if (!p.askYesNo(kMissingPicturesText,
                  names.join("\n") + "\n\n" + state_.text(kLookForMissingText))) {
    return;
  }
  const QString folder =
      p.chooseFolder(state_.text(kChooseSearchFolderText), QFileInfo(file).absolutePath());
  if (folder.isEmpty()) return;
  const QStringList found = RelinkMissingPictures(missing, folder);
  // The project is read again, so the found pictures take their places in the
  // stack with everything the file says about them.
  if (!found.isEmpty()) {
    CanvasView& canvas = surface_.canvas();
    canvas.resetGestures();
    // Calls OpenProject directly instead of openProjectFile, so pictures that are still missing do
    // not bring up the offer a second time.
    ProjectContext c = state_.projectContext(canvas.viewport()->size());
    if (!OpenProject(c, file, asTemplate)) return;
    showOpened(asTemplate);
  }
  // Also reached when nothing was found, and then reports 0 of the total.
  p.information(state_.text(kRelinkedText).arg(found.size()).arg(total));
}

void FileController::showOpened(bool asTemplate) {
  // The open itself cleared the history.
  const Document& d = document();
  Document::PageBuild build;
  build.sizeLabel = pageSizeLabel(QSize(d.Page.width(), d.Page.height()), state_.text("Size"));
  // The view scale is a fraction and the label a percentage: 0.5 is shown as 50.
  build.fitPercent = roundEven(d.viewScale() * 100.0);
  surface_.showPageBuild(build);
  setTitle(asTemplate);
}

QString FileController::chooseProjectFile(bool forSaving) {
  Prompter& p = state_.prompter();
  const QString path = state_.projectPath();
  if (forSaving) {
    return p.chooseSaveFile(state_.text("Save Project"), projectFilter(state_), path);
  }
  return p.chooseOpenFile(state_.text("Open Project"), projectFilter(state_),
                          path.isEmpty() ? QString() : QFileInfo(path).absolutePath());
}

bool FileController::saveTo(const QString& file) {
  QString target = file;
  // "trip" becomes "trip.fcg"; a name that already has a suffix is kept as typed.
  if (QFileInfo(target).suffix().isEmpty()) target += ".fcg";
  ProjectContext c = state_.projectContext(surface_.canvas().viewport()->size());
  c.preview = PagePreview(document(), kMaxProjectPreviewBytes);
  // A failed save reports itself and leaves the project unsaved.
  if (!SaveProject(c, target, false)) return false;
  setTitle(false);
  remember(target);
  state_.ShowStatus("Project saved: %1", QFileInfo(target).fileName());
  return true;
}

// A project whose file has since been moved or deleted goes to the Save As dialog instead of being
// written back to the old path.
bool FileController::saveProject() {
  const QString path = state_.projectPath();
  if (!path.trimmed().isEmpty() && QFileInfo::exists(path)) return saveTo(path);
  return saveProjectAs();
}

bool FileController::saveProjectAs() {
  const QString file = chooseProjectFile(true);
  return !file.isEmpty() && saveTo(file);
}

void FileController::remember(const QString& file) {
  RememberRecentProject(state_.settings().RecentProjects, file);
}

void FileController::fillRecentMenu(QMenu& menu) {
  menu.clear();
  const QStringList recent = state_.settings().RecentProjects;
  for (const QString& file : recent) {
    const bool there = QFileInfo(file).isFile();
    // A single & in a menu caption marks a shortcut letter, so it is doubled to show as itself.
    QString caption = QFileInfo(file).fileName().replace('&', "&&");
    if (!there) caption += " " + state_.text("(missing)");
    QAction* item = menu.addAction(caption);
    item->setToolTip(QDir::toNativeSeparators(file));
    item->setStatusTip(item->toolTip());
    item->setEnabled(there);
    // The file name is captured by value: the action outlives this function and its local list.
    connect(item, &QAction::triggered, this, [this, file] { openRecent(file); });
  }
  menu.addSeparator();
  QAction* clear = menu.addAction(state_.text("Clear the List"));
  clear->setEnabled(!recent.isEmpty());
  connect(clear, &QAction::triggered, this, [this] { state_.settings().RecentProjects.clear(); });
}

// newProject passes false for ask because it has put the save question already. The result is
// false both when the user stops and when the file does not open.
bool FileController::openRecent(const QString& file, bool ask) {
  if (ask && state_.isModified() && !askToSave()) return false;
  return openProjectFile(file);
}

void FileController::openProject() {
  if (state_.isModified() && !askToSave()) return;
  const QString file = chooseProjectFile(false);
  if (!file.isEmpty()) openProjectFile(file);
}

void FileController::saveAsImage() {
  const auto translate = [this](const QString& text) { return state_.text(text); };
  // Goes in as the preselected filter entry and comes back as the chosen one; together with the
  // file name it decides the path and format.
  int entry = 1;
  const QString file = state_.prompter().chooseSaveFileEntry(
      accessibleCaption(state_.text("Save as Image")), exportFilter(translate), {}, entry);
  if (file.isEmpty()) return;
  const PictureTarget target = pictureTargetOf(file, entry);
  try {
    SaveAsImage(document(), target.path, target.format);
    state_.ShowStatus("Picture saved: %1", QFileInfo(target.path).fileName());
  } catch (const PictureError& e) {
    // The status line above is skipped when the export throws, so success is reported only after
    // the picture is written.
    state_.prompter().error(QString::fromStdString(e.what()));
  }
}

void FileController::saveAsTemplate() {
  // The dialog opens in the user's template folder, made the first time.
  QDir().mkpath(userTemplateFolder());
  const QString file = state_.prompter().chooseSaveFile(
      accessibleCaption(state_.text("Save as Template")),
      state_.text("Template File") + "(*.fcg)|*.fcg", userTemplateFolder());
  if (file.isEmpty()) return;
  ProjectContext c = state_.projectContext(surface_.canvas().viewport()->size());
  // The same suffix rule as in saveTo. Unlike there, neither the title nor the recent list is
  // touched, as the open project remains the one being edited.
  const QString target = QFileInfo(file).suffix().isEmpty() ? file + ".fcg" : file;
  if (SaveAsTemplate(c, target))
    state_.ShowStatus("Template saved: %1", QFileInfo(target).fileName());
}

// Yes returns the result of the save, so a cancelled file dialog or a failed write also stops the
// caller and the work is not lost. No lets the caller go on without saving, and any other answer
// stops it.
bool FileController::askToSave() {
  const QString question =
      state_.text("The project has been modified") + "\r" + state_.text("do you want to save it?");
  switch (state_.prompter().askYesNoCancelTitled(state_.text("Save Project"), question)) {
    case Prompter::Answer::Yes:
      return saveProject();
    case Prompter::Answer::No:
      return true;
    default:
      return false;
  }
}

bool FileController::mayClose() {
  return !state_.isModified() || askToSave();
}

// The question comes before the open; if the user stops there, the current project stays as it is.
void FileController::openDropped(const QString& file) {
  if (!state_.isModified() || askToSave()) openProjectFile(file);
}

}  // namespace fotelle
