#pragma once

#include "editor/controller.h"
#include "editor/project/autosave_keeper.h"
#include "persistence/project_io.h"

#include <QStringList>

#include <vector>

class QMenu;
class QTimer;

namespace fotelle {

// The File menu and the project's life: start-up, New Project with its
// chooser, open, save, save as, Save as Image, Save as Template, the save
// question, closing and project files dropped on the window. It keeps the
// window title.
class FileController : public Controller {
  Q_OBJECT

 public:
  FileController(EditorState& state, ActionSet& actions, EditorSurface& surface,
                 QObject* parent = nullptr);

  // The end of the start-up: offers the work a session that ended
  // unexpectedly kept; else opens the project named by the first argument, or
  // offers a new project a second later.
  void start(const QStringList& arguments);
  // Milliseconds until the new project is offered; -1 when none is due.
  int newProjectOfferedIn() const;
  // The window closes cleanly: the recovery copies go.
  void closing();
  AutosaveKeeper& autosave() { return autosave_; }

  void newProject();
  bool openProjectFile(const QString& file, bool asTemplate = false);
  void openProject();
  // File > Open Recent, filled afresh each time it opens: the recent
  // projects by name (a missing one marked and disabled), then "Clear the
  // List".
  void fillRecentMenu(QMenu& menu);
  // Opens a recent project; with `ask`, a modified project is offered for
  // saving first. False when nothing was opened.
  bool openRecent(const QString& file, bool ask = true);
  bool saveProject();
  bool saveProjectAs();
  void saveAsImage();
  void saveAsTemplate();
  // The save question before the project goes; false when the caller stops.
  bool askToSave();
  // Whether the window may close (asks the save question when modified).
  bool mayClose();
  // A project file dropped on the window or the canvas (DroppedProjectFile):
  // it opens after the save question.
  void openDropped(const QString& file);

  // The window title as it stands.
  QString title() const { return title_; }
  static QString baseCaption();

 signals:
  void titleChanged(const QString& title);

 private:
  void blankProject();
  bool offerRecovery();
  // Shows a project just opened (or restored) in the window.
  void showOpened(bool asTemplate);
  // After an open that left pictures out: one box naming them, and the
  // offer to find them in a folder and open the project again with them.
  void offerRelink(const std::vector<MissingPicture>& missing, const QString& file,
                   bool asTemplate);
  bool saveTo(const QString& file);
  void remember(const QString& file);
  QString chooseProjectFile(bool forSaving);
  void setTitle(bool untitledShown);
  void refreshTitle();

  AutosaveKeeper autosave_;
  QTimer* startTimer_ = nullptr;
  QString title_;
  bool untitledShown_ = false;  // "Untitled" follows the base caption
};

}  // namespace fotelle
