#pragma once

#include "core/document.h"
#include "history/editor_hooks.h"
#include "history/un_re_do.h"
#include "imaging/prompter.h"

#include <QString>

namespace fotelle {

// What undoing and redoing work with: the document and its history, the
// window's hooks, the prompter for pictures that cannot be read, and the
// program folder whose asset library masks, sub-frames and page frames name.
struct HistoryContext {
  Document& document;
  TUnReDo& history;
  EditorHooks& hooks;
  Prompter& prompter;
  QString programDir;
};

// The Undo command: puts back the state before the newest applied step. With
// nothing to undo it only disables the Undo control.
void Undo(HistoryContext& context);
// The Redo command: applies the next undone step again. With nothing to redo it
// only disables the Redo control.
void Redo(HistoryContext& context);

}  // namespace fotelle
