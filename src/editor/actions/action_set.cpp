/*
 * Creates the editor's QActions from the action table, each disabled until attach() gives it a
 * handler, and keeps one handler connection per action, indexed by ActionId.
 */
#include "editor/actions/action_set.h"

#include "editor/language/captions.h"

#include <QAction>

namespace fotelle {

ActionSet::ActionSet(QObject* owner, Captions& captions) : captions_(captions) {
  for (const ActionEntry& e : actionTable()) {
    auto* a = new QAction(QString::fromUtf8(e.design), owner);
    a->setObjectName(QString::fromLatin1(e.name));
    a->setEnabled(false);
    actions_[size_t(e.id)] = a;
    const QString key = e.key ? QString::fromUtf8(e.key) : QString();
    if (e.dots) {
      // The Print page's caption, translated, followed by "...".
      const QString bare = QString::fromUtf8(e.design).remove("...");
      // The capture binds the Captions object itself, not this ActionSet, so the callback does not
      // depend on how long the set lives.
      captions_.addCustom(a, [&captions = captions_, a, key, bare] {
        a->setText(captions.shown(key, bare) + "...");
      });
    } else {
      captions_.add(a, key, QString::fromUtf8(e.design), shownShortcut(e.id));
    }
  }
}

void ActionSet::attach(ActionId id, QObject* by, std::function<void()> handler) {
  // Set before replaceHandler(), which reads by_ to choose the connection's context object.
  by_[size_t(id)] = by;
  replaceHandler(id, std::move(handler));
  action(id)->setEnabled(true);
}

void ActionSet::replaceHandler(ActionId id, std::function<void()> handler) {
  QMetaObject::Connection& connection = handlers_[size_t(id)];
  // Without this the old handler would run beside the new one; on the first attach the connection
  // is empty and nothing happens.
  QObject::disconnect(connection);
  QObject* context = by_[size_t(id)] ? by_[size_t(id)] : action(id);
  connection = QObject::connect(action(id), &QAction::triggered, context, std::move(handler));
}

bool ActionSet::trigger(ActionId id) const {
  QAction* a = action(id);
  if (!a->isEnabled()) return false;
  a->trigger();
  return true;
}

}  // namespace fotelle
