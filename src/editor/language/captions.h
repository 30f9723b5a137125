#pragma once

#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

namespace fotelle {

class Translator;

// The captions that follow the language: each control registers its key in
// the language files, its English design text and the shortcut of the
// command it runs. `apply` puts every caption in the current language at
// once; the accessible name of a control follows its caption (without the
// "&" marks), so screen readers and test robots find it by what it shows.
// Shortcuts are named as the language names keys (Strg+S in German).
class Captions {
 public:
  explicit Captions(const Translator& texts) : texts_(texts) {}

  // Registers and shows a caption. Without a key the design text stays. A
  // menu item shows `shortcut` after a tab and, as its tooltip, in brackets.
  void add(QObject* target, const QString& key, const QString& design,
           const QKeySequence& shortcut = {});
  // The same for a button or a toolbar item: the caption alone, the
  // shortcut only in the tooltip ("Save Project (Ctrl+S)").
  void addWithToolTip(QObject* target, const QString& key, const QString& design,
                      const QKeySequence& shortcut);
  // Registers a caption made by a function of the texts (a label that shows
  // a value, a caption made of two texts).
  void addCustom(QObject* target, std::function<void()> apply);
  void apply();

  // The caption as shown: translated, "\t" and the shortcut after it.
  QString shown(const QString& key, const QString& design, const QKeySequence& shortcut = {}) const;

 private:
  struct Entry {
    QPointer<QObject> target;
    QString key, design;
    QKeySequence shortcut;
    bool shortcutAfterTab = true;
    std::function<void()> custom;
  };
  void apply(const Entry& entry) const;

  const Translator& texts_;
  std::vector<Entry> entries_;
};

// A caption as an accessible name: without "&" marks and the shortcut.
QString accessibleCaption(const QString& caption);
// A control's tooltip: its caption and, in brackets, its shortcut as the
// platform names it; the bare caption without one.
QString toolTipOf(const QString& caption, const QKeySequence& shortcut);

}  // namespace fotelle
