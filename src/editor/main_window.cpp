#include "editor/main_window.h"

#include "commands/canvas_gestures.h"
#include "commands/placing.h"
#include "core/rot_rubberband_layer.h"
#include "core/selection.h"
#include "editor/asset_pages.h"
#include "editor/canvas_view.h"
#include "editor/program_info.h"
#include "editor/scale_controls.h"
#include "editor/text_page.h"
#include "editor/transparency_popup.h"

#include <QAbstractButton>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace fotelle {

namespace {

const QColor kPanelColour(230, 231, 233);

// The side pages, by caption (the book switches by caption, ignoring case).
const char* const kPageCaptions[] = {
    "Import Photo", "Mask",  "SubFrame", "Save",   "Clipart",
    "Text",         "Print", "Frame",    "Filter", "Filter Parameter"};

}  // namespace

MainWindow::MainWindow(const QString& programDir, const QString& settingsPath, Prompter* prompter,
                       QWidget* parent)
    : QMainWindow(parent),
      programDir_(programDir),
      settingsPath_(settingsPath),
      prompter_(prompter ? *prompter : dialogPrompter_) {
  settings_ = LoadSettings(settingsPath_, programDir_);
  languages_ = ScanLanguages(programDir_);
  texts_ = Translator(programDir_, languages_.files, settings_.LanguageIndex);
  document_.Settings = settings_.Page;
  document_.Selection.marks = SelectionMarks::load(programDir_);
  fileHead_ = defaultFileHead();

  buildMenus();
  buildToolbar();
  auto* central = new QWidget(this);
  auto* row = new QHBoxLayout(central);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  setCentralWidget(central);
  buildToolColumn();
  buildSidePanel();
  canvas_ = new CanvasView(context_, clipboard_, central);
  row->addWidget(canvas_, 1);
  buildStatusBar();
  connectCanvas();
  assetPages_ = new AssetPages(context_, *canvas_, programDir_, settings_, texts_, prompter_,
                               pageByCaption_, this);

  qApp->installEventFilter(this);
  setAcceptDrops(true);
  EnableUndo(false);
  EnableRedo(false);
  SetModified(false);
  updateTitle();
  showPage("Import Photo");
  resize(1280, 800);
}

MainWindow::~MainWindow() {
  qApp->removeEventFilter(this);
  // The asset pages watch the side pages and the canvas; the canvas watches the
  // document: they go first.
  delete assetPages_;
  assetPages_ = nullptr;
  delete canvas_;
  canvas_ = nullptr;
  document_.Layers.onChanged = nullptr;
  settings_.Page = document_.Settings;
  SaveSettings(settingsPath_, settings_);
}

QString MainWindow::baseCaption() {
  return QString("%1 %2").arg(QString::fromUtf8(ProgramTitle), QString::fromUtf8(VersionText));
}

QAction* MainWindow::action(const QString& name) const {
  return actions_.value(name, nullptr);
}

// --- layout ------------------------------------------------------------------------

QAction* MainWindow::makeAction(const QString& name, const QString& caption, const QString& keys,
                                const std::function<void()>& handler, const QString& textKey) {
  auto* a = new QAction(caption, this);
  a->setObjectName(name);
  if (handler) {
    connect(a, &QAction::triggered, this, handler);
  } else {
    a->setEnabled(false);  // comes with a later part of the editor
  }
  actions_.insert(name, a);
  registerText(a, textKey, caption, keys);
  return a;
}

void MainWindow::registerText(QObject* target, const QString& key, const QString& design,
                              const QString& shortcut) {
  translatable_.push_back({target, key, design, shortcut});
  applyText(translatable_.back());
}

void MainWindow::applyText(const TranslatableText& t) {
  if (!t.target) return;
  // Without a key a caption keeps its design text; the shortcut is shown
  // after a tab: the keys are handled once, by the window's key handling.
  QString text = t.key.isEmpty() ? t.design : texts_.text(t.key, t.design);
  if (!t.shortcut.isEmpty()) text += "\t" + t.shortcut;
  if (auto* a = qobject_cast<QAction*>(t.target)) {
    a->setText(text);
  } else if (auto* m = qobject_cast<QMenu*>(t.target)) {
    m->setTitle(text);
  } else if (auto* b = qobject_cast<QAbstractButton*>(t.target)) {
    b->setText(text);
  } else if (auto* l = qobject_cast<QLabel*>(t.target)) {
    l->setText(text);
  }
}

QMenu* MainWindow::addMenu(const QString& key, const QString& design) {
  QMenu* menu = menuBar()->addMenu(design);
  registerText(menu, key, design);
  return menu;
}

void MainWindow::buildMenus() {
  const auto none = std::function<void()>();
  QMenu* file = addMenu("File", "&File");
  file->addAction(makeAction(
      "NewProject", "&New Project", "Ctrl+N", [this] { NewProject(); }, "New Project"));
  file->addAction(makeAction(
      "OpenProject", "&Open Project", {}, [this] { OpenProjectCommand(); }, "Open Project"));
  file->addAction(makeAction(
      "SaveAsImage", "Save as &Image", {}, [this] { SaveAsImageCommand(); }, "Save as Image"));
  file->addAction(
      makeAction("SaveAsWallpaper", "Save as &Wallpaper", {}, none, "Save as Wallpaper"));
  file->addAction(makeAction(
      "SaveProject", "Save Pro&ject", "Ctrl+S", [this] { SaveProjectCommand(); }, "Save Project"));
  file->addAction(makeAction(
      "SaveProjectAs", "Save Project As...", {}, [this] { SaveProjectAsCommand(); },
      "Save Project As..."));
  QAction* saveTemplate = makeAction(
      "SaveAsTemplate", "Save as &Template", {}, [this] { SaveAsTemplateCommand(); },
      "Save as Template");
  saveTemplate->setVisible(false);  // shown by the authoring access text
  file->addAction(saveTemplate);
  file->addSeparator();
  file->addAction(makeAction("PaperSettings", "Paper &Settings...", {}, none));
  file->addAction(makeAction("PrintPreview", "Print Pre&view...", {}, none));
  file->addAction(makeAction("Print", "&Print", {}, none));
  file->addSeparator();
  file->addAction(makeAction(
      "Exit", "E&xit", {}, [this] { exitProgram(); }, "Exit"));

  QMenu* edit = addMenu("Edit", "&Edit");
  edit->addAction(makeAction(
      "Undo", "&UnDo", "Ctrl+Z", [this] { undo(); }, "UnDo"));
  edit->addAction(makeAction(
      "Redo", "&ReDo", "Ctrl+R", [this] { redo(); }, "ReDo"));
  edit->addSeparator();
  edit->addAction(makeAction(
      "Cut", "C&ut", "Ctrl+X", [this] { cut(); }, "Cut"));
  edit->addAction(makeAction(
      "Copy", "&Copy", "Ctrl+C", [this] { copy(); }, "Copy"));
  edit->addAction(makeAction(
      "Paste", "&Paste", "Ctrl+V", [this] { paste(); }, "Paste"));
  edit->addAction(makeAction(
      "Delete", "&Delete", "Del", [this] { deleteLayers(); }, "Delete"));
  edit->addAction(makeAction(
      "SelectAll", "Select &All", "Ctrl+A", [this] { selectAll(); }, "Select All"));
  edit->addSeparator();
  edit->addAction(makeAction(
      "FlipH", "Flip &Horizontally", "Ctrl+H", [this] { flipHorizontally(); },
      "Flip Horizontally"));
  edit->addAction(makeAction(
      "FlipV", "Flip &Vertically", "Ctrl+F", [this] { flipVertically(); }, "Flip Vertically"));
  edit->addSeparator();
  edit->addAction(makeAction(
      "ImageSettings", "Image &Settings", {}, [this] { imageSettings(); }, "Settings"));

  QMenu* design = addMenu("Design", "&Design");
  design->addAction(makeAction(
      "AddPhoto", "Add &Photo", {}, [this] { showPage("Import Photo"); }, "Add Photo"));
  QAction* webcam = makeAction("AddWebCam", "Add Photo From &WebCam", {}, none);
  webcam->setVisible(false);
  design->addAction(webcam);
  design->addAction(makeAction(
      "AddClipart", "Add &Clipart", {}, [this] { showPage("Clipart"); }, "Add Clipart"));
  design->addAction(makeAction(
      "AddText", "Add &Text", {}, [this] { showPage("Text"); }, "Add Text"));
  design->addSeparator();
  design->addAction(makeAction("Mask", "&Mask", {}, [this] { showPage("Mask"); }));
  design->addAction(makeAction("DelMask", "&Del Mask", {}, [this] { deleteMask(); }));
  design->addAction(makeAction("SubFrame", "&SubFrame", {}, [this] { showPage("SubFrame"); }));
  design->addAction(makeAction("DelSubFrame", "&Del SubFrame", {}, [this] { deleteSubFrame(); }));
  design->addAction(makeAction("Frame", "&Frame", {}, [this] { showPage("Frame"); }));
  design->addAction(makeAction("DelFrame", "&Del Frame", {}, [this] { deleteFrame(); }));
  design->addSeparator();
  design->addAction(makeAction("Shadow", "&Shadow", {}, [this] { shadowDialog(); }));
  design->addAction(makeAction(
      "DelShadow", "&Del Shadow", {}, [this] { deleteShadow(); }, "Delete Shadow"));
  design->addAction(makeAction("Transparent", "Trans&parent", {}, [this] { transparency(); }));
  design->addAction(makeAction("Crop", "&Crop", {}, [this] { crop(); }));
  design->addSeparator();
  design->addAction(makeAction("ZoomIn", "Zoom &In", "Ctrl+I", [this] { zoomIn(); }));
  design->addAction(makeAction("ZoomOut", "Zoom &Out", "Ctrl+O", [this] { zoomOut(); }));

  QMenu* view = addMenu("View", "&View");
  view->addAction(makeAction("Preview", "&Preview", "Ctrl+P", none));

  QMenu* layer = addMenu("Layer", "&Layer");
  layer->addAction(makeAction(
      "SendToFront", "Send to &Front", {}, [this] { sendToFront(); }, "Send to Front"));
  layer->addAction(makeAction(
      "SendToBack", "Send to &Back", {}, [this] { sendToBack(); }, "Send to Back"));
  layer->addAction(makeAction(
      "LayerTop", "Layer &Top", {}, [this] { layerTop(); }, "Layer Top"));
  layer->addAction(makeAction(
      "LayerBottom", "Layer B&ottom", {}, [this] { layerBottom(); }, "Layer Bottom"));
  layer->addSeparator();
  layer->addAction(makeAction(
      "Lock", "Lock", {}, [this] { lock(); }, "Lock"));
  layer->addAction(makeAction(
      "Unlock", "UnLock", {}, [this] { unlock(); }, "UnLock"));
  makeAction(
      "Rotate90", "Rotate90", {}, [this] { rotate90(); }, "Rotate90");

  languagesMenu_ = addMenu("", "Languages");
  buildLanguagesMenu();

  QMenu* help = addMenu("Help", "&Help");
  help->addAction(makeAction(
      "HelpContents", "Help &Contents", "F1", [this] { helpContents(); }, "Help Contents"));
  help->addAction(makeAction("DownloadTemplates", "Download More &Templates", {}, none,
                             "**Download More Templates**"));
  QAction* updates = makeAction("CheckUpdates", "Check For &Updates", {}, none);
  updates->setVisible(false);
  help->addAction(updates);
  help->addAction(makeAction(
      "About", "&About...", {}, [this] { about(); }, "About..."));
}

void MainWindow::buildLanguagesMenu() {
  auto* group = new QActionGroup(this);
  QAction* english = makeAction("English", "&English", {}, [this] { applyLanguage(-1); });
  english->setCheckable(true);
  english->setChecked(texts_.index() < 0);
  group->addAction(english);
  languagesMenu_->addAction(english);
  languagesMenu_->addSeparator();
  for (const LanguageMenuItem& item : languages_.menu) {
    auto* a = new QAction(item.caption, this);
    a->setCheckable(true);
    a->setChecked(item.index == texts_.index());
    const int index = item.index;
    connect(a, &QAction::triggered, this, [this, index] { applyLanguage(index); });
    group->addAction(a);
    languagesMenu_->addAction(a);
  }
  languagesMenu_->addSeparator();
  languagesMenu_->addAction(
      makeAction("MoreLanguages", "&More Languages...", {}, {}, "More Languages"));
}

void MainWindow::applyLanguage(int index) {
  texts_ = Translator(programDir_, languages_.files, index);
  settings_.LanguageIndex = texts_.index();
  for (const TranslatableText& t : translatable_) applyText(t);
  if (transparency_) transparency_->applyTexts(texts_);
  if (assetPages_) assetPages_->applyLanguage();
  SetModified(modified_);
  if (projectPath_.isEmpty()) setWindowTitle(baseCaption() + " - " + texts_.text("Untitled"));
  const QString size = sizeLabel_->text();
  const int colon = size.indexOf(':');
  if (colon >= 0) sizeLabel_->setText(texts_.text("Size") + size.mid(colon));
  // Placeholders show their hint in the language.
  bool placeholders = false;
  for (int i = 0; i < document_.Layers.count(); ++i) {
    TNewRotLayer* l = document_.Layers.contentAt(i);
    if (l == nullptr || l->Kind != lkPlaceholder) continue;
    l->HintLine1 = texts_.text("Double Click or");
    l->HintLine2 = texts_.text("Drag Photo Here.");
    placeholders = true;
  }
  if (placeholders) repaintCanvas();
}

void MainWindow::buildToolbar() {
  QToolBar* bar = addToolBar("Tools");
  bar->setMovable(false);
  bar->setFixedHeight(35);
  // Each button runs a menu action and follows its enabled state.
  const auto button = [&](const QString& key, const QString& actionName) {
    QAction* a = bar->addAction(key);
    a->setObjectName(actionName + "Button");
    registerText(a, key, key);
    if (QAction* target = actions_.value(actionName)) {
      a->setEnabled(target->isEnabled());
      connect(a, &QAction::triggered, target, &QAction::trigger);
      connect(target, &QAction::enabledChanged, a, &QAction::setEnabled);
    }
  };
  button("Undo", "Undo");
  button("Redo", "Redo");
  button("Shadow", "Shadow");
  button("Transparent", "Transparent");
  button("Crop", "Crop");
  button("Zoom In", "ZoomIn");
  button("Zoom Out", "ZoomOut");
  button("Preview", "Preview");
  QAction* more = bar->addAction("More...");
  registerText(more, "More...", "More...");
  connect(more, &QAction::triggered, this, [this, bar, more] {
    QMenu menu(this);
    menu.addAction(actions_["FlipH"]);
    menu.addAction(actions_["FlipV"]);
    QWidget* w = bar->widgetForAction(more);
    menu.exec(w ? w->mapToGlobal(QPoint(0, w->height())) : QCursor::pos());
  });
}

void MainWindow::buildToolColumn() {
  auto* column = new QWidget(centralWidget());
  column->setFixedWidth(103);
  column->setAutoFillBackground(true);
  QPalette palette = column->palette();
  palette.setColor(QPalette::Window, kPanelColour);
  column->setPalette(palette);
  auto* stack = new QVBoxLayout(column);
  stack->setContentsMargins(2, 4, 2, 4);
  stack->setSpacing(2);
  const auto button = [&](const QString& key, const QString& design,
                          const std::function<void()>& run) {
    auto* b = new QPushButton(design, column);
    b->setFixedSize(98, 33);
    QFont small = b->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    b->setFont(small);
    if (run) {
      connect(b, &QPushButton::clicked, this, run);
    } else {
      b->setEnabled(false);  // comes with a later part of the editor
    }
    registerText(b, key, design);
    stack->addWidget(b);
  };
  button("New", "New", [this] { NewProject(); });
  button("Open", "Open", [this] { OpenProjectCommand(); });
  button("Save", "Save", [this] { showPage("Save"); });
  button("Image Settings", "Image Settings", [this] { imageSettings(); });
  button("Print Setup", "Print Setup", {});
  stack->addSpacing(12);
  button("Photo Filter", "Photo Filter", {});
  button("Mask", "&Mask", [this] { showPage("Mask"); });
  button("Delete Mask", "Delete Mask", [this] { deleteMask(); });
  button("Frame", "&Frame", [this] { showPage("Frame"); });
  button("Delete Frame", "&Delete Frame", [this] { deleteFrame(); });
  button("Sub Frame", "&Sub Frame", [this] { showPage("SubFrame"); });
  button("Delete Sub Frame", "&Delete Sub Frame", [this] { deleteSubFrame(); });
  button("Photo", "&Photo", [this] { showPage("Import Photo"); });
  button("Clip Art", "Clip Art", [this] { showPage("Clipart"); });
  button("Text", "Text", [this] { showPage("Text"); });
  stack->addStretch(1);
  static_cast<QHBoxLayout*>(centralWidget()->layout())->addWidget(column);
}

void MainWindow::buildSidePanel() {
  pages_ = new QStackedWidget(centralWidget());
  pages_->setFixedWidth(194);
  pages_->setAutoFillBackground(true);
  QPalette palette = pages_->palette();
  palette.setColor(QPalette::Window, kPanelColour);
  pages_->setPalette(palette);
  for (const char* caption : kPageCaptions) {
    auto* page = new QWidget(pages_);
    auto* layout = new QVBoxLayout(page);
    auto* title = new QLabel(QString("<b>%1</b>").arg(caption), page);
    layout->addWidget(title);
    if (QString(caption) == "Save") {
      const auto button = [&](const QString& text, const std::function<void()>& run) {
        auto* b = new QPushButton(text, page);
        b->setMinimumHeight(40);
        connect(b, &QPushButton::clicked, this, run);
        layout->addWidget(b);
        return b;
      };
      registerText(button("Save as &Image", [this] { SaveAsImageCommand(); }), "Save as Image",
                   "Save as &Image");
      registerText(button("Save as Project", [this] { SaveProjectCommand(); }), "Save Project",
                   "Save as Project");
    }
    if (QString(caption) == "Text") {
      textPage_ =
          new TextPage(context_, textState_, programDir_, settings_.AuthoringAccessText, page);
      layout->addWidget(textPage_, 1);
    } else {
      layout->addStretch(1);
    }
    pages_->addWidget(page);
    pageByCaption_.insert(QString(caption).toLower(), page);
  }
  static_cast<QHBoxLayout*>(centralWidget()->layout())->addWidget(pages_);
}

void MainWindow::buildStatusBar() {
  sizeLabel_ = new QLabel(statusBar());
  savedLabel_ = new QLabel(statusBar());
  statusBar()->addWidget(sizeLabel_);
  statusBar()->addWidget(savedLabel_);
  scaleControls_ = new ScaleControls(context_, *canvas_, statusBar());
  statusBar()->addPermanentWidget(scaleControls_);
  statusBar()->setFixedHeight(26);
}

void MainWindow::connectCanvas() {
  using Command = CanvasView::Command;
  connect(canvas_, &CanvasView::commandRequested, this, [this](Command command) {
    switch (command) {
      case Command::Cut:
        cut();
        break;
      case Command::Copy:
        copy();
        break;
      case Command::Paste:
        paste();
        break;
      case Command::DeleteShadow:
        deleteShadow();
        break;
      case Command::DeleteMask:
        deleteMask();
        break;
      case Command::DeleteSubFrame:
        deleteSubFrame();
        break;
      case Command::Rotate90:
        rotate90();
        break;
      case Command::FlipHorizontally:
        flipHorizontally();
        break;
      case Command::FlipVertically:
        flipVertically();
        break;
      case Command::Delete:
        deleteLayers();
        break;
      case Command::SendToFront:
        sendToFront();
        break;
      case Command::SendToBack:
        sendToBack();
        break;
      case Command::LayerTop:
        layerTop();
        break;
      case Command::LayerBottom:
        layerBottom();
        break;
      case Command::Lock:
        lock();
        break;
      case Command::Unlock:
        unlock();
        break;
      default:
        break;  // the shadow, crop and webcam dialogs come with their pages
    }
  });
  connect(canvas_, &CanvasView::layerPressed, this, [this](TNewRotLayer* layer) {
    if (layer && layer->Kind == lkText && textPage_) textPage_->loadFromLayer(*layer);
  });
  connect(textPage_, &TextPage::layerScaleShown, scaleControls_, &ScaleControls::showLayerScale);
  connect(textPage_, &TextPage::shadowDialogRequested, this, [this] { shadowDialog(); });
  connect(textPage_, &TextPage::authoringUnlocked, this,
          [this] { actions_["SaveAsTemplate"]->setVisible(true); });
  connect(canvas_, &CanvasView::frameDoubleClicked, this, [this](TNewRotLayer* layer) {
    if (photoFolder_.isEmpty()) photoFolder_ = settings_.UserPhoto;
    ChoosePictureForLayer(context_, layer, photoFolder_);
  });
  connect(canvas_, &CanvasView::projectFileDropped, this, [this](const QString& file) {
    if (!modified_ || askToSave()) OpenProjectFile(file);
  });
}

void MainWindow::showPageBuild(const Document::PageBuild& build) {
  sizeLabel_->setText(build.sizeLabel);
  canvas_->syncView();
  if (build.fitPercent) scaleControls_->showPageScale(*build.fitPercent);
  repaintCanvas();
}

void MainWindow::showPage(const QString& caption) {
  if (QWidget* page = pageByCaption_.value(caption.toLower())) pages_->setCurrentWidget(page);
  if (caption.compare("Text", Qt::CaseInsensitive) == 0 && textPage_) textPage_->prepareToShow();
}

// --- state shown by the window --------------------------------------------------------

void MainWindow::EnableUndo(bool enabled) {
  if (QAction* a = actions_.value("Undo")) a->setEnabled(enabled);
}

void MainWindow::EnableRedo(bool enabled) {
  if (QAction* a = actions_.value("Redo")) a->setEnabled(enabled);
}

void MainWindow::SetModified(bool modified) {
  modified_ = modified;
  savedLabel_->setText(texts_.text(modified ? "Unsaved" : "Saved"));
}

void MainWindow::updateTitle() {
  setWindowTitle(projectPath_.isEmpty() ? baseCaption() : baseCaption() + " - " + projectPath_);
}

void MainWindow::rebuildPage(bool fit) {
  canvas_->resetGestures();
  showPageBuild(
      document_.RebuildPage(fit, canvas_->viewport()->size(), prompter_, texts_.text("Size")));
}

void MainWindow::repaintCanvas() {
  if (canvas_) canvas_->viewport()->update();
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  // The page is fitted into the canvas once the window has its real size.
  QTimer::singleShot(0, this, [this] {
    if (document_.Layers.count() == 0) rebuildPage(true);
  });
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (canvas_) context_.canvasSize = canvas_->viewport()->size();
}

}  // namespace fotelle
