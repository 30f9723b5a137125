#pragma once

#include "imaging/bitmap32.h"

#include <QString>

#include <functional>

namespace fotelle {

class Document;
class TNewRotLayer;
class TRotRubberbandLayer;

// The pictures a selection frame shows, read once from the program folder's
// resource files (a missing file leaves its mark empty, and the frame then
// draws none).
struct SelectionMarks {
  Bitmap32 lock;     // resource/lock.png
  Bitmap32 warning;  // resource/warning.png
  Bitmap32 pan;      // cursor.png: the pan mark of photo frames
  static SelectionMarks load(const QString& programDir);
};

// How the window takes part in selecting: the marks to show, and a hook that
// connects a new frame's pointer events to the canvas gestures and gives the
// canvas the focus. Both may stay empty (the command-line tool, tests).
struct SelectionHooks {
  SelectionMarks marks;
  std::function<void(TRotRubberbandLayer& frame)> frameCreated;
};

// The cursor id the selection frame shows over its rotation handle; the canvas
// registers a cursor under it.
inline constexpr int16_t kRotateCursorId = 101;

// Selects a content layer: creates its selection frame on top of the stack when
// it has none and links both ways. Page frames are never selected. Returns the
// frame (null for a page frame).
TRotRubberbandLayer* SelectLayer(Document& document, TNewRotLayer* layer);
// Removes the selection frame of every content layer.
void DeselectAll(Document& document);
// Brings a frame up to date with its layer: photo frames show the pan mark.
// False when the frame has no layer or its layer is a text layer.
bool SyncRubberband(Document& document, TRotRubberbandLayer* frame);
// Selects every content layer that is not selected yet (page frame excepted).
void SelectAll(Document& document);
// Removes a layer's selection frame, when it has one.
void RemoveSelectionFrame(Document& document, TNewRotLayer* layer);
// Removes a content layer and its selection frame from the document.
void DestroyLayer(Document& document, TNewRotLayer* layer);
// Gives a selected layer's frame the layer's Location and Angle.
void MoveFrameToLayer(TNewRotLayer* layer);

}  // namespace fotelle
