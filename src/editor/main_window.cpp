#include "editor/main_window.h"

#include "editor/actions/action_icons.h"
#include "editor/actions/key_dispatcher.h"
#include "editor/canvas/canvas_view.h"
#include "editor/canvas/scale_controls.h"
#include "editor/canvas/view_controller.h"
#include "editor/design/collage_controller.h"
#include "editor/design/design_controller.h"
#include "editor/edit_controller.h"
#include "editor/export/output_controller.h"
#include "editor/export/wallpaper_controller.h"
#include "editor/filters/filter_controller.h"
#include "editor/help/help_controller.h"
#include "editor/language/captions.h"
#include "editor/language/languages_controller.h"
#include "editor/layers/layer_controller.h"
#include "editor/layers/layers_panel_controller.h"
#include "editor/pages/asset_pages.h"
#include "editor/pages/photo_page.h"
#include "editor/pages/text_page.h"
#include "editor/project/file_controller.h"
#include "editor/webcam/capture_controller.h"

#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace fotelle {

namespace {

const QColor kPanelColour(230, 231, 233);

// The side pages in the book's order, by the caption each is named with,
// with the key of the title each shows.
const struct {
  SidePage page;
  // The page's name for lookups and its object name. It need not match the title: "SubFrame" is
  // the caption of the page titled with the key "Sub Frame".
  const char* caption;
  const char* titleKey;
} kPages[] = {{SidePage::ImportPhoto, "Import Photo", "Import Photo"},
              {SidePage::Mask, "Mask", "Mask"},
              {SidePage::SubFrame, "SubFrame", "Sub Frame"},
              {SidePage::Save, "Save", "Save"},
              {SidePage::Clipart, "Clipart", "Clip Art"},
              {SidePage::Text, "Text", "Text"},
              {SidePage::Print, "Print", "Print"},
              {SidePage::Frame, "Frame", "Frame"},
              {SidePage::Filter, "Filter", "Filter"},
              {SidePage::FilterParameter, "Filter Parameter", "Filter Parameter"},
              {SidePage::Collage, "Collage", "Make Collage"}};
static_assert(std::size(kPages) == kSidePageCount);

// Room a push button needs around its caption (frame and padding of the style).
constexpr int kToolButtonWidth = 98;
// The least width of the side pages; fitColumns widens them when a caption of the Save or Print
// page needs more.
constexpr int kSidePanelWidth = 194;

// A child widget does not fill its own background by default, so without the auto fill the palette
// colour would not show.
void paintPanel(QWidget* panel) {
  panel->setAutoFillBackground(true);
  QPalette palette = panel->palette();
  palette.setColor(QPalette::Window, kPanelColour);
  panel->setPalette(palette);
}

// A control of an action is enabled with it. An action hidden from its menu
// (Save as Template before the authoring text) still runs from its button.
template <class Control>
void followEnabled(Control* control, QAction* action) {
  const auto follow = [control, action] {
    control->setEnabled(action->isEnabled() || !action->isVisible());
  };
  follow();
  QObject::connect(action, &QAction::changed, control, follow);
}

}  // namespace

MainWindow::MainWindow(const QString& programDir, const QString& settingsPath, Prompter* prompter,
                       DialogRunner* dialogs)
    : state_(std::make_unique<EditorState>(programDir, settingsPath, prompter, dialogs)),
      captions_(state_->texts()),
      actions_(this, captions_),
      icons_(programDir) {
  state_->setDialogParent(this);
  file_ = new FileController(*state_, actions_, *this, this);
  edit_ = new EditController(*state_, actions_, *this, this);
  layer_ = new LayerController(*state_, actions_, *this, this);
  design_ = new DesignController(*state_, actions_, *this, this);
  capture_ = new CaptureController(*state_, actions_, *this, this);
  view_ = new ViewController(*state_, actions_, *this, this);
  output_ = new OutputController(*state_, actions_, *this, this);
  wallpaper_ = new WallpaperController(*state_, actions_, *this, this);
  languages_ = new LanguagesController(*state_, actions_, *this, this);
  help_ = new HelpController(*state_, actions_, *this, this);
  filter_ = new FilterController(*state_, actions_, *this, this);
  layersPanel_ = new LayersPanelController(*state_, actions_, *this, this);
  collage_ = new CollageController(*state_, actions_, *this, this);
  icons_.apply(actions_);

  buildMenus();
  buildToolbar();
  auto* central = new QWidget(this);
  auto* row = new QHBoxLayout(central);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  setCentralWidget(central);
  buildToolColumn();
  buildSidePanel();
  filter_->buildPages(pageWidget(SidePage::Filter), pageWidget(SidePage::FilterParameter),
                      captions_);
  collage_->buildPage(pageWidget(SidePage::Collage), captions_);
  // After the captions of both columns, so it measures the language's texts.
  captions_.addCustom(toolColumn_, [this] { fitColumns(); });
  canvas_ = new CanvasView(*state_, central);
  canvas_->cameraPresent = [this] { return capture_->cameraPresent(); };
  // Its accessible name follows the language ("Canvas" is a filter's name too).
  captions_.addCustom(canvas_, [this] { canvas_->setAccessibleName(state_->text("Canvas")); });
  showPopupIcons();
  row->addWidget(canvas_, 1);
  design_->captionCanvasMenu();
  buildStatusBar();
  view_->applySnapping();
  addDockWidget(Qt::RightDockWidgetArea, layersPanel_->buildDock(this, captions_));
  assetPages_ = new AssetPages(programDir, state_->settings(), state_->texts(), state_->prompter(),
                               pageWidgets_, this);
  connect(assetPages_, &AssetPages::assetChosen, canvas_, &CanvasView::placeAsset);
  // Make Collage follows the photos chosen in the browser, and is its pop-up's.
  if (PhotoPage* photos = assetPages_->photoPage()) {
    photos->setPopupActions({actions_.action(ActionId::MakeCollage)});
    connect(photos, &PhotoPage::chosenPhotosChanged, collage_, &CollageController::updateEnabled);
  }
  collage_->updateEnabled();
  // The category lists and the Customize buttons follow the language.
  captions_.addCustom(assetPages_, [this] { assetPages_->applyLanguage(); });
  keys_ = new KeyDispatcher(this, canvas_, actions_, state_->document(), this);
  // After a dialog the keyboard is the canvas's again, so Ctrl+Z and the
  // arrows act on the page at once.
  state_->dialogs().setFocusTarget(canvas_);
  connectParts();

  setAcceptDrops(true);
  setWindowTitle(file_->title());
  showPage(SidePage::ImportPhoto);
  resize(1280, 800);
}

// Left to Qt's parent ownership, these parts would go only after the members they use. The key
// dispatcher and the asset pages were both given the canvas, so the canvas is the last of the
// three. Clearing canvas_ keeps the null tests in resizeEvent and fitColumns truthful during the
// rest of the teardown.
MainWindow::~MainWindow() {
  delete keys_;
  keys_ = nullptr;
  // The asset pages watch the side pages; the canvas watches the document:
  // they go before the state.
  delete assetPages_;
  assetPages_ = nullptr;
  delete canvas_;
  canvas_ = nullptr;
}

void MainWindow::start(const QStringList& arguments) {
  file_->start(arguments);
}

// --- layout ------------------------------------------------------------------------

void MainWindow::buildMenus() {
  std::map<MainMenu, QMenu*> menus;
  for (MainMenu which : kMainMenus) {
    const MenuTitle title = menuTitle(which);
    QMenu* menu = menuBar()->addMenu(title.design);
    captions_.add(menu, title.key, title.design);
    menus[which] = menu;
  }
  for (const ActionEntry& e : actionTable()) {
    if (e.menu == MainMenu::None) continue;
    QMenu* menu = menus.at(e.menu);
    if (e.separatorBefore) menu->addSeparator();
    menu->addAction(actions_.action(e.id));
  }
  // The recent projects, listed afresh each time the submenu opens.
  QMenu* file = menus.at(MainMenu::File);
  auto* recent = new QMenu("Open &Recent", file);
  recent->setObjectName("OpenRecentMenu");
  recent->setIcon(icons_.iconOf(ActionId::OpenProject));
  captions_.add(recent, "Open Recent", "Open &Recent");
  file->insertMenu(actions_.action(ActionId::SaveAsImage), recent);
  connect(recent, &QMenu::aboutToShow, file_, [this, recent] { file_->fillRecentMenu(*recent); });
  // A camera plugged in or out since the last look.
  connect(menus.at(MainMenu::Design), &QMenu::aboutToShow, capture_,
          &CaptureController::showCameraEntries);
  languages_->fillMenu(menus.at(MainMenu::Languages));
}

void MainWindow::buildToolbar() {
  QToolBar* bar = addToolBar("Tools");
  toolbar_ = bar;
  bar->setObjectName("Toolbar");
  bar->setMovable(false);
  bar->setFixedHeight(35);
  bar->setIconSize(QSize(20, 20));
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // Each button runs a menu action and follows its enabled state.
  for (const ControlEntry& c : toolbar()) {
    const ActionId id = std::get<ActionId>(c.runs);
    QAction* target = actions_.action(id);
    QAction* a = bar->addAction(c.design);
    a->setObjectName(QString::fromLatin1(actionEntry(id).name) + "Button");
    a->setIcon(target->icon());
    captions_.addWithToolTip(a, c.key, c.design, shownShortcut(id));
    followEnabled(a, target);
    connect(a, &QAction::triggered, target, &QAction::trigger);
    toolbarItems_[id] = a;
  }
  QAction* more = bar->addAction("More...");
  more->setObjectName("MoreButton");
  more->setIcon(icons_.icon(ActionIcons::kMoreIcon));
  captions_.add(more, "More...", "More...");
  connect(more, &QAction::triggered, this, [this, bar, more] {
    QMenu menu(this);
    for (ActionId id : moreMenu()) menu.addAction(actions_.action(id));
    QWidget* w = bar->widgetForAction(more);
    menu.exec(w ? w->mapToGlobal(QPoint(0, w->height())) : QCursor::pos());
  });
}

void MainWindow::runAction(QPushButton* button, ActionId id, const char* key, const char* design) {
  QAction* a = actions_.action(id);
  followEnabled(button, a);
  connect(button, &QPushButton::clicked, a, &QAction::trigger);
  captions_.addWithToolTip(button, key, design, shownShortcut(id));
}

void MainWindow::buildToolColumn() {
  auto* column = new QWidget(centralWidget());
  column->setObjectName("ToolColumn");
  toolColumn_ = column;
  column->setFixedWidth(kToolButtonWidth + 5);
  paintPanel(column);
  auto* stack = new QVBoxLayout(column);
  stack->setContentsMargins(2, 4, 2, 4);
  stack->setSpacing(2);
  // A button runs an action (and follows its enabled state) or shows a page,
  // with an icon beside its caption.
  for (const ControlEntry& c : toolColumn()) {
    if (c.gapBefore) stack->addSpacing(12);
    auto* b = new QPushButton(c.design, column);
    b->setFixedSize(kToolButtonWidth, 33);
    b->setIconSize(QSize(20, 20));
    QFont small = b->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    b->setFont(small);
    if (const auto* page = std::get_if<SidePage>(&c.runs)) {
      b->setIcon(c.iconOf ? icons_.iconOf(*c.iconOf) : QIcon());
      connect(b, &QPushButton::clicked, this, [this, which = *page] { showPage(which); });
      captions_.add(b, c.key, c.design);
    } else {
      const ActionId id = std::get<ActionId>(c.runs);
      b->setIcon(icons_.iconOf(id));
      runAction(b, id, c.key, c.design);
    }
    // The webcam's button is hidden, as the window's design has it (so is
    // the menu item until a camera is there).
    if (c.hidden) b->setVisible(false);
    stack->addWidget(b);
  }
  stack->addStretch(1);
  static_cast<QHBoxLayout*>(centralWidget()->layout())->addWidget(column);
}

// The canvas's pop-up menu shows the icons of the actions its items run.
void MainWindow::showPopupIcons() {
  for (QAction* item : canvas_->popupMenu()->actions()) {
    if (item->menu() != nullptr) item->setIcon(icons_.icon(ActionIcons::kLayerMenuIcon));
  }
  for (int c = 0; c <= int(CanvasView::Command::Unlock); ++c) {
    const auto command = CanvasView::Command(c);
    if (QAction* item = canvas_->action(command)) {
      item->setIcon(icons_.iconOf(DesignController::actionOf(command)));
    }
  }
}

void MainWindow::fitColumns() {
  const QList<QPushButton*> buttons =
      toolColumn_->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly);
  // A button's size hint holds its caption and the icon beside it.
  int width = kToolButtonWidth;
  for (QPushButton* b : buttons) width = std::max(width, b->sizeHint().width());
  for (QPushButton* b : buttons) b->setFixedWidth(width);
  const bool columnChanged = toolColumn_->width() != width + 5;
  toolColumn_->setFixedWidth(width + 5);

  // The side panel likewise fits the buttons of the Save and Print pages.
  int panel = kSidePanelWidth;
  for (SidePage which : {SidePage::Save, SidePage::Print}) {
    QWidget* page = pageWidget(which);
    const QMargins margins = page->layout()->contentsMargins();
    for (QPushButton* b : page->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
      panel = std::max(panel, b->sizeHint().width() + margins.left() + margins.right());
  }
  const bool changed = columnChanged || pages_->width() != panel;
  pages_->setFixedWidth(panel);
  // A language with longer captions narrows the canvas: the page is fitted
  // into what is left, once the columns have their new widths (the page
  // picture itself stays, its background is not read again).
  if (changed && canvas_ != nullptr && isVisible()) {
    centralWidget()->layout()->activate();
    canvas_->resetGestures();
    Document::PageBuild build;
    build.sizeLabel = sizeLabel_->text();
    build.fitPercent = state_->document().FitView(canvas_->viewport()->size());
    showPageBuild(build);
  }
}

void MainWindow::buildSidePanel() {
  pages_ = new QStackedWidget(centralWidget());
  pages_->setFixedWidth(kSidePanelWidth);
  paintPanel(pages_);
  for (const auto& entry : kPages) {
    auto* page = new QWidget(pages_);
    page->setObjectName(entry.caption);
    auto* layout = new QVBoxLayout(page);
    auto* title = new QLabel(page);
    const char* key = entry.titleKey;
    captions_.addCustom(title, [this, title, key] {
      const QString text = state_->text(key);
      title->setText(QString("<b>%1</b>").arg(text.toHtmlEscaped()));
      title->setAccessibleName(text);
    });
    layout->addWidget(title);
    switch (entry.page) {
      case SidePage::Save:
      case SidePage::Print:
        buildButtonPage(entry.page, page);
        break;
      case SidePage::Text:
        textPage_ = new TextPage(state_->context(), state_->textState(), state_->programDir(),
                                 state_->settings().AuthoringAccessText, state_->dialogs(), page);
        textPage_->addCaptions(captions_, state_->texts());
        layout->addWidget(textPage_, 1);
        break;
      case SidePage::Filter:
      case SidePage::FilterParameter:
      case SidePage::Collage:
        break;  // the filter and collage controllers fill their pages
      default:
        layout->addStretch(1);
        break;
    }
    pages_->addWidget(page);
    pageWidgets_[size_t(entry.page)] = page;
  }
  static_cast<QHBoxLayout*>(centralWidget()->layout())->addWidget(pages_);
}

void MainWindow::buildButtonPage(SidePage which, QWidget* page) {
  auto* layout = static_cast<QVBoxLayout*>(page->layout());
  for (const ControlEntry& c : pageButtons(which)) {
    auto* b = new QPushButton(c.design, page);
    b->setMinimumHeight(40);
    runAction(b, std::get<ActionId>(c.runs), c.key, c.design);
    if (c.hidden) b->setVisible(false);
    layout->addWidget(b);
  }
  layout->addStretch(1);
}

void MainWindow::buildStatusBar() {
  sizeLabel_ = new QLabel(statusBar());
  savedLabel_ = new QLabel(statusBar());
  progress_ = new QProgressBar(statusBar());
  progress_->setFixedWidth(160);
  progress_->setMaximumHeight(16);
  progress_->hide();
  statusBar()->addWidget(sizeLabel_);
  statusBar()->addWidget(savedLabel_);
  statusBar()->addWidget(progress_);
  scaleControls_ = new ScaleControls(state_->context(), *canvas_, statusBar());
  statusBar()->addPermanentWidget(scaleControls_);
  // "Image:" and "Page:" are the "Image" and "Page" texts with a colon.
  const auto colonCaption = [this](QLabel* label, const QString& key) {
    captions_.addCustom(label, [this, label, key] {
      label->setText(state_->text(key) + ":");
      label->setAccessibleName(label->text());
    });
  };
  colonCaption(scaleControls_->layerCaption(), "Image");
  colonCaption(scaleControls_->pageCaption(), "Page");
  statusBar()->setFixedHeight(26);
  // The size label keeps its numbers and follows the language's word.
  captions_.addCustom(sizeLabel_, [this] {
    // Only the part before the first colon is replaced. For "Size: 10 x 15" the colon is at 4, and
    // the new word is put before ": 10 x 15". A label without a colon, such as the empty one
    // before the first page build, is left alone.
    const QString size = sizeLabel_->text();
    const int colon = size.indexOf(':');
    if (colon >= 0) sizeLabel_->setText(state_->text("Size") + size.mid(colon));
  });
}

void MainWindow::connectParts() {
  EditorState& s = *state_;
  connect(&s, &EditorState::languageChanged, this, [this] { captions_.apply(); });
  connect(&s, &EditorState::pageSettingsRestored, this, [this] { rebuildPage(true); });
  // The saved-state label follows the saved state and the language; a page
  // that was never saved and holds no change has nothing to tell.
  const auto showSaved = [this] {
    const bool neverSaved = state_->projectPath().isEmpty();
    savedLabel_->setText(state_->isModified() ? state_->text("Unsaved")
                         : neverSaved         ? QString()
                                              : state_->text("Saved"));
    savedLabel_->setAccessibleName(savedLabel_->text());
  };
  captions_.addCustom(savedLabel_, showSaved);
  connect(&s, &EditorState::modifiedChanged, this, showSaved);
  connect(file_, &FileController::titleChanged, this, &QWidget::setWindowTitle);
  connect(file_, &FileController::titleChanged, this, showSaved);
  // What the last save, export or refused drag did, for a while.
  connect(&s, &EditorState::statusShown, this,
          [this](const QString& message) { statusBar()->showMessage(message, 8000); });
  // A change after a save makes "Project saved" stale: the labels show again.
  connect(&s, &EditorState::modifiedChanged, this, [this](bool modified) {
    if (modified) statusBar()->clearMessage();
  });
  connect(&s, &EditorState::progressed, this, &MainWindow::showProgress);

  // The Text page shows what undo, redo and resizes made of its layer.
  connect(&s, &EditorState::textShown, textPage_, &TextPage::refresh);
  connect(&s, &EditorState::fontSizeShown, textPage_, &TextPage::refresh);
  connect(&s, &EditorState::textPlacementShown, textPage_, &TextPage::refresh);
  connect(textPage_, &TextPage::layerScaleShown, scaleControls_, &ScaleControls::showLayerScale);
  connect(textPage_, &TextPage::shadowDialogRequested, design_, &DesignController::shadowDialog);
  connect(textPage_, &TextPage::authoringUnlocked, this,
          [this] { actions_.action(ActionId::SaveAsTemplate)->setVisible(true); });
  connect(edit_, &EditController::stepApplied, design_, &DesignController::refresh);

  connect(canvas_, &CanvasView::commandRequested, design_, &DesignController::runCanvasCommand);
  // The side pages follow a layer pressed on the canvas or chosen in the
  // layers panel.
  const auto followLayer = [this](TNewRotLayer* layer) {
    if (layer && layer->Kind == lkText) textPage_->loadFromLayer(*layer);
    design_->followSelection(layer);
    filter_->followPhoto(layer);
  };
  connect(canvas_, &CanvasView::layerPressed, this, followLayer);
  connect(layersPanel_, &LayersPanelController::layerChosen, this, followLayer);
  connect(canvas_, &CanvasView::frameDoubleClicked, design_, &DesignController::choosePictureFor);
  connect(canvas_, &CanvasView::projectFileDropped, file_, &FileController::openDropped);
  connect(canvas_, &CanvasView::photosDropped, collage_, &CollageController::offer);
  connect(canvas_, &CanvasView::layersRebuilt, this, &MainWindow::showProgress);
}

// --- EditorSurface -------------------------------------------------------------------

void MainWindow::showPage(SidePage page) {
  pages_->setCurrentWidget(pageWidget(page));
  if (page == SidePage::Text) textPage_->prepareToShow();
}

QStringList MainWindow::chosenPhotos() const {
  const PhotoPage* photos = assetPages_ != nullptr ? assetPages_->photoPage() : nullptr;
  return photos != nullptr ? photos->chosenPhotos() : QStringList();
}

SidePage MainWindow::currentPage() const {
  const auto* shown = std::find(pageWidgets_.begin(), pageWidgets_.end(), pages_->currentWidget());
  return SidePage(shown - pageWidgets_.begin());
}

void MainWindow::rebuildPage(bool fit) {
  canvas_->resetGestures();
  // The document does the rebuilding and returns what the window has to show; with the canvas's
  // present size it can fit the page when `fit` is set.
  showPageBuild(state_->document().RebuildPage(fit, canvas_->viewport()->size(), state_->prompter(),
                                               state_->text("Size")));
}

void MainWindow::showPageBuild(const Document::PageBuild& build) {
  sizeLabel_->setText(build.sizeLabel);
  canvas_->syncView();
  // Without a fit percentage the page scale control keeps its value.
  if (build.fitPercent) scaleControls_->showPageScale(*build.fitPercent);
  canvas_->viewport()->update();
}

void MainWindow::showLayerScale(int percent) {
  scaleControls_->showLayerScale(percent);
}

QWidget* MainWindow::toolbarWidget(ActionId id) {
  const auto item = toolbarItems_.find(id);
  if (item == toolbarItems_.end()) return nullptr;
  return toolbar_->widgetForAction(item->second);
}

void MainWindow::showProgress(int done, int total) {
  // The bar goes away only through a call that lands here: 3 of 10 shows it, 10 of 10 hides it,
  // and so does a total of 0. Work that reports progress must therefore finish with done equal to
  // total.
  if (total <= 0 || done >= total) {
    progress_->hide();
    return;
  }
  progress_->setRange(0, total);
  progress_->setValue(done);
  progress_->show();
  // Shown while the interface thread works, so paint it now.
  progress_->repaint();
}

// --- window events -------------------------------------------------------------------

void MainWindow::closeEvent(QCloseEvent* event) {
  // The question comes first because it can keep the window open; closing() runs only once the
  // close is certain.
  if (!file_->mayClose()) {
    event->ignore();
    return;
  }
  file_->closing();
  event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Accepts a drag with any file or link in it; whether it holds a project is decided at the drop.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QString project = DroppedProjectFile(event->mimeData()->urls());
  // A drop without a project file is left unaccepted and changes nothing.
  if (project.isEmpty()) return;
  event->acceptProposedAction();
  file_->openDropped(project);
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Qt sends a show event again after the window was hidden, and the first fitting must not be
  // repeated then.
  if (shownOnce_) return;
  shownOnce_ = true;
  // The page is fitted into the canvas once the window has its real size.
  QTimer::singleShot(0, this, [this] {
    // Runs on a later turn of the event loop, when the document may already hold layers; such a
    // page is left as it is.
    if (state_->document().Layers.count() == 0) rebuildPage(true);
  });
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // The viewport's size is passed on, not the window's, since the columns, bars and dock take
  // their share of the window.
  if (canvas_) state_->setCanvasSize(canvas_->viewport()->size());
}

}  // namespace fotelle
