#include "editor/language/captions.h"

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
  text.replace("&&", "\x01").remove('&').replace("\x01", "&");
  return text;
}

QString toolTipOf(const QString& caption, const QKeySequence& shortcut) {
  const QString text = accessibleCaption(caption);
  if (shortcut.isEmpty()) return text;
  return QString("%1 (%2)").arg(text, shortcut.toString(QKeySequence::NativeText));
}

void Captions::add(QObject* target, const QString& key, const QString& design,
                   const QKeySequence& shortcut) {
  entries_.push_back({target, key, design, shortcut, true, {}});
  apply(entries_.back());
}

void Captions::addWithToolTip(QObject* target, const QString& key, const QString& design,
                              const QKeySequence& shortcut) {
  entries_.push_back({target, key, design, shortcut, false, {}});
  apply(entries_.back());
}

void Captions::addCustom(QObject* target, std::function<void()> apply) {
  entries_.push_back({target, {}, {}, {}, true, std::move(apply)});
  entries_.back().custom();
}

void Captions::apply() {
  for (const Entry& e : entries_) apply(e);
}

QString Captions::shown(const QString& key, const QString& design,
                        const QKeySequence& shortcut) const {
  QString text = key.isEmpty() ? design : texts_.text(key, design);
  // Language files of old mark a menu item with asterisks ("**Download More
  // Templates**"); the mark is the key's, not the caption's.
  if (text.size() > 4 && text.startsWith("**") && text.endsWith("**"))
    text = text.mid(2).chopped(2);
  // The key names as the language says them (Strg+S in German), through
  // Qt's own catalogue.
  if (!shortcut.isEmpty()) text += "\t" + shortcut.toString(QKeySequence::NativeText);
  return text;
}

void Captions::apply(const Entry& e) const {
  if (!e.target) return;
  if (e.custom) {
    e.custom();
    return;
  }
  const QString text = shown(e.key, e.design, e.shortcutAfterTab ? e.shortcut : QKeySequence());
  // A control without a shortcut keeps the tooltip it has (none, or the
  // caption Qt derives for a toolbar item).
  const QString tip = e.shortcut.isEmpty() ? QString() : toolTipOf(text, e.shortcut);
  if (auto* a = qobject_cast<QAction*>(e.target)) {
    a->setText(text);
    if (!tip.isEmpty()) a->setToolTip(tip);
  } else if (auto* m = qobject_cast<QMenu*>(e.target)) {
    m->setTitle(text);
    m->setAccessibleName(accessibleCaption(text));
  } else if (auto* b = qobject_cast<QAbstractButton*>(e.target)) {
    b->setText(text);
    b->setAccessibleName(accessibleCaption(text));
    if (!tip.isEmpty()) b->setToolTip(tip);
  } else if (auto* l = qobject_cast<QLabel*>(e.target)) {
    l->setText(text);
    l->setAccessibleName(accessibleCaption(text));
  } else if (auto* g = qobject_cast<QGroupBox*>(e.target)) {
    g->setTitle(text);
    g->setAccessibleName(accessibleCaption(text));
  }
}

}  // namespace fotelle
