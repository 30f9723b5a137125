#pragma once

#include "editor/actions/action_icons.h"
#include "editor/actions/action_set.h"
#include "editor/editor_state.h"
#include "editor/editor_surface.h"
#include "editor/language/captions.h"

#include <QMainWindow>

#include <array>
#include <map>
#include <memory>

class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolBar;

namespace fotelle {

class AssetPages;
class CaptureController;
class CollageController;
class CanvasView;
class DesignController;
class EditController;
class FileController;
class FilterController;
class HelpController;
class KeyDispatcher;
class LanguagesController;
class LayerController;
class LayersPanelController;
class OutputController;
class ScaleControls;
class TextPage;
class ViewController;
class WallpaperController;

// The editor's main window. It only assembles: the editor state (document,
// history, settings, texts), one controller per menu area, and the widgets
// they act through (menus, tool column, toolbar, side pages, canvas, status
// bar), and connects them. The handlers live in the controllers.
class MainWindow : public QMainWindow, public EditorSurface {
  Q_OBJECT

 public:
  // `programDir` holds the asset library; `settingsPath` the settings file.
  // Messages and questions go to `prompter` when given (tests), else to
  // dialogs over the window; modal dialogs are run by `dialogs` when given
  // (tests answer them from a script), else shown to the user.
  MainWindow(const QString& programDir, const QString& settingsPath, Prompter* prompter = nullptr,
             DialogRunner* dialogs = nullptr);
  ~MainWindow() override;

  // The end of the start-up: opens the project named by the first argument,
  // or offers a new project a second after showing.
  void start(const QStringList& arguments);

  EditorState& state() { return *state_; }
  FileController& files() { return *file_; }
  WallpaperController& wallpaper() { return *wallpaper_; }

  FilterController& filters() { return *filter_; }
  LayersPanelController& layersPanel() { return *layersPanel_; }
  Document& document() { return state_->document(); }
  TUnReDo& history() { return state_->history(); }
  bool isModified() const { return state_->isModified(); }
  const QString& projectPath() const { return state_->projectPath(); }
  QAction* action(ActionId id) const { return actions_.action(id); }
  // The actions (tests put counters in place of their handlers).
  ActionSet& actions() { return actions_; }
  QLabel* savedLabel() const { return savedLabel_; }
  QProgressBar* progressBar() const { return progress_; }
  TextPage* textPage() const { return textPage_; }
  ScaleControls* scaleControls() const { return scaleControls_; }
  OutputController& output() { return *output_; }
  CollageController& collage() { return *collage_; }
  QWidget* pageWidget(SidePage page) const { return pageWidgets_[size_t(page)]; }

  // --- EditorSurface -------------------------------------------------------------
  QWidget* dialogParent() override { return this; }
  CanvasView& canvas() override { return *canvas_; }
  void showPage(SidePage page) override;
  SidePage currentPage() const override;
  QStringList chosenPhotos() const override;
  void rebuildPage(bool fit) override;
  void showPageBuild(const Document::PageBuild& build) override;
  void showLayerScale(int percent) override;
  QWidget* toolbarWidget(ActionId id) override;
  void showProgress(int done, int total) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void buildMenus();
  void buildToolbar();
  void buildToolColumn();
  void showPopupIcons();
  // Widens the tool column and the side panel so the longest captions of
  // the language fit.
  void fitColumns();
  void buildSidePanel();
  // The Save and Print pages' buttons.
  void buildButtonPage(SidePage which, QWidget* page);
  // Makes `button` run the action of `id`, follow its enabled state and show
  // its shortcut in its tooltip, with its own caption `key` / `design`.
  void runAction(QPushButton* button, ActionId id, const char* key, const char* design);
  void buildStatusBar();
  void connectParts();

  std::unique_ptr<EditorState> state_;
  Captions captions_;
  ActionSet actions_;
  ActionIcons icons_;
  FileController* file_ = nullptr;
  EditController* edit_ = nullptr;
  LayerController* layer_ = nullptr;
  DesignController* design_ = nullptr;
  ViewController* view_ = nullptr;
  OutputController* output_ = nullptr;
  LanguagesController* languages_ = nullptr;
  HelpController* help_ = nullptr;
  WallpaperController* wallpaper_ = nullptr;
  CaptureController* capture_ = nullptr;
  CollageController* collage_ = nullptr;

  FilterController* filter_ = nullptr;
  LayersPanelController* layersPanel_ = nullptr;
  KeyDispatcher* keys_ = nullptr;

  QStackedWidget* pages_ = nullptr;
  QWidget* toolColumn_ = nullptr;
  std::array<QWidget*, kSidePageCount> pageWidgets_{};
  QToolBar* toolbar_ = nullptr;
  // The toolbar's item of each action it shows.
  std::map<ActionId, QAction*> toolbarItems_;
  CanvasView* canvas_ = nullptr;
  ScaleControls* scaleControls_ = nullptr;
  TextPage* textPage_ = nullptr;
  AssetPages* assetPages_ = nullptr;
  QLabel* sizeLabel_ = nullptr;
  QLabel* savedLabel_ = nullptr;
  QProgressBar* progress_ = nullptr;
  bool shownOnce_ = false;
};

}  // namespace fotelle
