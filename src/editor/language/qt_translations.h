#pragma once

#include <QString>
#include <QTranslator>

namespace fotelle {

// Qt's own texts (the buttons of message boxes, the file and print dialogs)
// in the chosen language: the "qtbase" catalogue of the locale from Qt's
// translations folder, installed into the application while this object
// holds it. Without a catalogue for the locale Qt stays English, as the
// language files do for a missing key.
class QtTranslations {
 public:
  QtTranslations() = default;
  ~QtTranslations();
  QtTranslations(const QtTranslations&) = delete;
  QtTranslations& operator=(const QtTranslations&) = delete;

  // Follows `locale` ("de", "fr"; empty for English). True when a catalogue
  // for it is installed.
  bool follow(const QString& locale);
  // The installed catalogue's locale, empty when none is installed.
  QString installedLocale() const { return installed_; }

 private:
  void remove();

  QTranslator translator_;
  QString installed_;
};

}  // namespace fotelle
