#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

namespace fotelle {

class Translator;

// The captions that follow the language: each control registers its key in
// the language files, its English design text and the shortcut shown after a
// tab. `apply` puts every caption in the current language at once; the
// accessible name of a control follows its caption (without the "&" marks),
// so screen readers and test robots find it by what it shows.
class Captions {
 public:
  explicit Captions(const Translator& texts) : texts_(texts) {}

  // Registers and shows a caption. Without a key the design text stays.
  void add(QObject* target, const QString& key, const QString& design,
           const QString& shortcut = {});
  // Registers a caption made by a function of the texts (a label that shows
  // a value, a caption made of two texts).
  void addCustom(QObject* target, std::function<void()> apply);
  void apply();

  // The caption as shown: translated, "\t" and the shortcut after it.
  QString shown(const QString& key, const QString& design, const QString& shortcut = {}) const;

 private:
  struct Entry {
    QPointer<QObject> target;
    QString key, design, shortcut;
    std::function<void()> custom;
  };
  void apply(const Entry& entry) const;

  const Translator& texts_;
  std::vector<Entry> entries_;
};

// A caption as an accessible name: without "&" marks and the shortcut.
QString accessibleCaption(const QString& caption);

}  // namespace fotelle
