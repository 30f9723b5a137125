#pragma once

#include "i18n/ini_file.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace fotelle {

// A language offered in the Languages menu.
struct LanguageMenuItem {
  QString caption;  // the file's "Language" entry, trimmed
  int index;        // position of its file in LanguageList::files
};

struct LanguageList {
  QStringList files;                   // "*.ini" file names, in folder listing order
  std::vector<LanguageMenuItem> menu;  // top to bottom as the menu shows them
};

// Lists the language files of `programDir`/Languages (creating the folder when
// it is missing): every "*.ini" except the translators' "template.ini"; a file
// without a "Language" name is listed but not offered. Each item is inserted at
// the top of the list, so the menu shows the files in reverse order.
LanguageList ScanLanguages(const QString& programDir);

// The texts of one language: a text is looked up with its English text as key
// in section "String", falling back to its built-in default.
class Translator {
 public:
  Translator() = default;
  // The language `index` of `files` in `programDir`/Languages; built-in
  // English for -1 or an index outside the list.
  Translator(const QString& programDir, const QStringList& files, int index);

  int index() const { return index_; }
  // The translation of an English text, or its built-in default.
  QString text(const QString& english) const;
  // For texts whose caption differs from their key.
  QString text(const QString& key, const QString& fallback) const;
  // The locale whose Qt translations go with this language ("de", "fr_CA"):
  // the file's "Locale" entry of section "Info", else the file's base name;
  // empty for the built-in English.
  QString locale() const { return locale_; }

 private:
  int index_ = -1;
  IniFile file_;
  QString locale_;
};

// The built-in default of a key: the key itself, except for the captions whose
// default carries an accelerator or a line break.
QString defaultText(const QString& key);

// The translation of `text` in the language `index`: empty for a blank text,
// the text itself where there is no translation.
QString TranslateText(const Translator& translator, const QString& text);

// The help page a language shows: help/<locale>/index.html of `programDir`
// when there is one, else the page of the locale's language ("pt" for
// "pt_BR"), else the English help/index.html. A locale is read from a
// language file: one that is no locale's name ("../x") names no folder.
QString HelpPage(const QString& programDir, const QString& locale);

// Every English text of the program that a language file can translate, in the
// order a translators' template lists them.
const QStringList& englishTexts();

}  // namespace fotelle
