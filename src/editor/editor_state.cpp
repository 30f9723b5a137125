/*
 * Keeps the document, history, settings and texts together and turns hook calls into signals,
 * storing what it must remember before emitting. Layer changes are gathered instead: noteChanges
 * collects their bits, and flushChanges later emits one signal for each kind. Settings are written
 * when the timer finds a difference from written_, on a language change, and at destruction; the
 * page settings are copied from the document first.
 */
#include "editor/editor_state.h"

namespace fotelle {

// Members are built in the order the header declares them, and it matters: texts_ needs languages_
// and settings_, and context_ is handed prompter_. A null `prompter` or `dialogs` selects the
// object's own.
EditorState::EditorState(const QString& programDir, const QString& settingsPath, Prompter* prompter,
                         DialogRunner* dialogs)
    : dialogs_(dialogs ? *dialogs : ownDialogs_),
      programDir_(programDir),
      settingsPath_(settingsPath),
      settings_(LoadSettings(settingsPath, programDir)),
      languages_(ScanLanguages(programDir)),
      texts_(programDir, languages_.files, settings_.LanguageIndex),
      prompter_(prompter ? *prompter : dialogPrompter_) {
  document_.Settings = settings_.Page;
  dialogPrompter_.setProgramFolder(programDir_);
  document_.Selection.marks = SelectionMarks::load(programDir_);
  fileHead_ = defaultFileHead();
  qtTexts_.follow(texts_.locale());
  // The loaded settings count as what the file holds, so the timer writes nothing until something
  // differs from them.
  written_ = settings_;
  settingsWatch_.setInterval(1000);
  connect(&settingsWatch_, &QTimer::timeout, this, &EditorState::saveSettingsIfChanged);
  settingsWatch_.start();
  // Attached last, so nothing the constructor does to the document asks for a flush.
  document_.Layers.setChangeListener([this](unsigned changes) { noteChanges(changes); });
}

EditorState::~EditorState() {
  // The document goes after this body, and its layers with it: nobody hears.
  document_.Layers.setChangeListener({});
  settings_.Page = document_.Settings;
  SaveSettings(settingsPath_, settings_);
}

void EditorState::saveSettingsIfChanged() {
  // Page settings are edited in the document, so without this copy the comparison would miss their
  // changes.
  settings_.Page = document_.Settings;
  if (settings_ == written_) return;
  SaveSettings(settingsPath_, settings_);
  written_ = settings_;
}

ProjectContext EditorState::projectContext(QSize scrollBox, Prompter* prompter) {
  ProjectContext c{
      document_, fileHead_, projectPath_, programDir_, prompter != nullptr ? *prompter : prompter_,
      texts_,    scrollBox};
  // These callbacks capture this object, so the context must not be used after it is gone.
  c.setModified = [this](bool modified) { SetModified(modified); };
  c.clearHistory = [this] { clearHistory(); };
  c.progress = [this](int done, int total) { emit progressed(done, total); };
  return c;
}

void EditorState::clearHistory() {
  history_.Clear();
  if (!modified_) history_.markSaved();  // the document as it is, saved
  // SetModified compares with this count, so a change after the clearing that makes no new move is
  // still recognised as unrecorded.
  movesAtLastChange_ = history_.moves();
  EnableUndo(false);
  EnableRedo(false);
}

// If Layers is noted twice and Selection once before the event loop turns, only the first call
// finds 0 and queues a flush; the bits merge, and each signal goes out once.
void EditorState::noteChanges(unsigned changes) {
  // The first change since the last flush asks for one; a change told on a
  // worker thread is queued to this object's thread all the same.
  if (pendingChanges_.fetch_or(changes) == 0) {
    QMetaObject::invokeMethod(this, &EditorState::flushChanges, Qt::QueuedConnection);
  }
}

// When called directly, it empties the bits, so a flush still queued finds 0 and emits nothing.
void EditorState::flushChanges() {
  // Taken first: a listener's own change asks for a flush of its own.
  const unsigned changes = pendingChanges_.exchange(0);
  if (changes & LayerChange::Layers) emit layersChanged();
  if (changes & LayerChange::Selection) emit selectionChanged();
  if (changes & LayerChange::Page) emit pageChanged();
  if (changes & LayerChange::View) emit viewChanged();
}

void EditorState::setLanguage(int index) {
  texts_ = Translator(programDir_, languages_.files, index);
  // The index is read back from the translator, so the settings keep the one in use rather than
  // the one asked for.
  settings_.LanguageIndex = texts_.index();
  qtTexts_.follow(texts_.locale());
  saveSettingsIfChanged();
  emit languageChanged();
}

void EditorState::EnableUndo(bool enabled) {
  emit undoEnabledChanged(enabled);
}

void EditorState::EnableRedo(bool enabled) {
  emit redoEnabledChanged(enabled);
}

// Tells recorded changes from unrecorded ones by the history's moves. If the last count was 5 and
// a new step made it 6, the saved mark stays, as undo can lead back to it. A further change with
// the count still at 6 has no step, and the mark is forgotten.
void EditorState::SetModified(bool modified) {
  if (!modified) {
    history_.markSaved();
  } else if (history_.moves() == movesAtLastChange_) {
    // A change no undo step records: no undo or redo leads back to the
    // saved state any more.
    history_.forgetSaved();
  }
  movesAtLastChange_ = history_.moves();
  modified_ = modified;
  emit modifiedChanged(modified);
}

void EditorState::ShowTextPlacement(uint8_t hAlign, uint8_t vAlign) {
  textState_.hAlign = hAlign;
  textState_.vAlign = vAlign;
  emit textPlacementShown(hAlign, vAlign);
}

void EditorState::ShowText(const QString& text) {
  textState_.text = text;
  emit textShown(text);
}

void EditorState::TextLayerRemoved(const QString& text) {
  // The match is by text, not by layer: the page is emptied when it shows the same words as the
  // removed layer.
  if (textState_.text == text) ShowText({});
}

void EditorState::ShowFontSize(int size) {
  textState_.sizeText = QString::number(size);
  emit fontSizeShown(size);
}

void EditorState::PictureRestored(TNewRotLayer& layer) {
  emit pictureRestored(&layer);
}

void EditorState::PageSettingsRestored() {
  emit pageSettingsRestored();
}

void EditorState::ShowStatus(const QString& text, const QString& argument) {
  // Translated before the argument goes in, as the key is the text with its place marker. An empty
  // argument skips arg(), which would warn about a text without a marker.
  const QString shown = this->text(text);
  emit statusShown(argument.isEmpty() ? shown : shown.arg(argument));
}

}  // namespace fotelle
