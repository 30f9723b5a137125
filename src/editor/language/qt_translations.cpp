/*
 * Keeps at most one Qt catalogue installed and swaps it when the locale changes. A non-empty
 * installed_ marks translator_ as installed, which makes remove() harmless to repeat.
 */
#include "editor/language/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace fotelle {

QtTranslations::~QtTranslations() {
  remove();
}

bool QtTranslations::follow(const QString& locale) {
  if (locale == installed_ && !installed_.isEmpty()) return true;
  // The old catalogue goes first, so a failed load leaves Qt's built-in English.
  remove();
  if (locale.isEmpty() || QCoreApplication::instance() == nullptr) return false;
  // QTranslator falls back from "fr_CA" to "fr" by itself.
  if (!translator_.load(QLocale(locale), "qtbase", "_",
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  if (!QCoreApplication::installTranslator(&translator_)) return false;
  installed_ = locale;
  return true;
}

void QtTranslations::remove() {
  if (installed_.isEmpty()) return;
  QCoreApplication::removeTranslator(&translator_);
  installed_.clear();
}

}  // namespace fotelle
