#pragma once

#include "editor/actions/action_table.h"

#include <QMetaObject>
#include <QObject>

#include <array>
#include <functional>

class QAction;

namespace fotelle {

class Captions;

// The window's actions, one per row of the action table, captioned from it
// (the menus show the row's shortcut after a tab, tooltips in brackets).
// Each controller attaches the handlers of the actions the table gives it and
// keeps their enabled state; the window puts them into the menus, the toolbar,
// the tool column and the side pages, and the key dispatcher triggers them.
class ActionSet {
 public:
  // An action without a handler stays disabled: its part of the editor is
  // still to come.
  ActionSet(QObject* owner, Captions& captions);

  QAction* action(ActionId id) const { return actions_[size_t(id)]; }
  // `handler` runs when the action is triggered, while `by` (its owner in
  // the table) lives; the action is enabled.
  void attach(ActionId id, QObject* by, std::function<void()> handler);
  // Puts `handler` in place of the attached one, leaving the enabled state
  // as it is (tests count runs with it).
  void replaceHandler(ActionId id, std::function<void()> handler);
  // The object that attached the handler; null without one.
  QObject* attachedBy(ActionId id) const { return by_[size_t(id)]; }
  // Triggers an enabled action; false when it is disabled.
  bool trigger(ActionId id) const;

  Captions& captions() { return captions_; }

 private:
  Captions& captions_;
  std::array<QAction*, kActionCount> actions_{};
  std::array<QObject*, kActionCount> by_{};
  std::array<QMetaObject::Connection, kActionCount> handlers_{};
};

}  // namespace fotelle
