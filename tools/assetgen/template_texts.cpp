#include "translations.h"

#include <QHash>

#include <stdexcept>

namespace assetgen {

// The titles the library's templates carry, in every language. A template
// keeps them beside its text layers (Texts.json), so it opens in the user's
// language.
const std::vector<Translation>& templateTexts() {
  static const std::vector<Translation> table = {};
  return table;
}

const Translation& templateText(const QString& english) {
  static const QHash<QString, const Translation*> byText = [] {
    requireComplete(templateTexts(), "template_texts.cpp");
    QHash<QString, const Translation*> map;
    for (const Translation& t : templateTexts()) map.insert(QString::fromUtf8(t.english), &t);
    return map;
  }();
  const Translation* t = byText.value(english);
  if (t == nullptr)
    throw std::runtime_error("no translations for the title \"" + english.toStdString() +
                             "\" (tools/assetgen/template_texts.cpp)");
  return *t;
}

}  // namespace assetgen
