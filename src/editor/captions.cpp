/*
 * Keeps a list of controls with the source of each one's caption and writes the captions out again
 * on request. Registering an entry shows it at once; apply() later replays the whole list in
 * registration order, so an entry that reads another control's text has to be registered after
 * that control. Plain entries get their text from shown(), custom ones run their own function.
 */
#include "editor/captions.h"

#include "i18n/language.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>

namespace fotelle {

QString accessibleCaption(const QString& caption) {
  QString text = caption.section('\t', 0, 0);
  // A doubled && stands for a real ampersand, so it is parked as \x01 while the single marks go:
  // "Save && &Close" becomes "Save & Close".
  text.replace("&&", "\x01").remove('&').replace("\x01", "&");
  return text;
}

void Captions::add(QObject* target, const QString& key, const QString& design,
                   const QString& shortcut) {
  entries_.push_back({target, key, design, shortcut, {}});
  apply(entries_.back());
}

void Captions::addCustom(QObject* target, std::function<void()> apply) {
  entries_.push_back({target, {}, {}, {}, std::move(apply)});
  entries_.back().custom();
}

void Captions::apply() {
  for (const Entry& e : entries_) apply(e);
}

QString Captions::shown(const QString& key, const QString& design, const QString& shortcut) const {
  QString text = key.isEmpty() ? design : texts_.text(key, design);
  // Language files of old mark a menu item with asterisks ("**Download More
  // Templates**"); the mark is the key's, not the caption's.
  if (text.size() > 4 && text.startsWith("**") && text.endsWith("**"))
    text = text.mid(2).chopped(2);
  // The key names as the language says them (Strg+S in German), through
  // Qt's own catalogue.
  if (!shortcut.isEmpty()) text += "\t" + QKeySequence(shortcut).toString(QKeySequence::NativeText);
  return text;
}

void Captions::apply(const Entry& e) const {
  // A destroyed target leaves its entry in the list with a null pointer; this check also keeps a
  // custom function from touching a control that is gone.
  if (!e.target) return;
  if (e.custom) {
    e.custom();
    return;
  }
  const QString text = shown(e.key, e.design, e.shortcut);
  if (auto* a = qobject_cast<QAction*>(e.target)) {
    a->setText(text);
  } else if (auto* m = qobject_cast<QMenu*>(e.target)) {
    m->setTitle(text);
    m->setAccessibleName(accessibleCaption(text));
  } else if (auto* b = qobject_cast<QAbstractButton*>(e.target)) {
    b->setText(text);
    b->setAccessibleName(accessibleCaption(text));
  } else if (auto* l = qobject_cast<QLabel*>(e.target)) {
    l->setText(text);
    l->setAccessibleName(accessibleCaption(text));
  } else if (auto* g = qobject_cast<QGroupBox*>(e.target)) {
    g->setTitle(text);
    g->setAccessibleName(accessibleCaption(text));
  }
}

}  // namespace fotelle
