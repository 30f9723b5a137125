/*
 * Creates actions and files them under their names for later lookup and triggering, handing their
 * wording to the captions.
 */
#include "editor/action_set.h"

#include "editor/captions.h"

#include <QAction>

namespace fotelle {

QAction* ActionSet::add(const QString& name, const QString& design, const QString& shortcut,
                        const std::function<void()>& handler, const QString& key) {
  auto* a = new QAction(design, owner_);
  a->setObjectName(name);
  if (handler) {
    QObject::connect(a, &QAction::triggered, owner_, handler);
  } else {
    a->setEnabled(false);
  }
  actions_.insert(name, a);
  captions_.add(a, key, design, shortcut);
  return a;
}

bool ActionSet::trigger(const QString& name) const {
  QAction* a = get(name);
  // A disabled action would ignore trigger() silently; checking first lets the caller learn that
  // nothing ran.
  if (a == nullptr || !a->isEnabled()) return false;
  a->trigger();
  return true;
}

}  // namespace fotelle
