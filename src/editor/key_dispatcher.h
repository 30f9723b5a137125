#pragma once

#include <QObject>

#include <functional>

namespace fotelle {

class ActionSet;
class Document;

// The editor's keyboard commands, seen before the focused control. Each key
// press acts once, however many widgets the event travels through: only the
// delivery to the focused widget (or to the active window when nothing has
// the focus) counts.
//
// Arrows (Ctrl: by 10) nudge the selected layers and Delete deletes them
// while the canvas has the focus; F1 opens the help; Ctrl+N, Ctrl+S and
// Ctrl+P act anywhere; Ctrl+A/C/F/H/I/O/R/V/X/Y/Z and Ctrl+Shift+Z act only
// while the canvas has the focus, so a text box keeps its own editing keys.
// Redo answers Ctrl+R, and the platform's Ctrl+Y and Ctrl+Shift+Z. A key runs
// a command only with exactly the modifiers it is bound with.
class KeyDispatcher : public QObject {
  Q_OBJECT

 public:
  KeyDispatcher(QWidget* window, QWidget* canvas, ActionSet& actions, Document& document,
                QObject* parent = nullptr);
  ~KeyDispatcher() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // True when the key was taken and goes no further.
  bool dispatch(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat);
  bool canvasHasFocus() const;
  // Whether the focused widget is a box the user types text into.
  bool focusEditsText() const;

  QWidget* window_;
  QWidget* canvas_;
  ActionSet& actions_;
  Document& document_;
};

}  // namespace fotelle
