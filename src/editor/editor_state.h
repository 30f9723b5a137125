#pragma once

#include "commands/edit_context.h"
#include "commands/layer_commands.h"
#include "commands/text_render.h"
#include "core/document.h"
#include "editor/dialog_prompter.h"
#include "editor/language/qt_translations.h"
#include "history/editor_hooks.h"
#include "history/un_re_do.h"
#include "i18n/language.h"
#include "persistence/info_file.h"
#include "persistence/project_io.h"
#include "persistence/settings_file.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <QTimer>

#include <atomic>

namespace fotelle {

// Everything the editor edits and remembers, in one place: the open document,
// its undo history, the copy list, the Text page's state, the project's path,
// file head and saved state, the settings and the language's texts.
//
// Commands and undo steps report to the window through EditorHooks; this
// object is that receiver for the whole editor, and turns every hook into a
// signal, so each control listens for what it shows and nobody needs the main
// window to hear about a change. It is also the one listener of the
// document's layer collection, and announces what a command changed (the
// layers, the selection, the page, the view) with one signal each, once per
// command: every control connects to them, so one that is gone is never
// called.
class EditorState : public QObject, public EditorHooks {
  Q_OBJECT

 public:
  // `programDir` holds the asset library; `settingsPath` the settings file.
  // Messages and questions go to `prompter` when given (tests), else to
  // dialogs over `dialogParent()`. Every modal dialog is run by `dialogs`
  // when given (tests answer them from a script), else shown to the user.
  EditorState(const QString& programDir, const QString& settingsPath, Prompter* prompter = nullptr,
              DialogRunner* dialogs = nullptr);
  // Saves the settings (with the page settings of the open document).
  ~EditorState() override;

  // The window over which message boxes and file dialogs appear.
  void setDialogParent(QWidget* parent) { dialogPrompter_.setParent(parent); }

  const QString& programDir() const { return programDir_; }
  AppSettings& settings() { return settings_; }
  const LanguageList& languages() const { return languages_; }
  const Translator& texts() const { return texts_; }
  // The locale of Qt's own translations in use, empty when Qt shows English.
  QString qtLocale() const { return qtTexts_.installedLocale(); }
  // The language's text of `key` (the key itself when untranslated).
  QString text(const QString& key) const { return texts_.text(key); }
  Prompter& prompter() { return prompter_; }
  DialogRunner& dialogs() { return dialogs_; }

  Document& document() { return document_; }
  TUnReDo& history() { return history_; }
  LayerClipboard& clipboard() { return clipboard_; }
  TextPageState& textState() { return textState_; }
  EditContext& context() { return context_; }
  void setCanvasSize(QSize size) { context_.canvasSize = size; }

  const QString& projectPath() const { return projectPath_; }
  void setProjectPath(const QString& path) { projectPath_ = path; }
  bool isModified() const { return modified_; }

  // What open and save read and change, the canvas area given for fitting.
  // `prompter` replaces the editor's own for this context (an open that
  // names its file in every error).
  ProjectContext projectContext(QSize scrollBox, Prompter* prompter = nullptr);
  // Forgets every undo step and shows Undo and Redo off.
  void clearHistory();

  // Emits the change signals of what changed since they were last emitted,
  // now instead of on the event loop's next turn (tests, benchmarks).
  void flushChanges();

  // Switches to language `index` (-1 English) and tells every listener; the
  // choice is written to the settings file at once.
  void setLanguage(int index);
  // Writes the settings file (atomically) when the settings or the page
  // settings changed since it was last written. A timer asks every second,
  // so a crash loses at most a second of them.
  void saveSettingsIfChanged();

  // --- EditorHooks ------------------------------------------------------------
  void EnableUndo(bool enabled) override;
  void EnableRedo(bool enabled) override;
  void SetModified(bool modified) override;
  void ShowTextPlacement(uint8_t hAlign, uint8_t vAlign) override;
  void ShowText(const QString& text) override;
  void ShowFontSize(int size) override;
  void PictureRestored(TNewRotLayer& layer) override;
  void PageSettingsRestored() override;
  void TextLayerRemoved(const QString& text) override;
  void ShowStatus(const QString& text, const QString& argument = {}) override;

  // While an open builds the document it lets the window paint: what reads
  // the document on a timer (autosave) waits until it is over.
  bool busy() const { return busy_ > 0; }
  class BusyScope {
   public:
    explicit BusyScope(EditorState& state) : state_(state) { ++state_.busy_; }
    ~BusyScope() { --state_.busy_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

   private:
    EditorState& state_;
  };

 signals:
  // What a command, an undo or redo, a gesture step or an open changed, told
  // on the event loop's next turn, once however often the document changed
  // in between, and only once the change is whole (never in the middle of
  // a command, whose document may be half-changed). Listeners read the
  // document for what they show; a change one makes in reply is told on
  // the turn after.
  //
  // A content layer was added, removed, restacked or shows something else.
  void layersChanged();
  // Which layers are selected (or which one is the topmost) changed.
  void selectionChanged();
  // The page picture was made again: its size or background changed.
  void pageChanged();
  // The view scrolled or zoomed, or a selection frame looks otherwise (it
  // follows a drag): only the canvas shows it.
  void viewChanged();

  void undoEnabledChanged(bool enabled);
  void redoEnabledChanged(bool enabled);
  void modifiedChanged(bool modified);
  void languageChanged();
  // The Text page shows what undo, redo or a resize made of the text layer.
  void textPlacementShown(int hAlign, int vAlign);
  void textShown(const QString& text);
  void fontSizeShown(int size);
  void pictureRestored(fotelle::TNewRotLayer* layer);
  // Undo or redo put back page settings: the page is fitted into the view again.
  void pageSettingsRestored();
  // A passing message for the status bar, in the language.
  void statusShown(const QString& message);
  // An open or save in progress: `done` of `total`.
  void progressed(int done, int total);

 private:
  // The layer collection's listener: may be called on a worker thread.
  void noteChanges(unsigned changes);

  DialogRunner ownDialogs_;
  DialogRunner& dialogs_;
  QString programDir_;
  QString settingsPath_;
  AppSettings settings_;
  AppSettings written_;  // what the settings file holds
  QTimer settingsWatch_;
  int busy_ = 0;
  LanguageList languages_;
  Translator texts_;
  QtTranslations qtTexts_;
  DialogPrompter dialogPrompter_{nullptr, texts_, dialogs_, &settings_.LastFolder};
  Prompter& prompter_;
  Document document_;
  TUnReDo history_;
  LayerClipboard clipboard_;
  TextPageState textState_;
  TFileHead fileHead_;
  QString projectPath_;
  bool modified_ = false;
  uint64_t movesAtLastChange_ = 0;            // the history's moves at the last SetModified
  std::atomic<unsigned> pendingChanges_ = 0;  // LayerChange bits not yet emitted
  EditContext context_{document_,   history_,        *this,      prompter_,
                       programDir_, QSize(800, 600), &textState_};
};

}  // namespace fotelle
