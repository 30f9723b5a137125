#pragma once

#include "commands/edit_context.h"
#include "commands/layer_commands.h"
#include "commands/text_render.h"
#include "core/document.h"
#include "editor/dialog_prompter.h"
#include "history/editor_hooks.h"
#include "history/un_re_do.h"
#include "i18n/language.h"
#include "persistence/info_file.h"
#include "persistence/project_io.h"
#include "persistence/settings_file.h"

#include <QMainWindow>
#include <QMap>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QStackedWidget;
class QTimer;

namespace fotelle {

class AssetPages;
class CanvasView;
class ScaleControls;
class TextPage;
class TransparencyPopup;

// The editor's main window. It owns the open project (the document), the undo
// history, the copy list and the settings, lays out the menus, tool column,
// toolbar, side pages and status bar, and turns their actions into calls of
// the commands.
class MainWindow : public QMainWindow, public EditorHooks {
  Q_OBJECT

 public:
  // `programDir` holds the asset library; `settingsPath` the settings file.
  // Messages and questions go to `prompter` when given (tests), else to
  // dialogs over the window.
  MainWindow(const QString& programDir, const QString& settingsPath, Prompter* prompter = nullptr,
             QWidget* parent = nullptr);
  ~MainWindow() override;

  // The title without a project name: the program title and its version.
  static QString baseCaption();

  // The end of the start-up: opens the project named by the first argument,
  // or starts the timer that offers a new project a second after showing.
  void start(const QStringList& arguments);

  Document& document() { return document_; }
  TUnReDo& history() { return history_; }
  EditContext& context() { return context_; }
  bool isModified() const { return modified_; }
  const QString& projectPath() const { return projectPath_; }
  CanvasView* canvas() const { return canvas_; }
  // An action by its object name (the handler name), for the window's tests.
  QAction* action(const QString& name) const;
  QLabel* savedLabel() const { return savedLabel_; }

  // --- what commands tell the window ----------------------------------------
  void EnableUndo(bool enabled) override;
  void EnableRedo(bool enabled) override;
  void SetModified(bool modified) override;

  // --- the project's life -----------------------------------------------------
  void NewProject();
  // Switches every text of the window to the language `index` (-1 English).
  void applyLanguage(int index);
  void SaveAsTemplateCommand();
  bool OpenProjectFile(const QString& file, bool asTemplate = false);
  bool SaveProjectCommand();
  bool SaveProjectAsCommand();
  void OpenProjectCommand();
  void SaveAsImageCommand();
  // The save question before the project goes; false when the caller stops.
  bool askToSave();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void buildMenus();
  void buildToolColumn();
  void buildToolbar();
  void buildSidePanel();
  void buildStatusBar();
  // A menu action; `textKey` names its text in the language files (none:
  // the caption stays). Without a handler it is shown disabled.
  QAction* makeAction(const QString& name, const QString& caption, const QString& keys,
                      const std::function<void()>& handler, const QString& textKey = {});
  QMenu* addMenu(const QString& key, const QString& design);
  // A caption the language switches: `key` in the language file, `design` the
  // English caption (with its accelerator), `shortcut` shown after a tab.
  struct TranslatableText {
    QPointer<QObject> target;
    QString key, design, shortcut;
  };
  void registerText(QObject* target, const QString& key, const QString& design,
                    const QString& shortcut = {});
  void applyText(const TranslatableText& text);
  void buildLanguagesMenu();
  void showPage(const QString& caption);
  void updateTitle();
  void rebuildPage(bool fit);
  ProjectContext projectContext();
  bool saveTo(const QString& file);
  QString chooseProjectFile(bool forSaving);
  bool canvasHasFocus() const;
  void moveSelectedLayers(int dx, int dy);
  void repaintCanvas();
  void connectCanvas();
  void showPageBuild(const Document::PageBuild& build);

  // Menu and button handlers.
  void undo();
  void redo();
  void cut();
  void copy();
  void paste();
  void deleteLayers();
  void selectAll();
  void flipHorizontally();
  void flipVertically();
  void rotate90();
  void sendToFront();
  void sendToBack();
  void layerTop();
  void layerBottom();
  void lock();
  void unlock();
  void deleteMask();
  void deleteSubFrame();
  void deleteShadow();
  void deleteFrame();
  void zoomIn();
  void zoomOut();
  void imageSettings();
  void shadowDialog();
  void transparency();
  // Crops the layer under `popupPoint` (the pop-up menu), else the selected one.
  void crop(std::optional<QPointF> popupPoint = {});
  void helpContents();
  void about();
  void exitProgram();

  QString programDir_;
  QString settingsPath_;
  AppSettings settings_;
  LanguageList languages_;
  Translator texts_;
  std::vector<TranslatableText> translatable_;
  QMenu* languagesMenu_ = nullptr;
  DialogPrompter dialogPrompter_{this, texts_};
  Prompter& prompter_;
  Document document_;
  TUnReDo history_;
  LayerClipboard clipboard_;
  TextPageState textState_;
  TFileHead fileHead_;
  QString projectPath_;
  bool modified_ = false;
  bool shownOnce_ = false;
  EditContext context_{document_,   history_,        *this,      prompter_,
                       programDir_, QSize(800, 600), &textState_};

  QMap<QString, QAction*> actions_;
  QStackedWidget* pages_ = nullptr;
  QMap<QString, QWidget*> pageByCaption_;
  CanvasView* canvas_ = nullptr;
  ScaleControls* scaleControls_ = nullptr;
  TransparencyPopup* transparency_ = nullptr;
  TextPage* textPage_ = nullptr;
  AssetPages* assetPages_ = nullptr;
  QString photoFolder_;  // where the last picture for a layer was chosen
  QLabel* sizeLabel_ = nullptr;
  QLabel* savedLabel_ = nullptr;
  QTimer* startTimer_ = nullptr;
};

}  // namespace fotelle
