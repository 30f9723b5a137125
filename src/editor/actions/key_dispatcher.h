#pragma once

#include "editor/actions/action_table.h"

#include <QObject>

namespace fotelle {

class ActionSet;
class Document;

// The editor's keyboard commands, seen before the focused control. Each key
// press acts once, however many widgets the event travels through: only the
// delivery to the focused widget (or to the active window when nothing has
// the focus) counts.
//
// The keys of the commands are the action table's, each acting where its
// row's scope says (the window, anywhere but a text box, or the canvas), so a
// text box keeps its own editing keys. A key runs a command only with exactly
// the modifiers it is bound with; a held Ctrl chord runs once, a held Delete
// or F1 repeats. The arrows (Ctrl: by 10) nudge the selected layers while the
// canvas has the focus: no command of the menus, and no undo step.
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
  // Whether a key of `scope` acts where the focus is now.
  bool actsHere(KeyScope scope) const;
  // Whether the focused widget is a box the user types text into.
  bool focusEditsText() const;

  QWidget* window_;
  QWidget* canvas_;
  ActionSet& actions_;
  Document& document_;
};

}  // namespace fotelle
