#pragma once

#include <QMap>
#include <QObject>
#include <QString>

#include <functional>

class QAction;

namespace fotelle {

class Captions;

// Every action of the window by its object name (the handler's name). Each
// controller adds the actions of its area and keeps their enabled state; the
// window puts them into menus, the toolbar and the tool column by name, and
// the key dispatcher triggers them.
class ActionSet {
 public:
  ActionSet(QObject* owner, Captions& captions) : owner_(owner), captions_(captions) {}

  // An action captioned `design` (translated by `key` when given), showing
  // `shortcut` after a tab. Without a handler it is shown disabled: its part
  // of the editor is still to come.
  QAction* add(const QString& name, const QString& design, const QString& shortcut,
               const std::function<void()>& handler, const QString& key = {});
  // Null when there is no such action.
  QAction* get(const QString& name) const { return actions_.value(name, nullptr); }
  // Every action, by name.
  QList<QAction*> all() const { return actions_.values(); }
  // Triggers an enabled action; false when it is missing or disabled.
  bool trigger(const QString& name) const;

  Captions& captions() { return captions_; }

 private:
  QObject* owner_;
  Captions& captions_;
  QMap<QString, QAction*> actions_;
};

}  // namespace fotelle
