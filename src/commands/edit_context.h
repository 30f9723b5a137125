#pragma once

#include "commands/text_render.h"
#include "core/document.h"
#include "history/apply_step.h"
#include "history/editor_hooks.h"
#include "history/un_re_do.h"
#include "imaging/prompter.h"

#include <QSize>
#include <QString>

#include <vector>

namespace fotelle {

namespace framing {
class SubjectFraming;
}
class TRotRubberbandLayer;

// What an editing command works on: the open document, its undo history, the
// window's hooks, the prompter, the program folder with the asset library and
// the size of the canvas control (screen pixels).
struct EditContext {
  Document& document;
  TUnReDo& history;
  EditorHooks& hooks;
  Prompter& prompter;
  QString programDir;
  QSize canvasSize;
  // The Text page's controls, which text rendering reads; a default page
  // without a window.
  const TextPageState* textPage = nullptr;
  // Photos entering a slot (a drop, a fill, a collage, a webcam picture) are
  // framed on their subject (faces, else the most salient region) unless
  // this is off (the user's setting, the command line's --no-framing); they
  // are then cropped about their middle. The user's own pan and crop are
  // never touched but by Reframe.
  bool frameSubjects = true;
  // The analyser and its cache; null: the program's shared one
  // (SharedSubjectFraming), whose cache is the user's.
  framing::SubjectFraming* framing = nullptr;

  HistoryContext historyContext() { return {document, history, hooks, prompter, programDir}; }

  // Takes a slot for a new step and tells the window: Undo on, Redo off.
  UndoStep& record(int32_t kind) {
    UndoStep& step = history.Push(kind);
    hooks.EnableUndo(true);
    hooks.EnableRedo(false);
    return step;
  }
};

// Keeps the canvas from repainting until the command is done: it repaints
// once, at the end.
class CanvasUpdate {
 public:
  explicit CanvasUpdate(Document& d) : layers_(d.Layers) { layers_.beginUpdate(); }
  ~CanvasUpdate() { layers_.endUpdate(); }
  CanvasUpdate(const CanvasUpdate&) = delete;
  CanvasUpdate& operator=(const CanvasUpdate&) = delete;

 private:
  LayerCollection& layers_;
};

// The selection frames in layer order (bottom first).
std::vector<TRotRubberbandLayer*> SelectionFrames(const Document& document);

}  // namespace fotelle
