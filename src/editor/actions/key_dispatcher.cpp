#include "editor/actions/key_dispatcher.h"

#include "commands/layer_commands.h"
#include "editor/actions/action_set.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace fotelle {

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

bool KeyDispatcher::actsHere(KeyScope scope) const {
  switch (scope) {
    case KeyScope::Window:
      return true;
    case KeyScope::NotText:
      return canvasHasFocus() || !focusEditsText();
    case KeyScope::Canvas:
      return canvasHasFocus();
  }
  return false;
}

bool KeyDispatcher::dispatch(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
  if (canvasHasFocus() && (modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier)) {
    const int step = modifiers == Qt::ControlModifier ? 10 : 1;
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
      default:
        break;
    }
  }
  // Only the modifiers a command is bound with run it: Ctrl+Shift+H or
  // Ctrl+Alt+Z is not Ctrl+H or Ctrl+Z.
  const QKeyCombination pressed(modifiers, Qt::Key(key));
  for (const ActionEntry& e : actionTable()) {
    if (!e.shortcuts.contains(pressed)) continue;
    if (autoRepeat && modifiers.testFlag(Qt::ControlModifier)) return false;
    // Left to the focused control, which may have the key for itself.
    if (!actsHere(e.scope)) return false;
    actions_.trigger(e.id);
    return true;
  }
  return false;
}

}  // namespace fotelle
