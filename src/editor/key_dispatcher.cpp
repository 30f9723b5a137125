#include "editor/key_dispatcher.h"

#include "commands/layer_commands.h"
#include "editor/action_set.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace fotelle {

namespace {

// The keys that run a menu action while the canvas has the focus.
struct CanvasKey {
  int key;
  const char* action;
};
constexpr CanvasKey kCanvasCtrlKeys[] = {
    {Qt::Key_A, "SelectAll"}, {Qt::Key_C, "Copy"},    {Qt::Key_F, "FlipV"}, {Qt::Key_H, "FlipH"},
    {Qt::Key_I, "ZoomIn"},    {Qt::Key_O, "ZoomOut"}, {Qt::Key_R, "Redo"},  {Qt::Key_V, "Paste"},
    {Qt::Key_X, "Cut"},       {Qt::Key_Y, "Redo"},    {Qt::Key_Z, "Undo"},
};

}  // namespace

KeyDispatcher::KeyDispatcher(QWidget* window, QWidget* canvas, ActionSet& actions,
                             Document& document, QObject* parent)
    : QObject(parent), window_(window), canvas_(canvas), actions_(actions), document_(document) {
  qApp->installEventFilter(this);
}

KeyDispatcher::~KeyDispatcher() {
  qApp->removeEventFilter(this);
}

bool KeyDispatcher::canvasHasFocus() const {
  return canvas_->hasFocus();
}

bool KeyDispatcher::focusEditsText() const {
  const QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr) return false;
  if (const auto* line = qobject_cast<const QLineEdit*>(focus)) return !line->isReadOnly();
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(focus)) return !plain->isReadOnly();
  if (const auto* rich = qobject_cast<const QTextEdit*>(focus)) return !rich->isReadOnly();
  return qobject_cast<const QAbstractSpinBox*>(focus) != nullptr;
}

bool KeyDispatcher::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !window_->isActiveWindow()) return false;
  // A key the focused widget ignores travels on to its parents, and the
  // application's filter sees it at each of them: act on its first delivery.
  QWidget* focus = QApplication::focusWidget();
  const bool first = focus ? watched == focus : watched == window_;
  if (!first) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  // Keys of the keypad count as the same keys.
  return dispatch(key->key(), key->modifiers() & ~Qt::KeypadModifier, key->isAutoRepeat());
}

bool KeyDispatcher::dispatch(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
  // Only the modifiers a command is bound with run it: Ctrl+Shift+H or
  // Ctrl+Alt+Z is not Ctrl+H or Ctrl+Z.
  const bool plain = modifiers == Qt::NoModifier;
  const bool ctrl = modifiers == Qt::ControlModifier;
  const bool ctrlShift = modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
  if (canvasHasFocus() && (plain || ctrl)) {
    const int step = ctrl ? 10 : 1;
    switch (key) {
      case Qt::Key_Left:
        NudgeSelectedLayers(document_, -step, 0);
        return true;
      case Qt::Key_Right:
        NudgeSelectedLayers(document_, step, 0);
        return true;
      case Qt::Key_Up:
        NudgeSelectedLayers(document_, 0, -step);
        return true;
      case Qt::Key_Down:
        NudgeSelectedLayers(document_, 0, step);
        return true;
      case Qt::Key_Delete:
        if (!plain) break;
        actions_.trigger("Delete");
        return true;
      default:
        break;
    }
  }
  if (key == Qt::Key_F1 && plain) {
    actions_.trigger("HelpContents");
    return true;
  }
  if (autoRepeat || !(ctrl || ctrlShift)) return false;
  // Undo and redo work wherever the focus is, except in a box the user types
  // into, which keeps them for its own text (Qt's shortcut override).
  const bool history = ctrl ? key == Qt::Key_Z || key == Qt::Key_Y || key == Qt::Key_R
                            : key == Qt::Key_Z;  // Ctrl+Shift+Z: the platform's other redo key
  if (history && !canvasHasFocus()) {
    if (focusEditsText()) return false;
    actions_.trigger(ctrl && key == Qt::Key_Z ? "Undo" : "Redo");
    return true;
  }
  if (ctrlShift) {
    if (key != Qt::Key_Z) return false;
    actions_.trigger("Redo");
    return false;  // left to the canvas as well
  }
  if (key == Qt::Key_N || key == Qt::Key_S) {
    actions_.trigger(key == Qt::Key_N ? "NewProject" : "SaveProject");
    return true;
  }
  if (key == Qt::Key_P) {  // the full-screen preview, from anywhere in the window
    actions_.trigger("Preview");
    return true;
  }
  if (!canvasHasFocus()) return false;
  for (const CanvasKey& k : kCanvasCtrlKeys) {
    if (k.key == key) actions_.trigger(k.action);
  }
  return false;  // left to the canvas as well
}

}  // namespace fotelle
